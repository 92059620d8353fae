// Stage 4's mid-boss: a flying machine of ten records carried by a root that
// never takes damage. The root wakes its parts side by side as the timeline
// pans the camera: the left pod with its guns, then the right, then the core
// with the lower parts. The pods open only once both their guns are wrecked;
// the core's kill ends the fight and the root sinks away with every wreck.
// Spawn code 850 makes the silhouette that flies over before the fight.
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "presentation/cutins.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage4/stage4_weapons.h"
#include "stages/stage_common.h"

namespace {

// The root's fighting phases, one per camera section.
constexpr int kLeftPhase = 100;
constexpr int kRightPhase = 200;
constexpr int kCorePhase = 300;
constexpr int kAwake = 100;    // a part's fighting state
constexpr int kPodOpen = 200;  // a pod whose guns are both wrecked

constexpr int kLeftSection = 7;
constexpr int kRightSection = 8;
constexpr int kCoreSection = 9;
constexpr int kLeaveSection = 11;

constexpr int kGlideCycle = 400;  // a glide of 300 frames, then a hang
constexpr int kGlideFrames = 300;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

void Fire(int pattern, const Enemy* e, float angle) { Stage4FireBulletPattern(pattern, &e->pos, angle, 0.0f, e); }

void Wake(Enemy* part) {
  if (part != nullptr) ChangeState(part, kAwake);
}

void WakeChild(const Enemy* root, int slot) { Wake(FindEnemyById(root->childIds[slot])); }

bool IsWrecked(int row) {
  const Enemy* e = FindEnemyByType(row);
  return e != nullptr && e->state == S4_WRECKED;
}

// Smoke rising from a wreck, `reachX` and `reachY` either way of the point (x drawn first).
void WreckSmoke(const Enemy* e, int period, int reachX, int reachY, float shiftX) {
  if (e->stateFrame % period != 0) return;
  const float x = e->pos.x + Rf(2 * reachX) - static_cast<float>(reachX) + shiftX;
  const float y = e->pos.y + Rf(2 * reachY) - static_cast<float>(reachY);
  Stage4Effect(EFFECT_SMOKE_MEDIUM, {x, y});
}

// ---- the root ----------------------------------------------------------------------

// A dart leaves the root to one side, spread by one draw around that side.
void LaunchDart(const Enemy* root, uint8_t side, int soundCooldown) {
  const Point at = root->pos;
  const float spread = (Rf(20) - 10.0f) / 10.0f * 0.5f;
  Enemy* dart = SpawnStage4Enemy(S4_MIDBOSS_DART);
  if (dart != nullptr) {
    dart->pos = at;
    dart->speed = 6.0f;
    dart->side = side;
    dart->baseAngle = side == 0 ? MATH_PI_F + spread : spread;
  }
  PlaySeWithCooldown(SE_S4_BURST, soundCooldown);
}

// By difficulty (Easy .. Super): the glide cycle's first frame of darts in a
// side phase, and the frames between two darts.
const int kSideDartStart[DIFFICULTY_COUNT] = {240, 240, 200, 200};
const int kSideDartPeriod[DIFFICULTY_COUNT] = {20, 15, 10, 8};
// The core phase from its frame 1200: the same for the right darts; every
// second one goes left instead.
const int kCoreDartStart[DIFFICULTY_COUNT] = {300, 300, 250, 250};
const int kCoreDartPeriod[DIFFICULTY_COUNT] = {12, 10, 10, 8};

// True when a dart left this frame.
bool SideDarts(const Enemy* root) {
  const int f = root->stateFrame;
  const int d = StageDifficulty();
  if (f % kGlideCycle < kSideDartStart[d] || f % kSideDartPeriod[d] != 0) return false;
  const bool left = root->state == kLeftPhase;
  LaunchDart(root, left ? 0 : 1, left ? 16 : 20);
  return true;
}

bool CoreDarts(const Enemy* root) {
  const int f = root->stateFrame;
  const int d = StageDifficulty();
  if (f < 1200 || f % kGlideCycle < kCoreDartStart[d]) return false;
  const int period = kCoreDartPeriod[d];
  if (f % (2 * period) == 0) {
    LaunchDart(root, 0, 20);
  } else if (f % period == 0) {
    LaunchDart(root, 1, 20);
  } else {
    return false;
  }
  return true;
}

// Each phase glides to a new point of its own box every 400 frames (x drawn first).
Point GlideTarget(int state) {
  const float x = Rf(100);
  const float y = -100.0f - Rf(100);
  switch (state) {
    case kLeftPhase: return {-x, y};
    case kRightPhase: return {100.0f - x, y};
    default: return {50.0f - x, y - 50.0f};
  }
}

void Glide(Enemy* root) {
  const int f = root->stateFrame % kGlideCycle;
  if (f == 1) SetLegTarget(root, GlideTarget(root->state), kGlideFrames);
  if (f <= kGlideFrames) MoveAlongLeg(root);
  root->pos.y += 0.5f * std::sin(MATH_TWO_PI_F * static_cast<float>(root->age % 500) / 500.0f);
}

void WakeRightSide(Enemy* root) {
  ChangeState(root, kRightPhase);
  WakeChild(root, 2);
  Wake(FindEnemyByType(S4_ROW_MIDBOSS_RIGHT_OUTER_GUN));
  Wake(FindEnemyByType(S4_ROW_MIDBOSS_RIGHT_INNER_GUN));
}

void WakeCore(Enemy* root) {
  ChangeState(root, kCorePhase);
  WakeChild(root, 3);
  WakeChild(root, 4);
  Wake(FindEnemyById(ENEMY_ID_BOSS));
}

void NextPhase(Enemy* root) {
  if (root->state == kLeftPhase && gStageSection == kRightSection) {
    WakeRightSide(root);
  } else if (root->state == kRightPhase && gStageSection == kCoreSection) {
    WakeCore(root);
  } else if (root->state == kCorePhase && gStageSection == kLeaveSection) {
    ChangeState(root, S4_WRECKED);
  }
}

void Fight(Enemy* root) {
  Glide(root);
  const bool launched = root->state == kCorePhase ? CoreDarts(root) : SideDarts(root);
  if (launched) return;  // the phase change waits for the next frame
  NextPhase(root);
}

void Approach(Enemy* root) {
  root->pos.y += 1.0f;
  if (gStageSection != kLeftSection) return;
  ChangeState(root, kLeftPhase);
  WakeChild(root, 1);
  Wake(FindEnemyByType(S4_ROW_MIDBOSS_LEFT_OUTER_GUN));
  Wake(FindEnemyByType(S4_ROW_MIDBOSS_LEFT_INNER_GUN));
}

// The root falls ever faster; once below the field it takes the group with it.
bool SinkAway(Enemy* root) {
  root->speed += 0.01f;
  root->pos.y += root->speed;
  if (root->pos.y < 600.0f) return true;
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  StartScreenShake(10, 10);
  PlaySe(SE_BANG);
  Stage4Effect(EFFECT_WHITE_OUT, {0.0f, 0.0f});
  gBossKilled = 1;
  return false;
}

// ---- the core ----------------------------------------------------------------------

// The fan turns one way for 500 frames, then the other.
float CoreFanAngle(int f) {
  const float turn = MATH_TWO_PI_F * static_cast<float>(f % 400) / 400.0f;
  return (f / 500) % 2 == 1 ? turn : -turn;
}

void FourWayFan(const Enemy* core, float a) {
  Fire(810, core, a);
  Fire(810, core, a + MATH_PI_F);
  Fire(810, core, a - MATH_PI_F / 2.0f);
  Fire(810, core, a + MATH_PI_F / 2.0f);
}

void CoreFans(const Enemy* core) {
  const int f = core->stateFrame;
  const float a = CoreFanAngle(f);
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER:
      if (f % 500 <= 400 && f % 10 == 0) FourWayFan(core, a);
      break;
    case DIFFICULTY_HARD:
      if (f % 500 <= 300 && f % 8 == 0) {
        for (int i = 0; i < 5; ++i) Fire(810, core, a + MATH_TWO_PI_F * static_cast<float>(i) / 5.0f);
      }
      break;
    default:
      if (f % 500 <= 300 && f % 10 == 0) FourWayFan(core, a);
      break;
  }
}

void CoreFight(Enemy* core) {
  const int f = core->stateFrame;
  if (f == 450) {
    core->hittable = 1;
    core->armoured = 1;
    StartCutin(CUTIN_STAGE4_MIDBOSS);
  }
  if (f == 2500) {
    PlaySe(SE_PATTERN_CHANGE);
    core->armoured = 0;
  }
  if (f < 1500) return;
  CoreFans(core);
  if (f % 1000 == 0) RaiseLinkDamageLevel();
}

// ---- the guns ----------------------------------------------------------------------

struct GunFan {
  int from;  // first frame of each 200 that fires
  int period;
  int volleys;      // the aimed one, then pairs either side
  float spread[2];  // the pairs' offsets
};

// By difficulty (Easy .. Super).
const GunFan kGunFans[DIFFICULTY_COUNT] = {
    {120, 5, 3, {0.015f, 0.0f}},
    {100, 5, 3, {0.025f, 0.0f}},
    {100, 4, 3, {0.035f, 0.0f}},
    {100, 4, 5, {0.05f, 0.025f}},
};

void GunFire(const Enemy* gun) {
  const int f = gun->stateFrame;
  const GunFan& fan = kGunFans[StageDifficulty()];
  if (f % 200 < fan.from || f % fan.period != 0) return;
  const float turn = MATH_TWO_PI_F * static_cast<float>(f % 60) / 60.0f;
  const float a = gun->type == S4_ROW_MIDBOSS_RIGHT_INNER_GUN ? -turn : turn;
  Fire(840, gun, a);
  for (int k = 0; k < (fan.volleys - 1) / 2; ++k) {
    Fire(840, gun, a - fan.spread[k]);
    Fire(840, gun, a + fan.spread[k]);
  }
}

}  // namespace

bool UpdateMidBossRoot(Enemy* e) {
  if (e->state == S4_WRECKED) return SinkAway(e);
  PlaySeWithCooldown(SE_S4_HELICOPTER, 100);
  switch (e->state) {
    case 0: Approach(e); break;
    case kLeftPhase:
    case kRightPhase:
    case kCorePhase: Fight(e); break;
    default: break;
  }
  return true;
}

bool UpdateMidBossCore(Enemy* e) {
  if (e->state == kAwake) CoreFight(e);
  if (e->state == S4_WRECKED) WreckSmoke(e, 5, 120, 50, 80.0f);
  return true;
}

bool UpdateMidBossPod(Enemy* e) {
  const bool left = e->type == S4_ROW_MIDBOSS_LEFT_POD;
  switch (e->state) {
    case 0: e->hittable = 0; break;
    case kAwake: {
      const bool opened = left ? IsWrecked(S4_ROW_MIDBOSS_LEFT_OUTER_GUN) && IsWrecked(S4_ROW_MIDBOSS_LEFT_INNER_GUN)
                               : IsWrecked(S4_ROW_MIDBOSS_RIGHT_OUTER_GUN) && IsWrecked(S4_ROW_MIDBOSS_RIGHT_INNER_GUN);
      if (opened) {
        e->hittable = 1;
        ChangeState(e, kPodOpen);
      }
      break;
    }
    case S4_WRECKED: WreckSmoke(e, 5, 120, 50, left ? -80.0f : 80.0f); break;
    default: break;
  }
  return true;
}

bool UpdateMidBossLowerPart(Enemy* e) {
  switch (e->state) {
    case 0: e->hittable = 0; break;
    case kAwake:
      if (e->stateFrame == 1500) {
        e->hittable = 1;
        e->armoured = 1;
      }
      break;
    case S4_WRECKED: WreckSmoke(e, 5, 80, 80, 0.0f); break;
    default: break;
  }
  return true;
}

bool UpdateMidBossGun(Enemy* e) {
  switch (e->state) {
    case 0: e->hittable = 0; break;
    case kAwake:
      if (e->stateFrame == 200) {
        e->hittable = 1;
        e->armoured = 1;
      }
      GunFire(e);
      break;
    case S4_WRECKED: WreckSmoke(e, 10, 25, 50, 0.0f); break;
    default: break;
  }
  return true;
}

// Dropped in fast from above, it slows, grows and brightens, then climbs away.
bool UpdateFlyOver(Enemy* e) {
  e->scale += 0.004f;
  e->alpha = e->scale < 1.0f ? e->scale : 1.0f;
  e->speed -= 0.15f;
  e->pos.y += e->speed;
  return !(e->stateFrame > 100 && e->pos.y < -550.0f);
}

bool UpdateSpareGroupRoot(Enemy* e) {
  e->pos.y += 1.0f;
  return true;
}
