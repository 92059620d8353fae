// Stage 5's background: the city grid and its random turns and sinks, the
// wind tube and how its vertices are laid out, the phases the stage content
// sets and what each moves, and what the city, the sky, space and the tube
// draw (on the headless backends).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/config.h"
#include "assets/asset_manifest.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/paths.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/background_common.h"
#include "presentation/background_fixture.h"
#include "stages/stage5/stage5_background.h"
#include "support/recorded_draws.h"

namespace {

// Float pi for the angle checks; the tolerances used with it cover the rounding of this literal.
constexpr float kPi = 3.14159265f;
// The number of buildings in the city. The load test reads it as 11 rows of 11: index / 11 picks
// the row and index % 11 the column.
constexpr size_t kCitySize = 121;

// Elements 12 to 14 of the recorded 4x4 world matrix hold the translation, which the tests compare
// with a building's or model's placed x, y and z.
float X(const RecordedDraw3D& d) { return d.model.world.m[12]; }
float Y(const RecordedDraw3D& d) { return d.model.world.m[13]; }
float Z(const RecordedDraw3D& d) { return d.model.world.m[14]; }

// Keeps only the model draws of one handle, in the order they were recorded, so a test can count
// or inspect one model's draws.
std::vector<RecordedDraw3D> ModelDraws(int handle) {
  std::vector<RecordedDraw3D> out;
  for (const RecordedDraw3D& draw : Headless3D().Recorded()) {
    if (draw.kind == RecordedDraw3D::Kind::Model && draw.model.handle == handle) out.push_back(draw);
  }
  return out;
}

// The tube is drawn as a triangle list rather than a model. Counting these draws is how the tests
// find the tube, and check that it is drawn once or not at all.
std::vector<RecordedDraw3D> TriangleDraws() {
  std::vector<RecordedDraw3D> out;
  for (const RecordedDraw3D& draw : Headless3D().Recorded()) {
    if (draw.kind == RecordedDraw3D::Kind::Triangles) out.push_back(draw);
  }
  return out;
}

// The turns and sinks a load draws from the generator as it stands.
struct CityDraws {
  // One yaw draw and one sink draw per building, in grid order.
  std::vector<int> yaw, sink;
  // The draw that follows the grid's numbers. If the load takes any more numbers, its next draw
  // will not match this one.
  int next;
};
// Replays the generator from `seed`, taking yaw then sink for each building in turn. Building 0
// gets the first and second numbers, building 1 the third and fourth. A load that drew all the
// yaws first would give different buildings.
CityDraws DrawCityNumbers(int seed) {
  SeedRandom(seed);
  CityDraws out;
  for (size_t i = 0; i < kCitySize; ++i) {
    out.yaw.push_back(RandomInt(180));
    out.sink.push_back(RandomInt(50));
  }
  out.next = RandomInt(1000);
  return out;
}

// Compares only position and texture coordinates, with exact float equality. Normals and colours
// are checked separately where they matter.
bool SameVertex(const KitVertex3D& a, const KitVertex3D& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v;
}

// Binds the shared background fixture to stage 5's global state and its four callbacks. Steps,
// DrawNow and Flat in these tests come from that base.
class Stage5BackgroundTest : public StageBackgroundTest<gStage5Background, Stage5LoadBackground, Stage5FreeBackground,
                                                        Stage5UpdateBackground, Stage5DrawBackground> {
 protected:
  // The handle loaded into a model slot, or -1 when the slot holds nothing.
  static int Model(int slot) { return gStage5Background.models[slot]; }
};

// ---- load and free -----------------------------------------------------------------

TEST_F(Stage5BackgroundTest, LoadResetsEveryValueAndBuildsTheCityGridTurningBeforeSinkingEachBuilding) {
  // The stage definition must point at these four functions, or the scene would never call the
  // background tested here.
  EXPECT_EQ(EditStageDefinition(5)->loadBackground, Stage5LoadBackground);
  EXPECT_EQ(EditStageDefinition(5)->freeBackground, Stage5FreeBackground);
  EXPECT_EQ(EditStageDefinition(5)->updateBackground, Stage5UpdateBackground);
  EXPECT_EQ(EditStageDefinition(5)->drawBackground, Stage5DrawBackground);
  // What a play that reached the sunrise leaves behind.
  Stage5FreeBackground();
  gStage5Background.phase = 400;
  gStage5Background.timer = 9000;
  gStage5Background.cameraPitch = -0.7f;
  gStage5Background.cityDrop = -500;
  gStage5Background.skyAlpha = 0.2f;
  gStage5Background.windAlpha = 0.1f;
  gStage5Background.starAlpha = 1;
  gStage5Background.cityAlpha = 0;
  gStage5Background.earthGlow = 0.6f;
  gStage5Background.shadeDrop = 900;
  gStage5Background.sunRise = 1750;
  gStage5Background.skyDome.tilt = kPi;
  gStage5Background.skyDome.vOffset = 0.5f;
  // Records the numbers that seed 21 yields. Reseeding with 21 then makes the load consume that
  // same sequence.
  const CityDraws d = DrawCityNumbers(21);
  SeedRandom(21);
  Stage5LoadBackground();
  // Fails if the load draws a third number for any building, or draws anything after the grid.
  EXPECT_EQ(RandomInt(1000), d.next) << "two draws per building, no more";
  EXPECT_EQ(gStage5Background.phase, 0);
  EXPECT_EQ(gStage5Background.timer, 0);
  // Packing the nine floats into vectors compares them all at once, so one failure shows every
  // differing value.
  EXPECT_EQ((std::vector<float>{gStage5Background.cameraPitch, gStage5Background.cityDrop, gStage5Background.skyAlpha,
                                gStage5Background.windAlpha, gStage5Background.starAlpha, gStage5Background.cityAlpha,
                                gStage5Background.earthGlow, gStage5Background.shadeDrop, gStage5Background.sunRise}),
            (std::vector<float>{0.75f, 0, 0, 0, 0, 1, 0, 0, 0}));

  ASSERT_EQ(gStage5Background.buildings.size(), kCitySize);
  size_t i = 0;
  for (const CityBuilding& b : gStage5Background.buildings) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b.model, STAGE5_MODEL_BUILDING);
    // The row is i / 11: i 0 gives z 500, and i 120 gives 100 × (5 − 10) = −500. The column is i %
    // 11: i 0 gives x −500, and i 5 gives x 0.
    EXPECT_FLOAT_EQ(b.z, 100.0f * (5 - static_cast<int>(i / 11))) << "rows from z 500 down to -500";
    EXPECT_FLOAT_EQ(b.x, 100.0f * (static_cast<int>(i % 11) - 5)) << "x from -500 to 500, 0 included";
    // Maps a yaw draw onto radians as (d − 90) / 90 × pi. A draw of 90 gives 0, a draw of 0 gives
    // −pi, and a draw of 135 gives pi/2.
    EXPECT_NEAR(b.yaw, (d.yaw[i] - 90) / 90.0f * kPi, 1e-5f);
    // A building sinks by its draw, so a draw of 20 sets y to −20.
    EXPECT_FLOAT_EQ(b.y, -static_cast<float>(d.sink[i]));
    ++i;
  }

  // Every slot holds a handle, and the handles rise with the slot index because the models are
  // loaded in slot order.
  for (int slot = 0; slot < STAGE5_MODEL_COUNT; ++slot) {
    EXPECT_NE(Model(slot), -1) << slot;
    if (slot > 0) {
      EXPECT_LT(Model(slot - 1), Model(slot)) << "loaded in slot order";
    }
  }
  // The headless backend counts the models that are still live, so eight here and zero after the
  // free show the load and the free are balanced.
  EXPECT_EQ(Headless3D().LiveModels(), 8);
  const int nightSky = gStage5Background.nightSkyImage, wind = gStage5Background.skyDome.texture;
  EXPECT_NE(FindAnyHandle(nightSky), nullptr);
  EXPECT_NE(FindAnyHandle(wind), nullptr);

  // The free releases the models and both pictures, puts their handles back to −1 and empties the
  // grid. The second call at the end must cope with handles that are already −1.
  Stage5FreeBackground();
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  EXPECT_EQ(FindAnyHandle(nightSky), nullptr) << "both pictures are released too";
  EXPECT_EQ(FindAnyHandle(wind), nullptr);
  EXPECT_EQ(gStage5Background.nightSkyImage, -1);
  EXPECT_EQ(gStage5Background.skyDome.texture, -1);
  EXPECT_EQ(Model(STAGE5_MODEL_SUN), -1);
  EXPECT_TRUE(gStage5Background.buildings.empty());
  Stage5FreeBackground();  // nothing left to release
}

// ---- the wind tube -----------------------------------------------------------------------

TEST_F(Stage5BackgroundTest, LoadStandsTheTubeUprightAroundTheCamera) {
  // The tube the load leaves behind: radii 200, half-length 1000, centred on the camera position
  // used later in the draw test.
  const SkyDome& dome = gStage5Background.skyDome;
  EXPECT_EQ((std::vector<float>{dome.radiusX, dome.radiusY, dome.height, dome.centreX, dome.centreY, dome.centreZ,
                                dome.uOffset, dome.vOffset}),
            (std::vector<float>{200, 200, 1000, 0, 450, -550, 0, 0}));
  // A tilt of pi/2 turns the tube's z axis into y, so the tube stands upright.
  EXPECT_NEAR(dome.tilt, kPi / 2, 1e-6f);
  // The far end of the tube is straight above the camera, the near end below it.
  KitVertex3D top, bottom;
  // Ring 12 is the top end and ring −12 the bottom. Both ends shrink onto the axis, so any segment
  // would do. Upright, the top is at y = 450 + 1000 = 1450 and the bottom at 450 − 1000 = −550,
  // with z staying at the centre, −550.
  ComputeSkyDomeVertex(dome, 12, &top, 3);
  ComputeSkyDomeVertex(dome, -12, &bottom, 3);
  EXPECT_NEAR(top.x, 0, 1e-3f);
  EXPECT_NEAR(top.y, 1450, 1e-3f);
  EXPECT_NEAR(top.z, -550, 1e-3f);
  EXPECT_NEAR(bottom.y, -550, 1e-3f);
  // Rebuilds a copy from the same settings and checks every 97th vertex, sampling the whole array
  // without comparing all of it.
  SkyDome rebuilt = dome;
  BuildSkyDome(&rebuilt);
  for (int i = 0; i < SKY_DOME_VERTEX_COUNT; i += 97) {
    ASSERT_TRUE(SameVertex(rebuilt.vertices[i], dome.vertices[i])) << "the load builds the tube, vertex " << i;
  }
}

TEST_F(Stage5BackgroundTest, ADomeVertexLiesOnTheEllipsoidWithItsTextureOneSegmentRoundFromIt) {
  // Unequal radii tell x from y; no tilt keeps the tube along z.
  SkyDome dome = gStage5Background.skyDome;
  dome.radiusX = 300;
  dome.radiusY = 100;
  dome.height = 1000;
  dome.centreX = 10;
  dome.centreY = 20;
  dome.centreZ = 30;
  dome.tilt = 0;
  dome.uOffset = 0.25f;
  dome.vOffset = 0.125f;
  struct Case {
    int ring, segment;
    float x, y, z, u, v;
  };
  // Ring r sits at the angle r × pi/24, so ring 6 is at pi/4. The ring's radius shrinks by the
  // cosine of that angle, while z moves linearly: centreZ + r/12 × height, which for ring 6 is 30
  // + 500 = 530.
  const float r60 = std::cos(kPi / 4);  // ring radius factor at ring 6
  // The position uses the angle (segment + 1) × 2pi/24, while u is segment/24 + uOffset. Segment 5
  // therefore points along +y, giving y 20 + 100 = 120. The v coordinate is (ring + 12)/24 +
  // vOffset: ring 0 gives 0.5 + 0.125 = 0.625.
  const Case cases[] = {
      {0, 5, 10, 120, 30, 5 / 24.0f + 0.25f, 0.625f},     // angle of segment 6: straight up in y
      {0, 23, 310, 20, 30, 23 / 24.0f + 0.25f, 0.625f},   // angle 0: along x
      {0, 11, -290, 20, 30, 11 / 24.0f + 0.25f, 0.625f},  // angle pi
      {12, 7, 10, 20, 1030, 7 / 24.0f + 0.25f, 1.125f},   // the ends shrink to the axis
      {-12, 7, 10, 20, -970, 7 / 24.0f + 0.25f, 0.125f}, {6, 5, 10, 20 + 100 * r60, 530, 5 / 24.0f + 0.25f, 0.875f},
  };
  // Besides position and texture, each vertex carries the normal (0, 0, −1), white diffuse colour,
  // zero specular and zero second texture coordinates.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ring << " segment " << c.segment);
    KitVertex3D v;
    ComputeSkyDomeVertex(dome, c.ring, &v, c.segment);
    EXPECT_NEAR(v.x, c.x, 1e-3f);
    EXPECT_NEAR(v.y, c.y, 1e-3f);
    EXPECT_NEAR(v.z, c.z, 1e-3f);
    EXPECT_NEAR(v.u, c.u, 1e-6f);
    EXPECT_NEAR(v.v, c.v, 1e-6f);
    EXPECT_EQ((std::vector<float>{v.nx, v.ny, v.nz, v.su, v.sv}), (std::vector<float>{0, 0, -1, 0, 0}));
    EXPECT_EQ((std::vector<int>{v.diffuse[0], v.diffuse[1], v.diffuse[2], v.diffuse[3]}),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<int>{v.specular[0], v.specular[1], v.specular[2], v.specular[3]}),
              (std::vector<int>{0, 0, 0, 0}));
  }
  // Segments 0 and 24 meet at one spot, u 0 and 1 apart: every ring closes.
  dome.uOffset = 0;
  KitVertex3D first, last;
  // Segment 0 uses the angle pi/12 and segment 24 uses 25pi/12, which is a full turn further. They
  // are the same spot, so x = 10 + 300 cos(pi/6) cos(pi/12) for both.
  ComputeSkyDomeVertex(dome, 4, &first, 0);
  ComputeSkyDomeVertex(dome, 4, &last, 24);
  EXPECT_EQ((std::vector<float>{first.x, first.y, first.z}), (std::vector<float>{last.x, last.y, last.z}));
  EXPECT_NEAR(first.x, 10 + 300 * std::cos(kPi / 6) * std::cos(kPi / 12), 1e-3f) << "the angle of 2 pi / 24";
  EXPECT_EQ(first.u, 0.0f);
  EXPECT_EQ(last.u, 1.0f);
  // A quarter turn of tilt stands the tube up: y' = z, z' = -y.
  dome.tilt = kPi / 2;
  KitVertex3D turned;
  ComputeSkyDomeVertex(dome, 0, &turned, 5);
  EXPECT_NEAR(turned.y, 20, 1e-3f);
  EXPECT_NEAR(turned.z, 30 - 100, 1e-3f);
}

TEST_F(Stage5BackgroundTest, TheDomeIsBuiltRingByRingTwoTrianglesPerQuad) {
  SkyDome dome = gStage5Background.skyDome;
  dome.radiusX = 300;
  dome.tilt = 0.3f;
  // A nonzero tilt, a u radius unequal to the v radius and a v offset make each vertex distinct,
  // so a corner taken from the wrong place would show.
  dome.vOffset = 0.5f;
  BuildSkyDome(&dome);
  // Every quad, ring by ring from the bottom: quad 0 is ring -12 segment 0,
  // quad 24 ring -11 segment 0, quad 575 ring 11 segment 23.
  for (int index = 0; index < SKY_DOME_RINGS * SKY_DOME_SEGMENTS; ++index) {
    // Quads run ring by ring from the bottom. With 24 rings and 24 segments, as the counts checked
    // below imply, quad 300 is ring 300/24 − 12 = 0, segment 300 % 24 = 12.
    const int ring = index / SKY_DOME_SEGMENTS - SKY_DOME_RINGS / 2;
    const int segment = index % SKY_DOME_SEGMENTS;
    // Each corner is a (ring step, segment step) pair. The two triangles (0,0)(1,0)(1,1) and
    // (1,1)(0,1)(0,0) share the diagonal of the quad.
    const int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (int k = 0; k < 6; ++k) {
      KitVertex3D expected;
      ComputeSkyDomeVertex(dome, ring + corners[k][0], &expected, segment + corners[k][1]);
      ASSERT_TRUE(SameVertex(dome.vertices[static_cast<size_t>(6 * index + k)], expected))
          << "quad " << index << " corner " << k;
    }
  }
  // 576 quads × 6 vertices gives 3456 vertices, and 576 × 2 gives 1152 triangles.
  EXPECT_EQ(SKY_DOME_VERTEX_COUNT, 3456);
  EXPECT_EQ(SKY_DOME_TRIANGLES, 1152);
}

// The tube is built once and placed at each draw: whatever the tilt and scroll
// did in between, the vertices drawn are, to the bit, those a whole build
// with the same tilt and scroll writes.
TEST_F(Stage5BackgroundTest, EachDrawPlacesTheTubeAsAWholeBuildWould) {
  struct Move {
    int phase, steps;
    float uOffset;  // set before the steps
  };
  // Covers the still city, the tilting in phase 200 and space. Two draws in a row with the same
  // state check that placing the tube twice changes nothing.
  const Move moves[] = {{0, 1, 0},     {0, 7, 0},      {200, 1, 0},    {200, 30, 0},
                        {300, 450, 0}, {300, 1, 0.5f}, {300, 1, 0.5f}, {200, 2, 0.25f}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "phase " << m.phase << " steps " << m.steps);
    gStage5Background.phase = m.phase;
    gStage5Background.skyDome.uOffset = m.uOffset;
    // The tube is placed only when it is drawn, so the draw must follow the steps before any
    // comparison.
    Steps(m.steps);
    DrawNow(0);
    SkyDome whole = gStage5Background.skyDome;
    BuildSkyDome(&whole);
    // A bytewise comparison: placing the tube at draw time must match a whole build exactly, not
    // merely closely. `sizeof` covers the whole vertex array.
    EXPECT_EQ(std::memcmp(whole.vertices.data(), gStage5Background.skyDome.vertices.data(), sizeof(whole.vertices)), 0);
    // The tube is the last 3D draw of a frame.
    const RecordedDraw3D& tube = Headless3D().Recorded().back();
    ASSERT_EQ(tube.vertices.size(), static_cast<size_t>(SKY_DOME_VERTEX_COUNT));
    EXPECT_EQ(std::memcmp(tube.vertices.data(), whole.vertices.data(), sizeof(whole.vertices)), 0);
  }
}

// ---- the phases ---------------------------------------------------------------------------

TEST_F(Stage5BackgroundTest, InTheCityTheCameraLevelsTheCityDropsAndTheSkyAndWindFadeIn) {
  struct Case {
    int steps;
    float pitch, drop, sky, wind;
  };
  // Each step in the city lowers the pitch by 0.001 from 0.75, drops the city by 1 down to −500,
  // raises the sky by 0.0005 up to 0.75 and the wind by 0.0025 up to 0.75. After 300 steps that
  // gives 0.45, −300, 0.15 and 0.75.
  const Case cases[] = {{1, 0.749f, -1, 0.0005f, 0.0025f},
                        {300, 0.45f, -300, 0.15f, 0.75f},
                        {500, 0.25f, -500, 0.25f, 0.75f},
                        {750, 0, -500, 0.375f, 0.75f},
                        {1600, 0, -500, 0.75f, 0.75f}};
  // The cases are cumulative: each one steps only the difference from the previous case.
  int done = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Steps(c.steps - done);
    done = c.steps;
    EXPECT_NEAR(gStage5Background.cameraPitch, c.pitch, 2e-4f);
    EXPECT_FLOAT_EQ(gStage5Background.cityDrop, c.drop);
    EXPECT_NEAR(gStage5Background.skyAlpha, c.sky, 2e-4f);
    EXPECT_NEAR(gStage5Background.windAlpha, c.wind, 2e-4f);
  }
  // Exact equality shows the values are clamped at their bounds rather than left to drift past
  // them.
  EXPECT_EQ(gStage5Background.cameraPitch, 0.0f) << "the pitch stops at level";
  EXPECT_EQ(gStage5Background.skyAlpha, 0.75f) << "the city's sky stops at 0.75";
  EXPECT_EQ(gStage5Background.windAlpha, 0.75f);
  EXPECT_EQ(gStage5Background.timer, 1600);
  EXPECT_EQ((std::vector<float>{gStage5Background.starAlpha, gStage5Background.cityAlpha, gStage5Background.earthGlow,
                                gStage5Background.sunRise}),
            (std::vector<float>{0, 1, 0, 0}));
}

TEST_F(Stage5BackgroundTest, TheBlueSkyTiltsTheCameraUpAndFillsTheSky) {
  // After 100 city steps the pitch is 0.65, the drop −100 and the wind 0.25. Switching to phase
  // 100 then shows what the blue sky changes.
  Steps(100);
  gStage5Background.phase = 100;
  const float drop = gStage5Background.cityDrop;
  Steps(100);
  // In phase 100 the pitch falls 0.005 per step (0.65 − 0.5 after 100 steps) and the wind keeps
  // rising 0.0025 per step, from 0.25 to 0.5.
  EXPECT_NEAR(gStage5Background.cameraPitch, 0.65f - 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(gStage5Background.cityDrop, drop) << "the city is left behind";
  EXPECT_NEAR(gStage5Background.windAlpha, 0.5f, 1e-4f);
  // Long enough for every value to reach its bound: pitch −1.25, sky 1 and wind 0.75.
  Steps(2000);
  EXPECT_EQ(gStage5Background.cameraPitch, -1.25f);
  EXPECT_EQ(gStage5Background.skyAlpha, 1.0f);
  EXPECT_EQ(gStage5Background.windAlpha, 0.75f);
}

TEST_F(Stage5BackgroundTest, LookingUpTurnsTheTubeFadesTheDaylightAndAfter3000StepsBringsOutTheStars) {
  // 1600 steps leave the city at its end state: pitch 0, sky 0.75, wind 0.75. The timer is then
  // reset so phase 200 counts from 0.
  Steps(1600);
  gStage5Background.phase = 200;
  gStage5Background.timer = 0;
  const float wind = gStage5Background.windAlpha;
  // Per step, the pitch falls 0.001, the tilt grows 0.002, the sky fades 0.0005 and the daylight
  // fades 0.001. After 500 steps that gives −0.5, pi/2 + 1, 0.5 and 0.5.
  Steps(500);
  EXPECT_NEAR(gStage5Background.cameraPitch, -0.5f, 1e-4f);
  EXPECT_NEAR(gStage5Background.skyDome.tilt, kPi / 2 + 1, 1e-4f);
  EXPECT_NEAR(gStage5Background.skyAlpha, 0.5f, 1e-4f);
  EXPECT_NEAR(gStage5Background.cityAlpha, 0.5f, 1e-4f);
  Steps(2501);  // timer 0 to 3000
  EXPECT_EQ(gStage5Background.cameraPitch, -kPi / 2) << "straight up";
  EXPECT_EQ(gStage5Background.skyDome.tilt, kPi);
  EXPECT_EQ(gStage5Background.skyAlpha, 0.0f);
  EXPECT_EQ(gStage5Background.cityAlpha, 0.0f);
  EXPECT_EQ(gStage5Background.windAlpha, wind) << "the wind holds while the timer is 3000 or less";
  EXPECT_EQ(gStage5Background.starAlpha, 0.0f);
  // From here each step moves the wind down and the stars up by 0.001. The 1000 steps that follow
  // floor the wind at 0 and cap the stars at 1.
  Steps(1);  // timer 3001
  EXPECT_NEAR(gStage5Background.windAlpha, wind - 0.001f, 1e-6f);
  EXPECT_NEAR(gStage5Background.starAlpha, 0.001f, 1e-6f);
  Steps(1000);
  EXPECT_EQ(gStage5Background.windAlpha, 0.0f);
  EXPECT_EQ(gStage5Background.starAlpha, 1.0f);
  // The turned tube is placed when it is drawn: its far end now lies behind the camera.
  DrawNow(0);
  KitVertex3D end;
  ComputeSkyDomeVertex(gStage5Background.skyDome, 12, &end, 24);
  EXPECT_TRUE(SameVertex(gStage5Background.skyDome.vertices[SKY_DOME_VERTEX_COUNT - 4], end));
  EXPECT_NEAR(end.z, -550 - 1000, 1e-2f);
}

TEST_F(Stage5BackgroundTest, SpaceBringsTheCameraDownToAQuarterTurnBelowLevel) {
  struct Case {
    float pitchBefore, pitchAfterOneStep;
  };
  // A pitch above −pi/4 is set to −pi/4 in one step. From below, it climbs 0.001 per step and is
  // held at −pi/4 if it would pass it: −0.786 would reach −0.785, so it lands exactly on −pi/4.
  for (const Case& c :
       {Case{0.5f, -kPi / 4}, Case{-kPi / 4, -kPi / 4}, Case{-kPi / 2, -kPi / 2 + 0.001f}, Case{-0.786f, -kPi / 4}}) {
    SCOPED_TRACE(c.pitchBefore);
    gStage5Background.phase = 300;
    gStage5Background.cameraPitch = c.pitchBefore;
    Steps(1);
    EXPECT_NEAR(gStage5Background.cameraPitch, c.pitchAfterOneStep, 1e-6f);
  }
  // In space the wind falls and the stars rise 0.005 per step: 0.75 to 0.25 and 0.5 to 1 in 100
  // steps. The pitch then needs about 685 more steps to reach −pi/4, which is within the next
  // 1000.
  gStage5Background.cameraPitch = -kPi / 2;
  gStage5Background.windAlpha = 0.75f;
  gStage5Background.starAlpha = 0.5f;
  Steps(100);
  EXPECT_NEAR(gStage5Background.windAlpha, 0.25f, 1e-4f);
  EXPECT_NEAR(gStage5Background.starAlpha, 1.0f, 1e-4f);
  Steps(1000);
  EXPECT_EQ(gStage5Background.cameraPitch, -kPi / 4);
  EXPECT_EQ(gStage5Background.windAlpha, 0.0f);
}

TEST_F(Stage5BackgroundTest, AtSunriseTheGlowGrowsTheShadowSlidesAndTheSunStopsAt1750) {
  gStage5Background.phase = 400;
  const float pitch = gStage5Background.cameraPitch = -kPi / 4;
  // Per step, the glow rises 0.0004 and the sun rises 0.4, so both reach about 1 and 1000 after
  // 2500 steps. The shadow slides 0.3 per step, giving 1350 after all 4500 steps.
  Steps(2500);
  EXPECT_NEAR(gStage5Background.earthGlow, 1.0f, 1e-3f);
  EXPECT_NEAR(gStage5Background.sunRise, 1000, 0.5f);
  Steps(2000);
  EXPECT_EQ(gStage5Background.earthGlow, 1.0f);
  EXPECT_EQ(gStage5Background.sunRise, 1750.0f);
  EXPECT_NEAR(gStage5Background.shadeDrop, 0.3f * 4500, 2) << "the shadow slides on without a bound";
  EXPECT_EQ(gStage5Background.cameraPitch, pitch);
  EXPECT_EQ(gStage5Background.windAlpha, 0.0f) << "nothing else moves";
}

TEST_F(Stage5BackgroundTest, EveryPhaseScrollsTheStreaksAndCountsTheTimerWithoutRandomDraws) {
  struct Case {
    int phase;
    float vBefore, vAfter;
  };
  // The streaks scroll 0.0025 per step and lose 1 once past 1: 1.0 becomes 0.0025 and 0.999
  // becomes 0.0015. Phases 150 and 999 are not known to the background, yet they still scroll.
  for (const Case& c :
       {Case{0, 0, 0.0025f}, Case{150, 1.0f, 1.0025f - 1}, Case{400, 0.5f, 0.5025f}, Case{999, 0.999f, 0.0015f}}) {
    SCOPED_TRACE(c.phase);
    gStage5Background.phase = c.phase;
    gStage5Background.skyDome.vOffset = c.vBefore;
    const int timer = gStage5Background.timer;
    // The first number that seed 3 yields. Reseeding and stepping, then comparing, proves the
    // update itself drew no numbers.
    const int next = [] {
      SeedRandom(3);
      return RandomInt(1000);
    }();
    SeedRandom(3);
    Steps(1);
    EXPECT_EQ(RandomInt(1000), next) << "the update draws nothing";
    EXPECT_NEAR(gStage5Background.skyDome.vOffset, c.vAfter, 1e-6f);
    EXPECT_LE(gStage5Background.skyDome.vOffset, 1.0f);
    // Vertex 0 is ring −12, segment 0, whose v is 0 + vOffset. It shows the draw placed the tube
    // with the scrolled offset.
    DrawNow(0);
    EXPECT_NEAR(gStage5Background.skyDome.vertices[0].v, gStage5Background.skyDome.vOffset, 1e-6f)
        << "the tube is drawn with the new offset";
    EXPECT_EQ(gStage5Background.timer, timer + 1);
  }
  // A phase the background does not know moves nothing else.
  gStage5Background.phase = 150;
  const float pitch = gStage5Background.cameraPitch, tilt = gStage5Background.skyDome.tilt,
              sky = gStage5Background.skyAlpha;
  Steps(10);
  EXPECT_EQ(gStage5Background.cameraPitch, pitch);
  EXPECT_EQ(gStage5Background.skyDome.tilt, tilt);
  EXPECT_EQ(gStage5Background.skyAlpha, sky);
}

// ---- the picture ------------------------------------------------------------------------------

TEST_F(Stage5BackgroundTest, TheCityDrawsEachBuildingThenItsLitWindowsAndTheTubeLast) {
  // 200 city steps leave the pitch at 0.55, the drop at −200, the wind at 0.5 and the sky at 0.1,
  // which the checks below rely on.
  Steps(200);
  // Stars at a nonzero opacity make the star model draw, so the frame holds one draw of every
  // kind.
  gStage5Background.starAlpha = 0.3f;  // the kit leaves out a model at opacity 0
  DrawNow(321);
  const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
  // Two draws per building, then the stars, then the tube: 2 × 121 + 2 = 244.
  ASSERT_EQ(all.size(), 2 * kCitySize + 1 + 1);
  size_t i = 0;
  for (const CityBuilding& b : gStage5Background.buildings) {
    SCOPED_TRACE(i);
    // Building i is drawn at index 2i and its windows right after it, at 2i + 1.
    const RecordedDraw3D& building = all[2 * i];
    const RecordedDraw3D& lights = all[2 * i + 1];
    EXPECT_EQ(building.model.handle, Model(STAGE5_MODEL_BUILDING));
    EXPECT_EQ(lights.model.handle, Model(STAGE5_MODEL_CITY_LIGHTS));
    for (const RecordedDraw3D* d : {&building, &lights}) {
      EXPECT_FLOAT_EQ(X(*d), b.x);
      // The building's own sink plus the city drop of −200.
      EXPECT_FLOAT_EQ(Y(*d), b.y - 200) << "sunk by the city drop";
      EXPECT_FLOAT_EQ(Z(*d), b.z);
      // A rotation about y by the building's yaw puts cos(yaw) at element 0 and −sin(yaw) at
      // element 2.
      EXPECT_NEAR(d->model.world.m[0], std::cos(b.yaw), 1e-5f);
      EXPECT_NEAR(d->model.world.m[2], -std::sin(b.yaw), 1e-5f);
      EXPECT_TRUE(d->state.fogOn);
      EXPECT_TRUE(d->state.depthTest);
      EXPECT_EQ(d->state.cullMode, CULL_BACK);
      EXPECT_EQ(d->drawState.blendMode, BLEND_NONE);
      EXPECT_EQ(d->drawsBefore, 1u) << "over the black fill, under the sky";
    }
    EXPECT_TRUE(building.state.depthWrite);
    EXPECT_FALSE(lights.state.depthWrite) << "the windows write no depth";
    EXPECT_EQ(lights.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
    ++i;
  }
  // The camera and fog settings are shared by the city draws, so the first draw stands for all of
  // them.
  const Kit3DState& s = all[0].state;
  EXPECT_FALSE(s.lightingOn);
  EXPECT_EQ((std::vector<int>{s.fogR, s.fogG, s.fogB}), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ((std::vector<float>{s.fogStart, s.fogEnd}), (std::vector<float>{300, 900}));
  EXPECT_EQ((std::vector<float>{s.cameraX, s.cameraY, s.cameraZ, s.yaw, s.roll}),
            (std::vector<float>{0, 450, -550, 0, 0}));
  EXPECT_NEAR(s.pitch, 0.55f, 1e-4f);
  EXPECT_NEAR(s.fov, kPi / 4, 1e-5f);
  EXPECT_EQ((std::vector<float>{s.nearDistance, s.farDistance}), (std::vector<float>{1, 5000}));

  const RecordedDraw3D& stars = all[2 * kCitySize];
  EXPECT_EQ(stars.model.handle, Model(STAGE5_MODEL_STAR_SKY));
  EXPECT_EQ((std::vector<float>{X(stars), Y(stars), Z(stars)}), (std::vector<float>{0, 400, -550}));
  // The star sky is scaled 10 along x.
  EXPECT_FLOAT_EQ(stars.model.world.m[0], 10);
  EXPECT_FLOAT_EQ(stars.model.opacity, 0.3f);
  EXPECT_FALSE(stars.model.depthTest);
  EXPECT_FALSE(stars.model.depthWrite);
  EXPECT_FALSE(stars.state.fogOn);
  EXPECT_FALSE(stars.state.depthTest);
  EXPECT_EQ(stars.state.cullMode, CULL_NONE);
  // Three flat draws come first: the black fill, the sky box and the night-sky picture.
  EXPECT_EQ(stars.drawsBefore, 3u) << "after the sky box and the night-sky picture";

  const RecordedDraw3D& tube = all.back();
  ASSERT_EQ(tube.kind, RecordedDraw3D::Kind::Triangles);
  ASSERT_EQ(tube.vertices.size(), static_cast<size_t>(SKY_DOME_VERTEX_COUNT));
  // Sampling every 101st vertex checks that the drawn vertices are the dome's own.
  for (size_t v = 0; v < tube.vertices.size(); v += 101) {
    ASSERT_TRUE(SameVertex(tube.vertices[v], gStage5Background.skyDome.vertices[v])) << v;
  }
  EXPECT_EQ(tube.texture, TextureOfHandle(gStage5Background.skyDome.texture));
  EXPECT_TRUE(tube.colorKey);
  EXPECT_TRUE(tube.state.fogOn);
  EXPECT_EQ((std::vector<float>{tube.state.fogStart, tube.state.fogEnd}), (std::vector<float>{200, 800}));
  EXPECT_FALSE(tube.state.depthTest);
  EXPECT_EQ(tube.state.cullMode, CULL_NONE);
  EXPECT_EQ(tube.state.addressMode, TEXTURE_ADDRESS_WRAP);
  EXPECT_EQ(tube.drawState.blendMode, BLEND_ADD);
  // The tube's blend value is the wind × 255 truncated, so a wind of 0.5 gives 127.
  EXPECT_EQ(tube.drawState.blendValue, 127) << "wind 0.5";

  // Afterwards the 2D and 3D state is as every page expects it.
  EXPECT_EQ(CurrentKit3DState().addressMode, TEXTURE_ADDRESS_CLAMP);
  EXPECT_FALSE(CurrentKit3DState().depthTest);
  EXPECT_FALSE(CurrentKit3DState().depthWrite);
  EXPECT_EQ(CurrentKit3DState().cullMode, CULL_NONE);
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  EXPECT_EQ(CurrentDrawState().blendValue, 255);
  EXPECT_EQ((std::vector<int>{CurrentDrawState().brightR, CurrentDrawState().brightG, CurrentDrawState().brightB}),
            (std::vector<int>{255, 255, 255}));
}

TEST_F(Stage5BackgroundTest, TheSkyBoxAndNightSkyShowOnlyWhileTheSkyIsUpAndTheDarkeningCoversAll) {
  struct Case {
    float sky;
    uint8_t darken;
    int alpha;  // 0: no sky box
  };
  // The sky box's alpha is sky × 255 truncated: 0.1 gives 25 and 0.75 gives 191. A sky of 0 draws
  // neither the box nor the night sky.
  for (const Case& c : {Case{0, 0, 0}, Case{0.1f, 0, 25}, Case{1, 0, 255}, Case{0, 1, 0}, Case{0.75f, 1, 191}}) {
    SCOPED_TRACE(testing::Message() << "sky " << c.sky << " darken " << int(c.darken));
    gStage5Background.skyAlpha = c.sky;
    gConfig.darkenBackground = c.darken;
    // Enters the draw with an additive blend so the checks at the end show the draw restores
    // no-blend at 255 whatever it found.
    SetBlendMode(BLEND_ADD, 40);
    DrawNow(5);
    const std::vector<RecordedDraw> flat = Flat();
    const size_t skyDraws = c.alpha > 0 ? 2 : 0;
    // The black fill, then two sky draws if the sky is up, then one darkening shade if it is on.
    ASSERT_EQ(flat.size(), 1u + skyDraws + c.darken);
    EXPECT_EQ(flat[0].shape.color, MakeColorCode(0, 0, 0));
    if (c.alpha > 0) {
      const RecordedDraw& box = flat[1];
      EXPECT_EQ(box.kind, RecordedDraw::Kind::Shape);
      EXPECT_EQ(box.shape.kind, ShapeKind::FilledRect);
      EXPECT_EQ(box.shape.color, MakeColorCode(144, 200, 255));
      EXPECT_EQ((std::vector<int>{box.shape.x1, box.shape.y1, box.shape.x2, box.shape.y2}),
                (std::vector<int>{0, 0, 800, 600}));
      EXPECT_EQ(box.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(box.state.blendValue, c.alpha);
      const RecordedDraw& night = flat[2];
      ASSERT_EQ(night.kind, RecordedDraw::Kind::Sprite);
      EXPECT_EQ(night.sprite.texture, TextureOfHandle(gStage5Background.nightSkyImage));
      // The night-sky picture spans x 120 to 680, centred on 400, across the full height 0 to 600.
      EXPECT_EQ((std::vector<float>{night.sprite.cornerX[0], night.sprite.cornerY[0], night.sprite.cornerX[2],
                                    night.sprite.cornerY[2]}),
                (std::vector<float>{120, 0, 680, 600}));
      EXPECT_EQ(night.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(night.state.blendValue, c.alpha);
    }
    if (c.darken) {
      const RecordedDraw& shade = flat.back();
      EXPECT_EQ(shade.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(shade.state.blendValue, 96);
      EXPECT_EQ(shade.shape.color, MakeColorCode(0, 0, 0));
      // The tube comes after every flat draw but the shade, so the darkening also covers the tube.
      EXPECT_EQ(TriangleDraws().at(0).drawsBefore, flat.size() - 1) << "over the tube too";
    }
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().blendValue, 255);
  }
}

TEST_F(Stage5BackgroundTest, TheTubeIsTintedByTheWindAndTheDaylight) {
  struct Case {
    float wind, daylight;
    int blend, r, g, b;
  };
  // The blend and red both follow the wind × 255, while green and blue drop with the daylight.
  // Wind 0.75 gives 191, 191, 191 in full daylight and 191, 96, 48 in none. No wind gives all
  // zeros.
  for (const Case& c : {Case{0.75f, 1, 191, 191, 191, 191}, Case{0.75f, 0, 191, 191, 96, 48},
                        Case{0.5f, 0.5f, 127, 127, 95, 79}, Case{0, 1, 0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "wind " << c.wind << " daylight " << c.daylight);
    gStage5Background.windAlpha = c.wind;
    gStage5Background.cityAlpha = c.daylight;
    DrawNow(0);
    const std::vector<RecordedDraw3D> tube = TriangleDraws();
    ASSERT_EQ(tube.size(), 1u);
    const KitDrawState& s = tube[0].drawState;
    EXPECT_EQ(s.blendMode, BLEND_ADD);
    EXPECT_EQ(s.blendValue, c.blend);
    EXPECT_EQ((std::vector<int>{s.brightR, s.brightG, s.brightB}), (std::vector<int>{c.r, c.g, c.b}));
  }
}

TEST_F(Stage5BackgroundTest, SpaceShowsTheTurningEarthItsShadowAndGlowAndTheSunOnlyAtSunrise) {
  gStage5Background.shadeDrop = 150;
  gStage5Background.earthGlow = 0.4f;
  gStage5Background.sunRise = 100;
  gStage5Background.starAlpha = 0.8f;
  for (int phase : {100, 200, 300, 400}) {
    SCOPED_TRACE(phase);
    gStage5Background.phase = phase;
    // The argument is the frame count. At 5000 the earth is a quarter turn round, so element 0 of
    // its matrix is 0 and its scale of 9 moves into element 2.
    DrawNow(5000);  // a quarter turn of the earth
    EXPECT_TRUE(ModelDraws(Model(STAGE5_MODEL_BUILDING)).empty()) << "the city is only drawn in phase 0";
    EXPECT_TRUE(ModelDraws(Model(STAGE5_MODEL_CITY_LIGHTS)).empty());
    EXPECT_EQ(ModelDraws(Model(STAGE5_MODEL_STAR_SKY)).at(0).model.opacity, 0.8f);
    EXPECT_EQ(TriangleDraws().size(), 1u);
    const bool space = phase >= 300;
    const std::vector<RecordedDraw3D> sun = ModelDraws(Model(STAGE5_MODEL_SUN));
    ASSERT_EQ(sun.size(), phase == 400 ? 1u : 0u);
    ASSERT_EQ(ModelDraws(Model(STAGE5_MODEL_EARTH)).size(), space ? 1u : 0u);
    const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
    // The stars, the sun if it is out, the earth with its shadow and glow in space, then the tube.
    ASSERT_EQ(all.size(), 1u + sun.size() + (space ? 3 : 0) + 1);
    if (!space) continue;
    if (phase == 400) {
      const RecordedDraw3D& s = sun[0];
      // The sun comes right after the stars, ahead of the earth, so the earth drawn later covers
      // it.
      EXPECT_EQ(all[1].model.handle, s.model.handle) << "the sun rises behind the earth";
      EXPECT_EQ((std::vector<float>{X(s), Y(s), Z(s)}), (std::vector<float>{0, 1700, 1200}));
      EXPECT_NEAR(s.model.world.m[0], 20, 1e-4f);
      // Scale 20, tipped 0.75 rad about x: element 5 holds 20 cos(0.75) and element 6 holds ±20
      // sin(0.75).
      EXPECT_NEAR(s.model.world.m[5], 20 * std::cos(0.75f), 1e-4f);
      EXPECT_NEAR(std::fabs(s.model.world.m[6]), 20 * std::sin(0.75f), 1e-4f) << "tipped about x";
      EXPECT_EQ(s.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
      EXPECT_FALSE(s.model.depthTest);
      EXPECT_FALSE(s.model.depthWrite);
      EXPECT_FALSE(s.state.depthTest);
    }
    // The earth, its shadow and its glow are the three draws just before the tube.
    const size_t e = all.size() - 4;
    const RecordedDraw3D& earth = all[e];
    const RecordedDraw3D& shade = all[e + 1];
    const RecordedDraw3D& glow = all[e + 2];
    EXPECT_EQ(earth.model.handle, Model(STAGE5_MODEL_EARTH));
    EXPECT_EQ((std::vector<float>{X(earth), Y(earth), Z(earth)}), (std::vector<float>{0, 800, 800}));
    EXPECT_NEAR(earth.model.world.m[0], 0, 1e-4f) << "a quarter turn about y";
    EXPECT_NEAR(std::fabs(earth.model.world.m[2]), 9, 1e-4f);
    EXPECT_TRUE(earth.state.depthTest);
    EXPECT_TRUE(earth.model.depthTest);
    EXPECT_EQ(shade.model.handle, Model(STAGE5_MODEL_EARTH_SHADE));
    EXPECT_EQ((std::vector<float>{X(shade), Y(shade), Z(shade)}), (std::vector<float>{0, 1050, 800}));
    EXPECT_FALSE(shade.model.depthTest);
    EXPECT_FALSE(shade.model.depthWrite);
    EXPECT_EQ(glow.model.handle, Model(STAGE5_MODEL_EARTH_GLOW));
    EXPECT_EQ((std::vector<float>{X(glow), Y(glow), Z(glow)}), (std::vector<float>{0, 1200, 800}));
    // The glow's opacity is the earthGlow value, 0.4 here.
    EXPECT_FLOAT_EQ(glow.model.opacity, 0.4f);
    EXPECT_EQ(glow.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
    EXPECT_FALSE(glow.model.depthTest);
    EXPECT_FALSE(glow.model.depthWrite);
    // Shadow and glow keep the model's own axes, only scaled: z along +z, y up.
    for (const auto& [d, scale] : {std::pair{&shade, 28.0f}, std::pair{&glow, 25.0f}}) {
      const float* m = d->model.world.m;
      EXPECT_NEAR(m[0], scale, 1e-3f);
      EXPECT_NEAR(m[5], scale, 1e-3f);
      EXPECT_NEAR(m[10], scale, 1e-3f);
      EXPECT_NEAR(std::fabs(m[1]) + std::fabs(m[2]) + std::fabs(m[4]) + std::fabs(m[6]), 0, 1e-3f);
    }
  }
}

TEST_F(Stage5BackgroundTest, ModelsThatFailToLoadDrawNothingAndTheStagePlaysOn) {
  Stage5FreeBackground();
  // From this working folder the loads fail, leaving every handle at −1. The city grid does not
  // depend on them.
  ASSERT_TRUE(SetWorkingFolder(L"/"));
  SeedRandom(8);
  Stage5LoadBackground();
  EXPECT_EQ(Model(STAGE5_MODEL_BUILDING), -1);
  EXPECT_EQ(gStage5Background.nightSkyImage, -1);
  EXPECT_EQ(gStage5Background.skyDome.texture, -1);
  EXPECT_EQ(gStage5Background.buildings.size(), kCitySize) << "the grid is laid out all the same";
  // Steps through the city and then phase 400 to show the updates run with no models or pictures.
  Steps(400);
  gStage5Background.phase = 400;
  Steps(10);
  gStage5Background.skyAlpha = 0.5f;
  DrawNow(10);
  // With no tube picture the tube is skipped, and with no models there are no model draws.
  EXPECT_TRUE(Headless3D().Recorded().empty()) << "not even the tube, without its picture";
  // The night-sky picture failed to load, so only the black fill and the sky box remain.
  EXPECT_EQ(Flat().size(), 2u) << "the black fill and the sky box are still drawn";
  // Phase 0 adds no 3D draws either, since the building and window models are missing.
  gStage5Background.phase = 0;
  DrawNow(11);
  EXPECT_TRUE(Headless3D().Recorded().empty());
}

// ---- stage 5 through the in-game scene ------------------------------------------------

class Stage5BackgroundRun : public StageBackgroundRun<gStage5Background> {
 protected:
  // The yaws in grid order, used to tell one city from another.
  static std::vector<float> CityYaws() {
    std::vector<float> out;
    for (const CityBuilding& b : gStage5Background.buildings) out.push_back(b.yaw);
    return out;
  }
};

TEST_F(Stage5BackgroundRun, TheSceneLoadsStepsDrawsAndFreesTheBackgroundAndTheCityDrawsComeBeforeTheSeed) {
  // Stale values from an earlier play, which the stage start must overwrite through the load.
  gStage5Background.phase = 300;  // left over from an earlier play
  gStage5Background.cityAlpha = 0;
  SeedRandom(4321);
  StartStageAt(5);
  EXPECT_EQ(gStage5Background.phase, 0) << "stage start loads the background";
  EXPECT_EQ(gStage5Background.cityAlpha, 1.0f);
  EXPECT_EQ(Headless3D().LiveModels(), 8);
  const std::vector<float> firstCity = CityYaws();
  // The first number drawn after the stage start. The city is built before the stage seeds the
  // generator, so this number must not depend on the state before the start.
  const int afterSeed = RandomInt(1000);
  Headless3D().SetRecording(true);
  for (int frame = 0; frame < 120; ++frame) {
    const size_t before = Headless3D().Recorded().size();
    RunFrame();
    // The buildings with their windows and the tube; the stars are not out yet.
    ASSERT_EQ(Headless3D().Recorded().size() - before, 2 * kCitySize + 1) << "the city is drawn at frame " << frame;
  }
  ASSERT_GT(gStage.stageFrame, 100);
  // One update per game step: the timer matches the stage frame, and the drop is −1 per step,
  // still short of its −500 floor after these frames.
  EXPECT_EQ(gStage5Background.timer, gStage.stageFrame) << "one update per game step";
  EXPECT_FLOAT_EQ(gStage5Background.cityDrop, -static_cast<float>(gStage.stageFrame));
  // A quit reason set before the exit lets ExitStage run the stage's teardown, including the
  // background free.
  gStage.endReason = END_QUIT;
  ExitStage();
  EXPECT_EQ(Headless3D().LiveModels(), 0) << "stage exit frees the background";
  EXPECT_TRUE(gStage5Background.buildings.empty());

  // Another generator state before the start gives another city, but play
  // after the stage's seed draws the same numbers.
  SeedRandom(99);
  StartStageAt(5);
  EXPECT_NE(CityYaws(), firstCity);
  EXPECT_EQ(RandomInt(1000), afterSeed);
  gStage.endReason = END_QUIT;
  ExitStage();
}

}  // namespace
