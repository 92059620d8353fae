// The head-up display over the field (score, lives, chain timer dial, hyper
// ring, chain count) and the HP gauges of the enemies.
#include "play/hud.h"

#include <cmath>

#include "app/maths.h"
#include "platform/kit.h"
#include "play/enemies.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"

namespace {

constexpr int kScoreDigits = 9;
constexpr int kDimmedDigitAlpha = 96;
constexpr int kFullAlpha = 256;           // taken as 255 by the platform
constexpr float kDialStart = 1.1415927f;  // angle of the chain dial's zero
constexpr int kDialX = 600;
constexpr int kDialY = 30;
constexpr int kHyperSegments = 19;
constexpr int kHyperSegmentsBeforeReady = 12;
constexpr int kChainDigitWidths[10] = {40, 28, 32, 28, 32, 28, 28, 32, 28, 28};

float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }

// Draws centred on the dial's circle of `radius` at angle a, turned by a.
void DrawOnDial(float radius, float a, double scale, int picture) {
  DrawImageRotated(static_cast<int>(kDialX + radius * Cos(a)), static_cast<int>(kDialY + radius * Sin(a)), scale, a,
                   picture, 1);
}

// Nine digits with the leading zeros dimmed; the blend stays at full afterwards.
void DrawScore() {
  const uint32_t score = gPlayer.totalScore;
  const int digits = CountDigits(score);
  for (int j = kScoreDigits; j >= 1; --j) {
    SetBlendMode(BLEND_ALPHA, j > digits ? kDimmedDigitAlpha : kFullAlpha);
    DrawImage(232 + 14 * (kScoreDigits - j), -6, gHudImages.scoreDigits[DigitAt(score, j)], 1);
  }
}

void DrawLives() {
  DrawImage(336, -54, gHudImages.scoreLabel, 1);
  DrawImage(158, -2, gHudImages.lifeLabel, 1);
  for (int i = 0; i < gPlayer.lives; ++i) DrawImageRotated(230 + 20 * i, 30, 0.75, 0.0, gHudImages.lifeIcon, 1);
}

void DrawChainDial() {
  for (int i = 0; i <= 8; ++i) DrawOnDial(54.0f, kDialStart + 0.25f * i, 1.0, gHudImages.chainScale);
  const float a = static_cast<float>(gPlayer.chainTimer) / CHAIN_TIMER_FULL * 2.0f + kDialStart;
  DrawOnDial(32.0f, a, 1.0, gChainTimerRunning == 1 ? gHudImages.chainPointer : gHudImages.chainPointerStopped);
}

// Nineteen segments around the dial; from the ready level on (the last
// seven) they use the second pair of pictures, and a lit one adds its glow.
void DrawHyperRing() {
  DrawImage(472, -98, gHudImages.hyperGaugeBack, 1);
  const float gauge = gPlayer.hyperGauge;
  for (int j = 0; j < kHyperSegments; ++j) {
    const float t = static_cast<float>(j) / 18.0f;
    int index = j < kHyperSegmentsBeforeReady ? 1 : 3;
    const bool lit = gauge >= t * HYPER_GAUGE_MAX && gauge > 0.0f;
    if (lit) index += 1;
    const float a = 0.75f + 2.8f * t;
    DrawOnDial(76.5f, a, 0.24, gHudImages.hyperRing[index]);
    if (lit) DrawOnDial(76.5f, a, 0.24, gHudImages.hyperRing[index == 2 ? 5 : 6]);
  }
}

// The chain count right-aligned with proportional digit widths, units first.
void DrawChainCount() {
  const int chain = gPlayer.chain;
  const int digits = CountDigits(chain);
  int x = digits > 3 ? 632 : 584 + 16 * digits;
  for (int j = 1; j <= digits; ++j) {
    const int d = DigitAt(chain, j);
    const int half = kChainDigitWidths[d] / 2;
    if (j > 1) x -= half;
    DrawImage(x - 32, -7, gHudImages.chainDigits[d], 1);
    x -= half;
  }
  DrawImage(536, -2, gHudImages.chainLabel, 1);
}

bool ShowsGauge(const Enemy& e) { return e.hittable && !e.bossPart && e.gauge && (e.gaugeAlways || e.hitFlash > 0); }

// Screen y of the gauge: 50 above or below the enemy.
int GaugeY(const Enemy& e, int screenY) {
  if (e.gaugePlace == 1) return screenY - 50;
  if (e.gaugePlace == 2) return screenY + 50;
  return screenY > 80 ? screenY - 50 : screenY + 50;
}

// A bar never runs past its frame nor backwards, whatever the hit points.
int BarWidth(const Enemy& e, float fullWidth) {
  float share = static_cast<float>(e.hp) / static_cast<float>(e.maxHp);
  if (share < 0.0f) share = 0.0f;
  if (share > 1.0f) share = 1.0f;
  return static_cast<int>(share * fullWidth);
}

void DrawGauge(const Enemy& e) {
  const int sx = static_cast<int>(e.pos.x) - static_cast<int>(gCameraX);
  const int y = GaugeY(e, gScreenShake.offsetY + 300 + static_cast<int>(e.pos.y));
  const int x = gScreenShake.offsetX + sx;
  const bool boss = e.id == ENEMY_ID_BOSS;
  DrawImagePart(x + 300, y - 25, 0, boss ? 0 : 50, 199, 49, gHudImages.enemyGauge, 1);
  if (e.maxHp <= 0) return;
  const int barRow = boss ? (e.armoured ? 112 : 100) : (e.armoured ? 118 : 106);
  const int barX = x + (boss ? 325 : 350);
  DrawImagePart(barX, y - 3, 0, barRow, BarWidth(e, boss ? 150.0f : 100.0f), 6, gHudImages.enemyGauge, 1);
}

}  // namespace

void DrawHud() {
  DrawImage(136, -54, gHudImages.scoreFrame, 1);
  DrawScore();
  DrawLives();
  DrawChainDial();
  DrawHyperRing();
  DrawChainCount();
}

void DrawEnemyGauges() {
  for (const Enemy& enemy : gEnemies) {
    if (ShowsGauge(enemy)) DrawGauge(enemy);
  }
}
