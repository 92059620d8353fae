// The missile pool: the type rows, the update loop through the stage's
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
// hp, stars, reserved, heroine circle, shot circle; row 0 stays zero.
const MissileType gMissileTypes[MISSILE_TYPE_COUNT] = {
    {0, 0, 0.0f, {0, 0, 0}, {0, 0, 0}},       // 0
    {50, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 1 test stage: feather
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 2 stage 1: feather
    {40, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 3 stage 1: second feather
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 4 stage 2: black feather
    {40, 3, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 5 stage 2: apple
    {30, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 6 stage 3: knife
    {20, 1, 0.0f, {0, 0, 8}, {0, 0, 10}},     // 7 stage 3: flame
    {40, 5, 15.0f, {0, 0, 16}, {0, 0, 20}},   // 8 stage 3: rocket
    {40, 1, 0.0f, {0, 0, 10}, {0, 0, 16}},    // 9 stage 3: large rocket
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 10 stage 3: feather
    {25, 1, 0.0f, {0, 0, 10}, {0, 0, 10}},    // 11 stage 4: arm
    {9999, 0, 0.0f, {0, 0, 0}, {0, 0, 0}},    // 12 stage 4: invisible carrier, no shapes
    {70, 1, 0.0f, {0, 0, 12}, {0, 0, 20}},    // 13 stage 4: homing missile
    {20, 1, 0.0f, {0, 0, 8}, {0, 0, 10}},     // 14 stage 5: flame
    {150, 3, 10.0f, {0, 0, 10}, {0, 0, 10}},  // 15 stage 5: aura ball
};
MissileImageSet gMissileImages;

namespace {

const MissileType& TypeRow(int type) {
  static const MissileType kNone = {};
  if (type < 0 || type >= MISSILE_TYPE_COUNT) return kNone;
  return gMissileTypes[type];
}

}  // namespace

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
  const MissileType& row = TypeRow(missile->type);
  const int stars = FormationRow(gPlayer.currentFormation).extraKillStars + PlayStyleRow(gPlayer.style).extraKillStars +
                    row.stars;
  SpawnStarCircle(&missile->pos, stars, gPlayer.hyper);
  if (gBossLinkActive != 1) return;
  // The type's full hit points, whatever the shots dealt; armour and the
  // boss's hittable flag do not matter here.
  Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss != nullptr) boss->hp -= static_cast<int>(static_cast<float>(row.hp) * gLinkDamageFactor);
}

void ClearMissiles() {
  for (const Missile& missile : gMissiles) {
    if (missile.hittable == 1) RewardMissileKill(0, &missile);
  }
  gMissiles.clear();
}

Missile MakeMissile(int32_t type, int32_t patternId, Point position, float angle, float speed, const Enemy* owner) {
  const MissileType& row = TypeRow(type);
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
