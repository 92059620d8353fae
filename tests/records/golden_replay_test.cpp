// The golden replays in tests/data/replays: whole stage attempts by a
// heroine who misses, hypers, pauses, switches formations and ends in a
// game over, saved as players share them. Each file is read by the game's
// own replay reader and played back to its last word; the run state and
// the score there must be what was recorded. A difference means the game
// plays differently than when they were recorded: a fault, or a change
// made on purpose, after which the files are re-recorded with the one
// command the failure names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/golden_replay.h"

namespace {

std::string ReplayFolder() {
  const char* data = std::getenv("SKYVELLE_TEST_DATA");
  return std::string(data != nullptr ? data : SKYVELLE_TEST_DATA_DIR) + "/replays";
}

class GoldenReplayTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { golden::PrepareHeadlessGame(); }
  void TearDown() override {
    EmptyFieldObjects(1);
    HeadlessInput().ReleaseAllKeys();
    gSceneIndex = SCENE_MENU;
    gRun.stageIndex = 0;
  }
};

TEST_P(GoldenReplayTest, PlaysBackToTheRecordedRunStateAndScore) {
  const int stage = GetParam();
  const std::string folder = ReplayFolder();
  std::string text;
  golden::Outcome expected;
  ASSERT_TRUE(golden::ReadTextFile(folder + "/" + golden::OutcomeFileName(stage), &text));
  ASSERT_TRUE(golden::ParseOutcome(text, &expected));

  golden::Outcome played;
  std::string error;
  {
    golden::EmptyWorkingFolder scratch;
    ASSERT_TRUE(golden::PlayBack(folder + "/" + golden::ReplayFileName(stage), stage, &played, &error)) << error;
  }
  const std::string advice =
      std::string("\nIf the game's behaviour changed on purpose, re-record every golden replay ") +
      "from the source root with `" + golden::kRecordCommand + "`; never edit them by hand.";
  EXPECT_EQ(played.stage, stage);
  EXPECT_EQ(played.steps, expected.steps) << advice;
  EXPECT_EQ(played.stageScore, expected.stageScore) << "the score at the replay's end" << advice;
  EXPECT_EQ(played.totalScore, expected.totalScore) << advice;
  EXPECT_EQ(played.hash, expected.hash) << "the run state at the replay's end" << advice;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, GoldenReplayTest, ::testing::Range(golden::kFirstStage, golden::kLastStage + 1));

// The outcome file reads back what was written, and a file missing a value
// is refused rather than compared against zeros.
TEST(GoldenOutcomeFileTest, ReadsBackWhatWasWrittenAndRefusesAFileMissingAValue) {
  golden::Outcome written;
  written.stage = 3;
  written.steps = 4321;
  written.hash = 0xfedcba9876543210ull;
  written.stageScore = 98765;
  written.totalScore = 3000000000u;
  const std::string text = golden::FormatOutcome(written);
  EXPECT_NE(text.find("hash fedcba9876543210\n"), std::string::npos) << text;
  golden::Outcome read;
  ASSERT_TRUE(golden::ParseOutcome(text, &read));
  EXPECT_TRUE(read == written);

  const std::string cut = text.substr(0, text.find("stage_score"));
  EXPECT_FALSE(golden::ParseOutcome(cut, &read));
  EXPECT_FALSE(golden::ParseOutcome("stage 1\nsteps x\nhash 1\nstage_score 1\ntotal_score 1\n", &read));
}

}  // namespace
