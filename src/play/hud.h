// The head-up display over the field, the enemy HP gauges and the two side
// columns, and the set of HUD and system pictures loaded at stage start.
#pragma once

#include <cstdint>

constexpr int HYPER_FONT_COUNT = 22;
constexpr int HYPER_RING_PICTURES = 7;
constexpr int TELOP_LETTER_COUNT = 32;

struct HudImages {
  int32_t hitBox;
  int32_t hyperFinal;
  int32_t hyper;                        // by the run's style
  int32_t hyperReady;                   // by the run's style
  int32_t hyperLimit;                   // by the run's style
  int32_t hyperFont[HYPER_FONT_COUNT];  // by the run's style
  int32_t sideFrame;
  int32_t sidePattern;
  int32_t sideLogo;
  int32_t enemyGauge;
  int32_t scoreDigits[10];
  int32_t scoreFrame;
  int32_t scoreLabel;
  int32_t lifeLabel;
  int32_t lifeIcon;
  int32_t starScoreLabel;
  int32_t starScoreDigits[10];
  int32_t chainPointer;
  int32_t chainPointerStopped;
  int32_t chainScale;
  int32_t hyperGaugeBack;
  int32_t hyperRing[HYPER_RING_PICTURES];
  int32_t chainDigits[10];
  int32_t chainLabel;
  int32_t balloons[4];
  int32_t telopLetters[TELOP_LETTER_COUNT];
  int32_t pauseLabels;
  int32_t itemNames;
  int32_t result;
  int32_t result2;
  int32_t gradation;
};

extern HudImages gHudImages;

// Loads every HUD picture, the hyper pictures of the given play style (stage start).
void LoadHudImages(int style);
// Releases every HUD picture (stage exit); the handles become -1.
void FreeHudImages();

// Score, lives, chain timer dial, hyper ring and chain count, over the field.
void DrawHud();
// The HP gauges of the enemies that show one, in container order.
void DrawEnemyGauges();
static_assert(sizeof(HudImages) % sizeof(int32_t) == 0, "HudImages holds only handles");
