// Stage 2's boss cut-in.
#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "presentation/cutin_common.h"
#include "presentation/cutins.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_sounds.h"

namespace {

constexpr float kPi = 3.1415927f;

// State of the single boss cut-in, kept in one global: Start resets every field, Update moves it
// on one frame, and Draw only reads it.
struct Stage2BossCutin {
  int32_t frame;
  float portraitX, portraitY, portraitSpeed;
  int32_t strobeOffset;
  float secondX, secondY;
  float thirdX, thirdY, thirdAngle;
  CutinPictures pictures;  // portrait, second, third, strobe
};
Stage2BossCutin gStage2BossCutin = {};
// These load in this order, so Draw's picture[0] is the portrait, [1] the second picture, [2] the
// third and [3] the strobe.
constexpr const wchar_t* kStage2BossPictures[] = {L"02kyou00.bmp", L"02kyou01.bmp", L"02kyou02.bmp", L"02kyou03.bmp"};
// Update returns true for frames 0 to 249. The call that finds frame 250 frees the pictures and
// returns false, so the cut-in lasts 250 updates.
constexpr int32_t kStage2BossLastFrame = 249;
constexpr int32_t kStage2BossSwitchFrame = 120;  // the horizontal band opens here
// The vertical band shows while f < 150; the horizontal one from f 120,
// timed from that frame.
constexpr BandTiming kStage2BossVerticalBand = {8, 80, 130, 4};
// Draw passes the frame minus 120 for this band, so its third value is written as 230 - 120 = 110
// to line up with absolute frame 230.
constexpr BandTiming kStage2BossHorizontalBand = {8, 80, 230 - kStage2BossSwitchFrame, 4};

void StartStage2BossCutin() {
  Stage2BossCutin& c = gStage2BossCutin;
  c.frame = 0;
  c.portraitX = 290.0f;
  c.portraitY = 550.0f;
  c.portraitSpeed = 4.0f;
  c.strobeOffset = 0;
  c.secondX = 300.0f;
  c.secondY = 300.0f;
  c.thirdX = 100.0f;
  c.thirdY = 400.0f;
  c.thirdAngle = -kPi / 4.0f;
  LoadCutinPictures(&c.pictures, kStage2BossPictures, 4);
}

void FreeStage2BossCutin() { FreeCutinPictures(&gStage2BossCutin.pictures); }

bool UpdateStage2BossCutin() {
  Stage2BossCutin& c = gStage2BossCutin;
  if (c.frame > kStage2BossLastFrame) {
    FreeStage2BossCutin();
    return false;
  }
  if (IsStrobeFrame(c.frame, 4)) c.strobeOffset = DrawStrobeOffset();
  c.portraitY -= c.portraitSpeed;
  // The portrait moves 4 px on each of frames 0 to 6, then its speed drops by 2.5% a frame, so it
  // has risen about 180 px by frame 150 and sits near y 370.
  if (c.frame > 5) c.portraitSpeed *= 0.975f;
  if (c.frame > 119) {
    c.secondX += 1.5f;
    c.thirdX += 10.0f;
    c.thirdY += 1.0f;
    c.thirdAngle += 0.0075f;
  }
  if (c.frame == 100) SpawnFinalAttackWord(-160.0f);
  if (c.frame == 120) PlaySe(SE_S2_CLOTH);
  ++c.frame;
  return true;
}

void DrawStage2BossCutin() {
  const Stage2BossCutin& c = gStage2BossCutin;
  const int32_t* picture = c.pictures.handles;
  uint32_t fill = MakeColorCode(93, 100, 155);
  bool mirror = IsStrobeFrame(c.frame, 4);
  // Frames 0-149 show the vertical band and frames 120-249 the horizontal one, so both are drawn
  // during frames 120-149.
  if (c.frame < 150) {
    BandRect band = VerticalBand(290, BandHalfSize(kStage2BossVerticalBand, c.frame));
    OpenBand(band, true, fill);
    DrawCutinPicture(picture[3], 290.0f + c.strobeOffset, 300, 1.25, kPi / 2.0f, mirror);
    DrawCutinPicture(picture[0], c.portraitX, c.portraitY, 1.0, 0.0, false);
    CloseBand(band);
  }
  if (c.frame > 119) {
    // The band's centre moves down one pixel a frame, from y 230 at frame 120 to y 359 at frame
    // 249.
    int32_t centreY = c.frame + 110;
    BandRect band = HorizontalBand(centreY, BandHalfSize(kStage2BossHorizontalBand, c.frame - kStage2BossSwitchFrame));
    OpenBand(band, true, fill);
    DrawCutinPicture(picture[3], 400, static_cast<float>(centreY + c.strobeOffset), 1.25, 0.0, mirror);
    DrawCutinPicture(picture[1], c.secondX, c.secondY, 1.0, 0.0, false);
    // This picture grows by 0.005 a frame, from 1.0 at frame 120 to 1.645 at frame 249.
    DrawCutinPicture(picture[2], c.thirdX, c.thirdY, 1.0 + (c.frame - 120) * 0.005, c.thirdAngle, false);
    CloseBand(band);
  }
}

}  // namespace

const CutinFunctions kStage2Cutins[1] = {
    {StartStage2BossCutin, FreeStage2BossCutin, UpdateStage2BossCutin, DrawStage2BossCutin},
};
