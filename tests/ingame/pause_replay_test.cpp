// A live run paused while the hyper runs and the Rbits fly must still match
// its own replay: the paused frames are drawn (auras included) but take no
// number from the shared generator, and the replay, which never pauses,
// sees the same sequence in every game step.
#include <vector>

#include "ingame/run_hash.h"
#include "play/play_core_fixture.h"

namespace {

constexpr int kFrames = 340;
constexpr int kHyperFrame = 110;
constexpr int kPauseFrame = 130;
constexpr int kUnpauseFrame = 161;

class PauseReplayTest : public PlayCoreTest {
 protected:
  // The keys of loop pass `frame` of the live run: fire throughout with a
  // little movement, start the hyper, then pause for 30 frames and close the
  // menu with the pause key again.
  static ActionMask LiveKeys(int frame) {
    if (frame == kPauseFrame || frame == kUnpauseFrame) return ACTION_BIT_PAUSE;
    if (frame > kPauseFrame && frame < kUnpauseFrame) return frame % 7 == 0 ? ACTION_BIT_DOWN : 0;
    ActionMask word = ACTION_BIT_SHOT;
    if (frame == kHyperFrame) word |= ACTION_BIT_HYPER;
    if (frame >= 20 && frame < 40) word |= ACTION_BIT_LEFT;
    if (frame >= 60 && frame < 70) word |= ACTION_BIT_UP | ACTION_BIT_RIGHT;
    return word;
  }

  // Runs the stage from its start; one run-state hash per game step (paused
  // frames add none). Counts the frames the pause menu was open while the
  // hyper ran. The field starts empty, as stage exit leaves it (stage start
  // keeps the missiles).
  static std::vector<uint64_t> PlayStage(bool live, int* pausedHyperFrames) {
    std::vector<uint64_t> hashes;
    EmptyFieldObjects(1);
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    int steps = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      HoldKeys(live ? LiveKeys(frame) : 0);
      RunFrame();
      if (frame == 0) gPlayer.hyperGauge = HYPER_GAUGE_MAX;  // the same in both runs
      if (gPauseMenu.open && gPlayer.hyper) *pausedHyperFrames += 1;
      if (gStageFrame != steps) {
        steps = gStageFrame;
        hashes.push_back(HashRunState());
      }
    }
    HeadlessInput().ReleaseAllKeys();
    return hashes;
  }
};

TEST_F(PauseReplayTest, ARunPausedDuringTheHyperReplaysIdentically) {
  int paused = 0;
  const std::vector<uint64_t> live = PlayStage(true, &paused);
  EXPECT_GE(paused, 30) << "the menu was open while the hyper ran";
  ASSERT_GE(gStageSection, SECTION_BOSS_TALK) << gStageFrame << " the wave after the pause drew its spawn point";

  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 0;
  PrepareRunStart();
  int replayPaused = 0;
  const std::vector<uint64_t> replayed = PlayStage(false, &replayPaused);
  EXPECT_EQ(replayPaused, 0);
  ASSERT_GE(replayed.size(), live.size());
  for (size_t step = 0; step < live.size(); ++step) {
    ASSERT_EQ(replayed[step], live[step]) << "the replay departs from the live run at game step " << step;
  }
}

}  // namespace
