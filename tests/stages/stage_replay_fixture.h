// A fixture for the whole-stage replay tests: a stage played live with
// varied input, written as a replay file, loaded and played back; the run
// state must match at every game step. The heroine is invincible in both
// runs (the same switch, so the hash agrees), so the live run reaches the
// stage's result. A run that ends there (the last stage) earns trophies and
// a ranking row; the fixture puts the saved records back afterwards.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "records/replay_file.h"
#include "records/save_files.h"
#include "stages/stage1/stage1_fixture.h"
#include "support/temp_folder.h"

class StageReplayTest : public Stage1Test {
 protected:
  void SetUp() override {
    Stage1Test::SetUp();
    gSaveDir = folder_.WidePath();
    mkdir((folder_.Path() + "/replay").c_str(), 0755);
    savedSystemData_ = gSystemData;
    std::memcpy(savedRankings_, gRankings, sizeof(gRankings));
  }
  void TearDown() override {
    gSystemData = savedSystemData_;
    std::memcpy(gRankings, savedRankings_, sizeof(gRankings));
    Stage1Test::TearDown();
    gSaveDir.clear();
    gStageIndex = 0;
  }

  // The hunter, with a random sidestep, slow mode and formation switches
  // mixed in now and then, so the replay carries more than one kind of input.
  static ActionMask VariedHunter(int frame, uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    ActionMask word = Hunter(frame);
    if (gStageSection == SECTION_RESULT || gConversationActive) return word;
    const uint32_t roll = (*seed >> 16) % 64;
    if (roll == 0) word |= ACTION_BIT_FORMATION_CYCLE;
    if (roll < 6) word |= ACTION_BIT_SLOW;
    if (roll >= 60) word ^= ACTION_BIT_LEFT | ACTION_BIT_RIGHT;
    return word;
  }

  // Plays from an empty field (as stage exit leaves it), taking the hash
  // after every game step (cut-in frames run none). Live play stops where
  // recording stops (the result); playback after `steps` steps.
  static std::vector<uint64_t> PlayRecorded(bool live, size_t steps, uint32_t seed) {
    std::vector<uint64_t> hashes;
    EmptyFieldObjects(1);
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    int lastStep = -1;
    for (int frame = 0; hashes.size() < steps && gSceneIndex == SCENE_GAME && frame < 80000; ++frame) {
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

  // Plays the stage live (a run set up to start at `stage`), writes the
  // replay, loads it and plays it back, comparing step by step.
  static void ExpectReplayRepeatsTheStage(int stage, size_t minSteps, uint32_t seed) {
    const std::vector<uint64_t> live = PlayRecorded(true, 80000, seed);
    const size_t stageIndex = static_cast<size_t>(stage);
    EXPECT_EQ(live.size(), gReplayInput[stageIndex].size()) << "one recorded word per game step";
    ASSERT_EQ(gStageSection, SECTION_RESULT) << "the live run reached the stage's result";
    ASSERT_GT(live.size(), minSteps);
    gReplayHeader.wordCounts[stageIndex] = static_cast<int32_t>(gReplayInput[stageIndex].size());
    wchar_t path[REPLAY_PATH_CAPACITY];
    ASSERT_EQ(FindFreeReplayName(path), 0);
    ASSERT_TRUE(WriteReplayFile(path, &gReplayHeader));

    ASSERT_TRUE(LoadReplayFile(path));
    gRunSettings.playMode = PLAY_REPLAY;
    gRunSettings.startStage = stage;
    PrepareRunStart();
    const std::vector<uint64_t> replayed = PlayRecorded(false, live.size(), seed);
    ASSERT_EQ(replayed.size(), live.size());
    for (size_t step = 0; step < live.size(); ++step) {
      ASSERT_EQ(replayed[step], live[step]) << "the replay departs from the live run at step " << step;
    }
    EXPECT_EQ(gEndReason, stage == kLastStage ? END_ALL_CLEAR : END_STAGE_CLEAR);
  }

 private:
  static constexpr int kLastStage = 5;

  TempFolder folder_;
  SystemData savedSystemData_ = {};
  RankingRow savedRankings_[DIFFICULTY_COUNT][RANKING_ROW_COUNT] = {};
};
