// Stage 3's background: the opening street and how it scrolls, the lamps and
// their random countdowns, the plaza with the tent and its random trees, the
// slow arrival, the fade into the tent, the night, and what the town and the
// tent draw (on the headless backends).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "presentation/background_fixture.h"
#include "stages/stage3/stage3_background.h"
#include "support/recorded_draws.h"

namespace {

// Single-precision pi, used to build the expected angles for cameras, trees, seats and spotlights.
constexpr float kPi = 3.14159265f;

// The position of a recorded model draw is read from elements 12, 13 and 14 of its world matrix;
// every placement check in this file goes through X, Y and Z.
float X(const RecordedDraw3D& d) { return d.model.world.m[12]; }
float Y(const RecordedDraw3D& d) { return d.model.world.m[13]; }
float Z(const RecordedDraw3D& d) { return d.model.world.m[14]; }

// Keeps only the raw triangle-list draws. In these tests, only a lit lamp's light quad makes one,
// so the count of these draws is the count of lit lamps.
std::vector<RecordedDraw3D> TriangleDraws() {
  std::vector<RecordedDraw3D> out;
  for (const RecordedDraw3D& draw : Headless3D().Recorded()) {
    if (draw.kind == RecordedDraw3D::Kind::Triangles) out.push_back(draw);
  }
  return out;
}

// Copies the items of one kind in their scenery order. Tests index the result, so they rely on
// that order, for example the first tree at x 300 and the fourth at -250.
std::vector<Stage3SceneryItem> SceneryOfKind(int kind) {
  std::vector<Stage3SceneryItem> out;
  for (const Stage3SceneryItem& item : gStage3Background.scenery) {
    if (item.kind == kind) out.push_back(item);
  }
  return out;
}

// The next `n` numbers the generator gives after SeedRandom(seed).
std::vector<int> Draws(int seed, int n, int range) {
  // Reseeding here uses up the generator's sequence, so each caller seeds again with the same
  // value before running the code under test. The two sequences then match number for number.
  SeedRandom(seed);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(RandomInt(range));
  return out;
}

// Binds the shared background fixture to stage 3's global state and its load, free, update and
// draw callbacks. These are the same four the stage definition must hold, as the first test
// checks.
class Stage3BackgroundTest : public StageBackgroundTest<gStage3Background, Stage3LoadBackground, Stage3FreeBackground,
                                                        Stage3UpdateBackground, Stage3DrawBackground> {
 protected:
  // Runs the street until the plaza is placed (phase 1 from the next multiple of 200).
  static void StepsToThePlaza() {
    // After 400 steps the timer reads 400, a multiple of 200. Setting phase 1 then places the
    // plaza on the very next step, leaving phase 80, as the first case of the plaza-timing test
    // shows.
    Steps(400);
    gStage3Background.phase = 1;
    Steps(1);
  }
};

// ---- load and free ---------------------------------------------------------------

TEST_F(Stage3BackgroundTest, LoadResetsEveryValueAndBuildsTheOpeningStreetWithoutRandomDraws) {
  EXPECT_EQ(EditStageDefinition(3)->loadBackground, Stage3LoadBackground);
  EXPECT_EQ(EditStageDefinition(3)->freeBackground, Stage3FreeBackground);
  EXPECT_EQ(EditStageDefinition(3)->updateBackground, Stage3UpdateBackground);
  EXPECT_EQ(EditStageDefinition(3)->drawBackground, Stage3DrawBackground);
  // What a play that reached the tent leaves behind.
  Stage3FreeBackground();
  // Dirty every value the load must reset. If any of them survived a reload, the expectations
  // below would fail.
  gStage3Background.phase = 110;
  gStage3Background.cues = {1, 0};
  gStage3Background.timer = 55;
  gStage3Background.scrollSpeed = 0.5f;
  gStage3Background.fade = 0.3f;
  gStage3Background.tentCameraHeight = 149;
  gStage3Background.lampLight = 0.5f;
  gStage3Background.lightSlant = 0;
  gStage3Background.highView = 0;
  // Takes the first number after seed 21, then reseeds. If the load consumed any number, the
  // RandomInt after it would no longer be that first draw.
  const int next = Draws(21, 1, 1000)[0];
  SeedRandom(21);
  Stage3LoadBackground();
  EXPECT_EQ(RandomInt(1000), next) << "the load draws nothing";
  EXPECT_EQ(gStage3Background.phase, 0);
  EXPECT_EQ(gStage3Background.cues.nightfall, 0);
  EXPECT_EQ(gStage3Background.cues.highView, 1);
  EXPECT_EQ(gStage3Background.timer, 0);
  // The reset values in the same order: scroll speed 2, fade 0, tent camera height 450, lamp light
  // 1, light slant 1, high view 1.
  EXPECT_EQ(
      (std::vector<float>{gStage3Background.scrollSpeed, gStage3Background.fade, gStage3Background.tentCameraHeight,
                          gStage3Background.lampLight, gStage3Background.lightSlant, gStage3Background.highView}),
      (std::vector<float>{2, 0, 450, 1, 1, 1}));

  std::vector<float> roadZ;
  for (const Stage3RoadPiece& piece : gStage3Background.roadPieces) {
    EXPECT_EQ(piece.kind, STAGE3_ROAD_STREET);
    roadZ.push_back(piece.z);
  }
  // Seven pieces 200 apart, from -200 to 1000, so the street reaches well behind and ahead of the
  // camera at z -300.
  EXPECT_EQ(roadZ, (std::vector<float>{-200, 0, 200, 400, 600, 800, 1000}));
  // 32 items: 14 lamps (a pair per road piece), 6 buildings and 12 trees.
  ASSERT_EQ(gStage3Background.scenery.size(), 32u);
  for (size_t i = 0; i < 14; ++i) {
    const Stage3SceneryItem& lamp = gStage3Background.scenery[i];
    EXPECT_EQ(lamp.kind, STAGE3_KIND_LAMP);
    EXPECT_FLOAT_EQ(lamp.x, i % 2 == 0 ? 110.0f : -110.0f) << "the right lamp first";
    // Lamps come in pairs, so lamp i stands on road piece i / 2. Lamps 0 and 1 are both at -200.
    EXPECT_FLOAT_EQ(lamp.z, roadZ[i / 2]);
    // The flicker test shows a lamp with a countdown of 40 or more is unlit at full light, so this
    // keeps the opening street dark.
    EXPECT_GE(lamp.lampCountdown, 40) << "the dusk street opens with its lamps dark";
  }
  std::vector<float> buildingZ, treeZ;
  for (const Stage3SceneryItem& b : SceneryOfKind(STAGE3_KIND_BUILDING)) {
    EXPECT_FLOAT_EQ(std::fabs(b.x), 300.0f);
    buildingZ.push_back(b.z);
  }
  for (const Stage3SceneryItem& t : SceneryOfKind(STAGE3_KIND_TREE)) treeZ.push_back(t.z);
  // Buildings stand on the pieces at 0, 400 and 800, two per piece. Tree groups of four stand on
  // the pieces in between.
  EXPECT_EQ(buildingZ, (std::vector<float>{0, 0, 400, 400, 800, 800}));
  EXPECT_EQ(treeZ, (std::vector<float>{200, 200, 200, 200, 600, 600, 600, 600, 1000, 1000, 1000, 1000}));
  EXPECT_EQ(SceneryOfKind(STAGE3_KIND_TREE)[0].x, 300.0f);
  EXPECT_EQ(SceneryOfKind(STAGE3_KIND_TREE)[3].x, -250.0f);

  const Stage3BackgroundModels m = gStage3Background.models;
  // Twelve model handles. Requiring each to be valid and greater than the one before checks both
  // that it loaded and that the load order matches this list.
  const std::vector<int> models = {m.ring,     m.seat,     m.spotlight, m.lightCast, m.bigTent, m.lamp,
                                   m.lampGlow, m.building, m.tree,      m.road,      m.roadEnd, m.plazaShade};
  for (size_t i = 0; i < models.size(); ++i) {
    EXPECT_NE(models[i], -1) << i;
    if (i > 0) {
      EXPECT_LT(models[i - 1], models[i]) << "loaded in the listed order";
    }
  }
  // The lamp light is a picture handle, not a model, which is why the live model count below is 12
  // rather than 13.
  ASSERT_NE(m.lampLight, -1);
  EXPECT_NE(FindAnyHandle(m.lampLight), nullptr);
  EXPECT_EQ(Headless3D().LiveModels(), 12);

  // Freeing must release the models and the picture, reset the handles to -1 and empty both lists.
  // A second free on that state must then do nothing harmful.
  Stage3FreeBackground();
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  EXPECT_EQ(FindAnyHandle(m.lampLight), nullptr) << "the picture is released too";
  EXPECT_EQ(gStage3Background.models.lampLight, -1);
  EXPECT_EQ(gStage3Background.models.ring, -1);
  EXPECT_TRUE(gStage3Background.roadPieces.empty());
  EXPECT_TRUE(gStage3Background.scenery.empty());
  Stage3FreeBackground();  // nothing left to release
}

// ---- the street -----------------------------------------------------------------

TEST_F(Stage3BackgroundTest, TheStreetScrollsTwoUnitsAStepWithoutAGap) {
  // On every step the pieces stay exactly 200 apart and still span from -200 or nearer to 1000 or
  // beyond. New pieces must therefore be added in step with the old ones being dropped.
  for (int step = 1; step <= 1200; ++step) {
    Stage3UpdateBackground();
    ASSERT_GE(gStage3Background.roadPieces.size(), 2u);
    for (size_t i = 1; i < gStage3Background.roadPieces.size(); ++i) {
      ASSERT_FLOAT_EQ(gStage3Background.roadPieces[i].z - gStage3Background.roadPieces[i - 1].z, 200.0f)
          << "step " << step;
    }
    ASSERT_GE(gStage3Background.roadPieces.back().z, 1000.0f) << "step " << step;
    ASSERT_LE(gStage3Background.roadPieces.front().z, -200.0f) << "step " << step;
  }
  EXPECT_EQ(gStage3Background.timer, 1200);
  // A piece is made every 100 steps and moves 2 units a step, so the newest one has covered 200
  // units since it was made and now sits at 1000.
  EXPECT_FLOAT_EQ(gStage3Background.roadPieces.back().z, 1000.0f) << "the piece of timer 1100, 100 steps on";
}

TEST_F(Stage3BackgroundTest, BuildingsAndTreeGroupsTakeTurnsEveryHundredSteps) {
  const auto newest = []() {
    std::vector<int> kinds;
    for (const Stage3SceneryItem& item : gStage3Background.scenery) {
      // Only items made within the last 49 steps are still beyond 1100. An item made 50 steps ago
      // has already been carried 100 units further back, so each check sees just the newest
      // piece's items.
      if (item.z > 1100.0f) kinds.push_back(item.kind);
    }
    return kinds;
  };
  Steps(1);
  // The kind codes are 2 for lamps, 0 for buildings and 1 for trees. Each piece adds its lamp pair
  // before its building pair or tree group.
  EXPECT_EQ(newest(), (std::vector<int>{2, 2, 0, 0})) << "timer 0: lamps, then buildings";
  Steps(50);
  EXPECT_TRUE(newest().empty()) << "nothing new between the pieces";
  Steps(50);
  EXPECT_EQ(newest(), (std::vector<int>{2, 2, 1, 1, 1, 1})) << "timer 100: lamps, then a tree group";
  Steps(100);
  EXPECT_EQ(newest(), (std::vector<int>{2, 2, 0, 0}));
}

TEST_F(Stage3BackgroundTest, EachNewPieceDrawsTheCountdownsOfItsTwoLampsRightLampFirst) {
  // Seven numbers from seed 123, with values in 0 to 399. The three pieces use six of them for
  // their lamps and the seventh must stay unused.
  const std::vector<int> expected = Draws(123, 7, 400);
  SeedRandom(123);
  // Steps with timers 0 to 200 include three multiples of 100, so three pieces and six new lamps.
  Steps(201);  // pieces at timers 0, 100 and 200
  std::vector<int> countdowns;
  std::vector<float> sides;
  const std::vector<Stage3SceneryItem> lamps = SceneryOfKind(STAGE3_KIND_LAMP);
  ASSERT_EQ(lamps.size(), 14u + 6u);
  for (size_t i = 14; i < lamps.size(); ++i) {  // after the lamps of the opening street
    const Stage3SceneryItem& lamp = lamps[i];
    countdowns.push_back(lamp.lampCountdown);
    sides.push_back(lamp.x);
  }
  // Each new lamp's countdown is 100 plus one draw, taken in lamp order: right, left, right, left.
  EXPECT_EQ(countdowns, (std::vector<int>{100 + expected[0], 100 + expected[1], 100 + expected[2], 100 + expected[3],
                                          100 + expected[4], 100 + expected[5]}));
  EXPECT_EQ(sides, (std::vector<float>{110, -110, 110, -110, 110, -110}));
  EXPECT_EQ(RandomInt(400), expected[6]) << "steps without a new piece draw nothing";
}

TEST_F(Stage3BackgroundTest, AnObjectReachingMinus700IsRemovedAndTheRestKeepTheirOrder) {
  // The opening piece at -200 has moved 249 × 2 = 498 units to -698. The next step brings it to
  // exactly -700.
  Steps(249);
  EXPECT_FLOAT_EQ(gStage3Background.roadPieces.front().z, -698.0f);
  EXPECT_FLOAT_EQ(gStage3Background.scenery.front().z, -698.0f) << "the first lamp pair";
  const size_t lampsBefore = SceneryOfKind(STAGE3_KIND_LAMP).size();
  Steps(1);
  // The next piece started at 0 and is now at 0 - 500. The piece at -700 went together with its
  // lamp pair.
  EXPECT_FLOAT_EQ(gStage3Background.roadPieces.front().z, -500.0f) << "the piece at exactly -700 is gone";
  EXPECT_EQ(SceneryOfKind(STAGE3_KIND_LAMP).size(), lampsBefore - 2);
  for (size_t i = 1; i < gStage3Background.roadPieces.size(); ++i)
    EXPECT_LT(gStage3Background.roadPieces[i - 1].z, gStage3Background.roadPieces[i].z);
  for (const Stage3SceneryItem& item : gStage3Background.scenery) EXPECT_GT(item.z, -700.0f);
}

// ---- the plaza and the arrival ----------------------------------------------------------

TEST_F(Stage3BackgroundTest, ThePlazaIsPlacedWhenTheTimerIsNextAMultipleOf200) {
  struct Case {
    int timerAtCue;
    int stepsToPlaza;
  };
  // The plaza waits for the timer's next multiple of 200. At 400 it comes on the next step; at 401
  // it waits through timers 401 to 600, 200 steps; at 599 it takes 2 steps; and at 0 it takes 1.
  for (const Case& c : {Case{400, 1}, Case{401, 200}, Case{599, 2}, Case{0, 1}}) {
    SCOPED_TRACE(c.timerAtCue);
    // Free and reload so each case restarts the street at timer 0 before stepping to its cue.
    Stage3FreeBackground();
    Stage3LoadBackground();
    Steps(c.timerAtCue);
    gStage3Background.phase = 1;
    int steps = 0;
    while (gStage3Background.phase == 1 && steps < 300) {
      Stage3UpdateBackground();
      ++steps;
    }
    EXPECT_EQ(steps, c.stepsToPlaza);
    EXPECT_EQ(gStage3Background.phase, 80);
    EXPECT_EQ(gStage3Background.timer, 1) << "the timer starts again at the plaza";
  }
}

TEST_F(Stage3BackgroundTest, ThePlazaStepPlacesLampsTreesAndTheTentAndDrawsExactly124Numbers) {
  Steps(400);
  gStage3Background.phase = 1;
  const size_t roadBefore = gStage3Background.roadPieces.size();
  const size_t sceneryBefore = gStage3Background.scenery.size();
  // 125 numbers below 30. The plaza step must consume the first 124, so d[124] is the next one the
  // generator gives.
  const std::vector<int> d = Draws(5, 125, 30);
  SeedRandom(5);
  Steps(1);
  EXPECT_EQ(RandomInt(30), d[124]) << "124 draws, no more";
  // The scroll slows by 0.00125 a step from the plaza step on, and everything placed that step has
  // already moved by this reduced speed.
  const float moved = 2.0f - 0.00125f;  // the plaza step already slows the scroll
  EXPECT_FLOAT_EQ(gStage3Background.scrollSpeed, moved);

  ASSERT_EQ(gStage3Background.roadPieces.size(), roadBefore + 1) << "no street piece of its own";
  EXPECT_EQ(gStage3Background.roadPieces.back().kind, STAGE3_ROAD_STREET_END);
  EXPECT_FLOAT_EQ(gStage3Background.roadPieces.back().z, 1600.0f - moved);
  // 10 lamps, 10 street trees, 52 ellipse trees and the tent: 73 items. The trees use two draws
  // each, 20 + 104 = 124 draws.
  ASSERT_EQ(gStage3Background.scenery.size(), sceneryBefore + 10 + 10 + 52 + 1);
  const std::vector<Stage3SceneryItem> added(gStage3Background.scenery.begin() + static_cast<long>(sceneryBefore),
                                             gStage3Background.scenery.end());
  // After the pair at the street's 1200, the lamps stand on a circle of radius 260 around (0,
  // 1600). For example, 260 sin 60° gives 225.17 and 1600 + 260 cos 60° gives 1730. The others sit
  // at 90°, 120° and 150°, mirrored left and right.
  const float lampX[10] = {110, -110, 225.17f, -225.17f, 260, -260, 225.17f, -225.17f, 130, -130};
  const float lampZ[10] = {1200, 1200, 1730.0f, 1730.0f, 1600, 1600, 1470.0f, 1470.0f, 1374.83f, 1374.83f};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(added[i].kind, STAGE3_KIND_LAMP);
    EXPECT_NEAR(added[i].x, lampX[i], 0.01f);
    EXPECT_NEAR(added[i].z, lampZ[i] - moved, 0.01f);
    // Plaza lamps start at countdown 0, so they are lit as soon as they are drawn.
    EXPECT_EQ(added[i].lampCountdown, 0) << "lit at once";
  }
  for (size_t i = 10; i < 72; ++i) EXPECT_EQ(added[i].kind, STAGE3_KIND_TREE) << i;
  // The street trees: z jittered first, then x; right tree, then left.
  EXPECT_FLOAT_EQ(added[10].z, 1000.0f + (d[0] - 15) - moved);
  EXPECT_FLOAT_EQ(added[10].x, 250.0f + (d[1] - 15));
  EXPECT_FLOAT_EQ(added[11].z, 1000.0f + (d[2] - 15) - moved);
  EXPECT_FLOAT_EQ(added[11].x, -250.0f + (d[3] - 15));
  EXPECT_FLOAT_EQ(added[19].z, 1200.0f + (d[18] - 15) - moved);
  // The ellipses from n = 12: inner, outer at +a, then inner, outer at -a.
  const double a = 12 * 3.14159265358979 / 16;
  EXPECT_NEAR(added[20].z, 1600 + 350 * std::cos(a) + (d[20] - 15) - moved, 1e-3);
  EXPECT_NEAR(added[20].x, 380 * std::sin(a) + (d[21] - 15), 1e-3);
  EXPECT_NEAR(added[21].z, 1600 + 500 * std::cos(a) + (d[22] - 15) - moved, 1e-3);
  EXPECT_NEAR(added[21].x, 500 * std::sin(a) + (d[23] - 15), 1e-3);
  EXPECT_NEAR(added[22].x, -380 * std::sin(a) + (d[25] - 15), 1e-3);
  // n = 0: both trees of an ellipse stand on the same spot with their own jitter.
  EXPECT_NEAR(added[68].z, 1600 + 350 + (d[116] - 15) - moved, 1e-3);
  EXPECT_NEAR(added[68].x, d[117] - 15, 1e-3);
  EXPECT_NEAR(added[70].z, 1600 + 350 + (d[120] - 15) - moved, 1e-3);
  EXPECT_NEAR(added[70].x, d[121] - 15, 1e-3);
  const Stage3SceneryItem& tent = added.back();
  EXPECT_EQ(tent.kind, STAGE3_KIND_BIG_TENT);
  EXPECT_FLOAT_EQ(tent.x, 0.0f);
  EXPECT_FLOAT_EQ(tent.z, 1600.0f - moved);
  // The plaza step adds no buildings. The newest building therefore lies behind the new street
  // end.
  EXPECT_TRUE(SceneryOfKind(STAGE3_KIND_BUILDING).back().z < 1200.0f - 2) << "no buildings on the plaza step";
}

TEST_F(Stage3BackgroundTest, TheArrivalSlowsTheScrollTurnsTheLightThenFadesIntoTheStillTent) {
  StepsToThePlaza();
  const std::vector<int> next = Draws(9, 1, 400);
  SeedRandom(9);
  // The light slant falls from 1 to 0 over the 500 steps after the plaza.
  Steps(499);
  EXPECT_NEAR(gStage3Background.lightSlant, 0.0f, 1e-4f) << "the light turns in 500 steps";
  Steps(500);
  EXPECT_FLOAT_EQ(gStage3Background.lightSlant, 0.0f);
  EXPECT_EQ(gStage3Background.phase, 80);
  EXPECT_EQ(gStage3Background.cues.highView, 1);
  EXPECT_FLOAT_EQ(gStage3Background.fade, 0.0f);
  Steps(1);  // timer 1000
  EXPECT_EQ(gStage3Background.phase, 90);
  EXPECT_EQ(gStage3Background.cues.highView, 0) << "the arrival lowers the town camera";
  // 2 - 1001 × 0.00125 = 0.74875: the plaza step's slowdown plus 1000 more.
  EXPECT_NEAR(gStage3Background.scrollSpeed, 0.74875f, 1e-4f) << "1001 slowdowns";
  EXPECT_FLOAT_EQ(gStage3Background.fade, 0.01f) << "the fade starts on the same step";
  // Once the plaza is placed, the street adds no more pieces, so no lamp countdown is drawn and
  // seed 9's first number is still next.
  EXPECT_EQ(RandomInt(400), next[0]) << "no street objects after the plaza";
  const float speed = gStage3Background.scrollSpeed;
  const float tentZ = gStage3Background.scenery.back().z;
  Steps(1);
  EXPECT_FLOAT_EQ(gStage3Background.scenery.back().z, tentZ - speed) << "the speed holds in phase 90";
  int steps = 1;
  // The fade grows by 0.01 a step from 0.01, so about 99 more steps bring it to 1 and switch to
  // phase 100.
  while (gStage3Background.phase == 90 && steps < 200) {
    Stage3UpdateBackground();
    ++steps;
  }
  EXPECT_NEAR(steps, 99, 1);
  EXPECT_EQ(gStage3Background.phase, 100);
  EXPECT_FLOAT_EQ(gStage3Background.fade, 1.0f);
  const float stillZ = gStage3Background.scenery.back().z;
  Steps(60);
  EXPECT_FLOAT_EQ(gStage3Background.scenery.back().z, stillZ) << "nothing scrolls in the tent";
  // In the tent the fade falls by 0.01 a step: 1 - 60 × 0.01 = 0.4. Sixty more steps would go
  // below 0, where it is held.
  EXPECT_NEAR(gStage3Background.fade, 0.4f, 1e-4f);
  Steps(60);
  EXPECT_EQ(gStage3Background.fade, 0.0f) << "the fade stops at 0";
}

TEST_F(Stage3BackgroundTest, TheTownCameraAndFogFollowTheHighViewCue) {
  struct Case {
    int stepsWithoutCue;
    float height, pitch, fogStart, fogEnd;
  };
  // With the cue off, the view moves from high (850, pitch π/3, fog 700 to 1800) to low (450, π/4,
  // 500 to 1200) over 400 steps. At 200 steps every value is halfway, for example a pitch of
  // 7π/24.
  const Case cases[] = {{0, 850, kPi / 3, 700, 1800},
                        {200, 650, kPi / 4 + kPi / 24, 600, 1500},
                        {400, 450, kPi / 4, 500, 1200},
                        {500, 450, kPi / 4, 500, 1200}};
  int done = 0;
  gStage3Background.cues.highView = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepsWithoutCue);
    // Steps only the difference from the previous case, so the four cases run as one continuous
    // play.
    Steps(c.stepsWithoutCue - done);
    done = c.stepsWithoutCue;
    DrawNow(10);
    const Kit3DState& s = Headless3D().Recorded().at(0).state;
    EXPECT_NEAR(s.cameraY, c.height, 0.05f);
    EXPECT_NEAR(s.pitch, c.pitch, 1e-4f);
    EXPECT_NEAR(s.fogStart, c.fogStart, 0.05f);
    EXPECT_NEAR(s.fogEnd, c.fogEnd, 0.05f);
    EXPECT_FLOAT_EQ(s.cameraZ, -300.0f);
    EXPECT_EQ(s.roll, 0.0f);
  }
  gStage3Background.cues.highView = 1;
  Steps(40);
  // The high view rises at the same rate it fell: 40 / 400 = 0.1.
  EXPECT_NEAR(gStage3Background.highView, 0.1f, 1e-4f) << "the cue lifts it again";
}

// ---- night --------------------------------------------------------------------------

TEST_F(Stage3BackgroundTest, NightfallDimsTheLightAndCountsTheLampsDownEvenInTheTent) {
  gStage3Background.phase = 100;
  // A tree's countdown field is set too, to check that only lamps change theirs.
  gStage3Background.scenery = {
      {STAGE3_KIND_LAMP, 110, 0, 100}, {STAGE3_KIND_LAMP, -110, 0, 1500}, {STAGE3_KIND_TREE, 300, 0, 7}};
  Steps(500);
  EXPECT_EQ(gStage3Background.lampLight, 1.0f) << "no night before the cue";
  gStage3Background.cues.nightfall = 1;
  Steps(990);
  // After the cue the lamp light falls by 0.00025 a step: 1 - 990 × 0.00025 = 0.7525. That is
  // still above 0.75, so no countdown has moved yet.
  EXPECT_NEAR(gStage3Background.lampLight, 0.7525f, 1e-4f);
  EXPECT_EQ(gStage3Background.scenery[0].lampCountdown, 100) << "lamps wait until the level is below 0.75";
  Steps(20);
  EXPECT_LT(gStage3Background.scenery[0].lampCountdown, 100);
  // About ten of these twenty steps pass before the light drops below 0.75. The countdown has then
  // fallen by a few steps, but by fewer than 15.
  EXPECT_GT(gStage3Background.scenery[0].lampCountdown, 85);
  Steps(1000);
  EXPECT_EQ(gStage3Background.lampLight, 0.5f) << "night stops at half the light";
  // The first lamp's countdown of 100 is long spent and held at 0. The second lamp started at 1500
  // and is still counting.
  EXPECT_EQ(gStage3Background.scenery[0].lampCountdown, 0) << "a countdown stops at 0";
  EXPECT_GT(gStage3Background.scenery[1].lampCountdown, 0);
  EXPECT_EQ(gStage3Background.scenery[2].lampCountdown, 7) << "only lamps count down";
}

TEST_F(Stage3BackgroundTest, ALampFlickersOnInTheLastFortyStepsAndEveryLampBurnsAtNight) {
  struct Case {
    int32_t countdown;
    float light;
    bool lit;
  };
  // At full light, a lamp whose countdown is under 40 flickers: 0 to 3, 9, 15 and 30 are lit,
  // while 4, 10 and 39 are not. At 40 or more it stays dark. A lamp light of 0.6 or below lights
  // every lamp, but 0.61 does not.
  const Case cases[] = {{0, 1, true},   {3, 1, true},    {4, 1, false},     {9, 1, true},
                        {10, 1, false}, {15, 1, true},   {30, 1, true},     {39, 1, false},
                        {45, 1, false}, {500, 1, false}, {500, 0.6f, true}, {500, 0.61f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "countdown " << c.countdown << " light " << c.light);
    gStage3Background.roadPieces.clear();
    gStage3Background.scenery = {{STAGE3_KIND_LAMP, 110, 500, c.countdown}};
    gStage3Background.lampLight = c.light;
    DrawNow(0);
    const Stage3BackgroundModels& m = gStage3Background.models;
    const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
    // A lit lamp makes three draws, glow, post and light quad. A dark lamp makes the post alone.
    ASSERT_EQ(all.size(), c.lit ? 3u : 1u);
    const RecordedDraw3D& post = c.lit ? all[1] : all[0];
    EXPECT_EQ(post.model.handle, m.lamp);
    EXPECT_NEAR(post.model.world.m[0], 0.18f, 1e-6f);
    EXPECT_EQ((std::vector<float>{X(post), Y(post), Z(post)}), (std::vector<float>{110, 0, 500}));
    EXPECT_TRUE(post.state.fogOn);
    if (!c.lit) continue;
    const RecordedDraw3D& glow = all[0];
    EXPECT_EQ(glow.model.handle, m.lampGlow);
    EXPECT_FALSE(glow.state.fogOn) << "the glow shines through the fog";
    EXPECT_FALSE(glow.model.depthTest);
    EXPECT_FALSE(glow.model.depthWrite);
    EXPECT_EQ(glow.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
    EXPECT_NEAR(glow.model.world.m[0], 1.0f, 1e-6f);
    const RecordedDraw3D& light = all[2];
    ASSERT_EQ(light.kind, RecordedDraw3D::Kind::Triangles);
    EXPECT_EQ(light.texture, TextureOfHandle(m.lampLight));
    EXPECT_EQ(light.drawState.blendMode, BLEND_ADD);
    EXPECT_EQ(light.drawState.blendValue, 192);
    EXPECT_FALSE(light.state.fogOn);
    EXPECT_FALSE(light.state.depthTest);
    EXPECT_FALSE(light.state.depthWrite);
    float cx = 0, cy = 0, cz = 0, minX = 1e9f, maxX = -1e9f;
    // The quad's six vertices are two triangles, so dividing each coordinate by 6 and summing
    // gives their mean, the quad's centre.
    for (const KitVertex3D& v : light.vertices) {
      cx += v.x / 6;
      cy += v.y / 6;
      cz += v.z / 6;
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
    }
    EXPECT_NEAR(cx, 110, 0.01f);
    EXPECT_NEAR(cy, 100, 0.01f) << "centred over the lamp";
    EXPECT_NEAR(cz, 500, 0.01f);
    EXPECT_NEAR(maxX - minX, 30, 0.01f) << "30 units wide";
    // The lamp drawing must return the 2D blend state to none at 255 after its additive quad.
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().blendValue, 255);
  }
}

// ---- the town picture ---------------------------------------------------------------------

TEST_F(Stage3BackgroundTest, TheTownDrawsRoadThenSceneryFarthestFirstUnderTheEveningLight) {
  DrawNow(321);
  const Stage3BackgroundModels& m = gStage3Background.models;
  const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
  // Seven road pieces and 32 scenery items at full light, with every opening countdown at 40 or
  // more, so no lamp adds a glow or a quad.
  ASSERT_EQ(all.size(), 7u + 32u) << "no lamp is lit in the evening";
  EXPECT_TRUE(TriangleDraws().empty());
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(all[i].model.handle, m.road);
    // Road pieces go from 1000 down to -200.
    EXPECT_FLOAT_EQ(Z(all[i]), 1000.0f - 200.0f * i) << "farthest first";
    for (int material = 0; material < 4; ++material) {
      const ColorF& diffuse = all[i].model.materials.at(material).colors.diffuse;
      const ColorF& ambient = all[i].model.materials.at(material).colors.ambient;
      EXPECT_EQ((std::vector<float>{diffuse.r, diffuse.g, diffuse.b, ambient.r, ambient.g, ambient.b}),
                (std::vector<float>(6, 1.0f)))
          << "road material " << material;
    }
  }
  // Scenery from the last item to the first.
  for (size_t i = 0; i < 32; ++i) {
    // Scenery is drawn from the back of the list. The opening street lists items from near to far,
    // so this also draws the farthest first.
    const Stage3SceneryItem& item = gStage3Background.scenery[31 - i];
    const RecordedDraw3D& d = all[7 + i];
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(X(d), item.x);
    EXPECT_FLOAT_EQ(Z(d), item.z);
    switch (item.kind) {
      case STAGE3_KIND_BUILDING:
        EXPECT_EQ(d.model.handle, m.building);
        EXPECT_FLOAT_EQ(Y(d), 5.0f);
        for (int material = 0; material < 3; ++material) {
          EXPECT_EQ(d.model.materials.at(material).colors.diffuse.g, 1.0f);
        }
        break;
      case STAGE3_KIND_TREE: {
        EXPECT_EQ(d.model.handle, m.tree);
        EXPECT_FLOAT_EQ(Y(d), 20.0f);
        // Trees are turned by π/5 toward their own side of the road at scale 2.5. Elements 0 and 2
        // are the x row of that turn about the vertical axis.
        const float turn = item.x > 0 ? kPi / 5 : -kPi / 5;
        EXPECT_NEAR(d.model.world.m[0], 2.5f * std::cos(turn), 1e-5f);
        EXPECT_NEAR(d.model.world.m[2], -2.5f * std::sin(turn), 1e-5f);
        EXPECT_FALSE(d.model.depthWrite) << "the trees do not write depth";
        EXPECT_TRUE(d.model.depthTest);
        break;
      }
      case STAGE3_KIND_LAMP: EXPECT_EQ(d.model.handle, m.lamp); break;
      default: ADD_FAILURE() << "kind " << item.kind;
    }
  }
  const Kit3DState& s = all[0].state;
  EXPECT_TRUE(s.depthTest);
  EXPECT_TRUE(s.depthWrite);
  EXPECT_EQ(s.cullMode, CULL_BACK);
  EXPECT_TRUE(s.lightingOn);
  // The kit keeps the direction as a unit vector.
  const float length = std::sqrt(2.0f + 0.001f * 0.001f);
  EXPECT_NEAR(s.lightDir[0], -1 / length, 1e-6f);
  EXPECT_NEAR(s.lightDir[1], -1 / length, 1e-6f);
  EXPECT_NEAR(s.lightDir[2], 0.001f / length, 1e-6f);
  EXPECT_EQ((std::vector<float>{s.lightDiffuse.r, s.lightDiffuse.g, s.lightDiffuse.b, s.lightDiffuse.a}),
            (std::vector<float>{0.8f, 0.55f, 0.4f, 0}));
  EXPECT_EQ((std::vector<float>{s.lightAmbient.r, s.lightAmbient.g, s.lightAmbient.b, s.lightAmbient.a}),
            (std::vector<float>{0.5f, 0.4f, 0.3f, 0}));
  EXPECT_EQ(s.lightSpecular.r + s.lightSpecular.g + s.lightSpecular.b + s.lightSpecular.a, 0.0f);
  EXPECT_TRUE(s.fogOn);
  EXPECT_EQ((std::vector<int>{s.fogR, s.fogG, s.fogB}), (std::vector<int>{255, 220, 174}));
  EXPECT_FLOAT_EQ(s.farDistance, 2000);
  EXPECT_FLOAT_EQ(s.nearDistance, 1);
  EXPECT_NEAR(s.fov, kPi / 4, 1e-5f);
  EXPECT_EQ(s.yaw, 0.0f);
  // The only flat draw is the black fill, and it comes before the first 3D draw.
  ASSERT_EQ(Flat().size(), 1u);
  EXPECT_EQ(Flat()[0].shape.color, MakeColorCode(0, 0, 0));
  EXPECT_EQ(all[0].drawsBefore, 1u);
  // After the town is drawn, the 3D state is left with fog, depth test, depth writes and culling
  // all off.
  EXPECT_FALSE(CurrentKit3DState().fogOn);
  EXPECT_FALSE(CurrentKit3DState().depthTest);
  EXPECT_FALSE(CurrentKit3DState().depthWrite);
  EXPECT_EQ(CurrentKit3DState().cullMode, CULL_NONE);
}

TEST_F(Stage3BackgroundTest, NightAndTheFadeTintTheTownLightAndFog) {
  gStage3Background.lampLight = 0.5f;
  gStage3Background.lightSlant = 0.25f;
  gStage3Background.fade = 0.5f;
  gStage3Background.highView = 0;
  DrawNow(0);
  const Kit3DState& s = Headless3D().Recorded().at(0).state;
  // At lamp light 0.5, the red and green of the diffuse light and all of the ambient light are
  // half their evening values, for example 0.8 × 0.5 = 0.4. Blue diffuse, however, rises to 0.55.
  EXPECT_EQ((std::vector<int>{s.fogR, s.fogG, s.fogB}), (std::vector<int>{127, 100, 72}));
  // The x to y ratio of the light direction follows the slant: 1 in the evening draw, 0.25 here.
  EXPECT_NEAR(s.lightDir[0] / s.lightDir[1], 0.25f, 1e-5f) << "the light has turned";
  EXPECT_NEAR(s.lightDiffuse.r, 0.4f, 1e-6f);
  EXPECT_NEAR(s.lightDiffuse.g, 0.275f, 1e-6f);
  EXPECT_NEAR(s.lightDiffuse.b, 0.55f, 1e-6f);
  EXPECT_NEAR(s.lightAmbient.r, 0.2f, 1e-6f);
  EXPECT_NEAR(s.lightAmbient.g, 0.2f, 1e-6f);
  EXPECT_NEAR(s.lightAmbient.b, 0.15f, 1e-6f);
  // With the high view at 0, the camera would stand at 450 and pitch π/4. A fade of 0.5 takes 175
  // off the height and π/10 off the pitch.
  EXPECT_NEAR(s.cameraY, 450 - 175, 1e-3f) << "the fade lowers the camera";
  EXPECT_NEAR(s.pitch, kPi / 4 - kPi / 10, 1e-5f);
  // All 14 opening lamps are lit because a lamp light of 0.5 is at or below 0.6.
  EXPECT_EQ(TriangleDraws().size(), 14u) << "at night every lamp burns";
}

// The fade box goes over everything, after the darken overlay, only while the fade is above 0.
TEST_F(Stage3BackgroundTest, TheFadeBoxCoversTheBackgroundOnlyWhileTheFadeIsAboveZero) {
  struct Case {
    int phase;
    float fade;
    uint8_t darken;
    int alpha;  // 0: no box
  };
  // The box's alpha is the fade times 255, truncated: 0.5 gives 127, 0.999 gives 254 and 0.2 gives
  // 51. A fade of 0 draws no box in either phase.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{90, 0.5f, 0, 127}, Case{100, 0.999f, 0, 254}, Case{100, 0, 1, 0},
                        Case{90, 0.2f, 1, 51}}) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " fade " << c.fade);
    gStage3Background.phase = c.phase;
    gStage3Background.fade = c.fade;
    gConfig.darkenBackground = c.darken;
    // The blend state is left additive on purpose, to check that the draw sets its own blend and
    // restores none at 255 afterwards.
    SetBlendMode(BLEND_ADD, 40);
    DrawNow(77);
    const std::vector<RecordedDraw> flat = Flat();
    ASSERT_EQ(flat.size(), 1u + c.darken + (c.alpha > 0 ? 1u : 0u));
    EXPECT_EQ(flat[0].shape.color, MakeColorCode(0, 0, 0));
    EXPECT_EQ(Headless3D().Recorded().back().drawsBefore, 1u) << "every box after the 3D";
    if (c.darken) {
      // With darkening on, the overlay at blend 96 is the second flat draw, between the black fill
      // and the fade box.
      EXPECT_EQ(flat[1].state.blendValue, 96);
    }
    if (c.alpha > 0) {
      const RecordedDraw& box = flat.back();
      EXPECT_EQ(box.shape.kind, ShapeKind::FilledRect);
      EXPECT_EQ(box.shape.color, MakeColorCode(0, 0, 0));
      EXPECT_EQ((std::vector<int>{box.shape.x1, box.shape.y1, box.shape.x2, box.shape.y2}),
                (std::vector<int>{0, 0, 800, 600}));
      EXPECT_EQ(box.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(box.state.blendValue, c.alpha);
    }
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().blendValue, 255);
  }
}

// ---- inside the tent ----------------------------------------------------------------------

TEST_F(Stage3BackgroundTest, TheTentCameraCirclesTheRingAndSinksOnceTheFirstFormBreaks) {
  gStage3Background.phase = 100;
  // At this argument the camera is a quarter of the way round a circle of radius 300, at x 300 and
  // z 0, and faces the ring's middle.
  DrawNow(1250);  // a quarter circle: theta = pi / 2
  Kit3DState s = Headless3D().Recorded().at(0).state;
  EXPECT_NEAR(s.cameraX, 300, 1e-3f);
  EXPECT_FLOAT_EQ(s.cameraY, 450);
  EXPECT_NEAR(s.cameraZ, 0, 1e-3f);
  EXPECT_NEAR(s.yaw, 1.5f * kPi, 1e-5f) << "facing the middle of the ring";
  EXPECT_NEAR(s.pitch, kPi / 4, 1e-6f);
  EXPECT_NEAR(s.roll, 0.2f, 1e-6f);
  Steps(300);
  // Phase 100 leaves the height at 450; only phase 110 lowers it.
  EXPECT_EQ(gStage3Background.tentCameraHeight, 450.0f) << "phase 100 keeps the height";

  gStage3Background.phase = 110;
  Steps(300);
  // In phase 110 the height drops one unit a step, from 450 to 150 in 300 steps, then to 149,
  // where it is held.
  EXPECT_EQ(gStage3Background.tentCameraHeight, 150.0f);
  Steps(1);
  EXPECT_EQ(gStage3Background.tentCameraHeight, 149.0f);
  Steps(50);
  EXPECT_EQ(gStage3Background.tentCameraHeight, 149.0f) << "it stops at 149";
  DrawNow(250);
  s = Headless3D().Recorded().at(0).state;
  // Both values equal their values at 450 (π/4 and 0.2) scaled by (height - 150) / 300. That
  // factor is 1 at 450 and -1/300 at 149.
  EXPECT_NEAR(s.pitch, -kPi / 1200, 1e-6f);
  EXPECT_NEAR(s.roll, -0.2f / 300, 1e-6f);
  EXPECT_FLOAT_EQ(s.cameraY, 149);
}

TEST_F(Stage3BackgroundTest, TheTentDrawsThreeTiersOfSeatsTheRingAndFiveSpotlights) {
  gStage3Background.phase = 100;
  const int32_t t = 600;
  DrawNow(t);
  const Stage3BackgroundModels& m = gStage3Background.models;
  const std::vector<RecordedDraw3D> all = Headless3D().Recorded();
  // 40 + 32 + 24 = 96 seat blocks, the ring, and a cone and floor spot for each of five
  // spotlights.
  ASSERT_EQ(all.size(), 96u + 1 + 10);
  struct Tier {
    size_t first;
    int count;
    float radius, y;
  };
  for (const Tier& tier : {Tier{0, 40, 320, 60}, Tier{40, 32, 280, 40}, Tier{72, 24, 250, 15}}) {
    // Only every seventh block is checked. Block i sits at angle 2πi / count on its tier's circle.
    for (int i = 0; i < tier.count; i += 7) {
      const RecordedDraw3D& d = all[tier.first + static_cast<size_t>(i)];
      SCOPED_TRACE(testing::Message() << "tier at " << tier.radius << " block " << i);
      const float a = 2 * kPi * i / tier.count;
      EXPECT_EQ(d.model.handle, m.seat);
      EXPECT_NEAR(X(d), tier.radius * std::cos(a), 1e-3f);
      EXPECT_FLOAT_EQ(Y(d), tier.y);
      EXPECT_NEAR(Z(d), tier.radius * std::sin(a), 1e-3f);
      EXPECT_NEAR(d.model.world.m[0], std::cos(kPi / 2 - a), 1e-5f) << "turned to face the middle";
      EXPECT_EQ(d.state.cullMode, CULL_NONE);
      EXPECT_TRUE(d.state.depthTest);
    }
  }
  const RecordedDraw3D& ring = all[96];
  EXPECT_EQ(ring.model.handle, m.ring);
  EXPECT_EQ((std::vector<float>{X(ring), Y(ring), Z(ring)}), (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(ring.state.cullMode, CULL_BACK);
  EXPECT_TRUE(ring.state.depthTest);
  for (const RecordedDraw3D& d : all) {
    EXPECT_FALSE(d.state.lightingOn);
    EXPECT_FALSE(d.state.fogOn);
    EXPECT_FLOAT_EQ(d.state.farDistance, 1000);
  }
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const RecordedDraw3D& cone = all[97 + 2 * static_cast<size_t>(i)];
    const RecordedDraw3D& spot = all[98 + 2 * static_cast<size_t>(i)];
    const float a = 2 * kPi * i / 5;
    const float px = 300 * std::cos(a), pz = 300 * std::sin(a);
    // Spotlight i hangs at height 300 on a circle of radius 300. Its floor spot circles 50 units
    // around a point a quarter of the way toward the lamp's ground position, with a period of 300
    // + 50i.
    const int period = 300 + 50 * i;
    const float phi = 2 * kPi * (t % period) / period;
    const float sx = 50 * std::cos(phi) + 0.25f * px, sz = 50 * std::sin(phi) + 0.25f * pz;
    EXPECT_EQ(cone.model.handle, m.spotlight);
    EXPECT_NEAR(X(cone), px, 1e-3f);
    EXPECT_FLOAT_EQ(Y(cone), 300);
    EXPECT_NEAR(Z(cone), pz, 1e-3f);
    // The cone's z axis points from the floor spot up to the lamp.
    const float dx = px - sx, dy = 300, dz = pz - sz, len = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(cone.model.world.m[8], dx / len, 1e-4f);
    EXPECT_NEAR(cone.model.world.m[9], dy / len, 1e-4f);
    EXPECT_NEAR(cone.model.world.m[10], dz / len, 1e-4f);
    EXPECT_FLOAT_EQ(cone.model.opacity, 0.5f);
    EXPECT_EQ(cone.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
    EXPECT_FALSE(cone.model.depthTest);
    EXPECT_FALSE(cone.model.depthWrite);
    EXPECT_FALSE(cone.state.depthTest);
    EXPECT_EQ(spot.model.handle, m.lightCast);
    EXPECT_NEAR(X(spot), sx, 1e-3f);
    EXPECT_FLOAT_EQ(Y(spot), 0);
    EXPECT_NEAR(Z(spot), sz, 1e-3f);
    EXPECT_FLOAT_EQ(spot.model.world.m[0], 2.0f) << "scale 2";
    EXPECT_FLOAT_EQ(spot.model.opacity, 0.35f);
    EXPECT_EQ(spot.model.materials.at(0).blendMode, MATERIAL_BLEND_ADD);
    EXPECT_FALSE(spot.model.depthTest);
  }
  // At t 600, spotlight 0's period is 300, so phi is 0 and the spot is at 50 + 0.25 × 300 = 125.
  EXPECT_NEAR(X(all[98]), 125, 1e-3f) << "spot 0 at the start of its circle";
  ASSERT_EQ(Flat().size(), 1u);
  EXPECT_EQ(all[0].drawsBefore, 1u);
}

TEST_F(Stage3BackgroundTest, ModelsThatFailToLoadDrawNothingAndTheStagePlaysOn) {
  Stage3FreeBackground();
  // From the root folder the stage's model and picture files are not found, so every handle stays
  // -1.
  ASSERT_TRUE(SetWorkingFolder(L"/"));
  Stage3LoadBackground();
  EXPECT_EQ(gStage3Background.models.road, -1);
  EXPECT_EQ(gStage3Background.models.lampLight, -1);
  gStage3Background.lampLight = 0.5f;
  DrawNow(10);
  EXPECT_TRUE(Headless3D().Recorded().empty());
  // With no models, the 3D pass draws nothing, but the black fill is still drawn.
  EXPECT_EQ(Flat().size(), 1u) << "the black fill is still drawn";
  StepsToThePlaza();
  // The update still runs the street and places the plaza without any loaded models.
  EXPECT_EQ(gStage3Background.phase, 80);
}

// ---- stage 3 through the in-game scene ------------------------------------------------

class Stage3BackgroundRun : public StageBackgroundRun<gStage3Background> {
 protected:
  // The countdowns of the lamps the street added during play: those beyond
  // where the farthest lamp of the opening street has scrolled to.
  static std::vector<int32_t> NewLampCountdowns() {
    std::vector<int32_t> out;
    for (const Stage3SceneryItem& lamp : SceneryOfKind(STAGE3_KIND_LAMP)) {
      // The farthest opening lamp started at 1000 and moves 2 a step, so only lamps the street
      // added since the load lie beyond 1000 - 2 × timer.
      if (lamp.z > 1000.0f - 2.0f * static_cast<float>(gStage3Background.timer)) out.push_back(lamp.lampCountdown);
    }
    return out;
  }
};

TEST_F(Stage3BackgroundRun, TheSceneLoadsStepsDrawsAndFreesTheBackgroundWithReplayableDraws) {
  // A phase left over from an earlier play must be reset when the stage starts.
  gStage3Background.phase = 110;  // left over from an earlier play
  SeedRandom(4321);
  StartStageAt(3);
  EXPECT_EQ(gStage3Background.phase, 0) << "stage start loads the background";
  EXPECT_EQ(Headless3D().LiveModels(), 12);
  Headless3D().SetRecording(true);
  for (int frame = 0; frame < 260; ++frame) {
    const size_t before = Headless3D().Recorded().size();
    RunFrame();
    // Each game frame must draw at least the evening town: 7 road pieces and 32 scenery items.
    ASSERT_GE(Headless3D().Recorded().size() - before, 7u + 32u) << "the town is drawn at frame " << frame;
  }
  ASSERT_GT(gStage.stageFrame, 200);
  EXPECT_EQ(gStage3Background.timer, gStage.stageFrame) << "one update per game step";
  const std::vector<int32_t> first = NewLampCountdowns();
  ASSERT_GE(first.size(), 4u);
  for (int32_t countdown : first) {
    EXPECT_GE(countdown, 100);
    // A countdown is 100 plus a draw from 0 to 399, so it cannot pass 499; the bound here is
    // looser.
    EXPECT_LE(countdown, 500);
  }
  gStage.endReason = END_QUIT;
  ExitStage();
  EXPECT_EQ(Headless3D().LiveModels(), 0) << "stage exit frees the background";
  EXPECT_TRUE(gStage3Background.scenery.empty());

  // The same play again gives the same lamps: their draws follow the stage's seed.
  SeedRandom(99);
  // Puts the generator in a different state from the first play before the stage starts. Matching
  // countdowns then show that the start sets the sequence itself.
  RandomInt(10);
  StartStageAt(3);
  for (int frame = 0; frame < 260; ++frame) RunFrame();
  EXPECT_EQ(gStage3Background.timer, gStage.stageFrame);
  EXPECT_EQ(NewLampCountdowns(), first);
  gStage.endReason = END_QUIT;
  ExitStage();
}

}  // namespace
