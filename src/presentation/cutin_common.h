// Pieces shared by the boss cut-ins of every stage: their picture sets, the
// band that most of them open across the field, the strobe picture's random
// turns, the FINAL ATTACK! word and the whole-pixel picture draw.
#pragma once

#include <cstdint>

constexpr int CUTIN_MAX_PICTURES = 5;
constexpr float CUTIN_TWO_PI = 6.2831855f;

// The pictures of one cut-in, from ".\model\CUT\"; -1 where a load failed.
struct CutinPictures {
  int32_t count;
  int32_t handles[CUTIN_MAX_PICTURES];
};

// Loads the named pictures (releasing any the set still holds first, so a
// cut-in started twice does not leak its first pictures).
void LoadCutinPictures(CutinPictures* pictures, const wchar_t* const* names, int count);
void FreeCutinPictures(CutinPictures* pictures);

// A band's half size at frame f: min(rate * f, maxHalf), less
// closeRate * (f - closeFrame) once f is past closeFrame; never below 0.
struct BandTiming {
  int32_t rate;
  int32_t maxHalf;
  int32_t closeFrame;
  int32_t closeRate;
};
int32_t BandHalfSize(const BandTiming& timing, int32_t frame);

struct BandRect {
  int32_t x1, y1, x2, y2;
  uint8_t horizontal;  // long edges run left to right
};
// Across the field (x 150..650), centred on y.
BandRect HorizontalBand(int32_t centreY, int32_t halfHeight);
// Across the full height (y 0..600), centred on x.
BandRect VerticalBand(int32_t centreX, int32_t halfWidth);
// Fills the band (when asked) and clips drawing to it.
void OpenBand(const BandRect& band, bool fill, uint32_t fillColor);
// Black 2-pixel lines inside the two long edges, then the clip is reset.
void CloseBand(const BandRect& band);

// The strobe picture is mirrored, and its random value drawn anew, while
// (frame / period) is even.
bool IsStrobeFrame(int32_t frame, int32_t period);
// One draw from the shared generator each.
float DrawStrobeAngle();
int32_t DrawStrobeOffset();

// The FINAL ATTACK! word at (0, y), as most boss cut-ins show it.
void SpawnFinalAttackWord(float y);

// Centred at the position truncated to whole pixels, with transparency.
void DrawCutinPicture(int32_t handle, float x, float y, double scale, double angle, bool mirror);
