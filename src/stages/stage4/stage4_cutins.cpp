// Stage 4's cut-ins: the boss's, then the mid-boss's.
#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "presentation/cutin_common.h"
#include "presentation/cutins.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"

namespace {

// ---- the boss --------------------------------------------------------------

struct Stage4BossCutin {
  // Counts updates from 0 at start. The update checks the frame before advancing it, so frames 0
  // to 149 each return true, and the call that finds 150 frees the pictures and returns false.
  int32_t frame;
  // Screen-pixel shift of the strobe picture below y 250. It is drawn anew only on strobe frames
  // and held between them, so the strobe jumps rather than drifts.
  int32_t strobeOffset;
  CutinPictures pictures;  // figure, strobe, caption
};
Stage4BossCutin gStage4BossCutin = {};
constexpr const wchar_t* kStage4BossPictures[] = {L"04yuki00.bmp", L"04yuki01.bmp", L"04yuki02.bmp"};
constexpr int32_t kStage4BossLastFrame = 149;
constexpr BandTiming kStage4BossBand = {5, 65, 140, 6};
// Used by both the update and the draw, so a new offset and the strobe flag passed to
// DrawCutinPicture fall on the same frames.
constexpr int32_t kStage4BossStrobePeriod = 2;  // this one strobes twice as fast

void StartStage4BossCutin() {
  Stage4BossCutin& c = gStage4BossCutin;
  c.frame = 0;
  c.strobeOffset = 0;
  LoadCutinPictures(&c.pictures, kStage4BossPictures, 3);
}

void FreeStage4BossCutin() { FreeCutinPictures(&gStage4BossCutin.pictures); }

bool UpdateStage4BossCutin() {
  Stage4BossCutin& c = gStage4BossCutin;
  if (c.frame > kStage4BossLastFrame) {
    FreeStage4BossCutin();
    return false;
  }
  if (IsStrobeFrame(c.frame, kStage4BossStrobePeriod)) c.strobeOffset = DrawStrobeOffset();
  // Frame 75 is also the first frame the caption is drawn (frame >= 75), so the sound and the
  // caption start together.
  if (c.frame == 75) PlaySe(SE_STAGE_40);
  ++c.frame;
  return true;
}

// The caption's opacity: full up to frame 125, then down 10 a frame.
int Stage4BossCaptionOpacity(int32_t frame) { return frame <= 125 ? 255 : 1505 - 10 * frame; }

void DrawStage4BossCutin() {
  const Stage4BossCutin& c = gStage4BossCutin;
  const int32_t* picture = c.pictures.handles;
  // Band centred on y 250, with its half-size taken from the band timing at this frame.
  BandRect band = HorizontalBand(250, BandHalfSize(kStage4BossBand, c.frame));
  OpenBand(band, true, MakeColorCode(0, 0, 0));
  DrawCutinPicture(picture[0], 400, 250, 1.0, 0.0, false);
  // Additive blend for the strobe only; it is reset to none before the band is closed, so nothing
  // drawn later inherits it.
  SetBlendMode(BLEND_ADD, 255);
  DrawCutinPicture(picture[1], 400, static_cast<float>(250 + c.strobeOffset), 1.0, 0.0,
                   IsStrobeFrame(c.frame, kStage4BossStrobePeriod));
  SetBlendMode(BLEND_NONE, 255);
  CloseBand(band);
  if (c.frame >= 75) {
    // For example, frame 126 gives 1505 - 1260 = 245, and the last updated frame, 149, gives 15,
    // so the value stays positive over the cut-in's frames.
    SetBlendMode(BLEND_ALPHA, Stage4BossCaptionOpacity(c.frame));
    DrawCutinPicture(picture[2], 550, 180, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
}

// ---- the mid-boss ----------------------------------------------------------

struct Stage4MidbossCutin {
  int32_t frame;
  float scale;
  float x, y;
  int32_t strobeOffset;
  CutinPictures pictures;  // figure, strobe
};
Stage4MidbossCutin gStage4MidbossCutin = {};
constexpr const wchar_t* kStage4MidbossPictures[] = {L"04waru00.bmp", L"04waru01.bmp"};
constexpr int32_t kStage4MidbossLastFrame = 199;
constexpr BandTiming kStage4MidbossBand = {10, 100, 190, 10};

void StartStage4MidbossCutin() {
  Stage4MidbossCutin& c = gStage4MidbossCutin;
  c.frame = 0;
  // The figure starts enlarged and shrinks by 0.0025 a frame while it is above 1.0. From 1.5 that
  // takes about 200 frames, which is roughly the whole cut-in.
  c.scale = 1.5f;
  // Moving -1.5 in x and +2 in y each frame, by frame 199 the figure has reached about (401.5,
  // 448).
  c.x = 700.0f;
  c.y = 50.0f;
  c.strobeOffset = 0;
  LoadCutinPictures(&c.pictures, kStage4MidbossPictures, 2);
}

void FreeStage4MidbossCutin() { FreeCutinPictures(&gStage4MidbossCutin.pictures); }

bool UpdateStage4MidbossCutin() {
  Stage4MidbossCutin& c = gStage4MidbossCutin;
  if (c.frame > kStage4MidbossLastFrame) {
    FreeStage4MidbossCutin();
    return false;
  }
  if (c.scale > 1.0f) c.scale -= 0.0025f;
  c.x -= 1.5f;
  c.y += 2.0f;
  // The period 4 here must match the literal 4 in the draw, or the offset and the strobe flag fall
  // out of step.
  if (IsStrobeFrame(c.frame, 4)) c.strobeOffset = DrawStrobeOffset();
  // Fires once, on the twentieth update.
  if (c.frame == 20) SpawnFinalAttackWord(-110.0f);
  ++c.frame;
  return true;
}

void DrawStage4MidbossCutin() {
  const Stage4MidbossCutin& c = gStage4MidbossCutin;
  const int32_t* picture = c.pictures.handles;
  BandRect band = HorizontalBand(300, BandHalfSize(kStage4MidbossBand, c.frame));
  OpenBand(band, true, MakeColorCode(255, 155, 85));
  // The strobe is drawn first at 1.25 scale, then the moving figure over it, both inside the
  // orange band.
  DrawCutinPicture(picture[1], 400, static_cast<float>(300 + c.strobeOffset), 1.25, 0.0, IsStrobeFrame(c.frame, 4));
  DrawCutinPicture(picture[0], c.x, c.y, c.scale, 0.0, false);
  CloseBand(band);
}

}  // namespace

// Each entry is start, free, update, draw. The boss is at index 0 and the mid-boss at 1. The stage
// definition passes this table together with firstCutin CUTIN_STAGE4_BOSS.
const CutinFunctions kStage4Cutins[2] = {
    {StartStage4BossCutin, FreeStage4BossCutin, UpdateStage4BossCutin, DrawStage4BossCutin},
    {StartStage4MidbossCutin, FreeStage4MidbossCutin, UpdateStage4MidbossCutin, DrawStage4MidbossCutin},
};
