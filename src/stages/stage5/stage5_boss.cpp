// Stage 5's boss: one record with the boss id that sinks in during the
// pre-boss talk and fights in three forms. The first sends launchers from the
// centre and rains stakes while it flies legs; the second raises a wall of
// dark blocks and sends sweepers that wake them; the third cannot be hit
// while its orbiters circle it, then sends out projectiles until it falls.
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stage_definition.h"
#include "presentation/conversation.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_common.h"
#include "weapons/lasers.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr float kTwoPi = MATH_TWO_PI_F;

constexpr int kFirstFormHp = 12000;

// First form states.
constexpr int kToCentre = 0;
constexpr int kBackToCentre = 10;
constexpr int kLaunchers = 100;
constexpr int kStakes = 200;

// Second form states.
constexpr int kRaiseWall = 0;
constexpr int kLegs = 100;

// Third form states.
constexpr int kToPlace = 0;
constexpr int kSurvival = 100;
constexpr int kLastPhase = 300;

// Part states shared by the launcher, stake, orbiter and projectile.
constexpr int kComingIn = 0;
constexpr int kActive = 100;
constexpr int kStakeLeaving = 200;

// Block states.
constexpr int kBlockWaiting = 0;
constexpr int kBlockLit = 10;
constexpr int kBlockIdle = 100;
constexpr int kBlockAwake = 200;

constexpr int kPartHitZoneValue = 1;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// A whole turn split into `steps`, `k` of them.
float TurnOf(int k, int steps) { return static_cast<float>(k) / static_cast<float>(steps) * kTwoPi; }

void Fire(int pattern, const Point& at, float angle, const Enemy* owner) {
  Stage5FireBulletPattern(pattern, &at, angle, 0.0f, owner);
}

void CircleZone(const Enemy* e, float radius) {
  const HitShape shape = {0.0f, 0.0f, radius};
  SpawnHitZone(&e->pos, &shape, e->angle, &e->id, kPartHitZoneValue);
}

// Lines rushing in and a sphere at the form's place, with the flash sound.
void PhaseStartEffects(const Enemy* boss) {
  SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
  SpawnEffect(EFFECT_SPHERE_FINAL, 7, 0.0f, &boss->pos, 0, -1);
  PlaySe(SE_FLASH);
}

// ---- first form: launchers and stakes -----------------------------------------------

// Each launcher is thrown down and to one side, alternately left and right of straight down.
void SendLauncher(const Enemy* boss, int frame) {
  const int q = frame / 40;
  const int k = q % 4;
  Enemy* launcher = SpawnStage5Enemy(S5_LAUNCHER);
  if (launcher == nullptr) return;
  launcher->pos = boss->pos;
  const float swing = Rf(80) / 180.0f * kPi;
  const float a = q % 2 == 0 ? kPi / 2.0f + swing : kPi / 2.0f - swing;
  const float vx = 20.0f * std::cos(a);
  const float vy = 10.0f * std::sin(a);
  launcher->baseAngle = static_cast<float>(std::atan2(static_cast<double>(vy), static_cast<double>(vx)));
  launcher->angle = 0.75f * launcher->baseAngle;
  launcher->speed = 0.5f * std::sqrt(vx * vx + vy * vy);
  launcher->hittable = 0;
  launcher->scale = 0.0f;
  launcher->state = kComingIn;
  launcher->subState = k;
  if (k % 2 == 0) launcher->side = 1;
}

void StandAndLaunch(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 1000) {
    ChangeState(boss, kStakes);
    return;
  }
  if (frame == 100) gChainTimerRunning = 1;
  if (frame % 40 == 0 && frame > 0) SendLauncher(boss, frame);
}

// By difficulty (Easy .. Super): the last frame of a leg on which stakes fall, and their period.
struct StakeRain {
  int lastFrame;
  int period;
};
const StakeRain kStakeRain[DIFFICULTY_COUNT] = {{150, 5}, {150, 5}, {150, 4}, {160, 4}};

void DropStake(int frame) {
  Enemy* stake = SpawnStage5Enemy(S5_STAKE);
  if (stake == nullptr) return;
  const float x = Rf(500) - 250.0f;
  const float y = -350.0f - Rf(400);
  stake->pos = {x, y};
  stake->speed = 17.0f;
  stake->state = kComingIn;
  stake->hittable = 0;
  stake->baseAngle = 0.0f;
  stake->angle = TurnOf(RandomInt(36), 36);
  stake->scale = 1.0f;
  stake->side = 0;
  stake->subState = (frame / 40) % 4;
  stake->auxValue = (frame / 5) % 2 == 0 ? -0.005f : 0.005f;
  PlaySeWithCooldown(SE_STAGE_57, 8);
}

// Legs from side to side; halfway through each the stakes rain down.
void FlyAndDropStakes(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 800) {
    ChangeState(boss, kBackToCentre);
    return;
  }
  if (frame % 200 == 1) {
    const float tx = boss->pos.x > 0.0f ? -60.0f - Rf(120) : 60.0f + Rf(120);
    const float ty = Rf(80) - 200.0f;
    SetLegTarget(boss, {tx, ty}, 200);
  }
  MoveAlongLeg(boss);
  const StakeRain& rain = kStakeRain[StageDifficulty()];
  const int m = frame % 200;
  if (m >= 100 && m <= rain.lastFrame && frame % rain.period == 0) DropStake(frame);
}

// The armour falls at the second return; from the third on each return raises the link damage.
void FlyToCentre(Enemy* boss) {
  if (boss->stateFrame == 1) SetLegTarget(boss, {0.0f, -220.0f}, 200);
  MoveAlongLeg(boss);
  if (boss->stateFrame != 200) return;
  boss->subState += 1;
  if (boss->state == kToCentre) {
    boss->hittable = 1;
    boss->armoured = 1;
    boss->subState = 0;
  }
  ChangeState(boss, kLaunchers);
  PhaseStartEffects(boss);
  if (boss->subState >= 2) DropArmour(boss);
  if (boss->subState >= 3) RaiseLinkDamageLevel();
}

// ---- second form: the wall and its sweepers -------------------------------------------

constexpr int kWallColumns = 10;
constexpr int kWallRows = 15;

// Every block waits a little longer than the one up and left of it.
void RaiseWall() {
  for (int c = 0; c < kWallColumns; ++c) {
    for (int r = 0; r < kWallRows; ++r) {
      Enemy* block = SpawnStage5Enemy(S5_BLOCK);
      if (block == nullptr) continue;
      block->pos = {50.0f * static_cast<float>(c) - 225.0f, 50.0f * static_cast<float>(r) - 275.0f};
      block->state = kBlockWaiting;
      block->stateFrame = 90 - 3 * c - 3 * r;
    }
  }
  PlaySe(SE_FLASH);
}

void SettleBehindWall(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 1) SetLegTarget(boss, {0.0f, -50.0f}, 300);
  if (frame <= 300) MoveAlongLeg(boss);
  if (frame == 310) RaiseWall();
  if (frame == 400) {
    ChangeState(boss, kLegs);
    boss->subState = 0;
    boss->hittable = 1;
    boss->armoured = 1;
    PhaseStartEffects(boss);
  }
}

// Diagonally down-right, then down-left, up-left and up-right in turn.
void SendSweeper(const Enemy* boss) {
  Enemy* sweeper = SpawnStage5Enemy(S5_SWEEPER);
  if (sweeper == nullptr) return;
  sweeper->pos = boss->pos;
  sweeper->baseAngle = static_cast<float>((boss->subState / 2) % 4) * (kPi / 2.0f) - kPi / 4.0f;
  sweeper->speed = 2.0f;
  PlaySe(SE_S5_BOOM);
}

// The armour falls at the eighth leg; every fifth leg from the fifteenth raises the link damage.
void FlyLegs(Enemy* boss) {
  const int frame = boss->stateFrame;
  bool moves = true;
  if (frame == 1) {
    const float tx = boss->pos.x < 0.0f ? Rf(100) + 50.0f : -(Rf(100) + 50.0f);
    const float ty = -100.0f - Rf(80);
    SetLegTarget(boss, {tx, ty}, 200);
    if (boss->subState % 2 == 0) {
      SendSweeper(boss);
      moves = false;
    }
  }
  if (moves) MoveAlongLeg(boss);
  if (frame != 200) return;
  boss->subState += 1;
  ChangeState(boss, kLegs);
  if (boss->subState >= 8) DropArmour(boss);
  if (boss->subState >= 15 && boss->subState % 5 == 0) RaiseLinkDamageLevel();
  gChainTimerRunning = 1;
}

// ---- third form: orbiters, then projectiles --------------------------------------------

constexpr int kSurvivalFrames = 2400;

// Off the field until its first update places it on its orbit.
void SendOrbiter(int i, float heading, float radius) {
  Enemy* orbiter = SpawnStage5Enemy(S5_ORBITER + i);
  if (orbiter == nullptr) return;
  orbiter->pos = {-1000.0f, -1000.0f};
  orbiter->angle = heading;
  orbiter->baseAngle = heading;
  orbiter->scale = 0.0f;
  orbiter->hittable = 0;
  orbiter->speed = i % 2 == 0 ? 0.01f : -0.01f;
  orbiter->pivot.x = radius;  // the orbit radius
}

// Four in a cross on widening orbits, turning alternately one way and the other.
void SendFirstOrbiters() {
  for (int i = 0; i < 4; ++i) {
    SendOrbiter(i, static_cast<float>(i) * (kPi / 2.0f), static_cast<float>((3 + 2 * i) * 30));
  }
  PlaySeWithCooldown(SE_S5_BOOM, 20);
}

// Four at random angles and radii (angle drawn first for each).
void SendMoreOrbiters() {
  for (int i = 0; i < 4; ++i) {
    const float heading = TurnOf(RandomInt(360), 360);
    const float radius = static_cast<float>((RandomInt(12) + 3) * 30);
    SendOrbiter(i, heading, radius);
  }
  PlaySeWithCooldown(SE_S5_BOOM, 20);
}

// It cannot be hit; only killed orbiters wear it down through the link.
void Survive(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == kSurvivalFrames) {
    ChangeState(boss, kLastPhase);
    boss->hittable = 0;
    boss->armoured = 1;
    boss->subState = 0;
    boss->side = 0;
    ShowBossBreak();
    gBossClearRequest = 1;
    return;
  }
  if (frame == 10) SendFirstOrbiters();
  if (frame == 100) gChainTimerRunning = 1;
  if (frame > 100 && frame % 200 == 0) {
    boss->side = boss->side == 0 ? 1 : 0;
    SendMoreOrbiters();
  }
}

// A projectile of colour q mod 4, spinning its volleys one way or the other.
void SendProjectile(const Enemy* boss, int q, bool spinsPositive) {
  Enemy* projectile = SpawnStage5Enemy(S5_ORBITER + q % 4);
  if (projectile == nullptr) return;
  projectile->pos = boss->pos;
  projectile->code = S5_PROJECTILE;
  if (spinsPositive) projectile->side = 1;
  const float heading = TurnOf(RandomInt(360), 360);
  projectile->angle = heading;
  projectile->baseAngle = heading;
  projectile->scale = 0.0f;
  projectile->hittable = 0;
  projectile->speed = 3.6f;
  PlaySeWithCooldown(SE_S5_BOOM, 20);
}

void LastPhase(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (boss->pos.y < 0.0f) boss->pos.y += 1.0f;
  if (frame == 400) gChainTimerRunning = 1;
  if (frame == 1000 && boss->hittable == 0) {
    boss->hittable = 1;
    boss->armoured = 0;
    PlaySe(SE_PATTERN_CHANGE);
  }
  if (frame >= 2000 && frame % 1000 == 0) RaiseLinkDamageLevel();
  if (frame < 100) return;
  if (StageDifficulty() >= DIFFICULTY_HARD) {
    if (frame % 20 == 0) SendProjectile(boss, frame / 20, (frame / 20) % 2 == 0);
  } else if (frame % 25 == 0) {
    SendProjectile(boss, frame / 20, (frame / 25) % 2 == 0);
  }
}

void FlyToPlace(Enemy* boss) {
  if (boss->stateFrame == 1) SetLegTarget(boss, {0.0f, -100.0f}, 200);
  MoveAlongLeg(boss);
  if (boss->stateFrame != 200) return;
  ChangeState(boss, kSurvival);
  boss->hittable = 0;
  boss->armoured = 1;
  boss->subState = 0;
  PhaseStartEffects(boss);
}

// ---- part helpers ------------------------------------------------------------------------

int ColourOf(const Enemy* e) { return e->type - S5_ROW_ORBITER_FIRST; }

// Full size: it can be shot and is drawn over the blocks' layer.
void JoinFight(Enemy* e) {
  e->scale = 1.0f;
  e->state = kActive;
  e->subState = 0;
  e->hittable = 1;
  e->layer = 1;
}

// By difficulty (Easy .. Super): the orbiter's two periods (0 = never).
struct OrbiterFire {
  int ring;
  int aimed;
};
const OrbiterFire kOrbiterFire[DIFFICULTY_COUNT] = {{15, 0}, {15, 150}, {12, 100}, {15, 100}};

// By difficulty (Easy .. Super): the projectile's volley period and the frame
// of its shot back the way it came (0 = never).
struct ProjectileFire {
  int period;
  int backFrame;
};
const ProjectileFire kProjectileFire[DIFFICULTY_COUNT] = {{25, 0}, {25, 200}, {20, 150}, {25, 150}};

// By difficulty (Easy .. Super): the stake's shot frames while it stands (0 ends a row).
const int kStakeShots[DIFFICULTY_COUNT][4] = {{50, 0, 0, 0}, {40, 60, 0, 0}, {36, 48, 60, 72}, {30, 40, 50, 0}};

bool IsStakeShotFrame(int frame) {
  for (int shot : kStakeShots[StageDifficulty()]) {
    if (shot != 0 && shot == frame) return true;
  }
  return false;
}

void StakeFallingIn(Enemy* stake) {
  stake->pos.y += stake->speed;
  stake->speed *= 0.975f;
  if (stake->stateFrame > 100) {
    ChangeState(stake, kActive);
    stake->hittable = 1;
  }
  if (StageDifficulty() == DIFFICULTY_SUPER && stake->stateFrame % 20 == 0) {
    const float angle = kPi / 2.0f + (Rf(30) - 15.0f) / 15.0f * 0.1f;
    Fire(3100 + stake->subState % 10, stake->pos, angle, stake);
  }
}

void StakeStanding(Enemy* stake) {
  if (IsStakeShotFrame(stake->stateFrame)) Fire(3000 + stake->subState % 10, stake->pos, stake->angle, stake);
  if (stake->stateFrame > 300) {
    ChangeState(stake, kStakeLeaving);
    stake->speed = 0.0f;
    return;
  }
  if (stake->stateFrame >= 20) CircleZone(stake, 16.0f);
}

// ---- block -------------------------------------------------------------------------------

// Awake, the aiming kind fires a ring and (Super) aimed shots; the plain kind
// (Hard and Super) fires along the sweeper's way.
void BlockShots(const Enemy* block) {
  const int frame = block->stateFrame;
  const int difficulty = StageDifficulty();
  if (block->code == S5_BLOCK_FIRING) {
    if (frame == 50) Fire(2400, block->pos, Rf(36) / 36.0f * kPi, block);
    if (difficulty == DIFFICULTY_SUPER && frame >= 50 && frame <= 150 && frame % 25 == 0) {
      Fire(2450, block->pos, AimAtHeroine(block), block);
    }
    return;
  }
  const bool fires = (difficulty == DIFFICULTY_SUPER && (frame == 50 || frame == 100)) ||
                     (difficulty == DIFFICULTY_HARD && frame == 50);
  if (fires) Fire(2410, block->pos, block->baseAngle + (Rf(30) - 15.0f) / 15.0f * 0.25f, block);
}

// Grows and can be shot for 200 frames, then sinks back to idle.
void BlockAwake(Enemy* block) {
  if (block->stateFrame <= 200) {
    block->scale += 0.025f;
    if (block->scale >= 1.0f) {
      block->scale = 1.0f;
      block->hittable = 1;
    }
  } else {
    block->hittable = 0;
    block->scale -= 0.25f;
    if (block->scale <= 0.0f) {
      block->scale = 0.0f;
      block->hittable = 0;
      block->state = kBlockIdle;
    }
  }
  BlockShots(block);
}

// ---- sweeper -----------------------------------------------------------------------------

void WakeBlocksUnder(const Enemy* sweeper) {
  const HitShape blockShape = {0.0f, 0.0f, 15.0f};
  const HitShape sweeperShape = {0.0f, 0.0f, 30.0f};
  for (Enemy& block : gEnemies) {
    if (block.type != S5_ROW_BLOCK || block.state != kBlockIdle) continue;
    if (!HitTestShapes(&block.pos, &sweeper->pos, &blockShape, &sweeperShape, 0.0f, 0.0f)) continue;
    ChangeState(&block, kBlockAwake);
    block.scale = 0.0f;
    block.baseAngle = sweeper->baseAngle;
    block.code = RandomInt(300) >= 250 ? S5_BLOCK_FIRING : S5_BLOCK;
  }
}

// Three bounces off the field's edges in all.
void Bounce(Enemy* sweeper) {
  if (sweeper->pos.x > 250.0f || sweeper->pos.x < -250.0f) {
    sweeper->subState += 1;
    sweeper->baseAngle = kPi - sweeper->baseAngle;
    WrapAngle(&sweeper->baseAngle);
  }
  if (sweeper->pos.y > 300.0f || sweeper->pos.y < -300.0f) {
    sweeper->subState += 1;
    sweeper->baseAngle = -sweeper->baseAngle;
    WrapAngle(&sweeper->baseAngle);
  }
}

}  // namespace

// ---- boss ------------------------------------------------------------------------------

bool UpdateStage5BossEntry(Enemy* boss) {
  if (boss->state != 0) return true;
  if (boss->stateFrame <= 200) boss->pos.y += 1.0f;
  if (boss->stateFrame < 200 || gConversationActive) return true;
  boss->code = S5_BOSS_FIRST;
  ChangeState(boss, kToCentre);
  boss->armoured = 1;
  boss->hittable = 0;
  boss->hp = boss->maxHp = kFirstFormHp;
  return true;
}

void Stage5UpdateBossForm1(Enemy* boss) {
  switch (boss->state) {
    case kToCentre:
    case kBackToCentre: FlyToCentre(boss); break;
    case kLaunchers: StandAndLaunch(boss); break;
    case kStakes: FlyAndDropStakes(boss); break;
    default: break;
  }
}

void Stage5UpdateBossForm2(Enemy* boss) {
  if (boss->state == kRaiseWall) {
    SettleBehindWall(boss);
  } else if (boss->state == kLegs) {
    FlyLegs(boss);
  }
}

void Stage5UpdateBossForm3(Enemy* boss) {
  switch (boss->state) {
    case kToPlace: FlyToPlace(boss); break;
    case kSurvival: Survive(boss); break;
    case kLastPhase: LastPhase(boss); break;
    default: break;
  }
}

// ---- parts -----------------------------------------------------------------------------

bool UpdateStage5Launcher(Enemy* e) {
  if (e->state == kComingIn) {
    e->scale += 0.02f;
    MoveAlongLeg(e);
    e->speed *= 0.95f;
    if (e->scale >= 1.0f) {
      e->scale = 1.0f;
      ChangeState(e, kActive);
      e->hittable = 1;
      e->armoured = 1;
    }
    return true;
  }
  if (e->state != kActive) return true;
  const int frame = e->stateFrame;
  const int k = e->subState;
  if (frame == 1) {
    Fire(2300 + k, e->pos, e->angle, e);
    const int laser = (e->side == 1 ? 2400 : 2300) + k;
    const LaserSpawnFunction spawnLaser = CurrentStageDefinition()->spawnLaser;
    if (spawnLaser != nullptr) spawnLaser(laser, e->pos, e->angle, e);
  }
  if (frame == 50) e->armoured = 0;
  if (frame >= 200 && frame % 100 == 0) Fire(2350 + k, e->pos, AimAtHeroine(e), e);
  if (e->age < 500) return true;
  e->hittable = 0;
  e->scale -= 0.02f;
  return e->scale > 0.0f;
}

bool UpdateStage5Stake(Enemy* e) {
  if (e->state == kComingIn) {
    StakeFallingIn(e);
  } else if (e->state == kActive) {
    StakeStanding(e);
  } else if (e->state == kStakeLeaving) {
    e->speed += 0.1f;
    e->pos.y += e->speed;
    if (e->pos.y > 360.0f) return false;
  }
  e->angle += e->auxValue;
  return true;
}

bool UpdateStage5Block(Enemy* e) {
  switch (e->state) {
    case kBlockWaiting:
      if (e->stateFrame >= 100) {
        e->state = kBlockLit;
        e->alpha = 1.0f;
      }
      break;
    case kBlockLit:
      e->alpha -= 0.05f;
      if (e->alpha <= 0.0f) {
        e->hittable = 0;
        e->alpha = 0.0f;
        e->state = kBlockIdle;
      }
      break;
    case kBlockIdle: e->hittable = 0; break;
    case kBlockAwake: BlockAwake(e); break;
    default: break;
  }
  if (e->hittable == 1) {
    const HitShape box = {22.0f, 22.0f, 0.0f};
    SpawnHitZone(&e->pos, &box, 0.0f, &e->id, 0);
  }
  return true;
}

bool UpdateStage5Sweeper(Enemy* e) {
  MoveAlongLeg(e);
  if (e->stateFrame % 2 == 0) WakeBlocksUnder(e);
  if (e->subState < 3) Bounce(e);
  return e->subState < 3 || IsOnField(&e->pos, 0.0f);
}

bool UpdateStage5Orbiter(Enemy* e) {
  if (e->state == kComingIn) {
    e->scale += 0.01f;
    if (e->scale >= 1.0f) JoinFight(e);
  }
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr) return false;
  e->baseAngle += e->speed;
  const float reach = e->pivot.x * e->scale;
  e->pos.x = boss->pos.x + std::cos(e->baseAngle) * reach;
  e->pos.y = boss->pos.y + std::sin(e->baseAngle) * reach;
  if (e->state != kActive) return true;
  const OrbiterFire& fire = kOrbiterFire[StageDifficulty()];
  const int n = ColourOf(e);
  const float towardBoss = e->baseAngle + kPi;
  if (e->stateFrame % fire.ring == 0) Fire(2200 + n, e->pos, towardBoss, e);
  if (fire.aimed != 0 && e->stateFrame % fire.aimed == 0) Fire(2210 + n, e->pos, towardBoss, e);
  if (e->hittable == 1) CircleZone(e, 16.0f);
  return true;
}

bool UpdateStage5Projectile(Enemy* e) {
  if (e->state == kComingIn) {
    e->scale += 0.01f;
    MoveAlongLeg(e);
    if (e->scale >= 1.0f) {
      JoinFight(e);
      e->stateFrame = 0;
      e->baseAngle += kPi;  // it turns back slowly
      e->speed = 1.0f;
    }
    return true;
  }
  if (e->state != kActive) return true;
  MoveAlongLeg(e);
  const int frame = e->stateFrame;
  const ProjectileFire& fire = kProjectileFire[StageDifficulty()];
  const int n = ColourOf(e);
  if (frame <= 250 && frame % fire.period == 0) {
    const float spin = TurnOf((frame / fire.period) % 16, 16);
    Fire(2200 + n, e->pos, e->side == 1 ? e->baseAngle + spin : e->baseAngle - spin, e);
  }
  if (fire.backFrame != 0 && frame == fire.backFrame) Fire(2210 + n, e->pos, e->baseAngle + kPi, e);
  if (frame == 250) {
    e->hittable = 0;
    e->layer = 0;
  }
  if (frame >= 250) {
    e->scale -= 0.01f;
    if (e->scale <= 0.0f) return false;
  }
  if (e->hittable == 1) CircleZone(e, 16.0f);
  return true;
}
