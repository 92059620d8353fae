// Stage 3's boss: one record with the boss id that comes down during the
// pre-boss talk and fights in three forms. The first flies runs from side to
// side firing knife fans while cages come down and dolls appear by its age;
// the second sends spiralling dolls and then arcs of swords; the third, inside
// the tent, brings in the lion it rides on and fires knife fans again.
#include "stages/stage3/stage3_boss.h"

#include <algorithm>
#include <cmath>

#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/stage3/stage3_weapons.h"
#include "stages/stage_common.h"

namespace {

constexpr float kPi = MATH_PI_F;

// First form states.
constexpr int kRunRight = 200;
constexpr int kRunLeft = 201;
constexpr int kPauseBeforeLeft = 100;  // after a run to the right
constexpr int kPauseBeforeRight = 101;

// Second form states.
constexpr int kDolls = 1200;
constexpr int kSwords = 1000;     // 1000..1002, one per cycle
constexpr int kSwordMove = 1010;  // 1010..1012
constexpr int kLastSwordCycle = 1002;

// Third form states.
constexpr int kApproach = 0;
constexpr int kRideFirst = 100;  // 100 and up, one per cycle

constexpr int kFirstFormHp = 8000;
constexpr int kLaterFormHp = 6000;
constexpr int kInsideTheTent = 110;  // background phase of the third form

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

void Fire(int pattern, const Point& at, float angle, float param, const Enemy* owner) {
  Stage3FireBulletPattern(pattern, &at, angle, param, owner);
}

// ---- knife fans ----------------------------------------------------------------------

// A pair of knife streams either side of the heroine, widening and
// speeding up over the sixty frames of the fan.
void KnifePair(const Enemy* boss, int t, float speedFactor) {
  const float s = static_cast<float>(t) / 10.0f + 2.0f;
  const float w = static_cast<float>(t) / 20.0f + 0.1f;
  const float a = AimAtHeroine(boss);
  Fire(1300, boss->pos, a + w, s * speedFactor, boss);
  Fire(1305, boss->pos, a - w, s * speedFactor, boss);
}

void DoubleKnifePair(const Enemy* boss, int t) {
  KnifePair(boss, t, 1.25f);
  KnifePair(boss, t, 0.75f);
}

// The first form's fan: Super on even frames, Normal every third, Hard every
// third with two speeds, Easy none.
void FirstFormFan(const Enemy* boss, int frame) {
  if (frame < 200 || frame > 260) return;
  const int t = frame - 200;
  switch (gRun.difficulty) {
    case DIFFICULTY_SUPER:
      if (frame % 2 == 0) KnifePair(boss, t, 1.0f);
      break;
    case DIFFICULTY_HARD:
      if (frame % 3 == 0) DoubleKnifePair(boss, t);
      break;
    case DIFFICULTY_NORMAL:
      if (frame % 3 == 0) KnifePair(boss, t, 1.0f);
      break;
    default: break;
  }
}

// The third form's fan: Super every third frame with two speeds, Hard on even
// frames, Normal every third, Easy none.
void ThirdFormFan(const Enemy* boss, int frame) {
  if (frame < 400 || frame > 460) return;
  const int t = frame - 400;
  switch (gRun.difficulty) {
    case DIFFICULTY_SUPER:
      if (frame % 3 == 0) DoubleKnifePair(boss, t);
      break;
    case DIFFICULTY_HARD:
      if (frame % 2 == 0) KnifePair(boss, t, 1.0f);
      break;
    case DIFFICULTY_NORMAL:
      if (frame % 3 == 0) KnifePair(boss, t, 1.0f);
      break;
    default: break;
  }
}

// ---- intro -------------------------------------------------------------------------

void UpdateIntro(Enemy* boss) {
  if (boss->stateFrame <= 200) boss->pos.y += 1.0f;
  if (boss->stateFrame < 200 || gConversationActive) return;
  boss->hp = boss->maxHp = kFirstFormHp;
  boss->code = S3_BOSS_FIRST;
  ChangeState(boss, kRunRight);
  boss->subState = 0;
  boss->hittable = 1;
  boss->armoured = 1;
}

// ---- first form --------------------------------------------------------------------

void DropTopCage(float x) {
  Enemy* cage = SpawnStage3Enemy(S3_CAGE);
  if (cage == nullptr) return;
  cage->pos = {std::clamp(x, -200.0f, 200.0f), -400.0f};
  cage->angle = kPi / 2.0f;
}

void PushSideCage(float x, float y, float angle, uint8_t side) {
  Enemy* cage = SpawnStage3Enemy(S3_CAGE);
  if (cage == nullptr) return;
  cage->code = S3_SIDE_CAGE;
  cage->pos = {x, std::clamp(y, -250.0f, 250.0f)};
  cage->angle = angle;
  cage->side = side;
}

// Super: a top cage and a side cage, the side changing every time; Hard: two
// top cages either side of the centre; Normal and Easy: one over the heroine.
// True when cages came this frame.
bool LowerCages(int age) {
  const int difficulty = gRun.difficulty;
  const int period = difficulty == DIFFICULTY_HARD ? 500 : 400;
  if (age % period != 100) return false;
  if (difficulty == DIFFICULTY_SUPER) {
    if ((age / 400) % 2 == 0) {
      DropTopCage(Rf(160) + 120.0f - 80.0f);
      PushSideCage(350.0f, Rf(120) + gPlayer.y - 60.0f, kPi, 1);
    } else {
      DropTopCage(Rf(160) - 120.0f - 80.0f);
      PushSideCage(-350.0f, Rf(120) + gPlayer.y - 60.0f, 0.0f, 0);
    }
  } else if (difficulty == DIFFICULTY_HARD) {
    DropTopCage(Rf(160) + 160.0f - 80.0f);
    DropTopCage(Rf(160) - 160.0f - 80.0f);
  } else {
    DropTopCage(Rf(160) + gPlayer.x - 80.0f);
  }
  PlaySe(SE_STAGE_36);
  return true;
}

void MakeDollAppear(int age) {
  Enemy* doll = SpawnStage3Enemy(S3_DOLL);
  if (doll == nullptr) return;
  doll->code = S3_APPEARING_DOLL;
  const float x = Rf(480) - 240.0f;
  const float y = Rf(80) - 250.0f;
  doll->pos = {x, y};
  doll->alpha = 0.0f;
  doll->hittable = 0;
  doll->side = age % 150 == 0 ? 1 : 0;
}

// A run toward one side of the upper field, the fan at its end.
void Run(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 1) {
    const float x = Rf(120) + 50.0f;
    const float y = -(Rf(40) + 180.0f);
    SetLegTarget(boss, {boss->state == kRunRight ? x : -x, y}, 300);
  }
  MoveAlongLeg(boss);
  FirstFormFan(boss, frame);
  if (frame == 300) {
    ChangeState(boss, boss->state == kRunRight ? kPauseBeforeRight : kPauseBeforeLeft);
    boss->hittable = 1;
  }
}

// The armour goes at the second run; the link level rises at runs 3, 5, 7, ...
void PauseBetweenRuns(Enemy* boss) {
  if (boss->stateFrame != 200) return;
  boss->subState += 1;
  ChangeState(boss, boss->state + 100);
  if (boss->subState > 1) DropArmour(boss);
  if (boss->subState >= 3 && boss->subState % 2 == 1) RaiseLinkDamageLevel();
  gStage.chainTimerRunning = 1;
}

void UpdateFirstForm(Enemy* boss) {
  if (boss->state == kRunRight || boss->state == kRunLeft) {
    Run(boss);
  } else if (boss->state == kPauseBeforeLeft || boss->state == kPauseBeforeRight) {
    PauseBetweenRuns(boss);
  }
  // Cages and dolls go by the boss's age, intro included.
  const int age = boss->age;
  if (LowerCages(age)) return;
  if (age % 75 == 0) MakeDollAppear(age);
}

// ---- second form -------------------------------------------------------------------

// By difficulty (Easy .. Super): frames between two spiralling dolls.
const int kDollPeriod[DIFFICULTY_COUNT] = {30, 25, 20, 20};

void SendSpirallingDoll(int q) {
  Enemy* doll = SpawnStage3Enemy(S3_DOLL);
  if (doll == nullptr) return;
  doll->pos = {-1000.0f, -1000.0f};
  doll->baseAngle = Rf(360) / 360.0f * MATH_TWO_PI_F;
  doll->speed = 350.0f;
  ChangeState(doll, 100);
  const bool even = q % 2 == 0;
  doll->side = even ? 1 : 0;
  doll->auxValue = even ? 0.01f : -0.01f;
}

void SendDolls(Enemy* boss) {
  const int frame = boss->stateFrame;
  // Frame 0 follows the break and still carries the last form's heading: the
  // boss drifts one step on it, as the bosses of stages 1 and 2 do.
  if (frame == 1) SetLegTarget(boss, {0.0f, 0.0f}, 200);
  if (frame <= 200) MoveAlongLeg(boss);
  if (frame == 400) gStage.chainTimerRunning = 1;
  const int period = kDollPeriod[gRun.difficulty];
  if (frame >= 100 && frame <= 600 && (frame - 100) % period == 0) SendSpirallingDoll(frame / period);
  if (frame == 1000) {
    ChangeState(boss, kSwords);
    boss->hittable = 1;
    boss->armoured = 0;
    PlaySe(SE_PATTERN_CHANGE);
  }
}

void PlaceSword(float x, float y, int startFrame) {
  Enemy* sword = SpawnStage3Enemy(S3_SWORD);
  if (sword == nullptr) return;
  sword->pos = {std::clamp(x, -225.0f, 225.0f), y};
  sword->state = 0;
  sword->stateFrame = startFrame;
}

// One arc of swords around the boss, k from -half to half; `mirror` flips
// the x side. Each sword starts its wait at firstWait + step * (k + half).
void PlaceSwordArc(const Point& boss, int half, float radius, int firstWait, int step, bool mirror) {
  for (int k = -half; k <= half; ++k) {
    const double a = static_cast<double>(k) * 0.35 - 3.141592653589793 / 2.0;
    const float dx = radius * static_cast<float>(std::cos(a));
    const float y = boss.y + radius * static_cast<float>(std::sin(a));
    PlaceSword(mirror ? boss.x - dx : boss.x + dx, y, firstWait + step * (k + half));
  }
}

void PlaceSwords(const Enemy* boss) {
  const Point at = boss->pos;
  const bool odd = boss->state % 2 == 1;
  switch (gRun.difficulty) {
    case DIFFICULTY_SUPER:
      PlaceSwordArc(at, 3, 150.0f, 0, 30, odd);
      PlaceSwordArc(at, 3, 150.0f, 0, 30, !odd);
      break;
    case DIFFICULTY_HARD: PlaceSwordArc(at, 4, 150.0f, 10, 20, odd); break;
    default: PlaceSwordArc(at, 3, 120.0f, 0, 30, odd); break;
  }
}

void ThrowSwords(Enemy* boss) {
  if (boss->stateFrame == 50) PlaceSwords(boss);
  if (boss->stateFrame == 100) {
    ChangeState(boss, boss->state + 10);
    boss->speed = 0.0f;
  }
}

// After the third cycle the dolls come again, armoured, and the link level rises.
void MoveBetweenSwords(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 1) {
    const float x = Rf(100) + 75.0f;
    const float y = -(Rf(40) + 140.0f);
    SetLegTarget(boss, {boss->state % 2 == 0 ? x : -x, y}, 200);
  }
  MoveAlongLeg(boss);
  if (frame != 200) return;
  const int next = boss->state - 9;
  if (next > kLastSwordCycle) {
    ChangeState(boss, kDolls);
    boss->armoured = 1;
    RaiseLinkDamageLevel();
  } else {
    ChangeState(boss, next);
  }
}

void UpdateSecondForm(Enemy* boss) {
  if (boss->state == kDolls) {
    SendDolls(boss);
  } else if (boss->state >= kSwords && boss->state <= kLastSwordCycle) {
    ThrowSwords(boss);
  } else if (boss->state >= kSwordMove && boss->state <= kSwordMove + 2) {
    MoveBetweenSwords(boss);
  }
}

// ---- third form --------------------------------------------------------------------

void BringInTheLion() {
  Enemy* lion = SpawnStage3Enemy(S3_LION);
  if (lion == nullptr) return;
  lion->pos = {450.0f, -50.0f};
  ChangeState(lion, 0);
}

void ApproachTheRing(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 1) SetLegTarget(boss, {0.0f, -250.0f}, 300);
  MoveAlongLeg(boss);  // from frame 0, on the second form's last heading
  if (frame != 300) return;
  StartCutin(CUTIN_STAGE3_BOSS);
  ChangeState(boss, kRideFirst);
  boss->armoured = 1;
  boss->hittable = 0;
  BringInTheLion();
}

// The armour goes at the fourth cycle; the link level rises at cycles 5, 7, ...
void NextRideCycle(Enemy* boss) {
  ChangeState(boss, boss->state + 1);
  boss->subState += 1;
  boss->hittable = 1;
  if (boss->subState > 3) DropArmour(boss);
  if (boss->subState >= 5 && boss->subState % 2 == 1) RaiseLinkDamageLevel();
  gStage.chainTimerRunning = 1;
  gStage.chainInterval = 3;
}

void Ride(Enemy* boss) {
  const int frame = boss->stateFrame;
  if (frame == 100) {
    const float x = boss->pos.x < 0.0f ? Rf(100) + 50.0f : -(Rf(100) + 50.0f);
    const float y = Rf(50) - 250.0f;
    SetLegTarget(boss, {x, y}, 400);
  }
  if (frame >= 100) MoveAlongLeg(boss);
  ThirdFormFan(boss, frame);
  if (frame == 500) NextRideCycle(boss);
}

void UpdateThirdForm(Enemy* boss) {
  if (boss->state == kApproach) {
    ApproachTheRing(boss);
  } else if (boss->state >= kRideFirst) {
    Ride(boss);
  }
}

// A beaten first or second form becomes the next; the record stays.
bool BreakForm(Enemy* boss, int nextCode, int nextState) {
  RecodeBossForm(boss, kLaterFormHp, nextCode);
  boss->state = nextState;
  boss->subState = 0;
  return false;
}

}  // namespace

int SpawnStage3Boss() {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S3_ROW_BOSS, S3_BOSS, 1);
  boss.hittable = 0;
  boss.gaugeAlways = 1;
  boss.gaugePlace = 1;
  InsertEnemyAtFront(boss);
  return 0;
}

bool UpdateStage3Boss(Enemy* boss) {
  switch (boss->code) {
    case S3_BOSS:
      if (boss->state == 0) {
        UpdateIntro(boss);
      } else {
        UpdateSecondForm(boss);
      }
      break;
    case S3_BOSS_FIRST: UpdateFirstForm(boss); break;
    case S3_BOSS_THIRD: UpdateThirdForm(boss); break;
    default: break;
  }
  return true;
}

// The flash first; the breaks keep the record, the third form dies.
bool DestroyStage3Boss(Enemy* boss, DestroyCause cause) {
  ShowBossBreak();
  SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
  switch (boss->code) {
    case S3_BOSS_FIRST: return BreakForm(boss, S3_BOSS, kDolls);
    case S3_BOSS: {
      gStage3Background.phase = kInsideTheTent;
      return BreakForm(boss, S3_BOSS_THIRD, kApproach);
    }
    default:
      gStage.bossKilled = 1;
      AwardEnemyKill(boss, cause);
      return true;
  }
}
