/*
 * Steps the one global heroine record once per frame and sets up a record at stage start.
 * UpdatePlayer runs a fixed order. It saves the previous position, ticks the chain, gauge and
 * invincibility timers, totals the score and checks extends, drains a running hyper and recomputes
 * its cancel radius. Then, if she is active and movement is enabled, ControlPlayer moves, fires,
 * switches formation and starts a hyper from the play input. Last come the trail and the current
 * formation's Rbit callback. The hyper trail cancel is a file-level hook set through
 * InstallHyperTrailCancel.
 */
#include "play/player.h"

#include <cmath>
#include <cstring>

#include "app/input.h"
#include "app/maths.h"
#include "app/run_settings.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "play/stars.h"

// UpdatePlayer always steps this record and controls it with input index 0.
Player gPlayer;

namespace {

constexpr float kHalfPi = MATH_PI_F / 2.0f;
constexpr int kEffectVariant = 7;
// On Easy, the gauge gains one point every sixth heroine frame while combat runs, up to the ready
// level.
constexpr int kEasyGaugeCreepPeriod = 6;
// Main shots leave only on stage frames divisible by 5, so a volley of four every five frames
// while firing.
constexpr int kMainShotPeriod = 5;

// Held and first-press frames both count as down, but only the first frame counts as pressed, so
// slot changes and hyper start fire once per press.
bool IsDown(int state) { return state == KEY_HELD || state == KEY_PRESSED; }
bool IsPressed(int state) { return state == KEY_PRESSED; }

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

Point PositionOf(const Player* player) { return {player->x, player->y}; }

// Null until InstallHyperTrailCancel sets it; StartHyperByInput then skips the trail cancel.
HyperTrailCancelFunction gHyperTrailCancel = nullptr;

void SpawnHyperFlashEffects(const Point* position) {
  SpawnEffect(EFFECT_LINEWORK_FAST, kEffectVariant, 0.0f, position, 0, -1);
  SpawnEffect(EFFECT_SPHERE, kEffectVariant, 0.0f, position, 0, -1);
}

void StepTimersAndGauge(Player* p) {
  if (p->chainTimer > 0 && gStage.chainTimerRunning) {
    // An interval of 0 or less is read as 1, so the modulo never divides by zero; e.g. interval 3
    // ticks the timer on stage frames 0, 3, 6 and so on.
    const int interval = gStage.chainInterval > 0 ? gStage.chainInterval : 1;
    if (gStage.stageFrame % interval == 0) p->chainTimer -= 1;
  }
  // A running hyper refills the chain timer every frame, so the chain can only lapse after the
  // hyper ends.
  if (p->hyper) {
    p->chainTimer = CHAIN_TIMER_FULL;
  } else if (p->chainTimer == 0) {
    p->chain = 0;
  }
  if (gRun.difficulty == DIFFICULTY_EASY && gStage.combatEnabled && !p->hyper && p->hyperGauge < HYPER_READY_GAUGE &&
      p->frame % kEasyGaugeCreepPeriod == 0) {
    p->hyperGauge += 1.0f;
    // A gauge of 239.5 plus 1 would reach 240.5; the clamp stops the creep at the ready level.
    if (p->hyperGauge > HYPER_READY_GAUGE) p->hyperGauge = HYPER_READY_GAUGE;
  }
  // The glow rises by 0.05 per frame (20 frames to full) while the gauge is at ready level and
  // drops to 0 at once below it; the aura likewise rises by 0.1 per frame during a hyper.
  p->readyGlow = p->hyperGauge >= HYPER_READY_GAUGE ? std::fmin(p->readyGlow + 0.05f, 1.0f) : 0.0f;
  p->auraAlpha = p->hyper ? std::fmin(p->auraAlpha + 0.1f, 1.0f) : 0.0f;
  // Invincibility moves one step toward 0 from either sign each frame; the sign only chooses the
  // tint used when she is drawn.
  if (p->invincibility > 0) p->invincibility -= 1;
  else if (p->invincibility < 0) p->invincibility += 1;
  if (p->pickupHeat > 0) p->pickupHeat -= 1;
}

// Takes the style's per-frame drain from the gauge. At 0 or below, it clamps the gauge to 0 and
// ends the hyper without the sound and flash that EndHyper plays.
void DrainHyper(Player* p) {
  if (!p->hyper) return;
  p->hyperGauge -= PlayStyleRow(p->style).hyperDrain;
  if (p->hyperGauge <= 0.0f) {
    p->hyperGauge = 0.0f;
    p->hyper = 0;
  }
}

void RunRbitCallback(Player* p) {
  const int id = p->currentFormation;
  // Formation ids outside the table, or ids without an update entry, run no callback.
  if (id < 0 || id >= FORMATION_ROW_COUNT || gRbitUpdateTable[id] == nullptr) return;
  gRbitUpdateTable[id](p);
}

// Opposite keys held together cancel out. She is kept within 250 units either side of the camera's
// x and within -300..300 in y; e.g. x at cameraX + 252 is set back to cameraX + 250.
void MovePlayer(Player* p, const InputStates& in, float speed) {
  if (IsDown(in[INPUT_UP])) p->y -= speed;
  if (IsDown(in[INPUT_DOWN])) p->y += speed;
  if (IsDown(in[INPUT_LEFT])) p->x -= speed;
  if (IsDown(in[INPUT_RIGHT])) p->x += speed;
  if (p->x < gStage.cameraX - 250.0f) p->x = gStage.cameraX - 250.0f;
  if (p->x > gStage.cameraX + 250.0f) p->x = gStage.cameraX + 250.0f;
  if (p->y < -300.0f) p->y = -300.0f;
  if (p->y > 300.0f) p->y = 300.0f;
}

// The slow counter and blend; returns the speed factor.
float StepSlowMode(Player* p, const InputStates& in) {
  // With auto-slow on, each frame of held shot adds one, and a release resets the count to 0. The
  // slow key jumps straight to the threshold. Slow mode halves the speed and grows the blend by
  // 0.1 per frame.
  if (p->autoSlow == 1 && IsDown(in[INPUT_SHOT])) p->slowCounter += 1;
  else p->slowCounter = 0;
  if (IsDown(in[INPUT_SLOW])) p->slowCounter = SLOW_MODE_COUNT;
  if (IsSlowMode(p)) {
    p->slowBlend = std::fmin(p->slowBlend + 0.1f, 1.0f);
    return 0.5f;
  }
  p->slowBlend = std::fmax(p->slowBlend - 0.1f, 0.0f);
  return 1.0f;
}

void SpawnFinalWings(const Player* p) {
  // Runs only in the final slot and on even heroine frames. s runs 0..2 over a 100-frame cycle;
  // e.g. frame 25 gives s = 1 + sin(pi/2) = 2, a = pi/2 and r = 50, the widest spread.
  if (p->slot != FORMATION_SLOT_FINAL || p->frame % 2 != 0) return;
  const float s = 1.0f + Sin(static_cast<float>(p->frame % 100) / 100.0f * MATH_TWO_PI_F);
  const float a = s * MATH_PI_F / 4.0f;
  const float r = 30.0f + 10.0f * s;
  const float left = 3.0f * MATH_PI_F / 4.0f + a;
  const float right = MATH_PI_F / 4.0f - a;
  const Point leftAt = {r * Cos(left), r * Sin(left) + 10.0f};
  const Point rightAt = {r * Cos(right), r * Sin(right) + 10.0f};
  SpawnEffect(EFFECT_WING_LEFT, kEffectVariant, left, &leftAt, 0, -1);
  SpawnEffect(EFFECT_WING_RIGHT, kEffectVariant, right, &rightAt, 0, -1);
}

void FireMainShot(const Player* p, int inputIndex) {
  // Fires only when stage fire is on, the fire timer runs, the style is not STYLE_MANIAC, the
  // formation has a main shot, no conversation runs and the stage frame is a multiple of 5.
  if (!gStage.fireEnabled || p->fireTimer <= 0 || p->style == STYLE_MANIAC || !FormationRow(p->currentFormation).mainShot ||
      gConversationActive || gStage.stageFrame % kMainShotPeriod != 0) {
    return;
  }
  const int kind = p->hyper ? SHOT_MAIN_HYPER : SHOT_MAIN;
  // The sway is the sine of the plain number (frame mod 50) / 50, not of an angle.
  const float w = Sin(static_cast<float>(p->frame % 50) / 50.0f) * MATH_PI_F / 16.0f;
  const Point at = PositionOf(p);
  const Point right = {p->x + 8.0f, p->y};
  const Point left = {p->x - 8.0f, p->y};
  // All four go straight up (-pi/2): two from her centre swayed by plus and minus w, two from 8
  // units either side; e.g. frame 25 gives w = sin(0.5)·pi/16, about 0.094.
  SpawnPlayerShot(kind, &at, -kHalfPi + w, inputIndex);
  SpawnPlayerShot(kind, &at, -kHalfPi - w, inputIndex);
  SpawnPlayerShot(kind, &right, -kHalfPi, inputIndex);
  SpawnPlayerShot(kind, &left, -kHalfPi, inputIndex);
}

// The whole formation flies to its new places, from the heroine.
void SwitchFormation(Player* p) {
  p->currentFormation = p->formationIds[p->slot];
  p->formationCentreX = p->x;
  p->formationCentreY = p->y;
  p->formationAngle = -kHalfPi;
  // The centre on her, angle -pi/2 and radius 0 make every switch restart the formation from her
  // current spot.
  p->formationRadius = 0.0f;
  // Captured units keep their state; every other unit is sent flying to its new place.
  for (RbitUnit& unit : p->units) {
    if (unit.state != RBIT_CAPTURED) unit.state = RBIT_FLYING;
  }
}

void SwitchFormationByInput(Player* p, const InputStates& in) {
  // Nothing changes in the final slot. Cycling runs 0, 1, 2, 0. With several direct keys in one
  // frame, C wins over B and B over A. A cycle and a direct press in one frame both apply, the
  // direct one last. Pressing the current slot's key still restarts the flight.
  if (p->slot == FORMATION_SLOT_FINAL) return;
  const bool cycleAllowed = p->changeMode == FORMATION_CHANGE_CYCLE || p->changeMode == FORMATION_CHANGE_BOTH;
  const bool directAllowed = p->changeMode == FORMATION_CHANGE_DIRECT || p->changeMode == FORMATION_CHANGE_BOTH;
  if (cycleAllowed && IsPressed(in[INPUT_FORMATION_CYCLE])) {
    p->slot = (p->slot + 1) % 3;
    SwitchFormation(p);
  }
  const bool a = IsPressed(in[INPUT_FORMATION_A]);
  const bool b = IsPressed(in[INPUT_FORMATION_B]);
  const bool c = IsPressed(in[INPUT_FORMATION_C]);
  if (directAllowed && (a || b || c)) {
    if (a) p->slot = 0;
    if (b) p->slot = 1;
    if (c) p->slot = 2;
    SwitchFormation(p);
  }
}

void StartHyperByInput(Player* p, const InputStates& in) {
  // Starts only on the press frame, outside the final slot and conversations, with the gauge at
  // ready level and no hyper running.
  if (p->slot == FORMATION_SLOT_FINAL || !IsPressed(in[INPUT_HYPER]) || gConversationActive ||
      p->hyperGauge < HYPER_READY_GAUGE || p->hyper) {
    return;
  }
  p->hyperCount += 1;
  p->hyper = 1;
  PlaySe(SE_FLASH);
  for (Star& star : gStars) star.attracted = 1;
  const Point at = PositionOf(p);
  // hyperRadius was computed by UpdatePlayer from this frame's gauge before control ran, so the
  // cancel uses the current gauge.
  CancelBulletsInCircle(&at, p->hyperRadius);
  CancelHitZonesInCircle(&at, p->hyperRadius);
  if (gHyperTrailCancel != nullptr) gHyperTrailCancel(at, p->hyperRadius);
  // Side 1 (right) when she is at x ≤ 0, otherwise left, so the balloon sits on her side facing x
  // = 0.
  SpawnBalloon(BALLOON_HYPER, &at, p->x > 0.0f ? 0 : 1);
  SpawnHyperFlashEffects(&at);
}

}  // namespace

void InstallHyperTrailCancel(HyperTrailCancelFunction cancel) { gHyperTrailCancel = cancel; }

void InitPlayer(Player* player, int index, const PlayerStart& start) {
  // The record is zeroed first, so score, chain, gauge, hyper, timers and counts not set below all
  // start at 0.
  std::memset(player, 0, sizeof(Player));
  player->index = index;
  player->lives = start.lives;
  player->x = player->prevX = PLAYER_START_X;
  player->y = player->prevY = PLAYER_START_Y;
  // Every trail entry starts on her, so the trail begins collapsed onto the start position.
  for (TrailEntry& entry : player->trail) entry = {PLAYER_START_X, PLAYER_START_Y};
  player->state = PLAYER_ACTIVE;
  player->changeMode = start.changeMode;
  player->style = start.style;
  player->autoSlow = start.autoSlow;
  for (int slot = 0; slot < 3; ++slot) player->formationIds[slot] = start.formationIds[slot];
  // The fourth slot always holds the final formation, whatever the start record says.
  player->formationIds[FORMATION_SLOT_FINAL] = FORMATION_FINAL;
  player->currentFormation = player->formationIds[0];
  player->rbitCount = start.rbits;
  player->formationCentreX = player->x;
  player->formationCentreY = player->y;
  player->formationAngle = -kHalfPi;
  for (int slot = 0; slot < RBIT_UNIT_COUNT; ++slot) {
    RbitUnit& unit = player->units[slot];
    unit.state = RBIT_IN_FORMATION;
    // Only the first rbitCount units are active; e.g. rbits 4 activates units 0..3.
    unit.active = slot < player->rbitCount ? 1 : 0;
    unit.x = player->formationCentreX;
    unit.y = player->formationCentreY;
    unit.aimAngle = -kHalfPi;
  }
  player->extendIndex = start.extendIndex;
  player->earlierStagesScore = start.earlierStagesScore;
}

void UpdatePlayer() {
  Player* p = &gPlayer;
  // Saved before anything moves her; UpdatePlayerTrail and the sprite choice in drawing compare
  // against these.
  p->prevX = p->x;
  p->prevY = p->y;
  StepTimersAndGauge(p);
  // Recomputed every frame from the stage score and the fixed sum of the earlier stages.
  p->totalScore = static_cast<uint32_t>(p->stageScore) + p->earlierStagesScore;
  // Extend checks are skipped while the stage section is 0 or 20.
  if (gStage.stageSection != 0 && gStage.stageSection != 20) CheckExtend(p);
  DrainHyper(p);
  // The radius follows the gauge after draining, so a hyper started this frame uses it.
  p->hyperRadius = HyperRadiusFor(p->hyperGauge, p->style);
  if (p->fireTimer > 0) p->fireTimer -= 1;
  // An inactive heroine, or a stage with movement off, stays still, but her timers, trail and Rbit
  // callback still run.
  if (p->state == PLAYER_ACTIVE && gStage.playerMoveEnabled) ControlPlayer(p, 0);
  UpdatePlayerTrail(p);
  RunRbitCallback(p);
  p->frame += 1;
}

void ControlPlayer(Player* player, int inputIndex) {
  const InputStates& in = gPlayInput;
  // Order matters: slow mode sets the speed before the move, and holding shot refills the fire
  // timer to 32 before FireMainShot checks it.
  float speed = FormationRow(player->currentFormation).heroineSpeed;
  speed *= StepSlowMode(player, in);
  MovePlayer(player, in, speed);
  SpawnFinalWings(player);
  if (IsDown(in[INPUT_SHOT])) player->fireTimer = FIRE_TIMER_FULL;
  FireMainShot(player, inputIndex);
  SwitchFormationByInput(player, in);
  StartHyperByInput(player, in);
  UpdateRbitReinforcement(player, player->units);
}

void UpdatePlayerTrail(Player* player) {
  // In slow mode the whole trail shifts with her, keeping its shape. Otherwise, on frames she
  // moves, her previous position is written into the ring buffer.
  player->moving = (player->x != player->prevX || player->y != player->prevY) ? 1 : 0;
  if (IsSlowMode(player)) {
    const float dx = player->x - player->prevX;
    const float dy = player->y - player->prevY;
    for (TrailEntry& entry : player->trail) {
      entry.x += dx;
      entry.y += dy;
    }
    return;
  }
  if (!player->moving) return;
  // The index steps backward and wraps (0 becomes 59, 59 becomes 58), so trailIndex always marks
  // the newest entry.
  player->trailIndex = player->trailIndex == 0 ? PLAYER_TRAIL_LENGTH - 1 : player->trailIndex - 1;
  player->trail[player->trailIndex] = {player->prevX, player->prevY};
}

void CheckExtend(Player* player) {
  // Indexes outside 0..12 mean every threshold is used, and nothing happens.
  if (player->extendIndex < 0 || player->extendIndex >= EXTEND_THRESHOLD_COUNT) return;
  // e.g. an entry of 30 needs a total of 300000. Each call grants at most one extend, so a score
  // passing two thresholds gets the second on the next frame.
  const uint32_t threshold = static_cast<uint32_t>(gExtendThresholds[player->extendIndex]) * 10000u;
  if (player->totalScore < threshold) return;
  // At nine lives no life is added, yet the threshold is still used up and the sound plays.
  if (player->lives < PLAYER_MAX_LIVES) {
    player->lives += 1;
    const Point at = PositionOf(player);
    SpawnBalloon(BALLOON_EXTEND, &at, 0);
  }
  player->extendIndex += 1;
  PlaySe(SE_EXTEND);
}

void EndHyper(Player* player) {
  // Does nothing when no hyper runs; unlike the drain ending, it plays the flash sound and
  // effects.
  if (!player->hyper) return;
  player->hyper = 0;
  player->hyperGauge = 0.0f;
  PlaySe(SE_FLASH);
  const Point at = PositionOf(player);
  SpawnHyperFlashEffects(&at);
}

float HyperRadiusFor(float gauge, int style) {
  // Linear in the gauge above the ready level: aggressive 120 + 0.8 per point, defensive 240 +
  // 1.5, others 160 + 1. E.g. gauge 360 gives 216, 420 and 280.
  const float over = gauge - HYPER_READY_GAUGE;
  if (style == STYLE_AGGRESSIVE) return over * 0.8f + 120.0f;
  if (style == STYLE_DEFENSIVE) return over * 1.5f + 240.0f;
  return over + 160.0f;
}

bool IsSlowMode(const Player* player) { return player->slowCounter >= SLOW_MODE_COUNT; }
