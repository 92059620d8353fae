// Stage 2's background: the promenade blocks and what each spawns, the
// plazas the boss-fight cue brings every fourth block, the sway factor, the
// scroll and removal of old blocks, the models it loads and draws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/config.h"
#include "assets/asset_manifest.h"
#include "platform/headless/headless_3d.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/paths.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/background_fixture.h"
#include "stages/stage2/stage2_background.h"

namespace {

using Stage2BackgroundTest = StageBackgroundTest<gStage2Background, Stage2LoadBackground, Stage2FreeBackground,
                                                 Stage2UpdateBackground, Stage2DrawBackground>;

// Stage definition 2 must point at these load and update entries. A load lays four promenade
// blocks from z -400 to 500, which is 300 apart. Each block gets eight flower pairs and six tree
// pairs, and every tree stands between 155 and 195 from the centre line on either side.
TEST_F(Stage2BackgroundTest, LoadBuildsFourPromenadesWithTheirFlowersAndTreesAndSevenModels) {
  EXPECT_EQ(EditStageDefinition(2)->loadBackground, Stage2LoadBackground);
  EXPECT_EQ(EditStageDefinition(2)->updateBackground, Stage2UpdateBackground);
  ASSERT_EQ(gStage2Background.blocks.size(), 4u);
  for (const PromenadeBlock& block : gStage2Background.blocks) EXPECT_EQ(block.kind, 1);
  EXPECT_FLOAT_EQ(gStage2Background.blocks.front().z, -400.0f);
  EXPECT_FLOAT_EQ(gStage2Background.blocks.back().z, 500.0f);
  EXPECT_EQ(gStage2Background.flowers.size(), 4u * 16u) << "eight pairs a block";
  EXPECT_EQ(gStage2Background.trees.size(), 4u * 12u) << "six pairs a block";
  for (const PromenadeTree& tree : gStage2Background.trees) {
    EXPECT_GE(std::fabs(tree.x), 155.0f);
    EXPECT_LE(std::fabs(tree.x), 195.0f);
  }
  // Each pair shares its kind; the kinds follow the never-reset counter.
  for (size_t i = 0; i + 1 < gStage2Background.flowers.size(); i += 2) {
    EXPECT_EQ(gStage2Background.flowers[i].kind, gStage2Background.flowers[i + 1].kind);
    EXPECT_FLOAT_EQ(gStage2Background.flowers[i].x, -gStage2Background.flowers[i + 1].x);
  }
  EXPECT_EQ(Headless3D().LiveModels(), 7);
  // The last flower's kind is the counter taken mod 3 after its pair was counted.
  EXPECT_EQ(gStage2BackgroundAcrossPlays.flowerCounter % 3, gStage2Background.flowers.back().kind);
  Stage2FreeBackground();
  EXPECT_EQ(Headless3D().LiveModels(), 0);
  EXPECT_TRUE(gStage2Background.blocks.empty());
}

// The promenade starts afresh at every load, but the flower counter and the
// water's scroll run on from one play of the stage to the next.
TEST_F(Stage2BackgroundTest, ALoadStartsThePromenadeAfreshWhileTheFlowerKindsAndTheWaterRunOn) {
  // The across-plays state is global, so it is copied here and put back at the end to keep later
  // tests from seeing the values set below.
  const Stage2BackgroundAcrossPlays saved = gStage2BackgroundAcrossPlays;
  // What a play into the boss fight leaves behind.
  gStage2Background.plazaCue = 1;
  Steps(450);
  Stage2FreeBackground();
  // Flower counter 40, water scroll 2.5.
  gStage2BackgroundAcrossPlays = {40, 2.5f};
  Stage2LoadBackground();
  EXPECT_EQ(gStage2Background.distance, 0);
  EXPECT_EQ(gStage2Background.swayFactor, 0.0f);
  EXPECT_EQ(gStage2Background.plazaCue, 0);
  ASSERT_EQ(gStage2Background.blocks.size(), 4u);
  EXPECT_FLOAT_EQ(gStage2Background.blocks.front().z, -400.0f);
  ASSERT_EQ(gStage2Background.flowers.size(), 64u);
  // The first pair of this load is counted as 41, and 41 % 3 = 2.
  EXPECT_EQ(gStage2Background.flowers.front().kind, 2) << "pair 41 of the program";
  // Four blocks of eight pairs add 32 to the counter, so 40 becomes 72.
  EXPECT_EQ(gStage2BackgroundAcrossPlays.flowerCounter, 72) << "32 pairs counted on from 40";
  EXPECT_FLOAT_EQ(gStage2BackgroundAcrossPlays.waterScroll, 2.5f);
  Steps(1);
  // A step adds 0.025 to the water's scroll.
  EXPECT_FLOAT_EQ(gStage2BackgroundAcrossPlays.waterScroll, 2.525f);
  gStage2BackgroundAcrossPlays = saved;
}

TEST_F(Stage2BackgroundTest, WithoutTheCueEveryNewBlockIsAPromenadeAndTheCameraDoesNotSway) {
  // The distance grows by 2 a step, so 150 steps carry one 300-long block and a new block appears
  // in its place; 12 blocks come to 3600.
  Steps(150 * 12);
  for (const PromenadeBlock& block : gStage2Background.blocks) EXPECT_EQ(block.kind, 1);
  EXPECT_FLOAT_EQ(gStage2Background.swayFactor, 0.0f);
  EXPECT_EQ(gStage2Background.distance, 2 * 150 * 12);
}

// With the cue set before block 5, blocks 5, 9, 13 are plazas: 26 flowers,
// no trees, no random draw.
TEST_F(Stage2BackgroundTest, TheCueMakesEveryFourthNewBlockAPlazaWithoutTrees) {
  // Four new blocks come in these 600 steps, so the cue is set just before block 5.
  Steps(150 * 4);
  gStage2Background.plazaCue = 1;
  SeedRandom(99);
  // A draw is taken from seed 99 and the seed is set again. If the plaza draws nothing, the next
  // draw after it must give the same number.
  const int before = RandomInt(1000);
  SeedRandom(99);
  Steps(150);
  EXPECT_EQ(gStage2Background.blocks.back().kind, 0) << "block 5";
  EXPECT_FLOAT_EQ(gStage2Background.blocks.back().z, 500.0f);
  // What lies beyond the block before it (z 200, reaching up to 360) is the plaza's.
  int flowers = 0;
  int trees = 0;
  // Flowers and trees at z 340 or beyond are counted as the new block's.
  for (const PromenadeFlower& f : gStage2Background.flowers) flowers += f.z >= 340.0f ? 1 : 0;
  for (const PromenadeTree& t : gStage2Background.trees) trees += t.z >= 340.0f ? 1 : 0;
  EXPECT_EQ(flowers, 26);
  EXPECT_EQ(trees, 0);
  EXPECT_EQ(RandomInt(1000), before) << "a plaza draws nothing";
  std::vector<int> kinds;
  for (int n = 6; n <= 13; ++n) {
    Steps(150);
    kinds.push_back(gStage2Background.blocks.back().kind);
  }
  // Blocks 9 and 13 are plazas, four apart from block 5; the blocks between are promenades.
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 0, 1, 1, 1, 0}));
}

// The sway grows after the cue and is capped at exactly 1 somewhere between 990 and 1010 steps.
TEST_F(Stage2BackgroundTest, TheSwayFactorReachesOneAboutAThousandStepsAfterTheCue) {
  gStage2Background.plazaCue = 1;
  Steps(990);
  EXPECT_LT(gStage2Background.swayFactor, 1.0f);
  Steps(20);
  EXPECT_FLOAT_EQ(gStage2Background.swayFactor, 1.0f);
}

TEST_F(Stage2BackgroundTest, ABlockSpawnedAt500IsRemovedSixHundredStepsLater) {
  Steps(150);
  ASSERT_FLOAT_EQ(gStage2Background.blocks.back().z, 500.0f);
  const size_t newest = gStage2Background.blocks.size() - 1;
  // The block drops 2 a step, so 500 - 2 * 599 = -698. At -698 it is the front block and has not
  // been removed yet.
  Steps(599);
  EXPECT_FLOAT_EQ(gStage2Background.blocks.front().z, -698.0f);
  EXPECT_GE(gStage2Background.blocks.size(), newest);
  Steps(1);
  // One step more brings it to -700, and it is removed along with every flower and tree at or
  // below -700.
  EXPECT_GT(gStage2Background.blocks.front().z, -700.0f);
  for (const PromenadeFlower& f : gStage2Background.flowers) EXPECT_GT(f.z, -700.0f);
  for (const PromenadeTree& t : gStage2Background.trees) EXPECT_GT(t.z, -700.0f);
}

TEST_F(Stage2BackgroundTest, TheDrawShowsEveryBlockFlowerAndTree) {
  gStage2Background.plazaCue = 1;
  Steps(150 * 5);
  Headless3D().ClearRecorded();
  Headless3D().SetRecording(true);
  Stage2DrawBackground();
  int models = 0;
  for (const RecordedDraw3D& draw : Headless3D().Recorded()) models += draw.kind == RecordedDraw3D::Kind::Model;
  int plazas = 0;
  for (const PromenadeBlock& block : gStage2Background.blocks) plazas += block.kind == 0 ? 1 : 0;
  EXPECT_EQ(plazas, 1);
  // The draw is one model per block, one more per plaza for its pool's water, and one per flower
  // and per tree.
  const size_t expected = gStage2Background.blocks.size() + plazas + gStage2Background.flowers.size() +
                          gStage2Background.trees.size();
  EXPECT_EQ(static_cast<size_t>(models), expected) << "the pool's water over each plaza";
}

}  // namespace
