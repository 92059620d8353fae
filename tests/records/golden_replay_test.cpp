// The golden replays in tests/data/replays: stage attempts by a heroine who
// misses, hypers, pauses and switches formations, saved as players share
// them; some end in a game over, some reach the boss, two play stage 2 on
// Easy and Super. Each file is read by the game's own replay reader and
// played back to its last word. The run state and the scores must be what
// was recorded at every checkpoint (each section change and every 100
// steps) and at the end. A difference means the game plays differently than
// when they were recorded: a fault, or a change made on purpose, after which
// the files are re-recorded with the one command the failure names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/golden_replay.h"

namespace {

std::string ReplayFolder() {
  const char* data = std::getenv("SKYVELLE_TEST_DATA");
  return std::string(data != nullptr ? data : SKYVELLE_TEST_DATA_DIR) + "/replays";
}

class GoldenReplayTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { golden::PrepareHeadlessGame(); }
  void TearDown() override {
    EmptyFieldObjects(1);
    HeadlessInput().ReleaseAllKeys();
    gSceneIndex = SCENE_MENU;
    gStageIndex = 0;
  }
};

TEST_P(GoldenReplayTest, PlaysBackThroughTheRecordedCheckpointsToTheRecordedEnd) {
  const std::string name = GetParam();
  const std::string folder = ReplayFolder();
  std::string text;
  golden::Outcome expected;
  ASSERT_TRUE(golden::ReadTextFile(folder + "/" + golden::OutcomeFileName(name), &text));
  ASSERT_TRUE(golden::ParseOutcome(text, &expected));

  golden::Outcome played;
  std::string error;
  {
    golden::EmptyWorkingFolder scratch;
    ASSERT_TRUE(golden::PlayBack(folder + "/" + golden::ReplayFileName(name), expected.stage, &played, &error))
        << error;
  }
  const std::string advice =
      std::string("\nIf the game's behaviour changed on purpose, re-record every golden replay ") +
      "from the source root with `" + golden::kRecordCommand + "`; never edit them by hand.";
  const std::string difference = golden::FirstDifference(expected.checkpoints, played.checkpoints);
  EXPECT_TRUE(difference.empty()) << difference << advice;
  EXPECT_EQ(played.steps, expected.steps) << advice;
  EXPECT_EQ(played.stageScore, expected.stageScore) << "the score at the replay's end" << advice;
  EXPECT_EQ(played.totalScore, expected.totalScore) << advice;
  EXPECT_EQ(played.hash, expected.hash) << "the run state at the replay's end" << advice;
}

INSTANTIATE_TEST_SUITE_P(EveryReplay, GoldenReplayTest, ::testing::ValuesIn(golden::GoldenReplayNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The outcome file reads back what was written, checkpoints included, and a
// file missing a value or every checkpoint is refused rather than compared
// against zeros or nothing.
TEST(GoldenOutcomeFileTest, ReadsBackWhatWasWrittenAndRefusesAFileMissingAValue) {
  golden::Outcome written;
  written.stage = 3;
  written.steps = 4321;
  written.hash = 0xfedcba9876543210ull;
  written.stageScore = 98765;
  written.totalScore = 3000000000u;
  written.checkpoints = {{1, 1, 0x0123456789abcdefull, 0, 2500000000u}, {100, 2, 0xabcull, 1500, 2500001500u}};
  const std::string text = golden::FormatOutcome(written);
  EXPECT_NE(text.find("hash fedcba9876543210\n"), std::string::npos) << text;
  EXPECT_NE(text.find("checkpoint 100 2 0000000000000abc 1500 2500001500\n"), std::string::npos) << text;
  golden::Outcome read;
  ASSERT_TRUE(golden::ParseOutcome(text, &read));
  EXPECT_TRUE(read == written);

  const std::string cut = text.substr(0, text.find("stage_score"));
  EXPECT_FALSE(golden::ParseOutcome(cut, &read));
  EXPECT_FALSE(golden::ParseOutcome(text.substr(0, text.find("checkpoint 1 ")), &read));
  EXPECT_FALSE(golden::ParseOutcome(text + "checkpoint 200 2 1 1\n", &read));
  EXPECT_FALSE(
      golden::ParseOutcome("stage 1\nsteps x\nhash 1\nstage_score 1\ntotal_score 1\ncheckpoint 1 1 1 1 1\n", &read));
}

// A desync is named by the first checkpoint where it shows, with both sides;
// a playback that stops early or runs on is named too.
TEST(GoldenOutcomeFileTest, TheFirstDifferingCheckpointIsNamedWithBothSides) {
  const std::vector<golden::Checkpoint> recorded = {
      {1, 1, 0x11, 0, 0}, {100, 1, 0x22, 50, 50}, {137, 2, 0x33, 60, 60}, {200, 2, 0x44, 70, 70}};
  EXPECT_EQ(golden::FirstDifference(recorded, recorded), "");

  std::vector<golden::Checkpoint> late = recorded;
  late[2].step = 138;  // the section change came a step late
  late[2].hash = 0x35;
  late[3].hash = 0x45;
  EXPECT_EQ(golden::FirstDifference(recorded, late),
            "the run first differs at checkpoint 3 of 4, step 137:\n"
            "  recorded step 137 section 2 hash 0000000000000033 stage score 60 total score 60\n"
            "  played   step 138 section 2 hash 0000000000000035 stage score 60 total score 60");

  std::vector<golden::Checkpoint> scored = recorded;
  scored[1].stageScore = 51;
  EXPECT_EQ(golden::FirstDifference(recorded, scored),
            "the run first differs at checkpoint 2 of 4, step 100:\n"
            "  recorded step 100 section 1 hash 0000000000000022 stage score 50 total score 50\n"
            "  played   step 100 section 1 hash 0000000000000022 stage score 51 total score 50");

  const std::vector<golden::Checkpoint> shorter(recorded.begin(), recorded.begin() + 2);
  EXPECT_EQ(golden::FirstDifference(recorded, shorter),
            "the playback ended before checkpoint 3 of 4, recorded as step 137 section 2 hash 0000000000000033 "
            "stage score 60 total score 60");
  EXPECT_EQ(golden::FirstDifference(shorter, recorded),
            "the playback went on past the 2 recorded checkpoints, to step 137 section 2 hash 0000000000000033 "
            "stage score 60 total score 60");
}

}  // namespace
