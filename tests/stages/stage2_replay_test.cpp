// Stage 2 from its intro to its result, played live on Super with varied
// input, written as a replay file, loaded and played back: the run state
// must match on every recorded game step through both wave sections, the
// mid-boss, every boss form, the third form's talk and cut-in. The heroine
// is invincible in both runs (the same switch, so the hash agrees).
#include <sys/stat.h>

#include "records/replay_file.h"
#include "stage2_fixture.h"
#include "support/temp_folder.h"

namespace {

class Stage2ReplayTest : public Stage2Test {
 protected:
  void SetUp() override {
    Stage2Test::SetUp();
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
  }
  void TearDown() override {
    Stage2Test::TearDown();
    gSaveDir.clear();
  }

  // The hunter with sidesteps, slow mode and formation switches mixed in.
  static ActionMask VariedHunter(int frame, uint32_t* seed) {
    *seed = *seed * 1664525u + 1013904223u;
    ActionMask word = Hunter(frame);
    if (gStageSection == SECTION_RESULT || gConversationActive) return word;
    const uint32_t roll = (*seed >> 16) % 64;
    if (roll == 1) word |= ACTION_BIT_FORMATION_CYCLE;
    if (roll >= 8 && roll < 14) word |= ACTION_BIT_SLOW;
    if (roll >= 58) word ^= ACTION_BIT_LEFT | ACTION_BIT_RIGHT;
    return word;
  }

  // The hash after every game step; live play stops at the result, playback after `steps`.
  static std::vector<uint64_t> Record(bool live, size_t steps) {
    std::vector<uint64_t> hashes;
    EmptyFieldObjects(1);
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    uint32_t seed = 2024;
    int lastStep = -1;
    for (int frame = 0; hashes.size() < steps && gSceneIndex == SCENE_GAME && frame < 70000; ++frame) {
      HoldKeys(live ? VariedHunter(frame, &seed) : 0);
      RunFrame();
      gPlayerHittable = 0;
      if (gStageFrame == lastStep) continue;
      lastStep = gStageFrame;
      hashes.push_back(HashRunState());
      if (live && gStageSection == SECTION_RESULT) break;
    }
    HeadlessInput().ReleaseAllKeys();
    return hashes;
  }

  TempFolder folder_;
};

TEST_F(Stage2ReplayTest, AWrittenReplayOfTheWholeStageRepeatsItStepByStep) {
  SetUpLiveRun(2, STYLE_MANIAC, DIFFICULTY_SUPER);
  const std::vector<uint64_t> live = Record(true, 60000);
  EXPECT_EQ(live.size(), gReplayInput[2].size()) << "one recorded word per game step";
  ASSERT_EQ(gStageSection, SECTION_RESULT) << "the live run reached the stage's result";
  ASSERT_GT(live.size(), 9000u);
  gReplayHeader.wordCounts[2] = static_cast<int32_t>(gReplayInput[2].size());
  wchar_t path[REPLAY_PATH_CAPACITY];
  ASSERT_EQ(FindFreeReplayName(path), 0);
  ASSERT_TRUE(WriteReplayFile(path, &gReplayHeader));

  ASSERT_TRUE(LoadReplayFile(path));
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 2;
  PrepareRunStart();
  const std::vector<uint64_t> replayed = Record(false, live.size());
  ASSERT_EQ(replayed.size(), live.size());
  for (size_t step = 0; step < live.size(); ++step) {
    ASSERT_EQ(replayed[step], live[step]) << "the replay departs from the live run at step " << step;
  }
  EXPECT_EQ(gEndReason, END_STAGE_CLEAR);
}

}  // namespace
