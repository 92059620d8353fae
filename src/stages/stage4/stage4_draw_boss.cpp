// Stage 4's boss as drawn: its body by form and state, the last form's aura,
// the minions it sends, its figure, and the string that ties every trump to
// it. The figure fades in from a blue tint to white with its alpha.
#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "play/field.h"
#include "play/pause_menu.h"
#include "play/run_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_draw.h"

float gStage4BossAuraAngle = 0.0f;

namespace {

constexpr double kPi = 3.141592653589793;

void PlainBlend() { SetBlendMode(BLEND_NONE, 255); }
void FullBrightness() { SetDrawBrightness(255, 255, 255); }

// ---- the boss --------------------------------------------------------------------------

struct BodyPose {
  int picture;
  int mirror;
};

bool EvenSubState(const Enemy* boss) { return boss->subState % 2 == 0; }
int RightOfCentre(const Enemy* boss) { return boss->pos.x > 0.0f ? 1 : 0; }

// The first form turns to face the field while it sends its trumps, and back after the recall.
BodyPose FirstFormPose(const Enemy* boss, int w) {
  const int s = boss->state;
  if (s == 100) return {6 + std::min(boss->age / 8, 4), RightOfCentre(boss)};
  if (s >= 200 && s <= 299) return {w + 3, EvenSubState(boss) ? 1 : 0};
  if (s == 300) {
    const int picture = boss->stateFrame <= 99 ? 10 : 6 + std::max(4 - (boss->stateFrame - 100) / 4, 0);
    return {picture, RightOfCentre(boss)};
  }
  return {w, 0};
}

BodyPose BodyPoseOf(const Enemy* boss) {
  const int w = PingPong4(boss->age / 8);
  switch (boss->code) {
    case S4_BOSS: return {boss->stateFrame <= 100 ? w + 3 : w, 1};
    case S4_BOSS_SECOND: return {w + 3, EvenSubState(boss) ? 1 : 0};
    case S4_BOSS_THIRD:
      if (boss->state == 100 || boss->state == 110) return {w + 3, boss->state == 100 ? 1 : 0};
      return {w, 0};
    case S4_BOSS_FIRST: return FirstFormPose(boss, w);
    case S4_BOSS_LAST:
      if (boss->state == 100 && boss->stateFrame >= 150) return {6 + std::min((boss->stateFrame - 150) / 8, 4), 0};
      return {w, 0};
    default: return {w, 0};
  }
}

// One random turn per drawn frame, none while the pause menu is open, so
// pausing does not shift what the game draws next.
void DrawAura(const Enemy* boss) {
  if (!gPauseMenu.open) {
    gStage4BossAuraAngle = static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F;
  }
  const double scale = boss->age % 2 == 0 ? 1.25 : 1.0;
  DrawStage4Picture(boss, S4_ROW_BOSS, 11, scale, static_cast<double>(gStage4BossAuraAngle), 0);
}

// ---- what the forms send ----------------------------------------------------------------

// The dice grows down from double size while it fades in; the curve time
// picks one of six faces, the age one of four spin frames.
void DrawDice(const Enemy* e) {
  const double angle = static_cast<double>(e->angle);
  if (e->hittable && BlinkOn(e)) DrawStage4Picture(e, S4_ROW_DICE, 24, 1.0, angle, 0);
  SetBlendMode(BLEND_ALPHA, AlphaParam(e->alpha, 255.0f));
  const int picture = 4 * ((e->curveTime / 7) % 6) + (e->age / 5) % 4;
  DrawStage4Picture(e, S4_ROW_DICE, picture, 2.0 - static_cast<double>(e->alpha), angle, 0);
  PlainBlend();
}

void DrawBigDice(const Enemy* e) {
  const double angle = static_cast<double>(e->angle);
  if (e->hittable && BlinkOn(e)) DrawStage4Picture(e, S4_ROW_BIG_DICE, 1, 1.0, angle, 0);
  DrawStage4Picture(e, S4_ROW_BIG_DICE, 0, static_cast<double>(e->scale), angle, 0);
}

void DrawBossDart(const Enemy* e) {
  const double angle = static_cast<double>(e->angle);
  if (BlinkOn(e)) DrawStage4Picture(e, S4_ROW_BOSS_DART, 0, 0.75, angle, 0);
  DrawStage4Picture(e, S4_ROW_BOSS_DART, PingPong4(e->age / 3), 0.75, angle, 0);
}

void DrawFading(const Enemy* e, int set, int picture, double scale) {
  SetBlendMode(BLEND_ALPHA, AlphaParam(e->alpha, 255.0f));
  DrawStage4Picture(e, set, picture, scale, 0.0, 0);
  PlainBlend();
}

// A trump hangs on its string only while the boss is there to hold it.
void DrawTrump(const Enemy* e) {
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr) return;
  Stage4DrawFlickerLine(boss->pos, e->pos);
  const double angle = static_cast<double>(e->angle);
  if (e->state != 0 && BlinkOn(e)) DrawStage4Picture(e, S4_ROW_TRUMP, 1, 1.0, angle, 0);
  SetBlendMode(BLEND_ALPHA, AlphaParam(e->alpha, 255.0f));
  DrawStage4Picture(e, S4_ROW_TRUMP, 0, static_cast<double>(e->scale), angle, 0);
  PlainBlend();
}

// ---- the figure ---------------------------------------------------------------------------

// Blue at alpha 0, white at alpha 1.
void FadeInTint(const Enemy* e) {
  const float a = e->alpha;
  SetBlendMode(BLEND_ALPHA, AlphaParam(a, 255.0f));
  SetDrawBrightness(AlphaParam(a, 255.0f), 127 - static_cast<int>(-128.0f * a), 255);
}

// The glow over a figure piece flickers between two strengths.
void SetGlow(const Enemy* e) { SetBlendMode(BLEND_ADD, AlphaParam(e->alpha, BlinkOn(e) ? 225.0f : 192.0f)); }

void DrawFigurePiece(const Enemy* e) {
  FadeInTint(e);
  DrawStage4Picture(e, e->type, 0, 1.0, 0.0, 0);
  SetGlow(e);
  DrawStage4Picture(e, e->type, 1, 1.0, 0.0, 0);
  PlainBlend();
  FullBrightness();
}

void DrawFigureArm(const Enemy* e) {
  FadeInTint(e);
  DrawStage4Picture(e, S4_ROW_FIGURE_ARM, 0, 1.0, 0.0, e->side);
  PlainBlend();
  FullBrightness();
}

// Its translucent shadow never turns; a side hammer's head turns toward the field.
void DrawHammer(const Enemy* e) {
  const float strength = (e->stateFrame / 2) % 2 == 0 ? 192.0f : 128.0f;
  SetBlendMode(BLEND_ALPHA, AlphaParam(e->alpha, strength));
  DrawStage4Picture(e, S4_ROW_HAMMER, 1, 1.0, 0.0, 0);
  PlainBlend();
  if (e->code == S4_SIDE_HAMMER) {
    DrawStage4Picture(e, S4_ROW_HAMMER, 0, 1.0, e->side ? -kPi / 2.0 : kPi / 2.0, e->side);
  } else {
    DrawStage4Picture(e, S4_ROW_HAMMER, 0, 1.0, 0.0, e->side);
  }
}

void DrawShield(const Enemy* e) {
  const double angle = static_cast<double>(e->angle);
  const int k = (e->age / 5) % 4;
  FadeInTint(e);
  DrawStage4Picture(e, S4_ROW_SHIELD, 2 * k, 1.5, angle, 0);
  SetGlow(e);
  DrawStage4Picture(e, S4_ROW_SHIELD, 2 * k + 1, 1.5, angle, 0);
  PlainBlend();
  FullBrightness();
}

}  // namespace

void DrawStage4Boss(const Enemy* boss) {
  if (boss->code == S4_BOSS_LAST && boss->state >= 100) DrawAura(boss);
  const BodyPose pose = BodyPoseOf(boss);
  DrawStage4Picture(boss, S4_ROW_BOSS, pose.picture, 0.75, 0.0, pose.mirror);
}

void DrawStage4Minion(const Enemy* e) {
  switch (e->type) {
    case S4_ROW_DICE: DrawDice(e); break;
    case S4_ROW_BIG_DICE: DrawBigDice(e); break;
    case S4_ROW_BOSS_DART: DrawBossDart(e); break;
    case S4_ROW_CARD: DrawFading(e, S4_ROW_CARD, (e->age / 6) % 6, 0.75); break;
    case S4_ROW_ROULETTE: DrawFading(e, S4_ROW_ROULETTE, (e->age / 5) % 6, 1.0); break;
    case S4_ROW_ROULETTE_BALL: DrawStage4Picture(e, S4_ROW_ROULETTE_BALL, (e->age / 2) % 2, 1.0, 0.0, 0); break;
    case S4_ROW_TRUMP: DrawTrump(e); break;
    default: break;
  }
}

void DrawStage4Figure(const Enemy* e) {
  switch (e->type) {
    case S4_ROW_FIGURE_BODY:
    case S4_ROW_FIGURE_HEAD: DrawFigurePiece(e); break;
    case S4_ROW_FIGURE_ARM: DrawFigureArm(e); break;
    case S4_ROW_HAMMER: DrawHammer(e); break;
    case S4_ROW_SHIELD: DrawShield(e); break;
    default: break;
  }
}

// Invisible at the boss's end, most opaque at the trump's; every string
// pulses alike over 32 stage frames.
void Stage4DrawFlickerLine(const Point& from, const Point& to) {
  int x[11];
  int y[11];
  for (int i = 0; i <= 10; ++i) {
    const float n = static_cast<float>(i);
    const Point p = {from.x + (to.x - from.x) * n / 10.0f, from.y + (to.y - from.y) * n / 10.0f};
    FieldToScreen(&p, &x[i], &y[i], 1);
  }
  const double pulse = std::sin(static_cast<double>(gStageFrame % 32) * 0.03125 * 2.0 * kPi) * 64.0 + 144.0;
  const uint32_t white = MakeColorCode(255, 255, 255);
  for (int j = 0; j < 10; ++j) {
    SetBlendMode(BLEND_ALPHA, static_cast<int>(static_cast<double>(j) / 10.0 * pulse));
    DrawLineSegment(x[j], y[j], x[j + 1], y[j + 1], white, 1);
  }
  PlainBlend();
}
