// The background tables and the backgrounds of the test stage and stage 1,
// drawn through the headless backends: the models they load from the
// stand-in set, the 3D draws and state they record, and the 2D drawn around
// them; then stage 1 played through the in-game scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "assets/asset_manifest.h"
#include "background_fixture.h"
#include "platform/backend3d.h"
#include "platform/headless/headless_3d.h"
#include "platform/kit_handles.h"
#include "platform/model_import.h"
#include "platform/paths.h"
#include "play/field.h"
#include "play/stage_definition.h"
#include "presentation/background_common.h"
#include "stages/stage1/stage1_background.h"
#include "stages/test_stage/test_stage_background.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/x_model.h"

namespace {

// Float pi, used for the expected field of view and for the trees' quarter turn; each comparison
// allows a small tolerance for rounding.
constexpr float kPi = 3.14159265f;

// Collects the recorded 3D draws of one model handle in the order they were drawn. The pointers
// aim into the recorder's list, so they are read before the next DrawAt clears it.
std::vector<const RecordedDraw3D*> ModelDraws(int handle) {
  std::vector<const RecordedDraw3D*> out;
  for (const RecordedDraw3D& draw : Headless3D().Recorded()) {
    if (draw.kind == RecordedDraw3D::Kind::Model && draw.model.handle == handle) out.push_back(&draw);
  }
  return out;
}

// The tests treat elements 12, 13 and 14 of the world matrix as the position the model was placed
// at, so these give its x, y and z on the ground.
float X(const RecordedDraw3D* d) { return d->model.world.m[12]; }
float Y(const RecordedDraw3D* d) { return d->model.world.m[13]; }
float Z(const RecordedDraw3D* d) { return d->model.world.m[14]; }

// The stand-in models are read from the generated asset folder, as the game
// reads them beside the program.
class BackgroundTest : public ::testing::Test {
 protected:
  // The headless backends go in first so the loads and draws that follow are recorded. The working
  // folder is moved so that relative model paths resolve under the asset staging folder, and the
  // old folder is kept for TearDown.
  void SetUp() override {
    InstallHeadlessBackends();
    previousFolder_ = GetWorkingFolder();
    ASSERT_TRUE(SetWorkingFolder(Utf8ToWide(AssetStagingDir())));
    ResetConfig();
  }

  // Both stages' backgrounds are freed through the table even when a test loaded neither; this
  // relies on a free of nothing doing nothing, as the second free in
  // LoadAndFreeKeepTheModelsOfTheStage shows. Recording stops, and the folder, the stage frame and
  // the config go back, so the next test starts at frame 0 with the default config.
  void TearDown() override {
    for (int stage = 0; stage < 2; ++stage) EditStageDefinition(stage)->freeBackground();
    Headless().SetRecording(false);
    Headless3D().SetRecording(false);
    SetWorkingFolder(previousFolder_);
    gStage.stageFrame = 0;
    ResetConfig();
  }

  // Draws stage `stage`'s background at stage frame `frame` into fresh records.
  static void DrawAt(int stage, int32_t frame) {
    // The stage frame is set first because the draw takes its scroll and camera sway from it. Both
    // recorders are emptied before recording starts, so the records hold this draw alone.
    gStage.stageFrame = frame;
    Headless().ClearRecorded();
    Headless3D().ClearRecorded();
    Headless().SetRecording(true);
    Headless3D().SetRecording(true);
    EditStageDefinition(stage)->drawBackground();
  }

  std::wstring previousFolder_;
};

// Stages 0 and 1 must hold their own load, free and draw functions. Every update slot must be set,
// because the loop asserts it before any slot is called.
TEST_F(BackgroundTest, TheTablesHoldTheTestStageAndStage1WhoseUpdatesDoNothing) {
  EXPECT_EQ(EditStageDefinition(0)->loadBackground, TestStageLoadBackground);
  EXPECT_EQ(EditStageDefinition(0)->freeBackground, TestStageFreeBackground);
  EXPECT_EQ(EditStageDefinition(0)->drawBackground, TestStageDrawBackground);
  EXPECT_EQ(EditStageDefinition(1)->loadBackground, Stage1LoadBackground);
  EXPECT_EQ(EditStageDefinition(1)->freeBackground, Stage1FreeBackground);
  EXPECT_EQ(EditStageDefinition(1)->drawBackground, Stage1DrawBackground);
  // The update slots of both do nothing (stages 2 to 5 have their own tests).
  Headless().SetRecording(true);
  Headless3D().SetRecording(true);
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    ASSERT_NE(EditStageDefinition(stage)->updateBackground, nullptr);
  }
  EditStageDefinition(0)->updateBackground();
  EditStageDefinition(1)->updateBackground();
  // Calling both updates with recording on must leave no 2D or 3D draw and no loaded model behind.
  EXPECT_TRUE(Headless().Recorded().empty());
  EXPECT_TRUE(Headless3D().Recorded().empty());
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

// A handle of -1 means not loaded, and a free puts every handle back to -1. The order checks
// expect the headless 3D backend to give each new model a larger handle than the one before.
TEST_F(BackgroundTest, LoadAndFreeKeepTheModelsOfTheStage) {
  TestStageLoadBackground();
  EXPECT_NE(gTestStageBackground.forestModel, -1);
  EXPECT_EQ(Headless3D().LiveModels(), 1);
  TestStageFreeBackground();
  EXPECT_EQ(gTestStageBackground.forestModel, -1);
  EXPECT_EQ(Headless3D().LiveModels(), 0);

  Stage1LoadBackground();
  const Stage1BackgroundModels& m = gStage1Background.models;
  for (int handle : {m.road, m.tree, m.lowTree, m.treeShade}) EXPECT_NE(handle, -1);
  EXPECT_LT(m.road, m.tree) << "loaded in the order road, tree, low tree, shade";
  EXPECT_LT(m.tree, m.lowTree);
  EXPECT_LT(m.lowTree, m.treeShade);
  EXPECT_EQ(Headless3D().LiveModels(), 4);
  Stage1FreeBackground();
  for (int handle : {m.road, m.tree, m.lowTree, m.treeShade}) EXPECT_EQ(handle, -1);
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  Stage1FreeBackground();  // a second free finds nothing left to release
}

TEST_F(BackgroundTest, ModelsThatFailToLoadDrawNothingAndTheStagePlaysOn) {
  // With "/" as the working folder the relative model paths find no file. The load leaves every
  // handle at -1, the draw skips all models, and only the 2D clear is recorded.
  ASSERT_TRUE(SetWorkingFolder(L"/"));
  Stage1LoadBackground();
  EXPECT_EQ(gStage1Background.models.road, -1);
  DrawAt(1, 10);
  EXPECT_TRUE(Headless3D().Recorded().empty());
  ASSERT_FALSE(Headless().Recorded().empty()) << "the clear colour is still drawn";
}

TEST_F(BackgroundTest, TheCameraRollSwaysOnceEveryThousandFrames) {
  // The points give 0 at the start of the 1000-frame period and ±0.2 at its quarter and
  // three-quarter marks. Frame 1250 repeats frame 250 one period later.
  EXPECT_NEAR(BackgroundRollSway(0), 0.0f, 1e-6f);
  EXPECT_NEAR(BackgroundRollSway(250), 0.2f, 1e-6f);
  EXPECT_NEAR(BackgroundRollSway(750), -0.2f, 1e-6f);
  EXPECT_NEAR(BackgroundRollSway(1250), 0.2f, 1e-6f);
}

TEST_F(BackgroundTest, TheTestStageForestIsDrawnTwiceOneTileApartInFog) {
  // The darken flag is turned on to show that the test stage ignores it: exactly one 2D draw is
  // still expected below.
  gConfig.darkenBackground = 1;  // the test stage has no darken overlay
  TestStageLoadBackground();
  // Frames 0, 37 and 99 fall inside the first tile, 100 wraps back to an offset of 0, and 250
  // gives 50. At t = 37 the tiles sit at z -37 and 63.
  for (int32_t t : {0, 37, 99, 100, 250}) {
    SCOPED_TRACE(t);
    DrawAt(0, t);
    const std::vector<const RecordedDraw3D*> draws = ModelDraws(gTestStageBackground.forestModel);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(Z(draws[0]), -static_cast<float>(t % 100));
    EXPECT_FLOAT_EQ(Z(draws[1]), 100.0f - static_cast<float>(t % 100));
    EXPECT_FLOAT_EQ(Z(draws[1]) - Z(draws[0]), 100.0f) << "the tiles meet without a gap";
    const Kit3DState& s = draws[0]->state;
    EXPECT_TRUE(s.depthTest);
    EXPECT_TRUE(s.depthWrite);
    EXPECT_EQ(s.cullMode, CULL_BACK);
    EXPECT_TRUE(s.fogOn);
    // The fog colour (0, 32, 64) is the same as the clear colour checked below, so the far ends of
    // the tiles fade into the fill.
    EXPECT_EQ((std::vector<int>{s.fogR, s.fogG, s.fogB}), (std::vector<int>{0, 32, 64}));
    EXPECT_FLOAT_EQ(s.fogStart, 50);
    EXPECT_FLOAT_EQ(s.fogEnd, 120);
    EXPECT_FLOAT_EQ(s.farDistance, 1000);
    EXPECT_FLOAT_EQ(s.nearDistance, 1);
    EXPECT_NEAR(s.fov, kPi / 4, 1e-5f);
    EXPECT_EQ((std::vector<float>{s.cameraX, s.cameraY, s.cameraZ, s.pitch, s.yaw}),
              (std::vector<float>{0, 75, -50, 1.0f, 0}));
    EXPECT_FLOAT_EQ(s.roll, BackgroundRollSway(t));
    // The clear colour first; nothing 2D after the 3D.
    ASSERT_EQ(Headless().Recorded().size(), 1u);
    const ShapeDraw& fill = Headless().Recorded()[0].shape;
    EXPECT_EQ(fill.color, MakeColorCode(0, 32, 64));
    EXPECT_EQ((std::vector<int>{fill.x1, fill.y1, fill.x2, fill.y2}), (std::vector<int>{0, 0, 800, 600}));
    // A drawsBefore of 1 means exactly one 2D draw, the clear fill, was recorded before this
    // model.
    EXPECT_EQ(draws[0]->drawsBefore, 1u);
    // After the draw the 3D state is left with depth test, depth write and culling off.
    EXPECT_FALSE(CurrentKit3DState().depthTest);
    EXPECT_FALSE(CurrentKit3DState().depthWrite);
    EXPECT_EQ(CurrentKit3DState().cullMode, CULL_NONE);
  }
}

TEST_F(BackgroundTest, Stage1RoadTilesRepeatEveryFiftyFrames) {
  Stage1LoadBackground();
  struct Case {
    int32_t t;
    std::vector<float> z;
  };
  // Five road tiles sit at -k, 200-k, -200-k, 400-k and -400-k, where k = 4 * (t % 50). At t = 49,
  // k = 196, giving -196, 4, -396, 204, -596. At t = 50, k = 0. Frame 1049 repeats 49 because 1049
  // % 50 = 49.
  for (const Case& c : {Case{49, {-196, 4, -396, 204, -596}}, Case{50, {0, 200, -200, 400, -400}},
                        Case{1049, {-196, 4, -396, 204, -596}}}) {
    SCOPED_TRACE(c.t);
    DrawAt(1, c.t);
    std::vector<float> z;
    for (const RecordedDraw3D* d : ModelDraws(gStage1Background.models.road)) {
      z.push_back(Z(d));
      EXPECT_EQ(X(d), 0);
      EXPECT_EQ(Y(d), 0);
    }
    EXPECT_EQ(z, c.z);
  }
}

// A model's triangles as a draw put them on the target: x right, y down.
struct ScreenTriangle {
  // Holds computes, for each edge, the cross product of the edge with the vector to the point. The
  // point is inside, or on an edge, when no two results have opposite signs, so either winding
  // works. For the triangle (0,0),(10,0),(0,10) and the point (1,1), the results are 10, 80 and
  // 10, all positive, so the point is held.
  float x[3], y[3];
  bool Holds(float px, float py) const {
    float sides[3];
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      sides[i] = (x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i]);
    }
    const bool anyBelow = sides[0] < 0 || sides[1] < 0 || sides[2] < 0;
    const bool anyAbove = sides[0] > 0 || sides[1] > 0 || sides[2] > 0;
    return !(anyBelow && anyAbove);
  }
};

// The world, view and projection matrices are multiplied once per draw, so each corner takes a
// single transform to clip space. The x/w and y/w results from -1 to 1 are mapped to pixels, with
// y flipped so that +1 is row 0. An x/w of 0 lands at 400 on an 800-wide target.
std::vector<ScreenTriangle> OnScreen(const ModelGeometry& geometry, const RecordedDraw3D& draw) {
  const Matrix4 toClip =
      MultiplyMatrix(MultiplyMatrix(draw.model.world, draw.view.view), draw.view.projection);
  std::vector<ScreenTriangle> triangles;
  for (const ModelMesh& mesh : geometry.meshes) {
    // Corners are taken three indices at a time. An index list whose length is not a multiple of
    // three leaves its tail unread, and at() throws on an index past the vertices.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      ScreenTriangle t;
      for (int c = 0; c < 3; ++c) {
        const ModelVertex& v = mesh.vertices.at(mesh.indices[i + static_cast<size_t>(c)]);
        const float in[3] = {v.x, v.y, v.z};
        float clip[4];
        TransformPoint(toClip, in, clip);
        // A corner with w at or below zero would flip sign in the divide and land mirrored on the
        // screen, so it is reported as a failure.
        EXPECT_GT(clip[3], 0) << "a corner behind the camera";
        t.x[c] = (clip[0] / clip[3] + 1) * draw.view.targetWidth / 2;
        t.y[c] = (1 - clip[1] / clip[3]) * draw.view.targetHeight / 2;
      }
      triangles.push_back(t);
    }
  }
  return triangles;
}

// Wherever the road has moved to and the camera has swayed, the ground
// covers the field to its edges: no clear colour shows at the field's
// bottom, where the view reaches nearest, nor along its other edges.
TEST_F(BackgroundTest, Stage1GroundCoversTheFieldAtEveryRoadStepAndSway) {
  Stage1LoadBackground();
  ImportedModel road;
  // The road's geometry is read from the same file the stage loads, so the projected triangles
  // match what was drawn.
  ASSERT_TRUE(ImportModelFile(L".\\model\\3D\\load.x", &road));
  std::vector<std::pair<float, float>> edge;
  // Points are taken every 2 pixels, half a pixel inside each edge of the field's clip rectangle.
  for (float x = FIELD_CLIP_LEFT + 0.5f; x < FIELD_CLIP_RIGHT; x += 2) {
    edge.push_back({x, FIELD_CLIP_TOP + 0.5f});
    edge.push_back({x, FIELD_CLIP_BOTTOM - 0.5f});
  }
  for (float y = FIELD_CLIP_TOP + 0.5f; y < FIELD_CLIP_BOTTOM; y += 2) {
    edge.push_back({FIELD_CLIP_LEFT + 0.5f, y});
    edge.push_back({FIELD_CLIP_RIGHT - 0.5f, y});
  }
  // One sway lasts 1000 frames and the road repeats every 50, so these
  // frames take every step of the road at every sway.
  for (int32_t t = 0; t < 1000; ++t) {
    DrawAt(1, t);
    std::vector<ScreenTriangle> ground;
    for (const RecordedDraw3D* draw : ModelDraws(gStage1Background.models.road)) {
      const std::vector<ScreenTriangle> tile = OnScreen(road.geometry, *draw);
      ground.insert(ground.end(), tile.begin(), tile.end());
    }
    for (const auto& [x, y] : edge) {
      const bool covered =
          std::any_of(ground.begin(), ground.end(), [&](const ScreenTriangle& g) { return g.Holds(x, y); });
      if (!covered) {
        ADD_FAILURE() << "frame " << t << " (roll " << BackgroundRollSway(t) << "): the clear colour shows at ("
                      << x << ", " << y << ")";
        // The test stops at the first uncovered point, giving one failure message rather than
        // thousands.
        return;
      }
    }
  }
}

TEST_F(BackgroundTest, Stage1DrawsRoadLowTreesShadesAndTreesInThatOrderWithoutDepth) {
  Stage1LoadBackground();
  const Stage1BackgroundModels& m = gStage1Background.models;
  const int32_t t = 260;
  // At t = 260, k = 4 * 10 = 40.
  const float k = 4 * (t % 50);
  DrawAt(1, t);
  const std::vector<RecordedDraw3D>& all = Headless3D().Recorded();
  // Five road tiles, then 8 rows times 2 sides for each of low trees, shades and trees: 53 draws.
  // The rows start at indices 5, 21 and 37.
  ASSERT_EQ(all.size(), 5u + 16 + 16 + 16);
  struct Row {
    int model;
    size_t first;
    float x, y, zBase;
  };
  for (const Row& row :
       {Row{m.lowTree, 5, 180, 15, 300}, Row{m.treeShade, 21, 200, 0, 300}, Row{m.tree, 37, 200, 0, 200}}) {
    for (int i = 0; i < 8; ++i) {
      for (int side = 0; side < 2; ++side) {
        // Each row draws the right side first and then its mirror at -x. Row i moves 100 units
        // further away: the first low tree sits at z 300 - 40 = 260 and the eighth at -440.
        const RecordedDraw3D& d = all[row.first + static_cast<size_t>(i * 2 + side)];
        SCOPED_TRACE(testing::Message() << "model " << row.model << " row " << i << " side " << side);
        EXPECT_EQ(d.model.handle, row.model);
        EXPECT_FLOAT_EQ(d.model.world.m[12], side == 0 ? row.x : -row.x);
        EXPECT_FLOAT_EQ(d.model.world.m[13], row.y);
        EXPECT_FLOAT_EQ(d.model.world.m[14], row.zBase - k - 100 * i);
      }
    }
  }
  for (const RecordedDraw3D& d : all) {
    EXPECT_FALSE(d.state.depthTest);
    EXPECT_FALSE(d.state.depthWrite);
    EXPECT_FALSE(d.state.lightingOn);
    EXPECT_EQ(d.state.cullMode, CULL_NONE) << "culling 1 is set, then 0 before the road";
    EXPECT_TRUE(d.state.fogOn);
    EXPECT_EQ((std::vector<int>{d.state.fogR, d.state.fogG, d.state.fogB}), (std::vector<int>{235, 250, 255}));
    EXPECT_FLOAT_EQ(d.state.fogStart, 550);
    EXPECT_FLOAT_EQ(d.state.fogEnd, 900);
    EXPECT_EQ((std::vector<float>{d.state.cameraX, d.state.cameraY, d.state.cameraZ, d.state.pitch}),
              (std::vector<float>{0, 450, -550, 0.95f}));
    EXPECT_FLOAT_EQ(d.state.roll, BackgroundRollSway(t));
  }
  const RecordedDraw3D& shade = all[21];
  EXPECT_FLOAT_EQ(shade.model.opacity, 0.75f);
  EXPECT_FALSE(shade.model.depthTest);
  const RecordedDraw3D& tree = all[37];
  EXPECT_FALSE(tree.model.depthTest);
  // Elements 0 and 2 of the world matrix hold cos and -sin of the turn about the vertical, here a
  // quarter of pi.
  EXPECT_NEAR(tree.model.world.m[0], std::cos(kPi / 4), 1e-6f) << "trees turned by pi/4 about the vertical";
  EXPECT_NEAR(tree.model.world.m[2], -std::sin(kPi / 4), 1e-6f);
  EXPECT_FLOAT_EQ(all[0].model.opacity, 1.0f);
  EXPECT_TRUE(all[0].model.depthTest) << "the road keeps its own switch; the global one is off";
}

TEST_F(BackgroundTest, Stage1DarkensItsPictureWhenTheConfigurationAsks) {
  Stage1LoadBackground();
  for (uint8_t darken : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(darken));
    gConfig.darkenBackground = darken;
    SetBlendMode(BLEND_ADD, 40);  // whatever the drawing before left
    DrawAt(1, 5);
    const std::vector<RecordedDraw>& flat = Headless().Recorded();
    // The darken overlay adds a second 2D draw; without it only the clear fill is recorded.
    ASSERT_EQ(flat.size(), darken ? 2u : 1u);
    EXPECT_EQ(flat[0].shape.color, MakeColorCode(0, 32, 64));
    EXPECT_EQ(Headless3D().Recorded().front().drawsBefore, 1u) << "the clear colour comes before the 3D";
    if (darken) {
      const RecordedDraw& overlay = flat[1];
      EXPECT_EQ(overlay.shape.kind, ShapeKind::FilledRect);
      EXPECT_EQ(overlay.shape.color, MakeColorCode(0, 0, 0));
      EXPECT_EQ((std::vector<int>{overlay.shape.x1, overlay.shape.y1, overlay.shape.x2, overlay.shape.y2}),
                (std::vector<int>{0, 0, 800, 600}));
      EXPECT_EQ(overlay.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(overlay.state.blendValue, 96);
      EXPECT_EQ(Headless3D().Recorded().back().drawsBefore, 1u) << "the overlay comes after every model";
      // After the overlay, the draw puts the 2D blend back to none at 255, whatever blend it found
      // when it started.
      EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
      EXPECT_EQ(CurrentDrawState().blendValue, 255);
    }
  }
  SetBlendMode(BLEND_NONE, 255);
}

// ---- stage 1 through the in-game scene --------------------------------------------

class Stage1BackgroundRun : public StageBackgroundRun<gStage1Background> {
 protected:
  // A live stage-1 run is set up, and the stage's update slot is swapped for CountUpdate, which
  // counts each call and then runs the real update. The count and the saved function are static
  // because the slot holds a plain function pointer. TearDown puts the slot back before the base
  // teardown runs.
  void SetUp() override {
    StageBackgroundRun::SetUp();
    SetUpLiveRun(1, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    savedUpdate_ = EditStageDefinition(1)->updateBackground;
    EditStageDefinition(1)->updateBackground = CountUpdate;
    updates_ = 0;
  }
  void TearDown() override {
    EditStageDefinition(1)->updateBackground = savedUpdate_;
    StageBackgroundRun::TearDown();
  }
  static void CountUpdate() {
    ++updates_;
    savedUpdate_();
  }
  static int updates_;
  static BackgroundFunction savedUpdate_;
};
int Stage1BackgroundRun::updates_ = 0;
BackgroundFunction Stage1BackgroundRun::savedUpdate_ = nullptr;

TEST_F(Stage1BackgroundRun, TheSceneLoadsUpdatesDrawsAndFreesTheBackground) {
  StartStage();
  const Stage1BackgroundModels loaded = gStage1Background.models;
  ASSERT_NE(loaded.road, -1) << "stage start loads the background";
  EXPECT_EQ(Headless3D().LiveModels(), 4);
  Headless3D().SetRecording(true);
  std::vector<int32_t> framesDrawn;
  for (int frame = 0; frame < 120; ++frame) {
    const size_t before = Headless3D().Recorded().size();
    RunFrame();
    const size_t drawn = Headless3D().Recorded().size() - before;
    // 53 draws is one whole stage-1 background: 5 road tiles and 48 trees, low trees and shades.
    ASSERT_EQ(drawn, 53u) << "one whole background per drawn frame, at frame " << frame;
    framesDrawn.push_back(gStage.stageFrame);
  }
  EXPECT_GT(gStage.stageFrame, 0);
  // The count equals the stage frame only because the counter and the frame both start at 0 and
  // each game step adds one to both.
  EXPECT_EQ(updates_, gStage.stageFrame) << "one update per game step";
  // Each frame's road follows the stage frame it was drawn at.
  const std::vector<RecordedDraw3D>& all = Headless3D().Recorded();
  // Every 17th frame is sampled. all[f * 53] is the first road tile of that frame, at -k. If that
  // frame had been drawn at stage frame 17, k would be 68 and the tile would sit at -68.
  for (size_t f = 0; f < framesDrawn.size(); f += 17) {
    const float k = static_cast<float>(4 * (framesDrawn[f] % 50));
    EXPECT_FLOAT_EQ(all[f * 53].model.world.m[14], -k) << "frame " << f;
  }
  // The exit is given a quit reason before ExitStage, which must free all four models.
  gStage.endReason = END_QUIT;
  ExitStage();
  EXPECT_EQ(gStage1Background.models.road, -1) << "stage exit frees the background";
  EXPECT_EQ(Headless3D().LiveModels(), 0);
}

// A stage start tells each model it could not load: one stderr line with
// the file and why, and one notice naming the first and how many more. With
// the stand-in set every model loads and nothing is told.
TEST_F(Stage1BackgroundRun, AStageStartTellsEachModelItCouldNotLoadAndWhy) {
  // The announce texts are loaded so that the notice key checked at the end has its text.
  ResetAnnounce();
  LoadAnnounceTexts();
  // Keeps only the stderr lines that begin with "model: ", each up to and including its newline. A
  // last line with no newline is taken to the end of the output.
  auto modelLines = [](const std::string& told) {
    std::string lines;
    for (size_t at = told.find("model: "); at != std::string::npos; at = told.find("model: ", at + 1)) {
      lines += told.substr(at, told.find('\n', at) + 1 - at);
    }
    return lines;
  };
  testing::internal::CaptureStderr();
  StartStage();
  EXPECT_EQ(modelLines(testing::internal::GetCapturedStderr()), "");
  EXPECT_EQ(gNotice.active, 0);
  gStage.endReason = END_QUIT;
  ExitStage();

  // The game folder: the road's model holds a token of no known kind, the
  // tree's is missing, the other two are the stand-ins.
  TempFolder game;
  // The game folder copies the low tree and shade models from the staging set, and writes the road
  // file as a single word of 0x99.
  const std::string models = game.Path() + "/model/3D/";
  std::filesystem::create_directories(models);
  for (const char* name : {"lowtree.x", "tree_shade.x"}) {
    std::filesystem::copy_file(AssetStagingDir() + "/model/3D/" + name, models + name);
  }
  XBinaryWriter road;
  road.Word(0x99);
  WriteFileBytes(models + "load.x", road.bytes);
  ASSERT_TRUE(SetWorkingFolder(game.WidePath()));
  // A new live run is set up before the second start, in the game folder.
  SetUpLiveRun(1, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  testing::internal::CaptureStderr();
  StartStage();
  EXPECT_EQ(modelLines(testing::internal::GetCapturedStderr()),
            "model: model/3D/load.x could not be loaded: an unknown binary token\n"
            "model: model/3D/tree.x could not be loaded: missing or unreadable\n");
  // The notice names the first model that failed, then how many more failed after it.
  EXPECT_EQ(gNotice.text, gAnnounce.texts.at("ANNOUNCE_MODEL_NOT_LOADED") + L": model/3D/load.x and 1 more");
  EXPECT_EQ(gStage1Background.models.road, -1);
  EXPECT_NE(gStage1Background.models.lowTree, -1);
  gStage.endReason = END_QUIT;
  ExitStage();
  ResetAnnounce();
}

}  // namespace
