// The three cut-ins of the stage-5 final form: 5 (first), 7 (second) and
// 6 (third), in the order the final form runs them.
#include <algorithm>
#include <vector>

#include "app/maths.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "presentation/cutin_common.h"
#include "presentation/cutins.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_sounds.h"

namespace {

constexpr float kPi = 3.1415927f;

// Cut-ins 5 and 6 leave a full-screen white-out behind that plays on after
// play resumes.
void SpawnWhiteOut() {
  Point origin = {0.0f, 0.0f};
  SpawnEffect(EFFECT_WHITE_OUT, 7, 0.0f, &origin, 0, -1);
}

// ---- cut-in 5: final form, first --------------------------------------------

struct SweepTrail {
  int32_t picture;  // 1 or 2: which sweep left it
  // Starts at 1.0 and loses kTrailFade each update, so a trail lasts about 20 updates before
  // FadeTrails removes it.
  float alpha;
  // The sweep's angle at the moment the trail was left, so the trail stays where the sweep was.
  float angle;
};

// State of cut-in 5. Start fills it, Update advances it one frame per call, and Draw only reads
// it. Trails pile up behind the two sweeps while they close, and each trail fades out on its own.
struct FinalFirstCutin {
  int32_t frame;
  // Starts at 2.0 and shrinks by 0.01 per update, stopping at 1.0 after 100 updates.
  float scale;
  float strobeAngle;
  float sweepAngle[2];  // the two sweeps close from +pi/2 and -pi/2 to 0
  std::vector<SweepTrail> trails;
  CutinPictures pictures;  // figure, sweep 1, sweep 2, strobe
};
// One instance is shared by Start, Update, Draw and Free. Start must run first, because it loads
// the pictures that Draw uses.
FinalFirstCutin gFinalFirstCutin = {};
constexpr const wchar_t* kFinalFirstPictures[] = {L"05sb00.bmp", L"05sb01.bmp", L"05sb02.bmp", L"05sb03.bmp"};
// Update handles frames 0 to 199. The call that sees frame 200 frees the pictures and returns
// false.
constexpr int32_t kFinalFirstLastFrame = 199;
constexpr int32_t kFinalFirstSweepFrame = 100;  // the sweeps move after this frame
// From pi/2 a sweep reaches 0 in 40 steps, so the sweeps move over frames 101 to 140.
constexpr float kSweepStep = kPi / 80.0f;
constexpr float kTrailFade = 0.05f;
constexpr BandTiming kFinalBand = {14, 140, 190, 14};  // cut-ins 5 and 6

// Clearing the trails here keeps a replayed cut-in from showing trails left over from its last
// run.
void StartFinalFirstCutin() {
  FinalFirstCutin& c = gFinalFirstCutin;
  c.frame = 0;
  c.scale = 2.0f;
  c.strobeAngle = 0.0f;
  c.sweepAngle[0] = kPi / 2.0f;
  c.sweepAngle[1] = -kPi / 2.0f;
  c.trails.clear();
  LoadCutinPictures(&c.pictures, kFinalFirstPictures, 4);
}

void FreeFinalFirstCutin() {
  FreeCutinPictures(&gFinalFirstCutin.pictures);
  gFinalFirstCutin.trails.clear();
}

// The clamps stop each sweep at exactly 0.0f, which the != test below relies on. Once both sweeps
// are closed, no more trails are added. Trails are added only on even frames.
void MoveSweeps(FinalFirstCutin* c) {
  c->sweepAngle[0] = std::max(c->sweepAngle[0] - kSweepStep, 0.0f);
  c->sweepAngle[1] = std::min(c->sweepAngle[1] + kSweepStep, 0.0f);
  if (c->frame % 2 != 0) return;
  for (int sweep = 0; sweep < 2; ++sweep) {
    if (c->sweepAngle[sweep] != 0.0f) c->trails.push_back({sweep + 1, 1.0f, c->sweepAngle[sweep]});
  }
}

// All trails fade first, then the ones at or below zero are erased in one pass.
void FadeTrails(std::vector<SweepTrail>* trails) {
  for (SweepTrail& trail : *trails) trail.alpha -= kTrailFade;
  trails->erase(
      std::remove_if(trails->begin(), trails->end(), [](const SweepTrail& trail) { return trail.alpha <= 0.0f; }),
      trails->end());
}

bool UpdateFinalFirstCutin() {
  FinalFirstCutin& c = gFinalFirstCutin;
  // This check comes before any work, so the call that sees frame 200 only frees and ends.
  if (c.frame > kFinalFirstLastFrame) {
    FreeFinalFirstCutin();
    return false;
  }
  if (IsStrobeFrame(c.frame, 4)) c.strobeAngle = DrawStrobeAngle();
  c.scale = std::max(c.scale - 0.01f, 1.0f);
  if (c.frame > kFinalFirstSweepFrame) MoveSweeps(&c);
  FadeTrails(&c.trails);
  // The sound and the white-out start on the last live frame. The white-out effect outlives the
  // cut-in.
  if (c.frame == kFinalFirstLastFrame) {
    PlaySe(SE_STAGE_51);
    SpawnWhiteOut();
  }
  // The frame counter is increased last, so every test above sees the frame being updated.
  ++c.frame;
  return true;
}

void DrawFinalFirstCutin() {
  const FinalFirstCutin& c = gFinalFirstCutin;
  const int32_t* picture = c.pictures.handles;
  // Everything is drawn inside a horizontal band centred at y 300. Its half size comes from
  // kFinalBand and the current frame.
  BandRect band = HorizontalBand(300, BandHalfSize(kFinalBand, c.frame));
  OpenBand(band, true, MakeColorCode(0, 0, 0));
  DrawCutinPicture(picture[3], 400, 300, 1.5, c.strobeAngle, IsStrobeFrame(c.frame, 4));
  // Trails are drawn under the live sweeps and the figure, each with its own fading alpha from 0
  // to 255.
  for (const SweepTrail& trail : c.trails) {
    SetBlendMode(BLEND_ALPHA, static_cast<int>(trail.alpha * 255.0f));
    DrawCutinPicture(picture[trail.picture], 400, 300, 1.0, trail.angle, false);
  }
  // The blend is reset so the sweeps and the figure are drawn fully opaque.
  SetBlendMode(BLEND_NONE, 255);
  // The sweeps are shown only from frame 101, the same frame they start to move.
  if (c.frame > kFinalFirstSweepFrame) {
    DrawCutinPicture(picture[1], 400, 300, 1.0, c.sweepAngle[0], false);
    DrawCutinPicture(picture[2], 400, 300, 1.0, c.sweepAngle[1], false);
  }
  DrawCutinPicture(picture[0], 400, 300, c.scale, 0.0, false);
  CloseBand(band);
}

// ---- cut-in 6: final form, third --------------------------------------------

struct FinalThirdCutin {
  int32_t frame;
  float scale;
  // Starts at 150 and drops by 2 on each of frames 0 to 99, ending at -50.
  int32_t yOffset;
  // Starts at 200 and drops by 10 per frame after frame 100, reaching 0 at frame 120.
  int32_t spread;
  float strobeAngle;
  // Grows by 0.1 per update after frame 120. It serves as both the glow picture's scale and its
  // additive strength.
  float glow;
  CutinPictures pictures;  // heroine, right, left, strobe, glow
};
FinalThirdCutin gFinalThirdCutin = {};
constexpr const wchar_t* kFinalThirdPictures[] = {L"05zuli00.bmp", L"05zuli01.bmp", L"05zuli02.bmp", L"05zuli03.bmp",
                                                  L"05zuli04.bmp"};
constexpr int32_t kFinalThirdLastFrame = 199;

void StartFinalThirdCutin() {
  FinalThirdCutin& c = gFinalThirdCutin;
  c.frame = 0;
  c.scale = 2.0f;
  c.yOffset = 150;
  c.spread = 200;
  c.strobeAngle = 0.0f;
  c.glow = 0.0f;
  LoadCutinPictures(&c.pictures, kFinalThirdPictures, 5);
}

void FreeFinalThirdCutin() { FreeCutinPictures(&gFinalThirdCutin.pictures); }

bool UpdateFinalThirdCutin() {
  FinalThirdCutin& c = gFinalThirdCutin;
  if (c.frame > kFinalThirdLastFrame) {
    FreeFinalThirdCutin();
    return false;
  }
  if (IsStrobeFrame(c.frame, 4)) c.strobeAngle = DrawStrobeAngle();
  c.scale = std::max(c.scale - 0.01f, 1.0f);
  if (c.frame < 100) c.yOffset -= 2;
  if (c.frame > 100) c.spread = std::max(c.spread - 10, 0);
  if (c.frame > 120) c.glow += 0.1f;
  if (c.frame == 150) PlaySe(SE_FLASH);
  // Unlike cut-in 5, the white-out here comes without a sound.
  if (c.frame == kFinalThirdLastFrame) SpawnWhiteOut();
  ++c.frame;
  return true;
}

void DrawFinalThirdCutin() {
  const FinalThirdCutin& c = gFinalThirdCutin;
  const int32_t* picture = c.pictures.handles;
  BandRect band = HorizontalBand(300, BandHalfSize(kFinalBand, c.frame));
  OpenBand(band, false, 0);
  DrawCutinPicture(picture[3], 400, 300, 1.5, c.strobeAngle, IsStrobeFrame(c.frame, 4));
  DrawCutinPicture(picture[0], 400, static_cast<float>(300 + c.yOffset), c.scale, 0.0, false);
  // The side pictures close in as spread and scale fall. At frame 0 the offset is (200 + 165) * 2
  // = 730 px, and it settles at 165 px.
  int sideX = static_cast<int>((c.spread + 165) * c.scale);
  int sideY = 300 + static_cast<int>(100 * c.scale);
  DrawCutinPicture(picture[1], static_cast<float>(400 + sideX), static_cast<float>(sideY), c.scale, 0.0, false);
  DrawCutinPicture(picture[2], static_cast<float>(400 - sideX), static_cast<float>(sideY), c.scale, 0.0, false);
  // The strength is glow * 127.5, capped at 255. The cap is reached once glow hits 2.0, about 20
  // updates after frame 120.
  SetBlendMode(BLEND_ADD, std::min(static_cast<int>(c.glow * 255.0f * 0.5f), 255));
  DrawCutinPicture(picture[4], 400, 300, c.glow, 0.0, false);
  SetBlendMode(BLEND_NONE, 255);
  CloseBand(band);
}

// ---- cut-in 7: final form, second -------------------------------------------

constexpr int kGatherPictures = 5;
struct FinalSecondCutin {
  int32_t frame;
  float x[kGatherPictures];
  float y[kGatherPictures];
  float alpha[kGatherPictures];
  CutinPictures pictures;
};
FinalSecondCutin gFinalSecondCutin = {};
constexpr const wchar_t* kFinalSecondPictures[] = {L"05gather00.bmp", L"05gather01.bmp", L"05gather02.bmp",
                                                   L"05gather03.bmp", L"05gather04.bmp"};
// The last picture is live from frame 401. It fades in to full, then fades out well before frame
// 549.
constexpr int32_t kFinalSecondLastFrame = 549;
constexpr float kGatherStartX[kGatherPictures] = {460, 300, 480, 400, 480};
constexpr float kGatherStartY[kGatherPictures] = {250, 350, 250, 350, 380};
// Per picture, the drift of each live frame: 0 and 2 down, 1 and 3 up, 4 left.
constexpr float kGatherDriftX[kGatherPictures] = {0, 0, 0, 0, -1};
constexpr float kGatherDriftY[kGatherPictures] = {1, -1, 1, -1, 0};
constexpr int32_t kGatherStagger = 100;  // picture k comes in after frame 100 k
constexpr float kGatherFade = 0.025f;

void StartFinalSecondCutin() {
  FinalSecondCutin& c = gFinalSecondCutin;
  c.frame = 0;
  for (int k = 0; k < kGatherPictures; ++k) {
    c.x[k] = kGatherStartX[k];
    c.y[k] = kGatherStartY[k];
    c.alpha[k] = 0.0f;
  }
  LoadCutinPictures(&c.pictures, kFinalSecondPictures, kGatherPictures);
}

void FreeFinalSecondCutin() { FreeCutinPictures(&gFinalSecondCutin.pictures); }

bool UpdateFinalSecondCutin() {
  FinalSecondCutin& c = gFinalSecondCutin;
  if (c.frame > kFinalSecondLastFrame) {
    FreeFinalSecondCutin();
    return false;
  }
  for (int k = 0; k < kGatherPictures; ++k) {
    // Picture k fades in over frames 100k+1 to 100k+100, then fades out. For example, k = 2 is
    // full by frame 240, starts fading at 301 and is gone by 340. It keeps drifting even while
    // invisible.
    int32_t liveFrom = kGatherStagger * k;
    if (c.frame <= liveFrom) continue;
    if (c.frame <= liveFrom + kGatherStagger) {
      c.alpha[k] = std::min(c.alpha[k] + kGatherFade, 1.0f);
    } else {
      c.alpha[k] = std::max(c.alpha[k] - kGatherFade, 0.0f);
    }
    c.x[k] += kGatherDriftX[k];
    c.y[k] += kGatherDriftY[k];
  }
  ++c.frame;
  return true;
}

void DrawFinalSecondCutin() {
  const FinalSecondCutin& c = gFinalSecondCutin;
  for (int k = 0; k < kGatherPictures; ++k) {
    // Pictures not yet started or fully faded are skipped.
    if (c.alpha[k] == 0.0f) continue;
    SetBlendMode(BLEND_ALPHA, static_cast<int>(c.alpha[k] * 255.0f));
    DrawCutinPicture(c.pictures.handles[k], c.x[k], c.y[k], 1.0, 0.0, false);
  }
  SetBlendMode(BLEND_NONE, 255);
}

}  // namespace

// The table is indexed by cut-in number minus 5: cut-ins 5, 6 and 7. Each entry holds Start, Free,
// Update and Draw.
const CutinFunctions kStage5Cutins[3] = {
    {StartFinalFirstCutin, FreeFinalFirstCutin, UpdateFinalFirstCutin, DrawFinalFirstCutin},
    {StartFinalThirdCutin, FreeFinalThirdCutin, UpdateFinalThirdCutin, DrawFinalThirdCutin},
    {StartFinalSecondCutin, FreeFinalSecondCutin, UpdateFinalSecondCutin, DrawFinalSecondCutin},
};
