// The cut-ins of the stage 1 to 4 bosses and of the stage-4 mid-boss.
#include <algorithm>

#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "presentation/cutin_common.h"
#include "presentation/cutin_sets.h"
#include "presentation/words.h"

namespace {

constexpr float kPi = 3.1415927f;

// Cut-ins 0, 1, 2 and 4 show FINAL ATTACK! at one of these places.
void SpawnFinalAttackWord(float y) {
  Point position = {0.0f, y};
  SpawnWord(&position, WORD_FINAL_ATTACK);
}

// ---- cut-in 0: stage-1 boss -------------------------------------------------

struct Stage1BossCutin {
  // Frames played so far; every timed event and motion below is keyed to it.
  int32_t frame;
  float portraitSpeed;
  float portraitX, portraitY, portraitAngle;
  float strobeAngle;
  float heartX, heartY, heartSpeed, heartAlpha;
  CutinPictures pictures;  // portrait, portrait after the heart, strobe, heart
};
Stage1BossCutin gStage1BossCutin = {};
constexpr const wchar_t* kStage1BossPictures[] = {L"01syura00.bmp", L"01syura01.bmp", L"01syura02.bmp", L"01heart.bmp"};
// Frames 0 to 199 animate; the next update frees the pictures and reports the end.
constexpr int32_t kStage1BossLastFrame = 199;
// Opens 10 pixels a frame to half height 100 at frame 10, holds, then closes 10 a frame from frame
// 191, down to 10 by frame 199.
constexpr BandTiming kStage1BossBand = {10, 100, 190, 10};

void StartStage1BossCutin() {
  Stage1BossCutin& c = gStage1BossCutin;
  c.frame = 0;
  c.portraitSpeed = 15.0f;
  c.portraitX = 180.0f;
  c.portraitY = 200.0f;
  c.portraitAngle = 0.0f;
  c.strobeAngle = 0.0f;
  c.heartX = 380.0f;
  c.heartY = 260.0f;
  c.heartSpeed = 6.0f;
  c.heartAlpha = 1.0f;
  LoadCutinPictures(&c.pictures, kStage1BossPictures, 4);
}

void FreeStage1BossCutin() { FreeCutinPictures(&gStage1BossCutin.pictures); }

bool UpdateStage1BossCutin() {
  Stage1BossCutin& c = gStage1BossCutin;
  if (c.frame > kStage1BossLastFrame) {
    FreeStage1BossCutin();
    return false;
  }
  // Speed decays by 5% a frame from 15 until it rests at 0.25 near frame 80, so the portrait
  // drifts right and down and slowly turns.
  c.portraitSpeed = std::max(c.portraitSpeed * 0.95f, 0.25f);
  c.portraitX += c.portraitSpeed;
  c.portraitY += c.portraitSpeed * 0.25f;
  c.portraitAngle += c.portraitSpeed * 0.001f;
  // The angle is redrawn every frame of frames 0-3, 8-11 and so on, and held in between; the draw
  // mirrors the strobe on the same windows.
  if (IsStrobeFrame(c.frame, 4)) c.strobeAngle = DrawStrobeAngle();
  // From frame 51 the heart slides left at a decaying speed and fades by 0.01 a frame, so it is
  // gone about 100 frames later.
  if (c.frame >= 51) {
    c.heartSpeed *= 0.95f;
    c.heartX -= c.heartSpeed;
    c.heartAlpha = std::max(c.heartAlpha - 0.01f, 0.0f);
  }
  if (c.frame == 20) SpawnFinalAttackWord(-110.0f);
  if (c.frame == 50) PlaySe(SE_S1_SPARKLE);
  ++c.frame;
  return true;
}

void DrawStage1BossCutin() {
  const Stage1BossCutin& c = gStage1BossCutin;
  const int32_t* picture = c.pictures.handles;
  // The band is both backdrop and clip, so only the parts of the pictures that lie inside it show.
  BandRect band = HorizontalBand(300, BandHalfSize(kStage1BossBand, c.frame));
  OpenBand(band, true, MakeColorCode(255, 198, 0));
  DrawCutinPicture(picture[2], 400, 300, 1.25, c.strobeAngle, IsStrobeFrame(c.frame, 4));
  // The portrait switches to its second picture at frame 51, just as the heart appears, one frame
  // after the sparkle sound.
  DrawCutinPicture(c.frame <= 50 ? picture[0] : picture[1], c.portraitX, c.portraitY, 1.0, c.portraitAngle, false);
  if (c.frame >= 51) {
    // For example, heartAlpha 0.5 draws the heart at opacity 127.
    SetBlendMode(BLEND_ALPHA, static_cast<int>(c.heartAlpha * 255.0f));
    DrawCutinPicture(picture[3], c.heartX, c.heartY, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
  CloseBand(band);
}

// ---- cut-in 1: stage-2 boss -------------------------------------------------

struct Stage2BossCutin {
  int32_t frame;
  float portraitX, portraitY, portraitSpeed;
  int32_t strobeOffset;
  float secondX, secondY;
  float thirdX, thirdY, thirdAngle;
  CutinPictures pictures;  // portrait, second, third, strobe
};
Stage2BossCutin gStage2BossCutin = {};
constexpr const wchar_t* kStage2BossPictures[] = {L"02kyou00.bmp", L"02kyou01.bmp", L"02kyou02.bmp", L"02kyou03.bmp"};
constexpr int32_t kStage2BossLastFrame = 249;
constexpr int32_t kStage2BossSwitchFrame = 120;  // the horizontal band opens here
// The vertical band shows while f < 150; the horizontal one from f 120,
// timed from that frame.
constexpr BandTiming kStage2BossVerticalBand = {8, 80, 130, 4};
// Because it is timed from the switch frame, its closing point of 110 lands on frame 230. The
// vertical band is full by frame 10, closes from frame 131, and is down to 4 at frame 149, the
// last frame it is drawn.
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
  // The portrait rises 4 a frame for frames 0 to 5, then slows by 2.5% a frame. It climbs about
  // 184 pixels in all and settles near y 366.
  if (c.frame > 5) c.portraitSpeed *= 0.975f;
  // From frame 120 the second and third pictures move inside the horizontal band.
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
  // Before frame 150 the vertical band at x 290 holds the strobe, turned a quarter, and the rising
  // portrait.
  if (c.frame < 150) {
    BandRect band = VerticalBand(290, BandHalfSize(kStage2BossVerticalBand, c.frame));
    OpenBand(band, true, fill);
    DrawCutinPicture(picture[3], 290.0f + c.strobeOffset, 300, 1.25, kPi / 2.0f, mirror);
    DrawCutinPicture(picture[0], c.portraitX, c.portraitY, 1.0, 0.0, false);
    CloseBand(band);
  }
  if (c.frame > 119) {
    // The horizontal band's centre moves down one pixel a frame, from y 230 at frame 120 to 359 at
    // frame 249, and the strobe follows it.
    int32_t centreY = c.frame + 110;
    BandRect band = HorizontalBand(centreY, BandHalfSize(kStage2BossHorizontalBand, c.frame - kStage2BossSwitchFrame));
    OpenBand(band, true, fill);
    DrawCutinPicture(picture[3], 400, static_cast<float>(centreY + c.strobeOffset), 1.25, 0.0, mirror);
    DrawCutinPicture(picture[1], c.secondX, c.secondY, 1.0, 0.0, false);
    // The scale grows by 0.005 a frame from 1.0 at frame 120 to about 1.65 at frame 249.
    DrawCutinPicture(picture[2], c.thirdX, c.thirdY, 1.0 + (c.frame - 120) * 0.005, c.thirdAngle, false);
    CloseBand(band);
  }
}

// ---- cut-in 2: stage-3 boss -------------------------------------------------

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
constexpr int32_t kStage3BossLastFrame = 249;
// Opens 12 a frame to 120 by frame 10 and closes 6 a frame after frame 230.
constexpr BandTiming kStage3BossBand = {12, 120, 230, 6};
constexpr int32_t kStage3BossSecondBandFrame = 150;  // the second band opens after this frame
constexpr BandTiming kStage3BossSecondBand = {8, 80, 230 - kStage3BossSecondBandFrame, 4};

void StartStage3BossCutin() {
  Stage3BossCutin& c = gStage3BossCutin;
  c.frame = 0;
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
  // Shrinks from 2.0 by 0.01 a frame, reaching 1.0 near frame 100, and is held there.
  c.scale = std::max(c.scale - 0.01f, 1.0f);
  // After frame 150 the brightness rises 0.02 a frame and is full about 50 frames later.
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
  // Stays 0 until frame 151. It brightens the second figure and, inverted, fades the glow.
  int level = static_cast<int>(c.brightness * 255.0f);
  if (c.frame > kStage3BossSecondBandFrame) {
    BandRect second = VerticalBand(490, BandHalfSize(kStage3BossSecondBand, c.frame - kStage3BossSecondBandFrame));
    OpenBand(second, true, black);
    SetDrawBrightness(level, level, level);
    DrawCutinPicture(picture[1], 430, 345, 1.0, 0.0, false);
    SetDrawBrightness(255, 255, 255);
    CloseBand(second);
  }
  if (c.frame >= 141) {
    // The glow starts at full additive strength at frame 141. It fades as level rises and reaches
    // 0 once the second figure is fully bright.
    SetBlendMode(BLEND_ADD, 255 - level);
    DrawCutinPicture(picture[3], 490, 250, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
}

// ---- cut-in 3: stage-4 boss -------------------------------------------------

struct Stage4BossCutin {
  int32_t frame;
  int32_t strobeOffset;
  CutinPictures pictures;  // figure, strobe, caption
};
Stage4BossCutin gStage4BossCutin = {};
constexpr const wchar_t* kStage4BossPictures[] = {L"04yuki00.bmp", L"04yuki01.bmp", L"04yuki02.bmp"};
constexpr int32_t kStage4BossLastFrame = 149;
// Opens 5 a frame to 65 by frame 13, then closes 6 a frame after frame 140, down to 11 at frame
// 149.
constexpr BandTiming kStage4BossBand = {5, 65, 140, 6};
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
  // With period 2 the offset is redrawn on frames 0-1, 4-5 and so on, and held on the others.
  if (IsStrobeFrame(c.frame, kStage4BossStrobePeriod)) c.strobeOffset = DrawStrobeOffset();
  if (c.frame == 75) PlaySe(SE_STAGE_40);
  ++c.frame;
  return true;
}

// The caption's opacity: full up to frame 125, then down 10 a frame.
int Stage4BossCaptionOpacity(int32_t frame) { return frame <= 125 ? 255 : 1505 - 10 * frame; }

void DrawStage4BossCutin() {
  const Stage4BossCutin& c = gStage4BossCutin;
  const int32_t* picture = c.pictures.handles;
  BandRect band = HorizontalBand(250, BandHalfSize(kStage4BossBand, c.frame));
  OpenBand(band, true, MakeColorCode(0, 0, 0));
  DrawCutinPicture(picture[0], 400, 250, 1.0, 0.0, false);
  // Additive blending lays the strobe over the figure instead of covering it.
  SetBlendMode(BLEND_ADD, 255);
  DrawCutinPicture(picture[1], 400, static_cast<float>(250 + c.strobeOffset), 1.0, 0.0,
                   IsStrobeFrame(c.frame, kStage4BossStrobePeriod));
  SetBlendMode(BLEND_NONE, 255);
  CloseBand(band);
  // The caption appears on the frame of the sound. Its opacity is full up to frame 125, then, for
  // example, 245 at frame 126 and 15 at frame 149.
  if (c.frame >= 75) {
    SetBlendMode(BLEND_ALPHA, Stage4BossCaptionOpacity(c.frame));
    DrawCutinPicture(picture[2], 550, 180, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
}

// ---- cut-in 4: stage-4 mid-boss -----------------------------------------------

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
// The same band timing as the stage-1 boss: full from frame 10, closing after frame 190.
constexpr BandTiming kStage4MidbossBand = {10, 100, 190, 10};

void StartStage4MidbossCutin() {
  Stage4MidbossCutin& c = gStage4MidbossCutin;
  c.frame = 0;
  c.scale = 1.5f;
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
  // Eases down from 1.5 by 0.0025 a frame, taking about 200 frames, the whole cut-in, to reach
  // 1.0.
  if (c.scale > 1.0f) c.scale -= 0.0025f;
  // The figure crosses from (700, 50) toward the lower left, 1.5 left and 2 down each frame.
  c.x -= 1.5f;
  c.y += 2.0f;
  if (IsStrobeFrame(c.frame, 4)) c.strobeOffset = DrawStrobeOffset();
  if (c.frame == 20) SpawnFinalAttackWord(-110.0f);
  ++c.frame;
  return true;
}

void DrawStage4MidbossCutin() {
  const Stage4MidbossCutin& c = gStage4MidbossCutin;
  const int32_t* picture = c.pictures.handles;
  BandRect band = HorizontalBand(300, BandHalfSize(kStage4MidbossBand, c.frame));
  OpenBand(band, true, MakeColorCode(255, 155, 85));
  DrawCutinPicture(picture[1], 400, static_cast<float>(300 + c.strobeOffset), 1.25, 0.0, IsStrobeFrame(c.frame, 4));
  DrawCutinPicture(picture[0], c.x, c.y, c.scale, 0.0, false);
  CloseBand(band);
}

}  // namespace

// Row k is cut-in k. The entries in each row follow the field order of CutinFunctions: start,
// free, update, draw.
const CutinFunctions kBossCutinFunctions[5] = {
    {StartStage1BossCutin, FreeStage1BossCutin, UpdateStage1BossCutin, DrawStage1BossCutin},
    {StartStage2BossCutin, FreeStage2BossCutin, UpdateStage2BossCutin, DrawStage2BossCutin},
    {StartStage3BossCutin, FreeStage3BossCutin, UpdateStage3BossCutin, DrawStage3BossCutin},
    {StartStage4BossCutin, FreeStage4BossCutin, UpdateStage4BossCutin, DrawStage4BossCutin},
    {StartStage4MidbossCutin, FreeStage4MidbossCutin, UpdateStage4MidbossCutin, DrawStage4MidbossCutin},
};
