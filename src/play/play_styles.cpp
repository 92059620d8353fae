// The play styles and the extend thresholds.
#include "app/run_settings.h"
#include "play/player.h"

// Row 0 is a zero filler so each style number indexes its own row directly.
const PlayStyleParams gPlayStyles[PLAY_STYLE_ROWS] = {
    {0.0f, 0.0f, 0, 0},   {1.0f, 1.0f, 10, 0},  // STYLE_ORTHODOX
    {1.3f, 1.2f, 10, 0},                        // STYLE_AGGRESSIVE
    {0.7f, 0.85f, 10, 0},                       // STYLE_DEFENSIVE
    {1.0f, 1.1f, 12, 1},                        // STYLE_MANIAC
};
static_assert(STYLE_ORTHODOX == 1 && STYLE_MANIAC == 4, "the rows follow the style numbers");

// Thirteen rising thresholds: 100, then 250 and every 250 after it up to 3000.
const int32_t gExtendThresholds[EXTEND_THRESHOLD_COUNT] = {100,  250,  500,  750,  1000, 1250, 1500,
                                                           1750, 2000, 2250, 2500, 2750, 3000};

const PlayStyleParams& PlayStyleRow(int style) {
  // Any style outside 1..4, 0 included, reads the orthodox row, so the filler row is never
  // returned.
  if (style < STYLE_ORTHODOX || style > STYLE_MANIAC) return gPlayStyles[STYLE_ORTHODOX];
  return gPlayStyles[style];
}
