// The play styles and the extend thresholds.
#include "play/player.h"
#include "records/run_settings.h"

PlayStyleParams gPlayStyles[PLAY_STYLE_ROWS];

const int32_t gExtendThresholds[EXTEND_THRESHOLD_COUNT] = {100,  250,  500,  750,  1000, 1250, 1500,
                                                          1750, 2000, 2250, 2500, 2750, 3000};

void InitPlayStyleTable() {
  gPlayStyles[0] = {};
  gPlayStyles[STYLE_ORTHODOX] = {1.0f, 1.0f, 10, 0};
  gPlayStyles[STYLE_AGGRESSIVE] = {1.3f, 1.2f, 10, 0};
  gPlayStyles[STYLE_DEFENSIVE] = {0.7f, 0.85f, 10, 0};
  gPlayStyles[STYLE_MANIAC] = {1.0f, 1.1f, 12, 1};
}

const PlayStyleParams& PlayStyleRow(int style) {
  if (style < STYLE_ORTHODOX || style > STYLE_MANIAC) return gPlayStyles[STYLE_ORTHODOX];
  return gPlayStyles[style];
}
