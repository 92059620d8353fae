// Stage 1's boss: one record with the boss id that goes through three forms.
// The first flies legs left and right, fires spiral arms and calls down
// columns of chicks; the second circles four points, dropping toy blocks and
// throwing discs; the third starts its own conversation and a cut-in, then
// calls up the giant chick and flies legs while it fights.
#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage1/stage1_weapons.h"
#include "stages/timeline.h"

namespace {

constexpr int kFormHp = 8000;
constexpr int kLegFrames = 200;

int R(int n) { return RandomInt(n); }

// A leg of the first and third forms ends: the other side's leg, one more
// leg flown, and the armour off from the given leg on.
void TurnLeg(Enemy* boss, int armourLegs) {
  ChangeState(boss, boss->state == 100 ? 110 : 100);
  boss->subState += 1;
  if (boss->subState >= armourLegs) DropArmour(boss);
}

// ---- first form ------------------------------------------------------------------

// By difficulty group (Easy and Normal, Hard and Super): the frames of a
// leg at which the spiral arms are fired, with the pattern.
struct ArmShot {
  int frame;
  int pattern;
};
const ArmShot kArmShotsLow[] = {{110, 1001}, {150, 1000}, {190, 1001}};
const ArmShot kArmShotsHigh[] = {{105, 1001}, {130, 1000}, {155, 1001}, {180, 1000}};

void FireSpiralArms(Enemy* boss) {
  const bool high = StageDifficulty() >= DIFFICULTY_HARD;
  const ArmShot* shots = high ? kArmShotsHigh : kArmShotsLow;
  const int count = high ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    if (boss->stateFrame == shots[i].frame) {
      Stage1FireBulletPattern(shots[i].pattern, &boss->pos, AimAtHeroine(boss), boss);
    }
  }
}

// A column of falling chicks near the boss, announced by three caution signs.
void CallChickColumn(const Enemy* boss) {
  const float x = boss->pos.x + static_cast<float>(R(60) - 30);
  const Point spawner = {x, 0.0f};
  SpawnEffect(EFFECT_SPAWN_COLUMNS, 7, MATH_PI_F / 2.0f, &spawner, 0, -1);
  const Point signs[3] = {{x, -228.0f}, {x + 48.0f, -276.0f}, {x - 48.0f, -276.0f}};
  for (const Point& at : signs) SpawnEffect(EFFECT_CAUTION, 7, 0.0f, &at, 0, -1);
}

// The leg end of the first form: armour off after three legs, the link
// level up at every odd leg end from the third, the chain timer from the second.
void EndFirstFormLeg(Enemy* boss) {
  TurnLeg(boss, 3);
  if (boss->subState >= 3 && boss->subState % 2 == 1) RaiseLinkDamageLevel();
  if (boss->subState >= 2) gChainTimerRunning = 1;
}

void StartFight(Enemy* boss) {
  boss->hp = boss->maxHp = kFormHp;
  ChangeState(boss, 100);
  boss->hittable = 1;
  boss->armoured = 1;
  boss->subState = 0;
}

void UpdateFirstForm(Enemy* boss) {
  const int sf = boss->stateFrame;
  if (boss->state == 0) {
    if (sf <= 200) boss->pos.y += 1.0f;
    if (sf >= 200 && !gConversationActive) StartFight(boss);
    return;
  }
  if (boss->state != 100 && boss->state != 110) return;
  if (sf == 1) {
    const float x = static_cast<float>(R(50) + 120);
    const float y = -static_cast<float>(R(100) + 50);
    SetLegTarget(boss, {boss->state == 100 ? -x : x, y}, kLegFrames);
  }
  FireSpiralArms(boss);
  if (sf <= kLegFrames) MoveAlongLeg(boss);
  if (sf == 290) CallChickColumn(boss);
  if (sf == 300) EndFirstFormLeg(boss);
}

// ---- second form -------------------------------------------------------------------

// The leg targets of the four states, each coordinate = base + sign * R(range).
struct LegTarget {
  int state;
  float xBase;
  float xSign;
  float yBase;
};
// x = xBase + xSign * R(50), y = yBase - R(50).
const LegTarget kSecondFormLegs[] = {
    {100, -120.0f, -1.0f, -100.0f},
    {110, 25.0f, 1.0f, -175.0f},
    {120, 120.0f, 1.0f, -100.0f},
    {130, 25.0f, 1.0f, -175.0f},
};

constexpr int kEasyNormal = 1 << DIFFICULTY_EASY | 1 << DIFFICULTY_NORMAL;
constexpr int kHardOnly = 1 << DIFFICULTY_HARD;
constexpr int kSuperOnly = 1 << DIFFICULTY_SUPER;
constexpr int kBelowSuper = kEasyNormal | kHardOnly;

// One block drop: in the states of the mask, on the difficulties of the
// mask, at a leg frame, x = xBase + R(range).
struct BlockDrop {
  int states;  // bit 0: 100, 1: 110, 2: 120, 3: 130
  int difficulties;
  int frame;
  float xBase;
  int range;
};
constexpr int kS100 = 1, kS110 = 2, kS120 = 4, kS130 = 8;
const BlockDrop kBlockDrops[] = {
    {kS100, kSuperOnly, 210, -230.0f, 60},         {kS100, kSuperOnly, 230, -230.0f, 60},
    {kS100, kSuperOnly, 250, -230.0f, 60},         {kS100, kSuperOnly, 270, 170.0f, 60},
    {kS100, kHardOnly, 210, 175.0f, 50},           {kS100, kHardOnly, 230, 175.0f, 50},
    {kS100, kHardOnly, 250, 175.0f, 50},           {kS100, kHardOnly, 270, 175.0f, 50},
    {kS100, kEasyNormal, 210, 175.0f, 50},         {kS100, kEasyNormal, 230, 175.0f, 50},
    {kS100, kEasyNormal, 250, 175.0f, 50},         {kS120, kSuperOnly, 210, 170.0f, 60},
    {kS120, kSuperOnly, 230, 170.0f, 60},          {kS120, kSuperOnly, 250, 170.0f, 60},
    {kS120, kSuperOnly, 270, -230.0f, 60},         {kS120, kHardOnly, 210, -225.0f, 50},
    {kS120, kHardOnly, 230, -225.0f, 50},          {kS120, kHardOnly, 250, -225.0f, 50},
    {kS120, kHardOnly, 270, -225.0f, 50},          {kS120, kEasyNormal, 210, -225.0f, 50},
    {kS120, kEasyNormal, 230, -225.0f, 50},        {kS120, kEasyNormal, 250, -225.0f, 50},
    {kS110 | kS130, kSuperOnly, 211, 170.0f, 60},  {kS110 | kS130, kSuperOnly, 220, -230.0f, 60},
    {kS110 | kS130, kSuperOnly, 241, 170.0f, 60},  {kS110 | kS130, kSuperOnly, 250, -230.0f, 60},
    {kS110 | kS130, kSuperOnly, 271, 170.0f, 60},  {kS110 | kS130, kSuperOnly, 280, -230.0f, 60},
    {kS110 | kS130, kBelowSuper, 211, 175.0f, 50}, {kS110 | kS130, kBelowSuper, 230, -225.0f, 50},
    {kS110 | kS130, kBelowSuper, 251, 175.0f, 50}, {kS110 | kS130, kBelowSuper, 270, -225.0f, 50},
};

int StateBit(int state) { return 1 << ((state - 100) / 10); }

// The colour is drawn before the x.
void DropBlock(const BlockDrop& drop) {
  const int code = S1_BLOCK + R(100) % 4;
  Enemy* block = SpawnStage1Enemy(code);
  const float x = drop.xBase + static_cast<float>(R(drop.range));
  if (block != nullptr) {
    block->pos = {x, -360.0f};
    block->speed = 0.0f;
    block->state = 0;
  }
  PlaySeWithCooldown(SE_STAGE_25, 3);
}

void DropBlocks(const Enemy* boss) {
  const int difficultyBit = 1 << StageDifficulty();
  for (const BlockDrop& drop : kBlockDrops) {
    if ((drop.states & StateBit(boss->state)) && (drop.difficulties & difficultyBit) &&
        drop.frame == boss->stateFrame) {
      DropBlock(drop);
    }
  }
}

// By difficulty (Easy, Normal, Hard, Super): the disc period.
const int kDiscPeriod[4] = {80, 50, 50, 40};

void ThrowDisc(const Enemy* boss, uint8_t side) {
  Enemy* disc = SpawnStage1Enemy(S1_DISC);
  const float heading = MATH_TWO_PI_F * static_cast<float>(R(36)) / 36.0f;
  if (disc == nullptr) return;
  disc->pos = boss->pos;
  disc->side = side;
  disc->speed = 5.0f;
  disc->auxValue = 0.1f;
  disc->baseAngle = heading;
}

// Discs while the leg moves: in every leg on Hard and Super, only in the
// legs of 100 and 120 below.
void ThrowDiscs(const Enemy* boss) {
  const int difficulty = StageDifficulty();
  const bool everyLeg = difficulty >= DIFFICULTY_HARD;
  if (boss->stateFrame > 200 || boss->state < 100 || boss->state > 130) return;
  if (!everyLeg && boss->state != 100 && boss->state != 120) return;
  const int period = kDiscPeriod[difficulty];
  if (gStageFrame % period == 0) {
    ThrowDisc(boss, 0);
  } else if (gStageFrame % (period / 2) == 0) {
    ThrowDisc(boss, 1);
  }
}

void EndSecondFormLeg(Enemy* boss) {
  switch (boss->state) {
    case 100:
      ChangeState(boss, 110);
      gChainTimerRunning = 1;
      break;
    case 110:
      ChangeState(boss, 120);
      if (boss->armoured == 0) RaiseLinkDamageLevel();
      break;
    case 120: ChangeState(boss, 130); break;
    default:
      ChangeState(boss, 100);
      DropArmour(boss);
      RaiseLinkDamageLevel();
      break;
  }
}

void SetSecondFormLeg(Enemy* boss) {
  for (const LegTarget& leg : kSecondFormLegs) {
    if (leg.state != boss->state) continue;
    const float x = leg.xBase + leg.xSign * static_cast<float>(R(50));
    const float y = leg.yBase - static_cast<float>(R(50));
    SetLegTarget(boss, {x, y}, kLegFrames);
  }
}

// Returns false in the call in which the entry ends (no discs then).
bool SecondFormStateStep(Enemy* boss) {
  const int sf = boss->stateFrame;
  if (boss->state == 0) {
    if (sf == 1) SetLegTarget(boss, {0.0f, -200.0f}, kLegFrames);
    MoveAlongLeg(boss);
    if (sf != 200) return true;
    ChangeState(boss, 100);
    boss->hittable = 1;
    boss->armoured = 1;
    return false;
  }
  if (sf == 1) SetSecondFormLeg(boss);
  if (sf <= kLegFrames) MoveAlongLeg(boss);
  DropBlocks(boss);
  if (sf == 300) EndSecondFormLeg(boss);
  return true;
}

void UpdateSecondForm(Enemy* boss) {
  if (SecondFormStateStep(boss)) ThrowDiscs(boss);
}

// ---- third form ----------------------------------------------------------------------

void StartThirdFormTalk(Enemy* boss) {
  ChangeState(boss, 90);
  boss->hittable = 0;
  boss->armoured = 1;
  boss->subState = 0;
  gSectionFrame = 0;
  gStageSection = SECTION_BOSS_TALK_2;
  StartStoryConversation(L"stage012.txt");
  HoldTheFight();
}

void CallGiantChick(Enemy* boss) {
  ChangeState(boss, 100);
  boss->armoured = 1;
  boss->hittable = 1;
  Enemy* root = SpawnStage1Enemy(S1_GIANT_CHICK);
  if (root == nullptr) return;
  root->pos = {0.0f, 0.0f};
  root->speed = 0.0f;
  root->state = 0;
  root->stateFrame = 0;
}

// Armour falls at the seventh leg end; the link level rises at every even
// leg end without armour.
void EndThirdFormLeg(Enemy* boss) {
  TurnLeg(boss, 7);
  if (boss->subState >= 3) gChainTimerRunning = 1;
  if (boss->armoured == 0 && boss->subState % 2 == 0) RaiseLinkDamageLevel();
}

void UpdateThirdForm(Enemy* boss) {
  const int sf = boss->stateFrame;
  switch (boss->state) {
    case 0:
      if (sf == 1) SetLegTarget(boss, {0.0f, -200.0f}, kLegFrames);
      MoveAlongLeg(boss);
      if (sf == 200) StartThirdFormTalk(boss);
      break;
    case 90:
      if (!gConversationActive) ChangeState(boss, 95);
      break;
    case 95:
      if (sf == 19) StartCutin(CUTIN_STAGE1_BOSS);
      if (sf == 20) CallGiantChick(boss);
      break;
    case 100:
    case 110:
      if (sf == 1) {
        const float x = static_cast<float>(R(50) + 120);
        const float y = static_cast<float>(R(50) - 225);
        SetLegTarget(boss, {boss->state == 100 ? -x : x, y}, kLegFrames);
      }
      MoveAlongLeg(boss);
      if (sf == 200) EndThirdFormLeg(boss);
      break;
    default: break;
  }
}

void NextForm(Enemy* boss, int code) { RecodeBossForm(boss, kFormHp, code); }

}  // namespace

int SpawnStage1Boss() {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S1_ROW_BOSS, S1_BOSS, 1);
  boss.gaugeAlways = 1;
  boss.gaugePlace = 1;
  InsertEnemyAtFront(boss);
  return 0;
}

void UpdateStage1Boss(Enemy* boss) {
  switch (boss->code) {
    case S1_BOSS: UpdateFirstForm(boss); break;
    case S1_BOSS_SECOND: UpdateSecondForm(boss); break;
    default: UpdateThirdForm(boss); break;
  }
}

// A beaten form is re-coded into the next (the record stays); the third form dies.
bool DestroyStage1Boss(Enemy* boss, DestroyCause cause) {
  ShowBossBreak();
  switch (boss->code) {
    case S1_BOSS:
      NextForm(boss, S1_BOSS_SECOND);
      boss->armoured = 1;
      // A column whose spawner has not dropped yet never falls.
      RemoveEffectsOfType(EFFECT_SPAWN_COLUMNS);
      SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
      return false;
    case S1_BOSS_SECOND:
      SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
      NextForm(boss, S1_BOSS_THIRD);
      return false;
    default:
      SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
      gBossKilled = 1;
      AwardEnemyKill(boss, cause);
      return true;
  }
}
