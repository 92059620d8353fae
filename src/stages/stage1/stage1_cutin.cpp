// Stage 1's boss cut-in.
#include <algorithm>

#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "presentation/cutin_common.h"
#include "presentation/cutins.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"

namespace {

// Shared state of the one boss cut-in: Start resets it, each Update call moves it on by one frame,
// and Draw only reads it.
struct Stage1BossCutin {
  int32_t frame;
  float portraitSpeed;
  float portraitX, portraitY, portraitAngle;
  float strobeAngle;
  float heartX, heartY, heartSpeed, heartAlpha;
  CutinPictures pictures;  // portrait, portrait after the heart, strobe, heart
};
Stage1BossCutin gStage1BossCutin = {};
// The order must match the picture slots that Draw indexes: 0 and 1 are the portrait before and
// after the heart, 2 is the strobe, 3 is the heart.
constexpr const wchar_t* kStage1BossPictures[] = {L"01syura00.bmp", L"01syura01.bmp", L"01syura02.bmp", L"01heart.bmp"};
constexpr int32_t kStage1BossLastFrame = 199;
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
  // Frames 0 to 199 run for 200 updates. The next call frees the pictures and returns false to end
  // the cut-in.
  if (c.frame > kStage1BossLastFrame) {
    FreeStage1BossCutin();
    return false;
  }
  // The speed shrinks by 5% each frame from 15 (15, 14.25, 13.54 and so on) until it hits the 0.25
  // floor after about 80 frames. After that the portrait keeps creeping down and right, sliding a
  // quarter as far in y as in x.
  c.portraitSpeed = std::max(c.portraitSpeed * 0.95f, 0.25f);
  c.portraitX += c.portraitSpeed;
  c.portraitY += c.portraitSpeed * 0.25f;
  c.portraitAngle += c.portraitSpeed * 0.001f;
  if (IsStrobeFrame(c.frame, 4)) c.strobeAngle = DrawStrobeAngle();
  // The heart appears at frame 51 and slows as it drifts left. Losing 0.01 alpha a frame, it is
  // fully clear by frame 150.
  if (c.frame >= 51) {
    c.heartSpeed *= 0.95f;
    c.heartX -= c.heartSpeed;
    c.heartAlpha = std::max(c.heartAlpha - 0.01f, 0.0f);
  }
  if (c.frame == 20) SpawnFinalAttackWord(-110.0f);
  // The sparkle sounds one frame before the portrait swaps and the heart appears.
  if (c.frame == 50) PlaySe(SE_S1_SPARKLE);
  ++c.frame;
  return true;
}

void DrawStage1BossCutin() {
  const Stage1BossCutin& c = gStage1BossCutin;
  const int32_t* picture = c.pictures.handles;
  BandRect band = HorizontalBand(300, BandHalfSize(kStage1BossBand, c.frame));
  OpenBand(band, true, MakeColorCode(255, 198, 0));
  // The strobe is drawn first, so the portrait and heart lie over it.
  DrawCutinPicture(picture[2], 400, 300, 1.25, c.strobeAngle, IsStrobeFrame(c.frame, 4));
  DrawCutinPicture(c.frame <= 50 ? picture[0] : picture[1], c.portraitX, c.portraitY, 1.0, c.portraitAngle, false);
  if (c.frame >= 51) {
    // Heart alpha 0.0 to 1.0 maps to blend values 0 to 255. The blend is put back to none before
    // the band closes.
    SetBlendMode(BLEND_ALPHA, static_cast<int>(c.heartAlpha * 255.0f));
    DrawCutinPicture(picture[3], c.heartX, c.heartY, 1.0, 0.0, false);
    SetBlendMode(BLEND_NONE, 255);
  }
  CloseBand(band);
}

}  // namespace

// Entries go in the order start, free, update, draw. The stage definition points its cutins at
// this table, with CUTIN_STAGE1_BOSS as its first cut-in.
const CutinFunctions kStage1Cutins[1] = {
    {StartStage1BossCutin, FreeStage1BossCutin, UpdateStage1BossCutin, DrawStage1BossCutin},
};
