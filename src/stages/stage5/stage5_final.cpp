// Stage 5's final form: its flight to the middle, four talks with the three
// cut-ins between them, the hand-over of the final formation to the heroine,
// and then its attack: a bullet rain that thickens with every move, sprays
// while it moves, and volleys of invisible carriers that zigzag across the
// field dropping mines. The random draws run in the order written; replays
// depend on it.
#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/formation_behaviours.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// States of the final form.
constexpr int kFlight = 0;
constexpr int kFirstTalk = 10;
constexpr int kLastTalk = 40;
constexpr int kStanding = 100;  // the timeline waits for this state
constexpr int kMoving = 200;

// States of a mine.
constexpr int kGrowing = 0;
constexpr int kArmed = 100;

// ---- the flight and the talks ------------------------------------------------------

// Two wings on the form, flapping once every 100 frames; the effects follow
// the boss record wherever it goes.
void SpawnWings(const Enemy* boss) {
  if (boss->state < 20 || boss->age % 2 != 0) return;
  const float p = std::sin(static_cast<float>(boss->age % 100) / 100.0f * MATH_TWO_PI_F) + 1.0f;
  const float r = 16.0f * p + 24.0f;
  const float left = p * kPi / 4.0f + 3.0f * kPi / 4.0f;
  const float right = kPi / 4.0f - p * kPi / 4.0f;
  const Point leftAt = {r * std::cos(left), r * std::sin(left) + 10.0f};
  const Point rightAt = {r * std::cos(right), r * std::sin(right) + 10.0f};
  SpawnEffect(EFFECT_WING_LEFT_B, 7, left, &leftAt, 0, -1);
  SpawnEffect(EFFECT_WING_RIGHT_B, 7, right, &rightAt, 0, -1);
}

// The first frame after the re-code still moves with the third form's leg.
// True on the frame the flight ends.
bool Fly(Enemy* boss) {
  if (boss->stateFrame == 1) SetLegTarget(boss, {0.0f, -150.0f}, 200);
  MoveAlongLeg(boss);
  if (boss->stateFrame != 200) return false;
  ChangeState(boss, kFirstTalk);
  return true;
}

struct Talk {
  const wchar_t* script;
  int cutinAfter;  // -1: none
};

// By state / 10 - 1: states 10, 20, 30 and 40.
constexpr Talk kTalks[4] = {
    {L"stage052.txt", CUTIN_FINAL_FIRST},
    {L"stage052true1.txt", CUTIN_FINAL_SECOND},
    {L"stage052true2.txt", CUTIN_FINAL_THIRD},
    {L"stage052true3.txt", -1},
};

// The talks are over: the form stands ready to fight, armoured, facing down,
// to its own music as the sun rises.
void BeginFight(Enemy* boss) {
  ChangeState(boss, kStanding);
  boss->hittable = 1;
  boss->armoured = 1;
  boss->subState = 0;
  boss->angle = kHalfPi;
  RequestBgm(BGM_FINAL_BOSS, BGM_FLAG_LOOP);
  gStage5Background.phase = 400;
}

// A talk skipped or unreadable lets its state pass on its first frame; the
// cut-in after it runs all the same. The formation is handed over as the
// last talk begins.
void RunTalk(Enemy* boss) {
  const Talk& talk = kTalks[boss->state / 10 - 1];
  if (boss->stateFrame == 1) {
    StartStoryConversation(talk.script);
    if (boss->state == kLastTalk) EnterFinalFormation(&gPlayer);
  }
  if (boss->stateFrame < 1 || gConversationActive) return;
  if (talk.cutinAfter >= 0) StartCutin(talk.cutinAfter);
  if (boss->state == kLastTalk) {
    BeginFight(boss);
  } else {
    ChangeState(boss, boss->state + 10);
  }
}

// ---- the attack --------------------------------------------------------------------

// The rain starts after some moves and fires every k frames, k shrinking
// with the moves made down to a floor.
struct Rain {
  int fromMove;
  int movesPerStep;
  int fastest;
  int shots;
};

constexpr Rain kRain[DIFFICULTY_COUNT] = {{5, 3, 3, 1}, {5, 2, 2, 1}, {4, 2, 1, 1}, {2, 2, 1, 2}};

void Rainfall(Enemy* boss) {
  const Rain& rain = kRain[gRun.difficulty];
  if (boss->state < kStanding || boss->subState < rain.fromMove) return;
  const int interval = std::max(10 - (boss->subState - rain.fromMove) / rain.movesPerStep, rain.fastest);
  if (boss->age % interval != 0) return;
  for (int i = 0; i < rain.shots; ++i) Stage5FireBulletPattern(1300, &boss->pos, 0.0f, 0.0f, boss);
}

// Sparks scatter from the form while it gathers itself.
void Gather(const Enemy* boss) {
  if (boss->stateFrame == 1) {
    SpawnEffect(EFFECT_ICE, 7, 0.0f, &boss->pos, 0, 0);
    PlaySe(SE_S5_SWEEP);
  }
  if (boss->stateFrame < 1 || boss->stateFrame > 50 || boss->stateFrame % 3 == 2) return;
  const float a = static_cast<float>(RandomInt(36)) / 36.0f * MATH_TWO_PI_F;
  const int variant = RandomInt(16) % 4;
  SpawnEffect(EFFECT_EMIT_FAR, variant, a, &boss->pos, 0, -1);
}

// The spread of a carrier volley either side of the facing, by subState mod 4.
constexpr float kVolleySpread[DIFFICULTY_COUNT][4] = {
    {0.2f, 0.3f, 0.3f, 0.4f},
    {0.15f, 0.25f, 0.25f, 0.35f},
    {0.1f, 0.2f, 0.2f, 0.3f},
    {0.075f, 0.15f, 0.15f, 0.25f},
};

void LaunchCarrier(Point from, float heading, uint8_t side) {
  Enemy* carrier = SpawnStage5Enemy(S5_MINE_CARRIER);
  if (carrier == nullptr) return;
  carrier->pos = from;
  carrier->baseAngle = heading;
  carrier->side = side;
  carrier->angle = heading;
  carrier->speed = 5.0f;
}

void CarrierVolley(const Enemy* boss) {
  SpawnEffect(EFFECT_LINEWORK, 7, 0.0f, &boss->pos, 0, -1);
  SpawnEffect(EFFECT_LINEWORK_FAST, 7, 0.0f, &boss->pos, 0, -1);
  const Point from = boss->pos;
  const float facing = boss->angle;
  const float g = kVolleySpread[gRun.difficulty][boss->subState % 4];
  LaunchCarrier(from, facing - g, 0);
  LaunchCarrier(from, facing + g, 1);
  PlaySe(SE_FLASH);
  if (gRun.difficulty != DIFFICULTY_SUPER) return;
  LaunchCarrier(from, facing - 5.0f * g, 0);
  LaunchCarrier(from, facing + 5.0f * g, 1);
}

// The four places of a cycle, the way the form leans at each (to the side
// it goes to), and how far it leans by difficulty.
constexpr Point kMoveTargets[4] = {{-160.0f, -150.0f}, {160.0f, -150.0f}, {0.0f, -50.0f}, {0.0f, -200.0f}};
constexpr float kLeanSign[4] = {-1.0f, 1.0f, 0.0f, 0.0f};
constexpr float kLean[DIFFICULTY_COUNT] = {0.5f, 0.5f, 0.75f, 0.95f};

// Each move is shorter than the last, down to 50 frames; the armour falls
// at the eleventh.
void StartMove(Enemy* boss) {
  const int frames = std::max((20 - boss->subState) * 10, 50);
  const int place = boss->subState % 4;
  boss->angle = kHalfPi + kLeanSign[place] * kLean[gRun.difficulty];
  SetLegTarget(boss, kMoveTargets[place], frames);
  boss->stateFrame = 200 - frames;
  boss->state = kMoving;
  boss->subState += 1;
  boss->hittable = 1;
  if (boss->subState > 10) DropArmour(boss);
}

void Stand(Enemy* boss) {
  Gather(boss);
  if (boss->stateFrame == 60) CarrierVolley(boss);
  if (boss->stateFrame == 100) StartMove(boss);
}

// Sprays per frame by difficulty, on even and on odd frames.
constexpr int kSprays[DIFFICULTY_COUNT][2] = {{1, 0}, {1, 1}, {3, 2}, {3, 4}};

void Move(Enemy* boss) {
  MoveAlongLeg(boss);
  if (boss->stateFrame >= 10 && boss->stateFrame <= 190) {
    const int n = kSprays[gRun.difficulty][boss->stateFrame % 2];
    for (int i = 0; i < n; ++i) {
      const float a = static_cast<float>(RandomInt(720) % 360) / 360.0f * MATH_TWO_PI_F;
      const int pattern = 4000 + RandomInt(100) % 4;
      Stage5FireBulletPattern(pattern, &boss->pos, a, 0.0f, boss);
    }
  }
  if (boss->stateFrame == 200) ChangeState(boss, kStanding);
}

// ---- the mines -----------------------------------------------------------------------

// The mine picks its picture, then its turn.
void DropMine(const Enemy* carrier, uint8_t phase) {
  Enemy* mine = SpawnStage5Enemy(S5_MINE);
  if (mine != nullptr) mine->pos = carrier->pos;
  const int variant = RandomInt(100) % 5;
  const float angle = static_cast<float>(RandomInt(100)) / 100.0f * MATH_TWO_PI_F;
  if (mine == nullptr) return;
  mine->subState = variant;
  mine->scale = 0.0f;
  mine->side = phase;
  mine->angle = angle;
}

}  // namespace

bool UpdateStage5FinalForm(Enemy* boss) {
  SpawnWings(boss);
  if (boss->state == kFlight && Fly(boss)) return true;
  if (boss->state >= kFirstTalk && boss->state <= kLastTalk && boss->state % 10 == 0) RunTalk(boss);
  Stage5UpdateFinalBoss(boss);
  return true;
}

void Stage5UpdateFinalBoss(Enemy* boss) {
  Rainfall(boss);
  if (boss->state == kStanding) {
    Stand(boss);
  } else if (boss->state == kMoving) {
    Move(boss);
  }
}

// Invisible; it zigzags, its turns alternating every 20 frames, and drops a
// mine at every turn. It leaves only between turns.
bool UpdateStage5MineCarrier(Enemy* e) {
  MoveAlongLeg(e);
  if (e->stateFrame % 20 != 9) {
    return IsOnField(&e->pos, 50.0f);
  }
  const float turn = static_cast<float>(RandomInt(80)) / 200.0f + 0.55f;
  const int phase = (e->stateFrame / 20) % 2;
  const bool clockwise = (phase == 0) == (e->side == 1);
  e->baseAngle += clockwise ? turn : -turn;
  DropMine(e, static_cast<uint8_t>(phase));
  PlaySe(SE_S5_BOMB);
  return true;
}

// Harmless while it grows, harmful for 200 frames, then it fades away harmlessly.
bool UpdateStage5Mine(Enemy* e) {
  if (e->state == kGrowing) {
    e->scale += 0.1f;
    if (e->scale > 1.0f) {
      e->scale = 1.0f;
      e->hittable = 1;
      ChangeState(e, kArmed);
    }
    return true;
  }
  if (e->state != kArmed) return true;
  if (e->stateFrame >= 200) {
    e->hittable = 0;
    e->alpha -= 0.025f;
    if (e->alpha <= 0.0f) return false;
  }
  if (e->hittable == 1) {
    const HitShape circle = {0.0f, 0.0f, 40.0f};
    SpawnHitZone(&e->pos, &circle, e->angle, &e->id, 1);
  }
  return true;
}
