// Stage 3's boss cut-in.
#include <algorithm>

#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "presentation/cutin_common.h"
#include "presentation/cutins.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_sounds.h"

namespace {

// Shared state of the one cut-in: Start resets it, Update advances it once per frame, and Draw
// only reads it.
struct Stage3BossCutin {
  int32_t frame;
  float scale;
  float strobeAngle;
  float brightness;
  CutinPictures pictures;  // figure, second figure, strobe, glow
};
Stage3BossCutin gStage3BossCutin = {};
constexpr const wchar_t* kStage3BossPictures[] = {L"03krila00.bmp", L"03krila01.bmp", L"03krila02.bmp",
                                                  L"03krila03.bmp"};
// Update keeps running while frame is at most 249, so it gives 250 frames; the next call frees the
// pictures and returns false.
constexpr int32_t kStage3BossLastFrame = 249;
constexpr BandTiming kStage3BossBand = {12, 120, 230, 6};
constexpr int32_t kStage3BossSecondBandFrame = 150;  // the second band opens after this frame
// This band's local frame counts from 150, so its 230 - 150 = 80 lines up with the first band's
// frame 230.
constexpr BandTiming kStage3BossSecondBand = {8, 80, 230 - kStage3BossSecondBandFrame, 4};

void StartStage3BossCutin() {
  Stage3BossCutin& c = gStage3BossCutin;
  c.frame = 0;
  // Scale drops 0.01 per update from 2.0 and is held at 1.0 after 100 updates.
  c.scale = 2.0f;
  c.strobeAngle = 0.0f;
  c.brightness = 0.0f;
  LoadCutinPictures(&c.pictures, kStage3BossPictures, 4);
}

void FreeStage3BossCutin() { FreeCutinPictures(&gStage3BossCutin.pictures); }

bool UpdateStage3BossCutin() {
  Stage3BossCutin& c = gStage3BossCutin;
  if (c.frame > kStage3BossLastFrame) {
    FreeStage3BossCutin();
    return false;
  }
  if (IsStrobeFrame(c.frame, 4)) c.strobeAngle = DrawStrobeAngle();
  c.scale = std::max(c.scale - 0.01f, 1.0f);
  // Brightness first rises on frame 151 and reaches 1.0 after 50 steps.
  if (c.frame > 150) c.brightness = std::min(c.brightness + 0.02f, 1.0f);
  if (c.frame == 100) SpawnFinalAttackWord(-160.0f);
  if (c.frame == 140) PlaySe(SE_STAGE_33);
  ++c.frame;
  return true;
}

void DrawStage3BossCutin() {
  const Stage3BossCutin& c = gStage3BossCutin;
  const int32_t* picture = c.pictures.handles;
  uint32_t black = MakeColorCode(0, 0, 0);
  BandRect band = HorizontalBand(300, BandHalfSize(kStage3BossBand, c.frame));
  OpenBand(band, true, black);
  DrawCutinPicture(picture[2], 400, 300, 1.5, c.strobeAngle, IsStrobeFrame(c.frame, 4));
  DrawCutinPicture(picture[0], 400, 300, c.scale, 0.0, false);
  CloseBand(band);
  // Level runs 0..255 and drives both the second figure's brightness and, inverted, the glow's
  // alpha, so the glow fades as the figure lights up.
  int level = static_cast<int>(c.brightness * 255.0f);
  if (c.frame > kStage3BossSecondBandFrame) {
    BandRect second = VerticalBand(490, BandHalfSize(kStage3BossSecondBand, c.frame - kStage3BossSecondBandFrame));
    OpenBand(second, true, black);
    SetDrawBrightness(level, level, level);
    DrawCutinPicture(picture[1], 430, 345, 1.0, 0.0, false);
    // Brightness is reset so the draws after this one are not dimmed.
    SetDrawBrightness(255, 255, 255);
    CloseBand(second);
  }
  // From frame 141 to 151 level is still 0, so the glow shows at full alpha.
  if (c.frame >= 141) {
    SetBlendMode(BLEND_ADD, 255 - level);
    DrawCutinPicture(picture[3], 490, 250, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
}

}  // namespace

const CutinFunctions kStage3Cutins[1] = {
    {StartStage3BossCutin, FreeStage3BossCutin, UpdateStage3BossCutin, DrawStage3BossCutin},
};
