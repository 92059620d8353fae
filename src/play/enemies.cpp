/*
 * Holds the enemy list and runs it each step through the current stage's callbacks for update,
 * draw and destroy. Callbacks may erase records or insert at the front while a loop is running, so
 * loops re-find the current record by its address with IndexOf after each callback instead of
 * trusting their index. Parts point to their parent through parentId, and removing a record first
 * removes its parts, recursively. Kills award stars and score, and while the boss link is active,
 * killing another enemy damages the boss.
 */
#include "play/enemies.h"

#include <vector>

#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/enemy_types.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "play/stars.h"

EnemyContainer gEnemies;

// Record addresses outlive insertions and erasures, so a pointer finds its record's new index. The
// window from hint to hint + 8 is searched first, then the whole list. Returns −1 once the record
// is gone.
int EnemyContainer::IndexOf(const Enemy* record, int hint) const {
  const int count = static_cast<int>(records_.size());
  // A callback moves its record by at most a few places (front insertions),
  // so the places at and after the hint are tried first.
  for (int i = hint < 0 ? 0 : hint; i < count && i <= hint + 8; ++i) {
    if (records_[i].get() == record) return i;
  }
  for (int i = 0; i < count; ++i) {
    if (records_[i].get() == record) return i;
  }
  return -1;
}

namespace {

// Does nothing if the record is already gone.
void EraseRecord(const Enemy* record, int hint) {
  const int at = gEnemies.IndexOf(record, hint);
  if (at >= 0) EraseEnemyAt(at);
}

// Erases the parts of `parentId` and their parts. `path` holds the records
// whose parts are being removed, so a part that shares the boss id 11 with
// its parent cannot lead the search back into itself.
void RemoveChildrenOnPath(int parentId, std::vector<const Enemy*>* path) {
  // After an erasure, scanning resumes at the erased record's old index, where the next record has
  // slid down.
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* record = &gEnemies[i];
    bool onPath = false;
    for (const Enemy* p : *path) onPath = onPath || p == record;
    if (record->parentId != parentId || onPath) {
      ++i;
      continue;
    }
    path->push_back(record);
    RemoveChildrenOnPath(record->id, path);
    path->pop_back();
    // The recursion may have erased records before this one, so its index is found again.
    const int at = gEnemies.IndexOf(record, 0);
    if (at >= 0) EraseEnemyAt(at);
    i = at >= 0 ? at : i;
  }
}

// Damage is the killed enemy's type hp times the current factor, halved with integer division for
// an armoured boss. For example, hp 30 at factor 0.5 deals 15, or 7 when armoured. A missing or
// unhittable boss takes none.
void PayLinkDamage(const EnemyType& row) {
  Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr || !boss->hittable) return;
  const int damage = static_cast<int>(static_cast<float>(row.hp) * gStage.linkDamageFactor);
  boss->hp -= boss->armoured ? damage / 2 : damage;
}

int CancelStarKind() { return gPlayer.hyper ? STAR_BIG : STAR_SMALL; }

}  // namespace

// Kept records age, and their hitFlash counts down from 1 to 100 toward 0; values above 100 stay.
// A dropped record loses its parts first, then itself. Parts are posed from their root records
// only after every update has run.
void UpdateEnemies() {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr) return;
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* e = &gEnemies[i];
    const bool keep = stage->updateEnemy(e);
    const int at = gEnemies.IndexOf(e, i);
    if (at < 0) continue;  // erased by the callback itself: the next record sits at i
    if (keep) {
      e->age += 1;
      e->stateFrame += 1;
      if (e->hitFlash >= 1 && e->hitFlash <= 100) e->hitFlash -= 1;
      i = at + 1;
      continue;
    }
    std::vector<const Enemy*> path = {e};
    RemoveChildrenOnPath(e->id, &path);
    // Erasing its parts may have moved the record, so it is found again before it is erased.
    const int now = gEnemies.IndexOf(e, at);
    if (now >= 0) EraseEnemyAt(now);
    i = now >= 0 ? now : at;
  }
  for (int i = 0; i < static_cast<int>(gEnemies.size()); ++i) {
    if (gEnemies[i].parentId == 0) PoseEnemyChildren(i, -1);
  }
}

void DrawEnemyLayer(int layer) {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr) return;
  for (int i = 0; i < static_cast<int>(gEnemies.size()); ++i) {
    if (gEnemies[i].layer == layer) stage->drawEnemy(&gEnemies[i]);
  }
}

int FindEnemyIndexById(int id) {
  for (int i = 0; i < static_cast<int>(gEnemies.size()); ++i) {
    if (gEnemies[i].id == id) return i;
  }
  return -1;
}

Enemy* FindEnemyById(int id) {
  const int index = FindEnemyIndexById(id);
  return index >= 0 ? &gEnemies[index] : nullptr;
}

Enemy* FindEnemyByType(int type) {
  for (Enemy& e : gEnemies) {
    if (e.type == type) return &e;
  }
  return nullptr;
}

Enemy* FindType138EnemyByKey(int key) {
  for (Enemy& e : gEnemies) {
    if (e.type == 138 && e.groupKey == key) return &e;
  }
  return nullptr;
}

int CountType10Enemies() {
  int count = 0;
  for (const Enemy& e : gEnemies) count += e.type == 10 ? 1 : 0;
  return count;
}

// Stars, the burst and score come only from DESTROY_KILLED. The kill's star count adds the type's,
// the formation's and the play style's extras, for example 4 + 1 + 0 = 5. The boss going by any
// cause ends the link.
void AwardEnemyKill(Enemy* e, DestroyCause cause) {
  const EnemyType& row = EnemyTypeRow(e->type);
  if (cause == DESTROY_KILLED) {
    if (row.burstRings > 0) SpawnStarBurst(&e->pos, row.burstRings, gPlayer.hyper);
    const int stars = row.circleStars + FormationRow(gPlayer.currentFormation).extraKillStars +
                      PlayStyleRow(gPlayer.style).extraKillStars;
    if (stars > 0) {
      const uint8_t flag = gPlayer.currentFormation == FORMATION_FINAL ? 1 : gPlayer.hyper;
      SpawnStarCircle(&e->pos, stars, flag);
    }
    gPlayer.stageScore += row.score;
  }
  if (e->id == ENEMY_ID_BOSS) gStage.bossLinkActive = 0;
  if (cause == DESTROY_KILLED && gStage.bossLinkActive && e->id != ENEMY_ID_BOSS) PayLinkDamage(row);
}

// A part whose parent id is no longer found has its bullets cancelled into stars. It is erased
// only when the stage's destroy callback, called with DESTROY_WITH_PARENT, returns true; otherwise
// it stays.
void RemoveOrphanParts() {
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* e = &gEnemies[i];
    if (e->parentId == 0 || FindEnemyIndexById(e->parentId) >= 0) {
      ++i;
      continue;
    }
    CancelBulletsOfOwner(&e->id, CancelStarKind());
    const bool erase = CallStageDestroy(e, DESTROY_WITH_PARENT);
    const int at = gEnemies.IndexOf(e, i);
    if (at < 0) continue;
    if (erase) {
      EraseEnemyAt(at);
      i = at;
    } else {
      i = at + 1;
    }
  }
}

// Acts only while the link is active and the boss's hp has dropped to 0 or below. The index found
// beforehand serves as the hint for erasing by address.
void KillBossByLinkDamage() {
  if (!gStage.bossLinkActive) return;
  Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr || boss->hp > 0) return;
  const int hint = FindEnemyIndexById(ENEMY_ID_BOSS);
  if (CallStageDestroy(boss, DESTROY_KILLED)) EraseRecord(boss, hint);
}

// Unlike record removal in UpdateEnemies, this path starts empty, so only the parts go and not a
// record with that id.
void RemoveChildEnemies(int parentId) {
  std::vector<const Enemy*> path;
  RemoveChildrenOnPath(parentId, &path);
}

// Raises the level by one, up to LINK_DAMAGE_LEVEL_COUNT − 1, where it stays, and reloads the
// factor for the new level.
void RaiseLinkDamageLevel() {
  gStage.linkDamageLevel = gStage.linkDamageLevel + 1 < LINK_DAMAGE_LEVEL_COUNT - 1 ? gStage.linkDamageLevel + 1
                                                                        : LINK_DAMAGE_LEVEL_COUNT - 1;
  gStage.linkDamageFactor = gLinkDamageFactors[gStage.linkDamageLevel];
}

// Every unit flying or in formation whose radius-10 circle overlaps the enemy's shape is captured,
// so one call can take several units.
void CaptureRbits(Enemy* e, const HitShape* shape) {
  const HitShape unitShape = {0.0f, 0.0f, 10.0f};
  for (RbitUnit& unit : gPlayer.units) {
    if (!unit.active || (unit.state != RBIT_IN_FORMATION && unit.state != RBIT_FLYING)) continue;
    const Point unitPos = {unit.x, unit.y};
    if (HitTestShapes(&e->pos, &unitPos, shape, &unitShape, 0.0f, 0.0f)) {
      unit.captorId = e->id;
      unit.state = RBIT_CAPTURED;
    }
  }
}

// ---- helpers -----------------------------------------------------------------

Enemy MakeEnemyRecord(int id, int type, int code, int layer) {
  const EnemyType& row = EnemyTypeRow(type);
  Enemy e = {};
  e.id = id;
  e.type = type;
  e.layer = layer;
  e.code = code;
  e.hp = row.hp;
  e.maxHp = row.hp;
  e.gauge = row.gauge;
  e.shape = row.shape;
  e.angle = MATH_PI_F / 2.0f;
  e.baseAngle = 0.0f;
  e.scale = 1.0f;
  e.alpha = 1.0f;
  e.hittable = 1;
  return e;
}

// Pre-increment: each id is one past the last handed out.
int NextEnemyId() { return ++gStage.enemyIdCounter; }
int NextEnemyGroupKey() { return ++gStage.enemyIdCounterB; }

int AppendEnemy(const Enemy& record) {
  gEnemies.push_back(record);
  return static_cast<int>(gEnemies.size()) - 1;
}

// Shifts every index by one, which is why loops re-find records with IndexOf.
void InsertEnemyAtFront(const Enemy& record) { gEnemies.push_front(record); }

// Indexes out of range are ignored.
void EraseEnemyAt(int index) {
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return;
  gEnemies.erase(gEnemies.begin() + index);
}

// With no stage or no destroy callback, the answer is true, which callers take as "erase".
bool CallStageDestroy(Enemy* e, DestroyCause cause) {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr || stage->destroyEnemy == nullptr) return true;
  return stage->destroyEnemy(e, cause);
}
