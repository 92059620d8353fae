// Stage 4's background: the opening city and its random buildings, the rows
// and highway pieces that scroll in without a gap, the camera programme and
// its sway, what the night city draws (on the headless backends), and the
// background played through the in-game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/config.h"
#include "assets/asset_manifest.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/background_common.h"
#include "presentation/background_fixture.h"
#include "stages/stage4/stage4_background.h"
#include "support/recorded_draws.h"

namespace {

constexpr float kPi = 3.14159265f;

// The world matrix keeps its translation in elements 12, 13 and 14, so X, Y and Z read where a
// recorded draw placed its model.
float X(const RecordedDraw3D& d) { return d.model.world.m[12]; }
float Y(const RecordedDraw3D& d) { return d.model.world.m[13]; }
float Z(const RecordedDraw3D& d) { return d.model.world.m[14]; }

// The buildings the generator gives for rows after SeedRandom(seed): each
// building draws its turn, then its sink, left to right.
std::vector<CityBuilding> RowsFromSeed(int seed, const std::vector<float>& rowZ) {
  // Seeding first lets the expected rows replay the generator's exact draw sequence, so the order
  // of the two draws per building must match the generator's.
  SeedRandom(seed);
  std::vector<CityBuilding> out;
  for (float z : rowZ) {
    // Ten slots per row, five on each side, none nearer the middle than 175, which leaves the
    // highway's lane free.
    for (float x : {-575, -475, -375, -275, -175, 175, 275, 375, 475, 575}) {
      // The turn maps to a yaw by (turn - 90) / 90 * pi, so turn 0 gives -pi and turn 90 gives 0;
      // the sink becomes a height pushed down by up to the drawn value.
      const int turn = RandomInt(180);
      const int sink = RandomInt(50);
      out.push_back({0, static_cast<float>(turn - 90) / 90.0f * kPi, x, z, static_cast<float>(-sink)});
    }
  }
  return out;
}

// Yaw is compared with a tolerance because it passes through a float product with pi; the other
// fields are compared as stored.
void ExpectSameBuilding(const CityBuilding& actual, const CityBuilding& expected) {
  EXPECT_EQ(actual.model, expected.model);
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
  EXPECT_NEAR(actual.yaw, expected.yaw, 1e-6f);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
}

// Binds the stage 4 global and its four background functions to the shared fixture, which supplies
// Steps and DrawNow.
class Stage4BackgroundTest : public StageBackgroundTest<gStage4Background, Stage4LoadBackground, Stage4FreeBackground,
                                                        Stage4UpdateBackground, Stage4DrawBackground> {
 protected:
  // A slot holds -1 when no model is loaded in it.
  static int Model(int slot) { return gStage4Background.models[slot]; }
  static std::vector<float> Camera() {
    return {gStage4Background.cameraPosition[0], gStage4Background.cameraPosition[1],
            gStage4Background.cameraPosition[2]};
  }
};

// ---- load and free ---------------------------------------------------------------

TEST_F(Stage4BackgroundTest, LoadResetsEveryValueAndBuildsTheOpeningCityFromTheGenerator) {
  // Stage definition 4 must route its background hooks to these four functions, or the scene would
  // never call them.
  EXPECT_EQ(EditStageDefinition(4)->loadBackground, Stage4LoadBackground);
  EXPECT_EQ(EditStageDefinition(4)->freeBackground, Stage4FreeBackground);
  EXPECT_EQ(EditStageDefinition(4)->updateBackground, Stage4UpdateBackground);
  EXPECT_EQ(EditStageDefinition(4)->drawBackground, Stage4DrawBackground);
  // What a play that reached the boss leaves behind.
  Stage4FreeBackground();
  // Leaves state as a late play would, so the load below must reset every value rather than rely
  // on defaults.
  gStage4Background.timer = 3000;
  gStage4Background.cameraPhase = 300;
  gStage4Background.cameraPosition[1] = 451;
  gStage4Background.cameraPosition[2] = -449;
  gStage4Background.cameraPitch = 0.0f;
  gStage4Background.swayCue = 1;
  gStage4Background.cameraSway = 0.7f;
  std::vector<float> rowZ;
  // Eleven rows from z 500 down to -500, 100 apart; eleven rows of ten give the 110 buildings
  // checked below.
  for (int n = 5; n >= -5; --n) rowZ.push_back(100.0f * n);
  const std::vector<CityBuilding> expected = RowsFromSeed(21, rowZ);
  // The draw that follows the opening's 220 draws, kept to prove the load takes exactly those and
  // no more.
  const int next = RandomInt(1000);
  // Reseeding with the same seed makes the load draw the same sequence the expected rows were
  // built from.
  SeedRandom(21);
  Stage4LoadBackground();
  EXPECT_EQ(RandomInt(1000), next) << "two draws per building, no more";
  EXPECT_EQ(gStage4Background.timer, 0);
  EXPECT_EQ(gStage4Background.cameraPhase, 100);
  EXPECT_EQ(gStage4Background.swayCue, 0);
  // The load places the camera high and pitched down, at y 950 and z -100, which the descent then
  // lowers.
  EXPECT_EQ(Camera(), (std::vector<float>{0, 950, -100}));
  EXPECT_EQ(gStage4Background.cameraPitch, 1.25f);
  EXPECT_EQ(gStage4Background.cameraSway, 0.0f);

  ASSERT_EQ(gStage4Background.buildings.size(), 110u);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameBuilding(gStage4Background.buildings[i], expected[i]);
  }
  for (const CityBuilding& b : gStage4Background.buildings) {
    EXPECT_GE(b.yaw, -kPi);
    EXPECT_LE(b.yaw, kPi);
    EXPECT_LE(b.y, 0.0f);
    EXPECT_GE(b.y, -50.0f);
    EXPECT_GE(std::fabs(b.x), 175.0f) << "the middle is kept free for the highway";
  }
  std::vector<float> highwayZ;
  for (const Stage4HighwayPiece& piece : gStage4Background.highwayPieces) {
    EXPECT_EQ(piece.x, 0.0f);
    highwayZ.push_back(piece.z);
  }
  // Pieces run 50 apart from 550 to -500: (550 - -500) / 50 + 1 = 22.
  ASSERT_EQ(highwayZ.size(), 22u);
  EXPECT_EQ(highwayZ.front(), 550.0f);
  EXPECT_EQ(highwayZ.back(), -500.0f);

  // Loaded in the order build01, build02, citylight, nightsky, highway, ground, moon.
  const std::vector<int> loadOrder = {STAGE4_MODEL_BUILDING,  STAGE4_MODEL_BUILDING_2, STAGE4_MODEL_CITY_LIGHT,
                                      STAGE4_MODEL_NIGHT_SKY, STAGE4_MODEL_HIGHWAY,    STAGE4_MODEL_GROUND,
                                      STAGE4_MODEL_MOON};
  // Handles rise in the listed order because the headless backend numbers models as they are
  // loaded.
  for (size_t i = 0; i < loadOrder.size(); ++i) {
    EXPECT_NE(Model(loadOrder[i]), -1) << i;
    if (i > 0) {
      EXPECT_LT(Model(loadOrder[i - 1]), Model(loadOrder[i])) << "loaded in the listed order";
    }
  }
  // Seven models are live: one for each slot in the load order.
  EXPECT_EQ(Headless3D().LiveModels(), 7);

  Stage4FreeBackground();
  EXPECT_EQ(Headless3D().LiveModels(), 0) << "stage exit releases the models";
  for (int slot = 0; slot < STAGE4_MODEL_COUNT; ++slot) EXPECT_EQ(Model(slot), -1);
  EXPECT_TRUE(gStage4Background.buildings.empty());
  EXPECT_TRUE(gStage4Background.highwayPieces.empty());
  // A second free must be harmless once everything is already released.
  Stage4FreeBackground();  // nothing left to release
}

// ---- the scroll ---------------------------------------------------------------------

TEST_F(Stage4BackgroundTest, RowsAndHighwayPiecesScrollInWithoutAGapAndLeaveAtMinus700) {
  size_t mostBuildings = 0, mostPieces = 0;
  // 1300 steps cover many row and piece arrivals and removals.
  for (int step = 1; step <= 1300; ++step) {
    Stage4UpdateBackground();
    const auto& b = gStage4Background.buildings;
    const auto& h = gStage4Background.highwayPieces;
    // Rows enter and leave whole, so the count stays a multiple of ten and each row sits 100
    // behind the one before.
    ASSERT_EQ(b.size() % 10, 0u) << "step " << step;
    for (size_t i = 10; i < b.size(); i += 10) {
      ASSERT_FLOAT_EQ(b[i - 10].z - b[i].z, 100.0f) << "step " << step;
    }
    for (size_t i = 1; i < h.size(); ++i) ASSERT_FLOAT_EQ(h[i - 1].z - h[i].z, 50.0f) << "step " << step;
    // New rows enter at 600 and scroll 2 per step; one arrives every 50 steps, so the front never
    // falls below 600 - 100 = 500, and pieces every 25 steps keep theirs at 550 or more.
    ASSERT_GE(b.front().z, 500.0f) << "step " << step;
    ASSERT_GE(h.front().z, 550.0f) << "step " << step;
    // Anything reaching -700 is removed in the same step, so nothing at or past -700 is ever seen.
    ASSERT_GT(b.back().z, -700.0f) << "step " << step;
    ASSERT_GT(h.back().z, -700.0f) << "step " << step;
    // The opening's nearest row reaches -700 at step 100, so from then on the back row stays
    // within one spacing of the removal line.
    if (step > 100) {  // the opening city has reached the end of the view
      ASSERT_LE(b.back().z, -600.0f) << "step " << step;
      ASSERT_LE(h.back().z, -650.0f) << "step " << step;
    }
    mostBuildings = std::max(mostBuildings, b.size());
    mostPieces = std::max(mostPieces, h.size());
  }
  EXPECT_EQ(gStage4Background.timer, 1300);
  // At most 13 rows and 26 pieces fit between 600 and -700 at their spacings of 100 and 50.
  EXPECT_LE(mostBuildings, 130u);
  EXPECT_LE(mostPieces, 26u);
}

TEST_F(Stage4BackgroundTest, AnObjectReachingMinus700ExactlyIsRemoved) {
  // The nearest row started at -500 and has moved 99 * 2 = 198.
  Steps(99);  // the opening's nearest row (z -500) is at -698
  EXPECT_FLOAT_EQ(gStage4Background.buildings.back().z, -698.0f);
  EXPECT_FLOAT_EQ(gStage4Background.highwayPieces.back().z, -698.0f);
  const size_t buildings = gStage4Background.buildings.size();
  const size_t pieces = gStage4Background.highwayPieces.size();
  // Step n runs with timer n - 1; timer 99 is neither a multiple of 25 nor of 50, so nothing is
  // added.
  Steps(1);  // timer 99: nothing new, both reach -700
  // Removal happens at -700 exactly, not only below it: ten buildings and one piece go.
  EXPECT_EQ(gStage4Background.buildings.size(), buildings - 10);
  EXPECT_EQ(gStage4Background.highwayPieces.size(), pieces - 1);
  EXPECT_FLOAT_EQ(gStage4Background.buildings.back().z, -600.0f);
  EXPECT_FLOAT_EQ(gStage4Background.highwayPieces.back().z, -650.0f);
}

TEST_F(Stage4BackgroundTest, ANewRowGoesInFrontBuildingByBuildingWithTwentyDrawsEveryFiftySteps) {
  // Two rows' worth of draws at z 600: the first step's row and the row added at timer 50.
  const std::vector<CityBuilding> expected = RowsFromSeed(123, {600, 600});
  const int next = RandomInt(1000);
  SeedRandom(123);
  // Timer 0 adds a row and a piece: 110 + 10 buildings and 22 + 1 pieces.
  Steps(1);  // timer 0: a row and a highway piece
  ASSERT_EQ(gStage4Background.buildings.size(), 120u);
  EXPECT_FLOAT_EQ(gStage4Background.highwayPieces.front().z, 598.0f);
  EXPECT_EQ(gStage4Background.highwayPieces.size(), 23u);
  // Each building went to the front in turn, so the last drawn leads the list.
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Each building is put at the front as it is drawn, so index i holds draw 9 - i; it was added
    // at 600 and already moved 2 in the same step.
    CityBuilding moved = expected[9 - i];
    moved.z -= 2.0f;
    ExpectSameBuilding(gStage4Background.buildings[i], moved);
  }
  // The opening's farthest row, at 500, has moved to 498 right behind the new row.
  EXPECT_FLOAT_EQ(gStage4Background.buildings[10].z, 498.0f) << "the opening city follows";
  // Timers 1 to 24 add nothing.
  Steps(24);
  EXPECT_EQ(gStage4Background.highwayPieces.size(), 23u);
  // At timer 25 only a piece is added, since rows come every 50 steps.
  Steps(1);  // timer 25: a highway piece only
  EXPECT_EQ(gStage4Background.highwayPieces.size(), 24u);
  EXPECT_FLOAT_EQ(gStage4Background.highwayPieces.front().z, 598.0f);
  // No row has reached -700 yet; the nearest is at -500 - 2 * 25 = -550.
  EXPECT_EQ(gStage4Background.buildings.size(), 120u);
  Steps(24);
  // The row at timer 50 takes draws 11 to 20, which is why it matches expected 10 to 19.
  Steps(1);  // timer 50: the next row, from the draws that follow the first row's
  for (size_t i = 0; i < 10; ++i) {
    CityBuilding moved = expected[19 - i];
    moved.z -= 2.0f;
    ExpectSameBuilding(gStage4Background.buildings[i], moved);
  }
  // The total stays at 40 draws, proving the 48 steps in between drew nothing.
  EXPECT_EQ(RandomInt(1000), next) << "steps without a new row draw nothing";
}

// ---- the camera ---------------------------------------------------------------------

TEST_F(Stage4BackgroundTest, TheCameraDescendsFromTheLoadAndStopsWithinAStepOfItsTargets) {
  // The descent lowers y and z by 1 per step: 950 - 300 = 650 and -100 - 300 = -400; the pitch
  // falls 0.001 per step, 1.25 to 0.95 in 300 steps.
  Steps(300);
  EXPECT_EQ(Camera(), (std::vector<float>{0, 650, -400}));
  EXPECT_NEAR(gStage4Background.cameraPitch, 0.95f, 0.0011f) << "the pitch reaches its target first";
  const float pitch = gStage4Background.cameraPitch;
  // z carries on to its target of -450 after 50 more steps and stops there while the pitch holds.
  Steps(50);
  EXPECT_EQ(gStage4Background.cameraPosition[2], -450.0f);
  EXPECT_EQ(gStage4Background.cameraPitch, pitch) << "and stays there";
  // y carries on to 450 after 500 steps in all and stops.
  Steps(200);
  EXPECT_EQ(Camera(), (std::vector<float>{0, 450, -450}));
  Steps(10);
  EXPECT_EQ(Camera(), (std::vector<float>{0, 450, -450}));
}

TEST_F(Stage4BackgroundTest, EachCameraPhaseMovesEveryCoordinateOnlyWhileShortOfItsTarget) {
  struct Case {
    const char* what;
    int phase;
    float y, z, pitch;  // where the camera stands when the phase is set
    int steps;
    float endY, endZ, endPitch;
    float pitchTolerance;
  };
  // Phase 200 climbs toward y 750, z -250 and pitch 0.95, and phase 300 levels toward 450, -450
  // and pitch 0; each coordinate moves only while short of its target, so a y already above 750
  // stays put. Other phases, 0 included, move nothing.
  const Case cases[] = {
      {"climb from the low view", 200, 450, -450, 0.8f, 400, 750, -250, 0.95f, 0.0011f},
      {"climb set while still above 750: the height stays", 200, 800, -300, 1.0f, 100, 800, -250, 1.0f, 1e-6f},
      {"level view for the boss", 300, 750, -250, 0.95f, 600, 450, -450, 0.0f, 0.0021f},
      {"level view from the descent", 300, 950, -100, 1.25f, 700, 450, -450, 0.0f, 0.0021f},
      {"an unknown phase freezes the camera", 150, 700, -300, 1.1f, 300, 700, -300, 1.1f, 0.0f},
      {"so does phase 0", 0, 600, -350, 0.5f, 100, 600, -350, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gStage4Background.cameraPosition[1] = c.y;
    gStage4Background.cameraPosition[2] = c.z;
    gStage4Background.cameraPitch = c.pitch;
    gStage4Background.cameraPhase = c.phase;
    Steps(c.steps);
    EXPECT_EQ(Camera(), (std::vector<float>{0, c.endY, c.endZ}));
    EXPECT_NEAR(gStage4Background.cameraPitch, c.endPitch, c.pitchTolerance);
    // Five more steps show the targets hold once reached.
    Steps(5);
    EXPECT_EQ(Camera(), (std::vector<float>{0, c.endY, c.endZ})) << "held";
  }
  // Halfway: every coordinate moves one step's worth per step.
  gStage4Background.cameraPosition[1] = 450;
  gStage4Background.cameraPosition[2] = -450;
  gStage4Background.cameraPitch = 0.5f;
  gStage4Background.cameraPhase = 200;
  Steps(100);
  EXPECT_EQ(Camera(), (std::vector<float>{0, 550, -350}));
  EXPECT_NEAR(gStage4Background.cameraPitch, 0.6f, 1e-4f);
}

TEST_F(Stage4BackgroundTest, TheSwayBuildsUpOver2000StepsWhileTheCueIsSetAndDiesAwayOver1000) {
  // The sway stays zero until the cue is set.
  Steps(100);
  EXPECT_EQ(gStage4Background.cameraSway, 0.0f) << "no sway before the cue";
  gStage4Background.swayCue = 1;
  // It rises 0.0005 per step: 0.5 after 1000 steps and full at 2000, then clamps at 1.
  Steps(1000);
  EXPECT_NEAR(gStage4Background.cameraSway, 0.5f, 1e-3f);
  Steps(1000);
  EXPECT_NEAR(gStage4Background.cameraSway, 1.0f, 1e-3f);
  Steps(2);
  EXPECT_EQ(gStage4Background.cameraSway, 1.0f) << "full amplitude holds";
  // With the cue cleared it falls twice as fast, 0.001 per step, reaching 0 after 1000 steps and
  // clamping there.
  gStage4Background.swayCue = 0;
  Steps(500);
  EXPECT_NEAR(gStage4Background.cameraSway, 0.5f, 1e-3f);
  Steps(500);
  EXPECT_NEAR(gStage4Background.cameraSway, 0.0f, 1e-3f);
  Steps(2);
  EXPECT_EQ(gStage4Background.cameraSway, 0.0f) << "gone and still";
}

TEST_F(Stage4BackgroundTest, TheSwayTurnsTheCameraFromSideToSideAndNeverMovesIt) {
  // A fixed camera position and pitch, so every draw can be checked against them.
  gStage4Background.cameraPosition[1] = 600;
  gStage4Background.cameraPosition[2] = -300;
  gStage4Background.cameraPitch = 0.9f;
  struct Case {
    float sway;
    int32_t frame;
    float yaw;
  };
  // The cases fit a yaw of 0.3 times the sway times the sine of frame / 1000 of a full turn: frame
  // 250 gives 0.3, 1750 gives -0.3, 1250 at half sway gives 0.15, and 500 gives 0.
  for (const Case& c :
       {Case{0, 250, 0}, Case{1, 250, 0.3f}, Case{1, 1750, -0.3f}, Case{0.5f, 1250, 0.15f}, Case{1, 500, 0}}) {
    SCOPED_TRACE(testing::Message() << "sway " << c.sway << " frame " << c.frame);
    gStage4Background.cameraSway = c.sway;
    DrawNow(c.frame);
    // Each draw of the frame carries the same yaw, while position, pitch and roll stay as set.
    for (const RecordedDraw3D& d : Headless3D().Recorded()) {
      EXPECT_NEAR(d.state.yaw, c.yaw, 1e-5f);
      EXPECT_EQ((std::vector<float>{d.state.cameraX, d.state.cameraY, d.state.cameraZ, d.state.pitch, d.state.roll}),
                (std::vector<float>{0, 600, -300, 0.9f, 0}));
    }
  }
}

// ---- the picture --------------------------------------------------------------------

TEST_F(Stage4BackgroundTest, TheCityDrawsMoonGroundBuildingsWithWindowsThenTheHighwayInListOrder) {
  // 30 steps in, a new row and piece have already joined the opening city.
  Steps(30);
  DrawNow(0);
  const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
  const size_t buildings = gStage4Background.buildings.size();
  const size_t pieces = gStage4Background.highwayPieces.size();
  // The moon and ground, then two draws per building (body and windows), then one per highway
  // piece.
  ASSERT_EQ(all.size(), 2 + 2 * buildings + pieces);
  for (const RecordedDraw3D& d : all) {
    EXPECT_EQ(d.kind, RecordedDraw3D::Kind::Model);
    EXPECT_NE(d.model.handle, Model(STAGE4_MODEL_BUILDING_2)) << "loaded, never drawn";
    EXPECT_NE(d.model.handle, Model(STAGE4_MODEL_NIGHT_SKY)) << "loaded, never drawn";
    EXPECT_EQ(d.state.cullMode, CULL_BACK);
    EXPECT_EQ((std::vector<int>{d.state.fogR, d.state.fogG, d.state.fogB}), (std::vector<int>{16, 16, 16}));
    EXPECT_FLOAT_EQ(d.state.farDistance, 1500);
    EXPECT_FLOAT_EQ(d.state.nearDistance, 1);
    EXPECT_NEAR(d.state.fov, kPi / 4, 1e-5f);
    EXPECT_EQ(d.drawState.blendMode, BLEND_NONE);
    EXPECT_EQ(d.drawState.blendValue, 255);
    // Only the clear rectangle precedes each model.
    EXPECT_EQ(d.drawsBefore, 1u) << "after the clear colour";
  }

  const RecordedDraw3D& moon = all[0];
  EXPECT_EQ(moon.model.handle, Model(STAGE4_MODEL_MOON));
  EXPECT_EQ((std::vector<float>{X(moon), Y(moon), Z(moon)}), (std::vector<float>{0, 400, 500}));
  // m[0] 4.5 with m[5] near 0 and m[6] at 4.5 in size means scale 4.5 and a quarter turn about x;
  // the sign of m[6] is left open.
  EXPECT_FLOAT_EQ(moon.model.world.m[0], 4.5f) << "scale 4.5, turned a quarter about x";
  EXPECT_NEAR(moon.model.world.m[5], 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(moon.model.world.m[6]), 4.5f, 1e-5f);
  EXPECT_NEAR(moon.model.world.m[10], 0.0f, 1e-5f);
  // Drawn first with no fog or depth, so everything drawn after covers it.
  EXPECT_FALSE(moon.state.fogOn) << "the moon shines through the fog";
  EXPECT_FALSE(moon.state.depthTest);
  EXPECT_FALSE(moon.state.depthWrite);
  EXPECT_FALSE(moon.model.depthTest);
  EXPECT_FALSE(moon.model.depthWrite);
  EXPECT_FALSE(moon.state.lightingOn);

  const RecordedDraw3D& ground = all[1];
  EXPECT_EQ(ground.model.handle, Model(STAGE4_MODEL_GROUND));
  EXPECT_EQ((std::vector<float>{X(ground), Y(ground), Z(ground)}), (std::vector<float>{0, -50, 0}));
  // The ground is stretched 3 by 3.5 across and sits at y -50, the depth of the deepest sink.
  EXPECT_EQ((std::vector<float>{ground.model.world.m[0], ground.model.world.m[5], ground.model.world.m[10]}),
            (std::vector<float>{3, 1, 3.5f}));
  EXPECT_TRUE(ground.state.fogOn);
  // The ground fogs from 700, further out than the buildings' 500.
  EXPECT_EQ((std::vector<float>{ground.state.fogStart, ground.state.fogEnd}), (std::vector<float>{700, 900}));
  EXPECT_TRUE(ground.state.depthTest);
  EXPECT_TRUE(ground.state.depthWrite);
  EXPECT_FALSE(ground.state.lightingOn);

  for (size_t i = 0; i < buildings; ++i) {
    SCOPED_TRACE(i);
    const CityBuilding& b = gStage4Background.buildings[i];
    const RecordedDraw3D& body = all[2 + 2 * i];
    const RecordedDraw3D& windows = all[3 + 2 * i];
    EXPECT_EQ(body.model.handle, Model(STAGE4_MODEL_BUILDING));
    EXPECT_EQ(windows.model.handle, Model(STAGE4_MODEL_CITY_LIGHT));
    for (const RecordedDraw3D* d : {&body, &windows}) {
      EXPECT_EQ((std::vector<float>{X(*d), Y(*d), Z(*d)}), (std::vector<float>{b.x, b.y, b.z}));
      // m[0] = cos(yaw) and m[2] = -sin(yaw) place the building turned about y by its yaw.
      EXPECT_NEAR(d->model.world.m[0], std::cos(b.yaw), 1e-5f);
      EXPECT_NEAR(d->model.world.m[2], -std::sin(b.yaw), 1e-5f);
      EXPECT_TRUE(d->state.fogOn);
      EXPECT_EQ((std::vector<float>{d->state.fogStart, d->state.fogEnd}), (std::vector<float>{500, 900}));
      EXPECT_TRUE(d->state.depthTest);
      EXPECT_FALSE(d->state.lightingOn);
    }
    EXPECT_TRUE(body.state.depthWrite);
    // The windows are added on top with no depth write, so they hide nothing behind them.
    EXPECT_FALSE(windows.state.depthWrite) << "the windows hide nothing behind them";
    EXPECT_EQ(windows.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
  }

  // The light points along (0, -1, 0.001), normalised by this length.
  const float length = std::sqrt(1.0f + 0.001f * 0.001f);
  for (size_t i = 0; i < pieces; ++i) {
    SCOPED_TRACE(i);
    const RecordedDraw3D& d = all[2 + 2 * buildings + i];
    EXPECT_EQ(d.model.handle, Model(STAGE4_MODEL_HIGHWAY));
    // Each piece is drawn at x 0 and y 100 at its own z, scaled by 0.25.
    EXPECT_EQ((std::vector<float>{X(d), Y(d), Z(d)}),
              (std::vector<float>{0, 100, gStage4Background.highwayPieces[i].z}));
    EXPECT_FLOAT_EQ(d.model.world.m[0], 0.25f);
    EXPECT_FLOAT_EQ(d.model.world.m[5], 0.25f);
    EXPECT_TRUE(d.state.depthWrite);
    EXPECT_TRUE(d.state.fogOn);
    EXPECT_EQ(d.state.fogStart, 500.0f);
    EXPECT_TRUE(d.state.lightingOn) << "the highway alone is lit";
    EXPECT_NEAR(d.state.lightDir[0], 0.0f, 1e-6f);
    EXPECT_NEAR(d.state.lightDir[1], -1 / length, 1e-6f);
    EXPECT_NEAR(d.state.lightDir[2], 0.001f / length, 1e-6f);
    for (const ColorF& c : {d.state.lightDiffuse, d.state.lightSpecular, d.state.lightAmbient}) {
      EXPECT_EQ((std::vector<float>{c.r, c.g, c.b, c.a}), (std::vector<float>{0.25f, 0.25f, 0.25f, 0}));
    }
    const ModelMaterial& material = d.model.materials.at(0).colors;
    EXPECT_EQ((std::vector<float>{material.diffuse.r, material.diffuse.g, material.diffuse.b, material.ambient.r,
                                  material.ambient.g, material.ambient.b}),
              (std::vector<float>(6, 1.0f)));
  }

  // The clear colour, then the 3D state is put back.
  const std::vector<RecordedDraw>& flat = Headless().Recorded();
  // The only flat draw is the 800 by 600 clear in the fog colour.
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0].shape.kind, ShapeKind::FilledRect);
  EXPECT_EQ(flat[0].shape.color, MakeColorCode(16, 16, 16));
  EXPECT_EQ((std::vector<int>{flat[0].shape.x1, flat[0].shape.y1, flat[0].shape.x2, flat[0].shape.y2}),
            (std::vector<int>{0, 0, 800, 600}));
  // After the city the 3D state is back to no lighting, no depth and no culling, so later drawing
  // starts from that.
  EXPECT_FALSE(CurrentKit3DState().lightingOn);
  EXPECT_FALSE(CurrentKit3DState().depthTest);
  EXPECT_FALSE(CurrentKit3DState().depthWrite);
  EXPECT_EQ(CurrentKit3DState().cullMode, CULL_NONE);
}

TEST_F(Stage4BackgroundTest, TheCityDarkensAfterEveryModelWhenTheConfigurationAsks) {
  // Runs once without and once with the darkening.
  for (uint8_t darken : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(darken));
    gConfig.darkenBackground = darken;
    // A leftover blend the background must not inherit.
    SetBlendMode(BLEND_ADD, 40);  // whatever the drawing before left
    DrawNow(5);
    const std::vector<RecordedDraw>& flat = Headless().Recorded();
    ASSERT_EQ(flat.size(), darken ? 2u : 1u);
    EXPECT_EQ(flat[0].shape.color, MakeColorCode(16, 16, 16));
    EXPECT_EQ(Headless3D().Recorded().front().drawState.blendMode, BLEND_NONE) << "the moon resets the blend";
    if (darken) {
      const RecordedDraw& overlay = flat[1];
      EXPECT_EQ(overlay.shape.color, MakeColorCode(0, 0, 0));
      EXPECT_EQ(overlay.state.blendMode, BLEND_ALPHA);
      // The darkening is black at alpha 96 over the whole city.
      EXPECT_EQ(overlay.state.blendValue, 96);
      // The last model saw only the clear before it, so the overlay was recorded after every
      // model.
      EXPECT_EQ(Headless3D().Recorded().back().drawsBefore, 1u) << "the overlay comes after every model";
    }
    // The blend is back to none at 255 whether or not the overlay was drawn.
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().blendValue, 255);
  }
}

TEST_F(Stage4BackgroundTest, ModelsThatFailToLoadDrawNothingAndTheCityMovesOn) {
  Stage4FreeBackground();
  // From the root folder the model files are not found, so every load fails.
  ASSERT_TRUE(SetWorkingFolder(L"/"));
  Stage4LoadBackground();
  // Every slot stays -1, yet the buildings are still generated.
  for (int slot = 0; slot < STAGE4_MODEL_COUNT; ++slot) EXPECT_EQ(Model(slot), -1);
  EXPECT_EQ(gStage4Background.buildings.size(), 110u);
  DrawNow(10);
  // Models with handle -1 are skipped at draw time.
  EXPECT_TRUE(Headless3D().Recorded().empty());
  EXPECT_EQ(Headless().Recorded().size(), 1u) << "the clear colour is still drawn";
  Steps(100);
  EXPECT_EQ(gStage4Background.timer, 100);
  // The camera still descends: 950 - 100 = 850.
  EXPECT_EQ(gStage4Background.cameraPosition[1], 850.0f);
}

// ---- stage 4 through the in-game scene ------------------------------------------------

class Stage4BackgroundRun : public StageBackgroundRun<gStage4Background> {
 protected:
  // The buildings of the rows the update added during play, those beyond the
  // farthest row of the opening city.
  static std::vector<CityBuilding> NewBuildings() {
    std::vector<CityBuilding> out;
    for (const CityBuilding& b : gStage4Background.buildings) {
      // The opening's farthest row started at 500 and moves 2 per step, so any building beyond 500
      // - 2 * timer came from a row the update added.
      if (b.z > 500.0f - 2.0f * static_cast<float>(gStage4Background.timer)) out.push_back(b);
    }
    return out;
  }
};

TEST_F(Stage4BackgroundRun, TheSceneLoadsStepsDrawsAndFreesTheBackgroundWithReplayableDraws) {
  // A leftover phase the stage start must reset.
  gStage4Background.cameraPhase = 300;  // left over from an earlier play
  SeedRandom(4321);
  StartStageAt(4);
  EXPECT_EQ(gStage4Background.cameraPhase, 100) << "stage start loads the background";
  EXPECT_EQ(Headless3D().LiveModels(), 7);
  Headless3D().SetRecording(true);
  for (int frame = 0; frame < 160; ++frame) {
    const size_t before = Headless3D().Recorded().size();
    RunFrame();
    // A lower bound per frame: moon, ground, two draws for each of at least 100 buildings and one
    // for each of at least 20 pieces.
    ASSERT_GE(Headless3D().Recorded().size() - before, 2u + 2 * 100 + 20) << "the city is drawn at frame " << frame;
  }
  ASSERT_GT(gStage.stageFrame, 100);
  EXPECT_EQ(gStage4Background.timer, gStage.stageFrame) << "one update per game step";
  // One step per frame lowers y by 1 from 950.
  EXPECT_EQ(gStage4Background.cameraPosition[1], 950.0f - static_cast<float>(gStage.stageFrame)) << "descending";
  const std::vector<CityBuilding> first = NewBuildings();
  // By frame 160 the update has added at least two rows.
  ASSERT_GE(first.size(), 20u);
  // The stage exits through the quit path, which frees the background.
  gStage.endReason = END_QUIT;
  ExitStage();
  EXPECT_EQ(Headless3D().LiveModels(), 0) << "stage exit frees the background";
  EXPECT_TRUE(gStage4Background.buildings.empty());

  // The same play again gives the same rows: their draws follow the stage's seed.
  SeedRandom(99);
  RandomInt(10);
  StartStageAt(4);
  for (int frame = 0; frame < 160; ++frame) RunFrame();
  EXPECT_EQ(gStage4Background.timer, gStage.stageFrame);
  const std::vector<CityBuilding> again = NewBuildings();
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) ExpectSameBuilding(again[i], first[i]);
  gStage.endReason = END_QUIT;
  ExitStage();
}

}  // namespace
