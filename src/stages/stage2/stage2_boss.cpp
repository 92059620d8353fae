// Stage 2's boss: one record with the boss id that sinks in during the
// pre-boss talk and then goes through three forms. The first flies legs left
// and right firing rings and calls thorns up from the bottom; the second
// drifts slowly and sends out large flowers that lower lasers; the third
// starts its own talk and the cut-in, then spirals petals and curling thorns.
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
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_weapons.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

float Rf(int n) { return static_cast<float>(RandomInt(n)); }

// ---- entry -----------------------------------------------------------------------

void UpdateEntry(Enemy* boss) {
  if (boss->state != 0) return;
  if (boss->stateFrame <= 200) boss->pos.y += 1.0f;
  if (boss->stateFrame < 200 || gConversationActive) return;
  boss->hp = boss->maxHp = 4000;
  boss->code = S2_BOSS_FIRST;
  ChangeState(boss, 90);
  boss->hittable = 0;
  boss->armoured = 1;
  boss->subState = 0;
}

// ---- first form ------------------------------------------------------------------

// By difficulty (Easy .. Super): ring directions, hover frames, leg frames, armour legs.
struct FirstFormPace {
  int directions;
  int hover;
  int leg;
  int armourLegs;
};
const FirstFormPace kFirstForm[4] = {{24, 100, 200, 5}, {30, 100, 200, 5}, {36, 100, 200, 5}, {36, 50, 150, 6}};

// Every direction of the ring carries two coincident bullets: the list goes
// round the circle twice.
void FireRing(const Enemy* boss, int directions) {
  const Point at = boss->pos;
  for (int i = -directions; i < directions; ++i) {
    const float angle = MATH_TWO_PI_F * static_cast<float>(i) / static_cast<float>(directions);
    Stage2FireBulletPattern(S2_BOSS_FIRST, &at, angle, 0.0f, boss);
  }
}

void StartFirstFormLeg(Enemy* boss, const FirstFormPace& pace) {
  const float x = 50.0f + Rf(100);
  const float y = -(140.0f + Rf(40));
  SetLegTarget(boss, {boss->state == 0 ? x : -x, y}, pace.leg);
  ChangeState(boss, boss->state + 10);
  boss->subState += 1;
  if (boss->subState > pace.armourLegs) DropArmour(boss);
  if (boss->subState >= pace.armourLegs) RaiseLinkDamageLevel();
  if (boss->subState > 1) gChainTimerRunning = 1;
}

// One thorn call by the section frame: the frames of the schedule and where the thorn comes up.
struct ThornCall {
  int frame;
  float base;
  float sign;  // x = base + sign * R(range); sign 0 means the heroine's x
  int range;
};
struct ThornSchedule {
  int period;
  int count;
  ThornCall calls[4];
};
const ThornSchedule kThorns[4] = {
    {400, 2, {{1, -150.0f, -1.0f, 100}, {201, 150.0f, 1.0f, 100}}},
    {300, 2, {{1, -100.0f, -1.0f, 150}, {151, 100.0f, 1.0f, 150}}},
    {300, 3, {{1, -50.0f, -1.0f, 200}, {101, 50.0f, 1.0f, 200}, {201, 0.0f, 0.0f, 0}}},
    {320, 4, {{1, -150.0f, -1.0f, 100}, {81, 0.0f, 1.0f, 150}, {161, 0.0f, -1.0f, 150}, {241, 150.0f, 1.0f, 100}}},
};

void CallThorns() {
  const ThornSchedule& schedule = kThorns[StageDifficulty()];
  const int t = gSectionFrame % schedule.period;
  for (int i = 0; i < schedule.count; ++i) {
    const ThornCall& call = schedule.calls[i];
    if (call.frame != t) continue;
    const float x = call.sign == 0.0f ? gPlayer.x : call.base + call.sign * Rf(call.range);
    CallThornFromBelow(x);
  }
}

void UpdateFirstForm(Enemy* boss) {
  const FirstFormPace& pace = kFirstForm[StageDifficulty()];
  const int sf = boss->stateFrame;
  if (boss->state == 0 || boss->state == 1) {
    if (sf == 15) FireRing(boss, pace.directions);
    if (sf == pace.hover) StartFirstFormLeg(boss, pace);
  } else if (boss->state == 10 || boss->state == 11) {
    MoveAlongLeg(boss);
    if (sf == pace.leg) ChangeState(boss, boss->state == 10 ? 1 : 0);
    if (sf == 20 && StageDifficulty() == DIFFICULTY_SUPER) FireRing(boss, pace.directions);
  } else if (sf == 100) {
    boss->hittable = 1;
    boss->armoured = 1;
    ChangeState(boss, 0);
  }
  CallThorns();
}

// ---- second form -----------------------------------------------------------------

// By difficulty (Easy .. Super): the large flower period.
const int kLargeFlowerPeriod[4] = {200, 150, 100, 100};

void SendLargeFlower(const Enemy* boss) {
  const int period = kLargeFlowerPeriod[StageDifficulty()];
  const int t = gSectionFrame;
  if (t % period != 0) return;
  const Point from = boss->pos;
  Enemy* flower = SpawnStage2Enemy(S2_LARGE_FLOWER);
  const float side = (t / period) % 2 == 0 ? 1.0f : -1.0f;
  float x = from.x + side * (Rf(150) + 50.0f);
  const float y = -(Rf(40) + 180.0f);
  if (StageDifficulty() == DIFFICULTY_EASY) x = std::clamp(x, -225.0f, 225.0f);
  if (flower == nullptr) return;
  flower->pos = from;
  flower->hittable = 0;
  SetLegTarget(flower, {x, y}, 100);
}

// A leg ends: the other side, the armour off after four legs, the link level
// up at every even leg from the sixth, the chain timer after the first.
void TurnSecondFormLeg(Enemy* boss) {
  ChangeState(boss, boss->state == 100 ? 110 : 100);
  boss->subState += 1;
  if (boss->subState > 4) DropArmour(boss);
  if (boss->subState > 4 && boss->subState % 2 == 0) RaiseLinkDamageLevel();
  if (boss->subState == 1) gChainTimerRunning = 1;
}

void UpdateSecondForm(Enemy* boss) {
  const int sf = boss->stateFrame;
  if (boss->state == 0) {
    if (sf == 0) SetLegTarget(boss, {0.0f, -100.0f}, 100);
    if (sf == 100) {
      ChangeState(boss, 100);
      boss->hittable = 1;
      boss->armoured = 1;
      boss->subState = 0;
      return;
    }
    MoveAlongLeg(boss);
  } else if (boss->state == 100 || boss->state == 110) {
    if (sf == 1) {
      const float x = 50.0f + Rf(50);
      const float y = Rf(60) - 180.0f;
      SetLegTarget(boss, {boss->state == 100 ? -x : x, y}, 300);
    }
    MoveAlongLeg(boss);
    if (sf == 300) {
      TurnSecondFormLeg(boss);
      return;
    }
  }
  SendLargeFlower(boss);
}

// ---- third form ------------------------------------------------------------------

void StartThirdFormTalk(Enemy* boss) {
  ChangeState(boss, 90);
  SetStageSection(SECTION_BOSS_TALK_2);
  StartStoryConversation(L"stage022.txt");
  HoldTheFight();
}

// By difficulty (Easy .. Super): petal window and burst, thorn period and frame, thorn tilt.
struct ThirdFormPace {
  int window;
  int burst;
  int thornPeriod;
  int thornFrame;
  float tilt;
};
const ThirdFormPace kThirdForm[4] = {
    {300, 30, 150, 31, 0.0f}, {240, 40, 120, 31, 0.1f}, {200, 50, 100, 51, 0.15f}, {200, 30, 80, 31, 0.18f}};

void ReleasePetal(const Enemy* boss, int s) {
  const Point from = boss->pos;
  Enemy* petal = SpawnStage2Enemy(S2_PETAL);
  if (petal == nullptr) return;
  petal->pos = from;
  petal->speed = 6.0f;
  petal->angle = petal->baseAngle = static_cast<float>(s / 2) * 0.75f;
  petal->auxValue = s % 4 == 0 ? 1.0f : -1.0f;
  petal->hittable = 0;
}

void CurlingThorn(const Point boss, float a, uint8_t side) {
  Enemy* thorn = SpawnStage2Enemy(S2_THORN);
  if (thorn == nullptr) return;
  thorn->code = S2_CURLING_THORN;
  thorn->pos = {boss.x + 75.0f * static_cast<float>(std::cos(static_cast<double>(a))),
                boss.y + 75.0f * static_cast<float>(std::sin(static_cast<double>(a)))};
  thorn->baseAngle = thorn->angle = a;
  thorn->side = side;
  thorn->layer = 0;
  const Point at = thorn->pos;
  for (int k = 0; k < 5; ++k) {
    const float dx = Rf(40) - 20.0f;
    const float dy = Rf(40) - 20.0f;
    const Point puff = {at.x + dx, at.y + dy};
    SpawnEffect(EFFECT_SMOKE, 7, 0.0f, &puff, -10 * k, -1);
  }
}

void CurlThorns(const Enemy* boss, const ThirdFormPace& pace, int s) {
  const Point from = boss->pos;
  if (StageDifficulty() == DIFFICULTY_SUPER) {
    CurlingThorn(from, 0.18f - Rf(20) / 20.0f, 0);
    CurlingThorn(from, (MATH_PI_F - 0.18f) + Rf(20) / 20.0f, 1);
    return;
  }
  const float r = Rf(20) / 20.0f * 0.5f;
  if ((s / pace.thornPeriod) % 2 == 0) {
    CurlingThorn(from, pace.tilt - r, 0);
  } else {
    CurlingThorn(from, (MATH_PI_F - pace.tilt) + r, 1);
  }
}

void ThirdFormAttack(const Enemy* boss) {
  const ThirdFormPace& pace = kThirdForm[StageDifficulty()];
  const int s = boss->stateFrame;
  if (s % pace.window <= pace.burst && s % 2 == 0) {
    ReleasePetal(boss, s);
  } else if (s % pace.thornPeriod == pace.thornFrame) {
    CurlThorns(boss, pace, s);
  }
}

void FightThirdForm(Enemy* boss) {
  const int sf = boss->stateFrame;
  if (sf == 1500) DropArmour(boss);
  if (sf > 1500 && sf % 300 == 0) RaiseLinkDamageLevel();
  if (sf == 200) {
    boss->hittable = 1;
    gChainTimerRunning = 1;
  }
  if (sf % 15 == 0) SpawnEffect(EFFECT_AURA_2, 7, 0.0f, &boss->pos, 0, -1);
  Stage2ContactZone(boss, 50.0f);
  ThirdFormAttack(boss);
}

void UpdateThirdForm(Enemy* boss) {
  switch (boss->state) {
    case 0:
      if (boss->stateFrame == 1) SetLegTarget(boss, {0.0f, -150.0f}, 200);
      MoveAlongLeg(boss);
      if (boss->stateFrame == 200) StartThirdFormTalk(boss);
      break;
    case 90:
      if (gConversationActive) break;
      ChangeState(boss, 100);
      boss->hittable = 0;
      boss->armoured = 1;
      boss->layer = 2;
      StartCutin(CUTIN_STAGE2_BOSS);
      break;
    case 100: FightThirdForm(boss); break;
    default: break;
  }
}

}  // namespace

int SpawnStage2Boss() {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S2_ROW_BOSS, S2_BOSS, 1);
  boss.gaugeAlways = 1;
  boss.gaugePlace = 1;
  boss.hittable = 0;
  InsertEnemyAtFront(boss);
  return 0;
}

void UpdateStage2Boss(Enemy* boss) {
  switch (boss->code) {
    case S2_BOSS: UpdateEntry(boss); break;
    case S2_BOSS_FIRST: UpdateFirstForm(boss); break;
    case S2_BOSS_SECOND: UpdateSecondForm(boss); break;
    default: UpdateThirdForm(boss); break;
  }
}

// A beaten form is re-coded into the next (the record stays); the third form dies.
bool DestroyStage2Boss(Enemy* boss, DestroyCause cause) {
  ShowBossBreak();
  SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
  switch (boss->code) {
    case S2_BOSS_FIRST: RecodeBossForm(boss, 7000, S2_BOSS_SECOND); return false;
    case S2_BOSS_SECOND: RecodeBossForm(boss, 5000, S2_BOSS_THIRD); return false;
    default:
      gBossKilled = 1;
      AwardEnemyKill(boss, cause);
      return true;
  }
}
