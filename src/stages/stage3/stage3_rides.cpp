// The circus rides of stage 3: the Ferris wheel (a hub, twelve invisible
// spokes and a gondola hanging from each) that collapses when it reaches the
// bottom of the field, and the tent that drops in with pigeons perched on its
// roof, which take off once it has landed.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemy_parts.h"
#include "play/field.h"
#include "play/player.h"
#include "play/screen_fx.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"
#include "weapons/missiles.h"

namespace {

constexpr int kSpokes = 12;
constexpr float kSpokeLength = 220.0f;
constexpr int32_t kGondolaSwingCurve = 7;
constexpr float kWheelCollapseY = 300.0f;

void Fire(int pattern, const Point& at, float angle, const Enemy* e) {
  Stage3FireBulletPattern(pattern, &at, angle, 0.0f, e);
}

// Every gondola of the wheel shows its explosion as the wheel comes apart.
void BlowUpGondolas(const Enemy* hub) {
  for (const Enemy& g : gEnemies) {
    if (g.type != S3_ROW_GONDOLA || g.linkId != hub->id) continue;
    SparkleBurst(g.pos, 5);
    ExplosionBurst(g.pos, EFFECT_EXPLOSION, 5, 20, 5);
    Stage3Effect(EFFECT_RING, g.pos);
    PlaySeWithCooldown(SE_ENEMY_DESTROY, 3);
  }
}

// The hub goes; the spokes follow on their own update and take their gondolas.
void CollapseWheel(const Enemy* hub) {
  ExplosionBurst(hub->pos, EFFECT_EXPLOSION_LARGE, 8, 80, 3);
  Stage3Effect(EFFECT_RING_LARGE, hub->pos);
  Stage3Effect(EFFECT_LINEWORK_FAST, hub->pos);
  PlaySe(SE_BANG);
  BlowUpGondolas(hub);
  StartScreenFlash(30, BLEND_ADD, 0.5f);
  StartScreenShake(20, 20);
  ClearField(CLEAR_BULLETS | CLEAR_MISSILES | CLEAR_LASERS | CLEAR_HIT_ZONES);
}

// By difficulty (Easy .. Super): an aiming gondola's period and the frame in
// it; a turning gondola's volley period (Easy fires single shots instead).
const int kAimedPeriod[DIFFICULTY_COUNT] = {150, 150, 100, 80};
const int kAimedFrame[DIFFICULTY_COUNT] = {70, 70, 20, 20};
const int kVolleyPeriod[DIFFICULTY_COUNT] = {150, 150, 150, 120};

void FireFromGondola(const Enemy* e) {
  const int difficulty = StageDifficulty();
  const int frame = e->stateFrame;
  if (e->side == 0) {
    if (e->pos.y < 150.0f && frame % kAimedPeriod[difficulty] == kAimedFrame[difficulty]) {
      Fire(550, e->pos, AimAtHeroine(e), e);
    }
    return;
  }
  const bool fires = difficulty == DIFFICULTY_EASY ? frame % 150 == 20
                                                   : frame % kVolleyPeriod[difficulty] <= 30 && frame % 10 == 5;
  if (fires) Fire(555, e->pos, e->angle, e);
}

// ---- tent ------------------------------------------------------------------------

// The landing: the ground shakes and dust puffs up round the tent.
void LandTent(Enemy* tent) {
  ChangeState(tent, 100);
  tent->layer = 1;
  tent->alpha = 1.0f;
  StartScreenShake(10, 10);
  for (int i = -6; i <= 6; ++i) {
    const double a = static_cast<double>(i) * 0.125 * 3.141592653589793 + 3.141592653589793 / 2.0;
    const Point at = {tent->pos.x + 100.0f * static_cast<float>(std::cos(a)),
                      tent->pos.y + 60.0f * static_cast<float>(std::sin(a))};
    Stage3Effect(EFFECT_SMOKE_SMALL, at, std::abs(i) >= 5 ? 1 : 0);
  }
  PlaySe(SE_S3_FOOTSTEP);
}

// The sweep fires in bursts: on even frames of every second ten frames of
// every second hundred (Easy: of every second 150, the first 60 of them).
bool TentFiresNow(int f) {
  if (f % 2 != 0 || (f / 10) % 2 == 0) return false;
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER:
    case DIFFICULTY_HARD: return (f / 100) % 2 == 1;
    case DIFFICULTY_NORMAL: return (f / 100) % 2 == 1 && f % 100 < 70;
    default: return (f / 150) % 2 == 1 && f % 150 < 60;
  }
}

void SweepFromTent(Enemy* tent) {
  tent->baseAngle += tent->side == 1 ? 0.02f : -0.02f;
  WrapAngle(&tent->baseAngle);
  if (TentFiresNow(tent->stateFrame)) Fire(600, {tent->pos.x, tent->pos.y - 100.0f}, tent->baseAngle, tent);
  if (tent->stateFrame == 300) tent->armoured = 0;
  if (tent->stateFrame == 1000) {
    ChangeState(tent, 200);
    tent->hittable = 0;
  }
}

// ---- pigeons ---------------------------------------------------------------------

// Feathers to both sides of the line to the heroine, by difficulty; the two
// harder ones add a shot straight at her.
void PigeonVolley(const Enemy* e) {
  const int difficulty = StageDifficulty();
  const int period[DIFFICULTY_COUNT] = {250, 200, 150, 150};
  const float spread[DIFFICULTY_COUNT] = {0.75f, 0.9f, 0.9f, 1.25f};
  if (e->stateFrame % period[difficulty] != 10) return;
  const float a = AimAtHeroine(e);
  Stage3SpawnMissile(600, e->pos, a - spread[difficulty], e);
  Stage3SpawnMissile(600, e->pos, a + spread[difficulty], e);
  if (difficulty >= DIFFICULTY_HARD) Fire(650, e->pos, a, e);
}

void PerchOnTent(Enemy* e) {
  const Enemy* tent = FindEnemyById(e->linkId);
  if (tent != nullptr) {
    e->pos = {tent->pos.x + e->mount.x, tent->pos.y + e->mount.y};
    e->alpha = tent->alpha;
  }
  if (tent == nullptr || tent->state >= 100) {
    ChangeState(e, 100);
    e->speed = 0.25f;
    e->alpha = 1.0f;
  }
}

void TakeOff(Enemy* e) {
  if (e->stateFrame == 2) PlaySe(SE_S3_WINGS);
  e->scale += 0.0075f;
  e->speed -= 0.025f;
  const double heading = static_cast<double>(e->baseAngle);
  e->pos.x += 0.5f * static_cast<float>(std::cos(heading));
  e->pos.y += e->speed + 0.5f * static_cast<float>(std::sin(heading));
  if (e->scale >= 1.0f) {
    e->scale = 1.0f;
    e->hittable = 1;
    ChangeState(e, 200);
  }
}

bool FlyAtHeroine(Enemy* e) {
  PigeonVolley(e);
  if (e->stateFrame == 200) {
    e->baseAngle = AimAtHeroine(e);
    e->speed = 2.0f;
  }
  if (e->stateFrame < 200) return true;
  MoveAlongLeg(e);
  return IsOnField(&e->pos, 0.0f);
}

}  // namespace

// ---- spawns ----------------------------------------------------------------------

int SpawnFerrisWheel() {
  Enemy hub = MakeEnemyRecord(NextEnemyId(), S3_ROW_WHEEL, S3_WHEEL, 0);
  hub.pos = {-1000.0f, -1000.0f};
  const int index = AppendEnemy(hub);
  const int firstSpoke = hub.id + 1;
  const int firstGondola = hub.id + 1 + kSpokes;
  for (int k = 0; k < kSpokes; ++k) {
    Enemy spoke = MakeEnemyRecord(NextEnemyId(), S3_ROW_SPOKE, S3_SPOKE, 0);
    spoke.pos = hub.pos;
    spoke.hittable = 0;
    spoke.baseAngle = static_cast<float>(k) / static_cast<float>(kSpokes) * MATH_TWO_PI_F;
    spoke.childIds[0] = firstGondola + k;
    spoke.linkId = hub.id;
    AppendEnemy(spoke);
  }
  for (int k = 0; k < kSpokes; ++k) {
    Enemy gondola = MakeEnemyRecord(NextEnemyId(), S3_ROW_GONDOLA, S3_GONDOLA, 0);
    gondola.pos = hub.pos;
    gondola.armoured = 1;
    gondola.partMode = kGondolaSwingCurve;
    gondola.parentId = firstSpoke + k;
    gondola.pivot = {-36.0f, 0.0f};
    gondola.side = k % 2 == 1 ? 1 : 0;
    gondola.linkId = hub.id;
    AppendEnemy(gondola);
  }
  return index;
}

// The body is the hit target; the picture rides 50 px above it.
int SpawnTent() {
  Enemy body = MakeEnemyRecord(NextEnemyId(), S3_ROW_TENT, S3_TENT, 0);
  Enemy picture = MakeEnemyRecord(NextEnemyId(), S3_ROW_TENT_PICTURE, S3_TENT_PICTURE, 0);
  body.alpha = picture.alpha = 0.0f;
  body.childIds[0] = picture.id;
  picture.parentId = body.id;
  picture.partMode = PART_RIGID;
  picture.mount = {-50.0f, 0.0f};
  const int index = AppendEnemy(body);
  AppendEnemy(picture);
  return index;
}

// ---- behaviours ------------------------------------------------------------------

bool UpdateWheelHub(Enemy* e) {
  e->angle += e->side == 1 ? 0.0035f : -0.0035f;
  WrapAngle(&e->angle);
  e->pos.y += e->speed;
  if (e->pos.y < kWheelCollapseY) return true;
  CollapseWheel(e);
  return false;
}

bool UpdateSpoke(Enemy* e) {
  const Enemy* hub = FindEnemyById(e->linkId);
  if (hub == nullptr) return false;
  const double a = static_cast<double>(e->baseAngle + hub->angle);
  e->pos = {hub->pos.x + kSpokeLength * static_cast<float>(std::cos(a)),
            hub->pos.y + kSpokeLength * static_cast<float>(std::sin(a))};
  return true;
}

bool UpdateGondola(Enemy* e) {
  if (e->stateFrame == 300) e->armoured = 0;
  if (e->state != S3_GONDOLA_BROKEN) {
    FireFromGondola(e);
    return true;
  }
  if (e->stateFrame % 20 == 0) {
    const float x = e->pos.x + static_cast<float>(RandomInt(40) - 20);
    const float y = e->pos.y + static_cast<float>(RandomInt(40) - 20 - 10);
    Stage3Effect(EFFECT_SMOKE_SMALL, {x, y});
  }
  return true;
}

bool UpdateTent(Enemy* e) {
  if (e->state == 0) {
    e->speed = e->stateFrame <= 10 ? 0.0f : e->speed + 0.08f;
    e->pos.y += e->speed;
    e->alpha = static_cast<float>(e->stateFrame) / 100.0f;
    if (e->stateFrame == 100) LandTent(e);
    return true;
  }
  if (e->state == 100) {
    SweepFromTent(e);
    return true;
  }
  e->alpha -= 0.01f;
  return e->alpha > 0.0f;
}

bool UpdateTentPicture(Enemy* e) {
  const Enemy* body = FindEnemyById(e->parentId);
  if (body != nullptr) e->alpha = body->alpha;
  return true;
}

bool UpdatePigeon(Enemy* e) {
  switch (e->state) {
    case 0: PerchOnTent(e); return true;
    case 100: TakeOff(e); return true;
    default: return FlyAtHeroine(e);
  }
}
