// The missile pool: the type row lookup, the update loop through the stage's
// missile steps, the picture sets, the kill reward and the field clear.
#include "weapons/missiles.h"

#include "play/enemies.h"
#include "play/formations.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "play/stars.h"

std::list<Missile> gMissiles;
// One array per type row, sized by InstallStages as the enemy picture sets.
MissileImageSet gMissileImages;

int MissileTypeCount() { return StageRowsEnd(&StageDefinition::firstMissileType, &StageDefinition::missileTypes); }

const MissileType& MissileTypeRow(int type) {
  static const MissileType kNone = {};
  const MissileType* row = FindStageRow(type, &StageDefinition::firstMissileType, &StageDefinition::missileTypes);
  return row != nullptr ? *row : kNone;
}

void LoadMissileImages(MissileImageSet* images, int stage) {
  const StageDefinition* definition = FindStageDefinition(stage);
  LoadPictureRuns(images, L".\\model\\MISSILE\\",
                  definition != nullptr ? definition->missilePictures : RowList<PictureRun>());
}

void FreeMissileImages(MissileImageSet* images) { FreePictureArrays(images); }

void UpdateMissiles() {
  const StageDefinition* stage = CurrentStageDefinition();
  if (stage == nullptr || stage->updateMissile == nullptr) return;
  for (auto it = gMissiles.begin(); it != gMissiles.end();) {
    if (stage->updateMissile(&*it)) {
      it->age += 1;
      it->phaseFrames += 1;
      ++it;
    } else {
      it = gMissiles.erase(it);
    }
  }
}

void RewardMissileKill(int, const Missile* missile) {
  const MissileType& row = MissileTypeRow(missile->type);
  const int stars = FormationRow(gPlayer.currentFormation).extraKillStars + PlayStyleRow(gPlayer.style).extraKillStars +
                    row.stars;
  SpawnStarCircle(&missile->pos, stars, gPlayer.hyper);
  if (gStage.bossLinkActive != 1) return;
  // The type's full hit points, whatever the shots dealt; armour and the
  // boss's hittable flag do not matter here.
  Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss != nullptr) boss->hp -= static_cast<int>(static_cast<float>(row.hp) * gStage.linkDamageFactor);
}

void ClearMissiles() {
  for (const Missile& missile : gMissiles) {
    if (missile.hittable == 1) RewardMissileKill(0, &missile);
  }
  gMissiles.clear();
}

Missile MakeMissile(int32_t type, int32_t patternId, Point position, float angle, float speed, const Enemy* owner) {
  const MissileType& row = MissileTypeRow(type);
  Missile missile = {};
  missile.type = type;
  missile.patternId = patternId;
  missile.ownerId = owner != nullptr ? owner->id : 0;
  missile.hp = row.hp;
  missile.hittable = 1;
  missile.playerShape = row.playerShape;
  missile.shotShape = row.shotShape;
  missile.pos = position;
  missile.origin = position;
  missile.displayAngle = angle;
  missile.moveAngle = angle;
  missile.speed = speed;
  return missile;
}
