// A live stage played with varied input, written as a replay file, loaded
// and played back: the run state must match on every recorded frame, so a
// desync shows at the frame where it starts. Frames after the stage's result
// (sections 20 and 21, and 0 after them) record no word, so live input there
// is not part of the replay and the comparison ends where recording ends.
#include <sys/stat.h>

#include "ingame/run_hash.h"
#include "play/play_core_fixture.h"
#include "records/replay_file.h"
#include "support/temp_folder.h"

namespace {

constexpr int kFrames = 1800;

class ReplayRunTest : public PlayCoreTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
  }
  void TearDown() override {
    PlayCoreTest::TearDown();
    gSaveDir.clear();
  }

  // Input that moves, fires, slows, starts hypers and switches formations;
  // never pause, which a replay does not record.
  static ActionMask LiveWord(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    ActionMask word = static_cast<ActionMask>((*seed >> 16) & 0x07FF);
    if ((*seed >> 8) % 4 != 0) word |= ACTION_BIT_SHOT;
    return word;
  }

  // Runs the stage from its start, taking the run-state hash after every
  // frame; in live play only the frames that recorded their word. The field
  // starts empty, as stage exit leaves it (stage start keeps the missiles).
  std::vector<uint64_t> PlayStage(bool live, size_t frames = kFrames) {
    std::vector<uint64_t> hashes;
    EmptyFieldObjects(1);
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    uint32_t seed = 2024;
    int stage = gRunSettings.startStage;
    for (size_t frame = 0; frame < frames && gSceneIndex == SCENE_GAME; ++frame) {
      size_t wordsBefore = gReplayInput[stage].size();
      HoldKeys(live ? LiveWord(&seed) : 0);
      RunFrame();
      if (live && gReplayInput[stage].size() == wordsBefore) break;
      hashes.push_back(HashRunState());
    }
    HeadlessInput().ReleaseAllKeys();
    return hashes;
  }

  static void ExpectSameFrames(const std::vector<uint64_t>& live, const std::vector<uint64_t>& replayed) {
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t frame = 0; frame < live.size(); ++frame) {
      ASSERT_EQ(replayed[frame], live[frame]) << "the replay departs from the live run at frame " << frame;
    }
  }

  TempFolder folder_;
};

TEST_P(ReplayRunTest, PlaybackOfAWrittenReplayRepeatsTheStageFrameByFrame) {
  const int kStage = GetParam();
  SetUpLiveRun(kStage, STYLE_AGGRESSIVE, DIFFICULTY_HARD);
  std::vector<uint64_t> live = PlayStage(true);
  ASSERT_GT(live.size(), 1000u);
  // What the tally does for the words, then what stage exit does with a replay request.
  gReplayHeader.wordCounts[kStage] = static_cast<int32_t>(gReplayInput[kStage].size());
  wchar_t path[REPLAY_PATH_CAPACITY];
  ASSERT_EQ(FindFreeReplayName(path), 0);
  ASSERT_TRUE(WriteReplayFile(path, &gReplayHeader));
  std::vector<uint16_t> recorded = gReplayInput[kStage];

  // A different run in between leaves nothing behind for the playback.
  SetUpLiveRun(kStage % 5 + 1, STYLE_ORTHODOX, DIFFICULTY_EASY);
  PlayStage(true);

  ASSERT_TRUE(LoadReplayFile(path));
  EXPECT_EQ(gReplayInput[kStage], recorded);
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = kStage;
  PrepareRunStart();
  EXPECT_EQ(gDifficulty, DIFFICULTY_HARD);
  EXPECT_EQ(gRunSettings.style, STYLE_AGGRESSIVE);
  ExpectSameFrames(live, PlayStage(false, live.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ReplayRunTest, ::testing::Range(1, 6));

// The test stage has enemies, bullets and a result of its own; its replays
// never reach a file (no menu starts it), so it plays back from the run record.
using TestStageReplayTest = ReplayRunTest;

TEST_F(TestStageReplayTest, PlaybackFromTheRunRecordRepeatsEnemiesAndBullets) {
  SetUpLiveRun(0, STYLE_DEFENSIVE, DIFFICULTY_SUPER);
  std::vector<uint64_t> live = PlayStage(true);
  ASSERT_GT(live.size(), 200u);
  ASSERT_EQ(gStageSection, SECTION_RESULT);                                   // the stage ended within the run
  EXPECT_EQ(gReplayHeader.wordCounts[0], static_cast<int32_t>(live.size()));  // counted by the tally
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 0;
  PrepareRunStart();
  ExpectSameFrames(live, PlayStage(false, live.size()));
}

}  // namespace
