// Stage 5's background and how it moves: the flight from a city at dusk up
// into space. The camera looks down on a city grid that falls away, tilts up
// into the blue sky, turns to look straight up through the wind tube, and
// comes down again over the earth as the stars come out; at the end the sun
// rises (drawn by stage5_background_draw.cpp). Stage content steers it only
// through the phase, and resets the timer with phase 200.
#include "stages/stage5/stage5_background.h"

#include <algorithm>
#include <cmath>

#include "platform/kit.h"
#include "platform/kit3d.h"
#include "presentation/background_common.h"

Stage5Background gStage5Background;

namespace {

constexpr float kPi = 3.14159265f;
constexpr double kPiD = 3.14159265358979;
constexpr int kPhaseCity = 0;
constexpr int kPhaseBlueSky = 100;
constexpr int kPhaseLookingUp = 200;
constexpr int kPhaseSpace = 300;
constexpr int kPhaseSunrise = 400;
constexpr int kHalfRings = SKY_DOME_RINGS / 2;
// The wind fades and the stars come out this long after the look upward.
constexpr int32_t kStarsAfterSteps = 3000;

void StepCity() {
  Stage5Background& bg = gStage5Background;
  bg.cameraPitch = std::max(bg.cameraPitch - 0.001f, 0.0f);
  if (bg.cityDrop > -500.0f) bg.cityDrop -= 1.0f;
  bg.skyAlpha = std::min(bg.skyAlpha + 0.0005f, 0.75f);
  bg.windAlpha = std::min(bg.windAlpha + 0.0025f, 0.75f);
}

void StepBlueSky() {
  Stage5Background& bg = gStage5Background;
  bg.cameraPitch = std::max(bg.cameraPitch - 0.005f, -1.25f);
  bg.skyAlpha = std::min(bg.skyAlpha + 0.0005f, 1.0f);
  bg.windAlpha = std::min(bg.windAlpha + 0.0025f, 0.75f);
}

void StepLookingUp() {
  Stage5Background& bg = gStage5Background;
  bg.cameraPitch = std::max(bg.cameraPitch - 0.001f, -kPi / 2);
  bg.skyDome.tilt = std::min(bg.skyDome.tilt + 0.002f, kPi);
  bg.skyAlpha = std::max(bg.skyAlpha - 0.0005f, 0.0f);
  bg.cityAlpha = std::max(bg.cityAlpha - 0.001f, 0.0f);
  if (bg.timer > kStarsAfterSteps) {
    bg.windAlpha = std::max(bg.windAlpha - 0.001f, 0.0f);
    bg.starAlpha = std::min(bg.starAlpha + 0.001f, 1.0f);
  }
}

// The camera comes down to look at the earth; one that already looks lower
// than that is put there at once.
void StepSpace() {
  Stage5Background& bg = gStage5Background;
  bg.cameraPitch = std::min(bg.cameraPitch + 0.001f, -kPi / 4);
  bg.windAlpha = std::max(bg.windAlpha - 0.005f, 0.0f);
  bg.starAlpha = std::min(bg.starAlpha + 0.005f, 1.0f);
}

void StepSunrise() {
  Stage5Background& bg = gStage5Background;
  bg.earthGlow = std::min(bg.earthGlow + 0.0004f, 1.0f);
  bg.shadeDrop += 0.3f;
  bg.sunRise = std::min(bg.sunRise + 0.4f, 1750.0f);
}

void LoadModels() {
  static const wchar_t* const kPaths[STAGE5_MODEL_COUNT] = {
      L".\\model\\3D\\build01.x",    L".\\model\\3D\\build02.x", L".\\model\\3D\\citylightM.x",
      L".\\model\\3D\\earth.x",      L".\\model\\3D\\starsky.x", L".\\model\\3D\\earthlight.x",
      L".\\model\\3D\\earthshade.x", L".\\model\\3D\\sun.x"};
  Stage5Background& bg = gStage5Background;
  for (int slot = 0; slot < STAGE5_MODEL_COUNT; ++slot) bg.models[slot] = LoadModelFile(kPaths[slot]);
  bg.nightSkyImage = LoadImageFile(L".\\model\\3D\\夜空.bmp", 0);
}

void SetUpSkyDome() {
  SkyDome& dome = gStage5Background.skyDome;
  dome.texture = LoadImageFile(L".\\model\\3D\\風.bmp", 0);
  BuildSkyDome(&dome);
}

// An 11 by 11 grid, 100 apart, each building turned and sunk at random; the
// turn is drawn before the sink.
void BuildTheCity() {
  for (int n = 5; n >= -5; --n) {
    for (int i = -5; i <= 5; ++i) {
      const float yaw = static_cast<float>(RandomInt(180) - 90) / 90.0f * kPi;
      const float y = static_cast<float>(-RandomInt(50));
      gStage5Background.buildings.push_back(
          {STAGE5_MODEL_BUILDING, yaw, 100.0f * static_cast<float>(i), 100.0f * static_cast<float>(n), y});
    }
  }
}

// The trigonometry of one grid point: its ring's height fraction c and
// radius factor k, its direction round the tube, and the dome's turn. A
// whole build shares the turn, a ring its c and k, a segment its direction.
struct DomeGridAngles {
  double c, k;
  double cosTheta, sinTheta;
  float cosTilt, sinTilt;
};

constexpr int kGridRings = SKY_DOME_RINGS + 1;
constexpr int kGridSegments = SKY_DOME_SEGMENTS + 1;

void SetRingAngles(int ring, DomeGridAngles* a) {
  a->c = static_cast<double>(ring) / kHalfRings;
  a->k = std::cos(a->c * kPiD / 2);
}

// The position takes the angle of the next segment while u takes the segment
// itself, so the streaks sit one segment (15 degrees) round from the geometry.
void SetSegmentAngles(int segment, DomeGridAngles* a) {
  const double theta = 2 * kPiD * ((segment + 1) % SKY_DOME_SEGMENTS) / SKY_DOME_SEGMENTS;
  a->cosTheta = std::cos(theta);
  a->sinTheta = std::sin(theta);
}

void SetTiltAngles(const SkyDome& dome, DomeGridAngles* a) {
  a->cosTilt = std::cos(dome.tilt);
  a->sinTilt = std::sin(dome.tilt);
}

// A grid point on the untilted ellipsoid, about its centre.
std::array<double, 3> ShapePoint(const SkyDome& dome, const DomeGridAngles& a) {
  return {a.cosTheta * dome.radiusX * a.k, a.sinTheta * dome.radiusY * a.k, dome.height * a.c};
}

float RingV(int ring) { return static_cast<float>(0.5 * (static_cast<double>(ring) / kHalfRings) + 0.5); }

KitVertex3D PlacedVertex(const SkyDome& dome, const std::array<double, 3>& point, float cosTilt, float sinTilt,
                         int ring, int segment) {
  double y = point[1];
  double z = point[2];
  if (dome.tilt != 0.0f) {
    const double turnedY = cosTilt * y + sinTilt * z;
    const double turnedZ = cosTilt * z - sinTilt * y;
    y = turnedY;
    z = turnedZ;
  }
  return KitVertex3D{static_cast<float>(point[0] + dome.centreX),
                     static_cast<float>(y + dome.centreY),
                     static_cast<float>(z + dome.centreZ),
                     0.0f,
                     0.0f,
                     -1.0f,
                     {255, 255, 255, 255},
                     {0, 0, 0, 0},
                     static_cast<float>(segment) / SKY_DOME_SEGMENTS + dome.uOffset,
                     RingV(ring) + dome.vOffset,
                     0.0f,
                     0.0f};
}

// The six corners of the quad of ring r (0 at the bottom) and a segment, as
// grid rows and columns: two triangles.
constexpr int kQuadCorners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};

// Each grid point is placed once and copied into the six corners that share it.
void PlaceWholeDome(SkyDome* dome) {
  static KitVertex3D grid[kGridRings][kGridSegments];
  DomeGridAngles a;
  SetTiltAngles(*dome, &a);
  for (int r = 0; r < kGridRings; ++r) {
    for (int segment = 0; segment < kGridSegments; ++segment) {
      grid[r][segment] = PlacedVertex(*dome, dome->shape[static_cast<size_t>(r * kGridSegments + segment)], a.cosTilt,
                                      a.sinTilt, r - kHalfRings, segment);
    }
  }
  KitVertex3D* out = dome->vertices.data();
  for (int r = 0; r < SKY_DOME_RINGS; ++r) {
    for (int segment = 0; segment < SKY_DOME_SEGMENTS; ++segment) {
      for (const auto& corner : kQuadCorners) *out++ = grid[r + corner[0]][segment + corner[1]];
    }
  }
}

// The streaks scroll every step while the tube keeps its place.
void ScrollDome(SkyDome* dome) {
  KitVertex3D* out = dome->vertices.data();
  for (int r = 0; r < SKY_DOME_RINGS; ++r) {
    const float v[2] = {RingV(r - kHalfRings) + dome->vOffset, RingV(r + 1 - kHalfRings) + dome->vOffset};
    for (int segment = 0; segment < SKY_DOME_SEGMENTS; ++segment) {
      for (const auto& corner : kQuadCorners) (out++)->v = v[corner[0]];
    }
  }
}

}  // namespace

void ComputeSkyDomeVertex(const SkyDome& dome, int ring, KitVertex3D* out, int segment) {
  DomeGridAngles a;
  SetRingAngles(ring, &a);
  SetSegmentAngles(segment, &a);
  SetTiltAngles(dome, &a);
  *out = PlacedVertex(dome, ShapePoint(dome, a), a.cosTilt, a.sinTilt, ring, segment);
}

void BuildSkyDome(SkyDome* dome) {
  DomeGridAngles segments[kGridSegments];
  for (int segment = 0; segment < kGridSegments; ++segment) SetSegmentAngles(segment, &segments[segment]);
  DomeGridAngles a;
  for (int r = 0; r < kGridRings; ++r) {
    SetRingAngles(r - kHalfRings, &a);
    for (int segment = 0; segment < kGridSegments; ++segment) {
      a.cosTheta = segments[segment].cosTheta;
      a.sinTheta = segments[segment].sinTheta;
      dome->shape[static_cast<size_t>(r * kGridSegments + segment)] = ShapePoint(*dome, a);
    }
  }
  PlaceWholeDome(dome);
  dome->placedTilt = dome->tilt;
  dome->placedUOffset = dome->uOffset;
  dome->placedVOffset = dome->vOffset;
}

void PlaceSkyDome(SkyDome* dome) {
  if (dome->tilt != dome->placedTilt || dome->uOffset != dome->placedUOffset) {
    PlaceWholeDome(dome);
  } else if (dome->vOffset != dome->placedVOffset) {
    ScrollDome(dome);
  }
  dome->placedTilt = dome->tilt;
  dome->placedUOffset = dome->uOffset;
  dome->placedVOffset = dome->vOffset;
}

void Stage5LoadBackground() {
  gStage5Background = Stage5Background{};
  LoadModels();
  SetUpSkyDome();
  BuildTheCity();
}

void Stage5FreeBackground() {
  Stage5Background& bg = gStage5Background;
  for (int& model : bg.models) ReleaseBackgroundModel(&model);
  ReleaseBackgroundModel(&bg.nightSkyImage);
  ReleaseBackgroundModel(&bg.skyDome.texture);
  bg.buildings.clear();
}

void Stage5UpdateBackground() {
  Stage5Background& bg = gStage5Background;
  switch (bg.phase) {
    case kPhaseCity: StepCity(); break;
    case kPhaseBlueSky: StepBlueSky(); break;
    case kPhaseLookingUp: StepLookingUp(); break;
    case kPhaseSpace: StepSpace(); break;
    case kPhaseSunrise: StepSunrise(); break;
    default: break;
  }
  // The streaks run through the tube once every 400 steps.
  float& vOffset = bg.skyDome.vOffset;
  vOffset += 0.0025f;
  if (vOffset > 1.0f) vOffset -= 1.0f;
  bg.timer += 1;
}
