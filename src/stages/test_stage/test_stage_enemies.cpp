// The test stage's enemies: a five-part enemy whose arms swing on motion
// curves and fire, a chick that launches missiles, a bullet-ring boss and a
// big chick, all drawn as outlines or their stage-1 pictures.
#include <cmath>

#include "app/maths.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/field.h"
#include "play/picture_lists.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "stages/test_stage/test_stage.h"
#include "stages/test_stage/test_stage_weapons.h"
#include "stages/timeline.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

constexpr int kLayer = 1;
constexpr int kEffectVariant = 7;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// Spawn codes
constexpr int kCodeArmsEnemy = 100;
constexpr int kCodeUpperArm = 120;
constexpr int kCodeLowerArm = 125;
constexpr int kCodeChick = 200;
constexpr int kCodeBoss = 1000;
constexpr int kCodeBigChick = 1100;

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// Code 0 marks the hinges, whose update does nothing; partMode is PART_RIGID or a curve number. A
// parent must come before its children in the plan, or building it later would overwrite the child
// ids already written into it.
struct PartPlan {
  int type;
  int code;
  uint8_t hittable;
  int partMode;
  int parent;  // index into the plan, -1 for the root
  float mountY;
};

// Root, two hinges on curves 3 and 4, and an armed piece on each hinge.
const PartPlan kArmsEnemyPlan[] = {
    {0, kCodeArmsEnemy, 1, PART_RIGID, -1, 0.0f}, {1, 0, 0, 3, 0, -100.0f},           {2, 0, 0, 4, 0, 100.0f},
    {3, kCodeUpperArm, 1, 3, 1, -50.0f},          {4, kCodeLowerArm, 1, 4, 2, 50.0f},
};

// Builds all records locally so ids and links are set before any is appended; the root goes first
// and its index is returned.
int SpawnArmsEnemy() {
  constexpr int kParts = sizeof(kArmsEnemyPlan) / sizeof(kArmsEnemyPlan[0]);
  Enemy records[kParts];
  for (int i = 0; i < kParts; ++i) {
    const PartPlan& plan = kArmsEnemyPlan[i];
    records[i] = MakeEnemyRecord(NextEnemyId(), plan.type, plan.code, kLayer);
    records[i].hittable = plan.hittable;
    records[i].partMode = plan.partMode;
    records[i].mount = {0.0f, plan.mountY};
    if (plan.parent < 0) continue;
    records[i].angle = 0.0f;
    Enemy& parent = records[plan.parent];
    records[i].parentId = parent.id;
    int slot = 0;
    while (parent.childIds[slot] != 0) ++slot;
    parent.childIds[slot] = records[i].id;
  }
  const int first = AppendEnemy(records[0]);
  for (int i = 1; i < kParts; ++i) AppendEnemy(records[i]);
  return first;
}

// The record goes to the front, so its index is 0.
int SpawnAtFront(int id, int type, int code) {
  InsertEnemyAtFront(MakeEnemyRecord(id, type, code, kLayer));
  return 0;
}

void CircleAndFireLaser(Enemy* e) {
  // One unit per frame along a heading that turns once per 360 stage frames traces a circle of
  // circumference 360 (radius about 57.3); the beam fires at state frames 1, 201, 401 and on.
  const float t = MATH_TWO_PI_F * static_cast<float>(gStageFrame % 360) / 360.0f;
  e->pos.x += Cos(t);
  e->pos.y += Sin(t);
  if (e->stateFrame % 200 == 1) CurrentStageDefinition()->spawnLaser(10, e->pos, kHalfPi, e);
}

void FaceHeroineAndLaunch(Enemy* e) {
  if (gPlayer.x - e->pos.x > 100.0f) e->angle = -MATH_PI_F;
  else if (e->pos.x - gPlayer.x > 100.0f) e->angle = MATH_PI_F;
  else e->angle = 0.0f;
  // A feather (pattern 100) leaves at state frames 0, 50, 100 and on.
  if (e->stateFrame % 50 == 0) TestStageSpawnMissile(100, e->pos, kHalfPi, e);
}

void DescendAndFireRings(Enemy* e) {
  // From the timeline's y of -400 it takes 500 frames to reach -150 and hold there; rings start at
  // state frame 300, then every 50.
  if (e->pos.y < -150.0f) e->pos.y += 0.5f;
  if (e->stateFrame < 300 || e->stateFrame % 50 != 0) return;
  // 72 directions over two turns: two bullets leave in every direction.
  for (int i = -36; i <= 35; ++i) {
    TestStageFireBulletPattern(100, &e->pos, MATH_TWO_PI_F * static_cast<float>(i) / 36.0f, e);
  }
}

// Spawns the same effects as SparkleBurst(e->pos, 5) and ExplosionBurst(e->pos, EFFECT_EXPLOSION,
// 5, 30, 5), plus one ring.
void Sparkles(const Enemy* e) {
  for (int i = 0; i < 5; ++i) {
    const float angle = MATH_TWO_PI_F * static_cast<float>(i) / 5.0f - 0.01f * static_cast<float>(RandomInt(30));
    const int type = EFFECT_SPARKLE_FIRST + RandomInt(100) % 6;
    SpawnEffect(type, kEffectVariant, angle, &e->pos, 0, -1);
  }
  for (int i = 0; i < 5; ++i) {
    const float dx = static_cast<float>(RandomInt(60) - 30);
    const float dy = static_cast<float>(RandomInt(60) - 30);
    const Point at = {e->pos.x + dx, e->pos.y + dy};
    SpawnEffect(EFFECT_EXPLOSION, kEffectVariant, 0.0f, &at, -5 * i, -1);
  }
  SpawnEffect(EFFECT_RING, kEffectVariant, 0.0f, &e->pos, 0, -1);
}

// Hinge 1 and upper arm 3 share one colour, and hinge 2 and lower arm 4 share the other.
uint32_t CircleColour(int type) {
  return type == 1 || type == 3 ? MakeColorCode(255, 255, 128) : MakeColorCode(255, 128, 255);
}

int PictureOf(const Enemy* e, int index) { return PictureAt(gEnemyImages[e->type], index); }

void DrawChick(const Enemy* e, int x, int y) {
  // age / 8 % 4 runs 0 to 3 and 3 folds to 1, so pictures cycle 0, 1, 2, 1 at 8 frames each (age
  // 30 shows 1); facing pi or -pi adds 3, and the -pi case differs only in the last argument.
  int f = (e->age / 8) % 4;
  if (f == 3) f = 1;
  if (e->angle >= MATH_PI_F) DrawImageRotated(x, y, 1.0, 0.0, PictureOf(e, f + 3), 1, 0);
  else if (e->angle <= -MATH_PI_F) DrawImageRotated(x, y, 1.0, 0.0, PictureOf(e, f + 3), 1, 1);
  else DrawImageRotated(x, y, 1.0, 0.0, PictureOf(e, f), 1, 0);
}

}  // namespace

// Returns the new record's index, or ENEMY_SPAWN_NONE, which the timeline's placement ignores; the
// boss takes the fixed ENEMY_ID_BOSS.
int TestStageSpawnEnemy(int code) {
  switch (code) {
    case kCodeArmsEnemy: return SpawnArmsEnemy();
    case kCodeChick: return SpawnAtFront(NextEnemyId(), 6, kCodeChick);
    case kCodeBoss: return SpawnAtFront(ENEMY_ID_BOSS, 5, kCodeBoss);
    case kCodeBigChick: return SpawnAtFront(NextEnemyId(), 7, kCodeBigChick);
    default: return ENEMY_SPAWN_NONE;
  }
}

bool TestStageUpdateEnemy(Enemy* enemy) {
  switch (enemy->code) {
    case kCodeArmsEnemy: CircleAndFireLaser(enemy); break;
    case kCodeUpperArm:
    case kCodeLowerArm:
      // Arms fire along baseAngle at state frames 3, 7, 11 and on; hinges (code 0) do nothing.
      if (enemy->stateFrame % 4 == 3) TestStageFireBulletPattern(100, &enemy->pos, enemy->baseAngle, enemy);
      break;
    case kCodeChick: FaceHeroineAndLaunch(enemy); break;
    case kCodeBoss: DescendAndFireRings(enemy); break;
    default: break;
  }
  return true;
}

// Types 0 to 4 are shapes around the point (an 80 px square, then circles of radius 10 and 20); 5
// and 7 draw picture 0 of their type, 5 at 0.75 scale.
void TestStageDrawEnemy(Enemy* enemy) {
  int x = 0;
  int y = 0;
  FieldToScreen(&enemy->pos, &x, &y, 1);
  switch (enemy->type) {
    case 0: DrawRectangle(x - 40, y - 40, x + 40, y + 40, MakeColorCode(255, 255, 255), 0); break;
    case 1:
    case 2: DrawCircleShape(x, y, 10, CircleColour(enemy->type), 0, 1); break;
    case 3:
    case 4: DrawCircleShape(x, y, 20, CircleColour(enemy->type), 0, 1); break;
    case 5: DrawImageRotated(x, y, 0.75, 0.0, PictureOf(enemy, 0), 1, 0); break;
    case 6: DrawChick(enemy, x, y); break;
    case 7: DrawImageRotated(x, y, 1.0, 0.0, PictureOf(enemy, 0), 1, 0); break;
    default: break;
  }
}

// Types 5 and 7 set gBossKilled, which the timeline's boss fight reads to clear the field; every
// type is then awarded its kill.
bool TestStageDestroyEnemy(Enemy* enemy, DestroyCause cause) {
  switch (enemy->type) {
    case 0:
      StartScreenFlash(10, BLEND_ALPHA, 0.5f);
      StartScreenShake(10, 10);
      break;
    case 5:
    case 7:
      StartScreenFlash(30, BLEND_ADD, 0.5f);
      StartScreenShake(20, 20);
      gBossKilled = 1;
      break;
    case 6: Sparkles(enemy); break;
    default: break;
  }
  AwardEnemyKill(enemy, cause);
  return true;
}
