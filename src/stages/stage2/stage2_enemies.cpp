// Stage 2's spawn and update entries, and the enemies of its waves: crows
// that fly in and hover to shoot, butterflies that loop and leave
// after-images, flowerpots that drop in from above, and walking trees that
// throw apples.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "stages/enemy_state.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage_common.h"
#include "weapons/missiles.h"

namespace {

// There is no bounds check; callers pass indexes returned by AppendEnemy or Stage2SpawnEnemy.
Enemy& At(int index) { return gEnemies[static_cast<size_t>(index)]; }

int Append(int row, int code, int layer) { return AppendEnemy(MakeEnemyRecord(NextEnemyId(), row, code, layer)); }

int Unhittable(int index) {
  At(index).hittable = 0;
  return index;
}

// A pot waits unseen at double size until it drops in.
int SpawnPot(int row, bool atFront) {
  // The pot starts invisible, unhittable and at scale 2 until DropIn fades it in. A front insert
  // returns index 0, which is where the pot now sits.
  Enemy pot = MakeEnemyRecord(NextEnemyId(), row, S2_POT, 0);
  pot.hittable = 0;
  pot.scale = 2.0f;
  pot.alpha = 0.0f;
  pot.speed = 1.5f;
  if (!atFront) return AppendEnemy(pot);
  InsertEnemyAtFront(pot);
  return 0;
}

int SpawnTree() {
  const int index = Append(S2_ROW_TREE, S2_TREE, 0);
  // The armour lasts until UpdateTree drops it at stateFrame 400.
  At(index).armoured = 1;
  At(index).speed = 0.5f;
  return index;
}

// ---- crows ----------------------------------------------------------------------

// Arrival of a crow by code; true when it is over.
bool Arrive(Enemy* e) {
  // S2_CROW swings its heading 0.021 rad a frame, in a direction set by side, about 4.2 rad over
  // its 200 arrival frames; it flies at 5.5 px a frame for 180 frames, then slows by 2.5% a frame.
  // The side crow flies straight, slows after 50 frames and arrives at 70. Any other code loses
  // 0.05 px a frame until its speed is under 3, and arrives after 100 frames.
  const int sf = e->stateFrame;
  switch (e->code) {
    case S2_CROW:
      e->speed = sf < 180 ? 5.5f : e->speed * 0.975f;
      e->baseAngle += e->side == 0 ? -0.021f : 0.021f;
      e->angle = e->baseAngle;
      Advance(e, e->speed, e->baseAngle);
      return sf >= 200;
    case S2_CROW_FROM_SIDE:
      e->speed = sf < 50 ? 5.5f : e->speed * 0.975f;
      Advance(e, e->speed, e->baseAngle);
      return sf >= 70;
    default:
      if (e->speed >= 3.0f) e->speed -= 0.05f;
      Advance(e, e->speed, e->baseAngle);
      return sf >= 100;
  }
}

void Hover(Enemy* e) {
  // The crow coasts on, slowing by 2.5% a frame, while it turns to face the heroine.
  e->speed *= 0.975f;
  Advance(e, e->speed, e->baseAngle);
  FaceHeroine(e);
  // The hover's last frame fires no more: code 100 fires twice (10, 40),
  // codes 150 and 160 three times (10, 40, 70), not again at 100.
  const int hoverEnd = e->code == S2_CROW ? 50 : 100;
  if (e->stateFrame % 30 == 10 && e->stateFrame < hoverEnd) {
    Stage2FireBulletPattern(100, &e->pos, AimAtHeroine(e), 0.0f, e);
  }
  // Any state other than 0 and 10 is the exit, which the last branch of UpdateCrow handles.
  if (e->stateFrame >= hoverEnd) ChangeState(e, 9);
}

// ---- pots and trees ---------------------------------------------------------------

// The pot grows into place from double size, fading in.
void DropIn(Enemy* e) {
  // The pot waits 100 frames. Then, over about 20 frames, alpha climbs from 0 to 1 while scale
  // shrinks from 2 to 1 in the same 0.05 steps, and both are set exactly once alpha reaches 1.
  if (e->stateFrame < 100) return;
  e->alpha += 0.05f;
  e->scale -= 0.05f;
  if (e->alpha < 1.0f) return;
  e->alpha = 1.0f;
  e->scale = 1.0f;
  e->state = 10;
  if (e->type == S2_ROW_POT_SHOOTABLE) e->hittable = 1;
}

bool PotFiresNow(const Enemy* e) {
  // Only shootable pots fire: every 150 frames on Hard and every 100 on Super, and never on lower
  // difficulties.
  if (e->type != S2_ROW_POT_SHOOTABLE) return false;
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER: return e->stateFrame % 100 == 0;
    case DIFFICULTY_HARD: return e->stateFrame % 150 == 0;
    default: return false;
  }
}

// By difficulty (Easy .. Super): apples are thrown only above this y, every P frames.
const float kAppleLimit[4] = {100.0f, 150.0f, 200.0f, 200.0f};
// Both tables are indexed by StageDifficulty, from 0 to 3.
const int kApplePeriod[4] = {50, 40, 30, 25};

}  // namespace

// ---- shared steps ---------------------------------------------------------------

Enemy* SpawnStage2Enemy(int code) {
  // Returns nullptr for ENEMY_SPAWN_NONE or any index outside gEnemies, so callers must check the
  // result.
  const int index = Stage2SpawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return nullptr;
  return &At(index);
}

void Advance(Enemy* e, float speed, float heading) {
  // The heading is in radians: 0 moves along +x and π/2 along +y, which is the direction pots
  // fall.
  e->pos.x += speed * static_cast<float>(std::cos(static_cast<double>(heading)));
  e->pos.y += speed * static_cast<float>(std::sin(static_cast<double>(heading)));
}

void Stage2ContactZone(const Enemy* e, float radius) {
  const HitShape circle = {0.0f, 0.0f, radius};
  // The zone is a circle of the given radius centred on the enemy and tagged with its id.
  SpawnHitZone(&e->pos, &circle, e->angle, &e->id, 3);
}

// ---- behaviours ------------------------------------------------------------------

bool UpdateCrow(Enemy* e) {
  // State 0 arrives and state 10 hovers. Any other state flies straight on its heading at 3 px a
  // frame until its stateFrame reaches 100, when the crow is removed.
  if (e->state == 0) {
    if (Arrive(e)) ChangeState(e, 10);
    return true;
  }
  if (e->state == 10) {
    Hover(e);
    return true;
  }
  e->angle = e->baseAngle;
  e->speed = 3.0f;
  Advance(e, 3.0f, e->baseAngle);
  return e->stateFrame < 100;
}

bool UpdateButterfly(Enemy* e) {
  const int colour = e->type - S2_ROW_BUTTERFLY_FIRST;
  // The loop turns π/200 a frame, so a full circle takes 400 frames. Speed falls by 0.07 a frame
  // through stateFrame 100 and then rises. Shots go out at stateFrames 40, 90, 140, 190 and 240.
  e->angle += e->side == 0 ? MATH_PI_F / 200.0f : -MATH_PI_F / 200.0f;
  e->speed += e->stateFrame <= 100 ? -0.07f : 0.07f;
  Advance(e, e->speed, e->angle);
  if (e->stateFrame % 50 == 40) {
    Stage2FireBulletPattern(200 + colour, &e->pos, AimAtHeroine(e), 0.0f, e);
  }
  // Every other frame, an after-image in the butterfly's colour appears at a random offset around
  // it.
  if (e->age % 2 == 0) {
    const float dx = static_cast<float>(RandomInt(30) - 15);
    const float dy = static_cast<float>(RandomInt(30) - 15);
    const Point at = {e->pos.x + dx, e->pos.y + dy};
    SpawnEffect(EFFECT_BUTTERFLY + colour, 7, 0.0f, &at, 0, -1);
  }
  return e->stateFrame < 250;
}

bool UpdateFlowerpot(Enemy* e) {
  // DropIn can set state 10 in this same frame, so the pot starts falling at once.
  if (e->state == 0) DropIn(e);
  if (e->state > 0) {
    e->pos.y += e->speed;
    if (e->pos.y > 360.0f) return false;
  }
  // The contact zone exists only after landing, which is also when shootable pots become hittable.
  if (e->state != 0) Stage2ContactZone(e, 30.0f);
  if (PotFiresNow(e)) Stage2FireBulletPattern(550, &e->pos, MATH_PI_F / 2.0f, 0.0f, e);
  return true;
}

bool UpdateTree(Enemy* e) {
  const int difficulty = StageDifficulty();
  const int sf = e->stateFrame;
  // Example on Normal: apples are thrown only while the tree is above y 150, starting from
  // stateFrame 150, at frames 170, 210 and 250, then every 40 frames after.
  if (e->pos.y < kAppleLimit[difficulty] && sf >= 150 && sf % kApplePeriod[difficulty] == 10) {
    Stage2SpawnMissile(200, e->pos, 0.0f, e);
    PlaySe(SE_STAGE_27);
  }
  if (sf == 400) e->armoured = 0;
  e->pos.y += e->speed;
  // The tree is removed once it walks down to y 400.
  return e->pos.y < 400.0f;
}

// ---- table entries ------------------------------------------------------------------

int Stage2SpawnEnemy(int code) {
  // Returns the new enemy's index, or ENEMY_SPAWN_NONE for an unknown code.
  switch (code) {
    case S2_CROW: return Append(S2_ROW_CROW, S2_CROW, 1);
    case S2_BUTTERFLY:
    case S2_BUTTERFLY + 1:
    case S2_BUTTERFLY + 2:
    // The four codes give four rows but share one code, so UpdateButterfly handles all four and
    // reads the colour from the row.
    case S2_BUTTERFLY + 3: return Append(S2_ROW_BUTTERFLY_FIRST + (code - S2_BUTTERFLY), S2_BUTTERFLY, 1);
    case S2_POT: return SpawnPot(S2_ROW_POT, false);
    case S2_POT_AT_FRONT: return SpawnPot(S2_ROW_POT, true);
    // Shootable pots keep the code S2_POT, so they share UpdateFlowerpot and are told apart by
    // their row.
    case S2_POT_SHOOTABLE: return SpawnPot(S2_ROW_POT_SHOOTABLE, false);
    case S2_TREE: return SpawnTree();
    case S2_MID_BOSS: return SpawnStage2MidBoss();
    case S2_APPLE: return Append(S2_ROW_APPLE, S2_APPLE, 2);
    case S2_BOSS: return SpawnStage2Boss();
    case S2_THORN: return Unhittable(Append(S2_ROW_THORN, S2_THORN, 1));
    case S2_VINE: return Unhittable(Append(S2_ROW_VINE, S2_VINE, 0));
    case S2_SPINNING_FLOWER: return Append(S2_ROW_SPINNING_FLOWER, S2_SPINNING_FLOWER, 1);
    case S2_LARGE_FLOWER: return Append(S2_ROW_LARGE_FLOWER, S2_LARGE_FLOWER, 1);
    case S2_PETAL: return Append(S2_ROW_PETAL, S2_PETAL, 1);
    default: return ENEMY_SPAWN_NONE;
  }
}

bool Stage2UpdateEnemy(Enemy* enemy) {
  // This dispatches on code, not row. The mid-boss and boss updates always return true, so those
  // enemies stay until they are destroyed.
  switch (enemy->code) {
    case S2_CROW:
    case S2_CROW_FROM_SIDE:
    case S2_CROW_FROM_BELOW: return UpdateCrow(enemy);
    case S2_BUTTERFLY: return UpdateButterfly(enemy);
    case S2_POT: return UpdateFlowerpot(enemy);
    case S2_TREE: return UpdateTree(enemy);
    case S2_MID_BOSS: UpdateStage2MidBoss(enemy); return true;
    case S2_APPLE: return UpdateThrownApple(enemy);
    case S2_BOSS:
    case S2_BOSS_FIRST:
    case S2_BOSS_SECOND:
    case S2_BOSS_THIRD: UpdateStage2Boss(enemy); return true;
    case S2_THORN:
    case S2_CURLING_THORN: return UpdateThorn(enemy);
    case S2_VINE: return UpdateVine(enemy);
    case S2_SPINNING_FLOWER: return UpdateSpinningFlower(enemy);
    case S2_LARGE_FLOWER: return UpdateLargeFlower(enemy);
    case S2_PETAL: return UpdatePetal(enemy);
    // An unknown code keeps its enemy alive without moving it.
    default: return true;
  }
}
