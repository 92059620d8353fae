// Stage 4's boss: one record with the boss id that flies in during the
// pre-boss talk and then fights in four forms, each sending its own minions.
// The first throws trumps and calls them back between dashes that fan darts
// at the heroine; the second sways while roulettes drop in; the third warns
// with caution signs, then sways while dice come from every edge and big dice
// bounce around; the last talks, brings the figure and hovers from side to
// side while the figure fights. Form breaks re-code the record (the destroy
// entry); the age runs on across them, so the rhythms by age do too.
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr int kFirstFormHp = 8000;

// First form states.
constexpr int kTrumps = 100;
constexpr int kFirstDash = 200;  // 200..204
constexpr int kDashCount = 5;
constexpr int kRecall = 300;
constexpr int kRecalled = 300;  // a trump's state on its way back

// Third form states.
constexpr int kSwayLeft = 100;
constexpr int kSwayRight = 110;

// Last form states.
constexpr int kTalk = 90;
constexpr int kFigureEntry = 100;
constexpr int kFirstHover = 200;

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

float RandomTurn() { return Rf(360) / 360.0f * MATH_TWO_PI_F; }

// The approach of a re-coded form: a leg set on frame 1 and flown up to the
// frame before `frames`, so it stops one step short; on frame 0 the form
// still moves once with the last form's leg. True on the frame it arrives.
bool Approach(Enemy* boss, Point target, int frames) {
  if (boss->stateFrame == 1) SetLegTarget(boss, target, frames);
  if (boss->stateFrame < frames) MoveAlongLeg(boss);
  return boss->stateFrame == frames;
}

// ---- the entry -----------------------------------------------------------------------

void FlyIn(Enemy* boss) {
  const int f = boss->stateFrame;
  if (f == 1) SetLegTarget(boss, {0.0f, -150.0f}, 100);
  if (f >= 1 && f <= 100) MoveAlongLeg(boss);
  if (f < 200 || gConversationActive) return;
  boss->hp = boss->maxHp = kFirstFormHp;
  boss->armoured = 1;
  boss->hittable = 1;
  boss->code = S4_BOSS_FIRST;
  ChangeState(boss, 0);
}

// ---- first form: trumps ---------------------------------------------------------------

struct TrumpVolley {
  int period;  // frames between two trumps, from frame 10
  int last;    // the last frame with a trump
  float speed;
};

// By difficulty (Easy .. Super).
const TrumpVolley kTrumpVolleys[DIFFICULTY_COUNT] = {
    {15, 235, 4.0f},
    {10, 200, 5.0f},
    {10, 200, 6.0f},
    {8, 202, 7.5f},
};

void ThrowTrump(const Enemy* boss, int k, float speed) {
  const Point at = boss->pos;
  const float a = RandomTurn();
  Enemy* trump = SpawnStage4Enemy(S4_TRUMP);
  if (trump != nullptr) {
    trump->pos = at;
    trump->baseAngle = a;
    trump->angle = a;
    trump->speed = speed;
    trump->scale = 0.0f;
    trump->hittable = 0;
    trump->side = k % 2 == 1 ? 1 : 0;
  }
  PlaySe(SE_STAGE_41);
}

void TrumpVolleyFrame(Enemy* boss) {
  const int f = boss->stateFrame;
  const TrumpVolley& v = kTrumpVolleys[StageDifficulty()];
  if (f >= 10 && f <= v.last && (f - 10) % v.period == 0) ThrowTrump(boss, (f - 10) / v.period, v.speed);
  if (f == 300) {
    ChangeState(boss, kFirstDash);
    gChainTimerRunning = 1;
  }
}

// ---- first form: dashes and dart fans --------------------------------------------------

struct DartFan {
  int pairs;
  float firstOffset;
  float step;
  float speed;
};

// By difficulty (Easy .. Super).
const DartFan kDartFans[DIFFICULTY_COUNT] = {
    {2, 0.5f, 1.25f, 10.0f},
    {2, 0.5f, 1.25f, 12.0f},
    {3, 0.5f, 1.0f, 10.0f},
    {4, 0.25f, 0.75f, 20.0f},
};

void SendDart(const Point& at, float angle, float speed, uint8_t side) {
  Enemy* dart = SpawnStage4Enemy(S4_BOSS_DART);
  if (dart == nullptr) return;
  dart->pos = at;
  ChangeState(dart, 100);
  dart->speed = speed;
  dart->angle = angle;
  dart->baseAngle = angle;
  dart->side = side;
}

// Pairs mirrored about the line to the heroine, the outer pairs wider.
void FanDarts(const Enemy* boss) {
  const Point at = boss->pos;
  const float aim = AimAtHeroine(boss);
  const DartFan& fan = kDartFans[StageDifficulty()];
  for (int i = 0; i < fan.pairs; ++i) {
    const float offset = fan.firstOffset + fan.step * static_cast<float>(i);
    SendDart(at, aim + offset, fan.speed, 0);
    SendDart(at, aim - offset, fan.speed, 1);
  }
  PlaySe(SE_STAGE_41);
}

// Dashes alternate sides of the upper field (x drawn first).
Point DashTarget(int dash) {
  const float x = 80.0f + Rf(100);
  const float y = Rf(70) - 220.0f;
  return {dash % 2 == 0 ? -x : x, y};
}

void Dash(Enemy* boss) {
  const int f = boss->stateFrame;
  if (f == 1) SetLegTarget(boss, DashTarget(boss->subState), 60);
  MoveAlongLeg(boss);
  if (f == 1) FanDarts(boss);
  if (f != 60) return;
  const int next = boss->state + 1;
  ChangeState(boss, next >= kFirstDash + kDashCount ? kRecall : next);
  boss->subState += 1;
}

// ---- first form: the recall ------------------------------------------------------------

// Every trump the field holds heads back to the boss, over 50 frames.
void RecallTrumps(const Enemy* boss) {
  for (Enemy& trump : gEnemies) {
    if (trump.code != S4_TRUMP) continue;
    ChangeState(&trump, kRecalled);
    const float dx = boss->pos.x - trump.pos.x;
    const float dy = boss->pos.y - trump.pos.y;
    trump.speed = std::sqrt(dx * dx + dy * dy) / 50.0f;
    trump.baseAngle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    trump.angle = trump.baseAngle;
  }
}

// The first cycle ends the armour; every later one raises the link level.
void Recall(Enemy* boss) {
  const int f = boss->stateFrame;
  if (f == 100) RecallTrumps(boss);
  if (f != 200) return;
  ChangeState(boss, kTrumps);
  if (boss->armoured == 0) {
    RaiseLinkDamageLevel();
  } else {
    DropArmour(boss);
  }
}

// ---- second form: roulettes ------------------------------------------------------------

void PlaceRoulette(float x, float y, uint8_t side) {
  Enemy* roulette = SpawnStage4Enemy(S4_ROULETTE);
  if (roulette == nullptr) return;
  roulette->pos = {x, y};
  roulette->side = side;
}

// Super drops one on each side in turn; the others one a cycle, the side
// alternating cycle by cycle.
void DropRoulettes(int age) {
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER:
      if (age % 500 == 0 || age % 500 == 200) {
        const bool left = age % 500 == 0;
        const float y = Rf(80) - 200.0f;
        const float x = left ? -Rf(100) - 80.0f : Rf(100) + 80.0f;
        PlaceRoulette(x, y, left ? 0 : 1);
      }
      break;
    case DIFFICULTY_HARD:
      if (age % 400 == 100) {
        const float x = Rf(200) - 100.0f;
        const float y = Rf(80) - 200.0f;
        PlaceRoulette(x, y, (age / 400) % 2 == 0 ? 1 : 0);
      }
      break;
    default:
      if (age % 500 == 100) {
        const float x = Rf(160) - 80.0f;
        const float y = Rf(80) - 200.0f;
        PlaceRoulette(x, y, (age / 500) % 2 == 0 ? 1 : 0);
      }
      break;
  }
}

Point SwayTarget(int leg) {
  const float x = 40.0f + Rf(80);
  const float y = Rf(80) - 200.0f;
  return {leg % 2 == 0 ? -x : x, y};
}

// Not hittable during the first leg; the armour goes after the fourth, the
// link level rises every fifth.
void EndSwayLeg(Enemy* boss) {
  boss->subState += 1;
  boss->stateFrame = 0;
  boss->hittable = 1;
  if (boss->subState > 3) DropArmour(boss);
  if (boss->subState >= 5 && boss->subState % 5 == 0) RaiseLinkDamageLevel();
  if (boss->subState == 2) gChainTimerRunning = 1;
}

// ---- third form: warning, dice and big dice --------------------------------------------

// Caution signs run round the field's edges: down the left and up the right,
// then along the top and the bottom, zigzagging in and out.
void CautionSigns(int f) {
  if (f >= 10 && f <= 58 && (f - 10) % 4 == 0) {
    const int k = (f - 10) / 4;
    const float s = k % 2 == 1 ? 24.0f : -24.0f;
    const float d = 48.0f * static_cast<float>(k);
    Stage4Effect(EFFECT_CAUTION, {s - 250.0f, d - 288.0f});
    Stage4Effect(EFFECT_CAUTION, {s + 250.0f, 288.0f - d});
  }
  if (f >= 14 && f <= 46 && (f - 14) % 4 == 0) {
    const int k = (f - 14) / 4 + 1;
    const float s = k % 2 == 1 ? 24.0f : -24.0f;
    const float d = 48.0f * static_cast<float>(k);
    Stage4Effect(EFFECT_CAUTION, {d - 216.0f, s - 312.0f});
    Stage4Effect(EFFECT_CAUTION, {216.0f - d, s + 312.0f});
  }
}

// From a point on the circle of 400 round the field's centre, headed across
// it, a little off the centre.
void SendBigDice(float speed) {
  const float a = RandomTurn();
  float heading = a + kPi + (10.0f - Rf(20)) / 10.0f * 0.5f;
  WrapAngle(&heading);
  Enemy* dice = SpawnStage4Enemy(S4_BIG_DICE);
  if (dice == nullptr) return;
  dice->pos = {400.0f * std::cos(a), 400.0f * std::sin(a)};
  dice->baseAngle = heading;
  dice->speed = speed;
  dice->hittable = 1;
  dice->armoured = 1;
  ChangeState(dice, 0);
}

void SendBigDiceByAge(int age) {
  switch (StageDifficulty()) {
    case DIFFICULTY_SUPER:
      if (age % 400 == 2) {
        SendBigDice(3.5f);
        SendBigDice(3.5f);
      }
      break;
    case DIFFICULTY_HARD:
      if (age % 350 == 2) SendBigDice(3.0f);
      break;
    case DIFFICULTY_NORMAL:
      if (age % 400 == 2) SendBigDice(1.5f);
      break;
    default: break;
  }
}

// One dice every 20 frames, the edges in turn: left, bottom, right, top.
void SendDice(int age) {
  if (age % 20 != 1) return;
  Point at;
  float heading;
  switch ((age / 20) % 4) {
    case 0:
      at = {-250.0f, Rf(580) - 290.0f};
      heading = 0.0f;
      break;
    case 1:
      at = {Rf(480) - 240.0f, 300.0f};
      heading = -kPi / 2.0f;
      break;
    case 2:
      at = {250.0f, Rf(580) - 290.0f};
      heading = kPi;
      break;
    default:
      at = {Rf(480) - 240.0f, -300.0f};
      heading = kPi / 2.0f;
      break;
  }
  Enemy* dice = SpawnStage4Enemy(S4_DICE);
  if (dice == nullptr) return;
  dice->pos = at;
  dice->baseAngle = heading;
  dice->speed = 0.0f;
  dice->alpha = 0.0f;
  dice->hittable = 0;
}

void Warn(Enemy* boss) {
  CautionSigns(boss->stateFrame);
  if (!Approach(boss, {0.0f, -100.0f}, 300)) return;
  ChangeState(boss, kSwayLeft);
  boss->hittable = 1;
  boss->armoured = 1;
  boss->subState = 0;
}

// The armour goes after the fourth sway, the link level rises every fourth from the twelfth.
void Sway(Enemy* boss) {
  const int f = boss->stateFrame;
  const bool left = boss->state == kSwayLeft;
  if (f == 1) {
    const float x = 50.0f + Rf(100);
    const float y = Rf(100) - 180.0f;
    SetLegTarget(boss, {left ? -x : x, y}, 200);
  }
  MoveAlongLeg(boss);
  SendBigDiceByAge(boss->age);
  SendDice(boss->age);
  if (f != 200) return;
  ChangeState(boss, left ? kSwayRight : kSwayLeft);
  boss->subState += 1;
  if (boss->subState > 4) DropArmour(boss);
  if (boss->subState >= 12 && boss->subState % 4 == 0) RaiseLinkDamageLevel();
  if (boss->subState == 1) gChainTimerRunning = 1;
}

// ---- last form -------------------------------------------------------------------------

// Arrived, the boss holds the fight for its talk; the timeline waits in section 16.
void StartLastTalk(Enemy* boss) {
  ChangeState(boss, kTalk);
  SetStageSection(SECTION_BOSS_TALK_2);
  StartStoryConversation(L"stage042.txt");
  HoldTheFight();
}

void DropCard() {
  Enemy* card = SpawnStage4Enemy(S4_CARD);
  if (card == nullptr) return;
  card->pos = {0.0f, -160.0f};
  card->alpha = 0.0f;
  card->speed = 3.0f;
}

void EndTalk(Enemy* boss) {
  if (gConversationActive) return;
  ChangeState(boss, kFigureEntry);
  boss->hittable = 0;
  boss->armoured = 1;
  DropCard();
}

void BringFigure(Enemy* boss) {
  const int f = boss->stateFrame;
  if (f == 150) StartCutin(CUTIN_STAGE4_BOSS);
  if (f == 165) PlaySe(SE_STAGE_43);
  if (f == 200) {
    Enemy* figure = SpawnStage4Enemy(S4_FIGURE);
    if (figure != nullptr) figure->pos = {0.0f, -80.0f};
    return;
  }
  if (f < 500) return;
  ChangeState(boss, kFirstHover);
  boss->hittable = 1;
  boss->armoured = 1;
  boss->speed = 0.0f;
}

// A pause, then a crossing to the other side of the upper field (x drawn first).
void Hover(Enemy* boss) {
  const int f = boss->stateFrame;
  if (f == 100) {
    const float x = 50.0f + Rf(60);
    const float y = -120.0f - Rf(30);
    SetLegTarget(boss, {boss->pos.x < 0.0f ? x : -x, y}, 200);
  }
  if (f >= 100 && f <= 299) MoveAlongLeg(boss);
  if (f == 200) gChainTimerRunning = 1;
  if (f != 300) return;
  ChangeState(boss, boss->state + 1);
  boss->hittable = 1;
  if (boss->state >= 206) DropArmour(boss);
  if (boss->state >= 206 && boss->state % 4 == 0) RaiseLinkDamageLevel();
}

}  // namespace

bool UpdateStage4BossEntry(Enemy* boss) {
  if (boss->state == 0) FlyIn(boss);
  return true;
}

bool UpdateStage4BossFirst(Enemy* boss) {
  switch (boss->state) {
    case 0:
      if (Approach(boss, {0.0f, -100.0f}, 100)) {
        ChangeState(boss, kTrumps);
        boss->hittable = 1;
        boss->armoured = 1;
        boss->subState = 0;
      }
      break;
    case kTrumps: TrumpVolleyFrame(boss); break;
    case kRecall: Recall(boss); break;
    default:
      if (boss->state >= kFirstDash && boss->state < kFirstDash + kDashCount) Dash(boss);
      break;
  }
  return true;
}

bool UpdateStage4BossSecond(Enemy* boss) {
  if (boss->stateFrame == 1) SetLegTarget(boss, SwayTarget(boss->subState), 300);
  MoveAlongLeg(boss);
  if (boss->stateFrame == 300) EndSwayLeg(boss);
  DropRoulettes(boss->age);
  return true;
}

bool UpdateStage4BossThird(Enemy* boss) {
  if (boss->state == 0) {
    Warn(boss);
  } else if (boss->state == kSwayLeft || boss->state == kSwayRight) {
    Sway(boss);
  }
  return true;
}

bool UpdateStage4BossLast(Enemy* boss) {
  switch (boss->state) {
    case 0:
      if (Approach(boss, {0.0f, -100.0f}, 100)) StartLastTalk(boss);
      break;
    case kTalk: EndTalk(boss); break;
    case kFigureEntry: BringFigure(boss); break;
    default:
      if (boss->state >= kFirstHover) Hover(boss);
      break;
  }
  return true;
}
