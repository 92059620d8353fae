// A cut-in inside the real in-game scene: play freezes while it runs (only
// the cut-ins, the sprite words and the side portraits move) and resumes the
// frame after it ends; a replay that passes the same cut-in plays back the
// live run frame for frame.
#include <vector>

#include "../play/play_core_fixture.h"
#include "app/maths.h"
#include "ingame/run_hash.h"
#include "presentation/side_portraits.h"
#include "stages/stage1/stage1.h"

namespace {

class InGameCutinTest : public PlayCoreTest {
 protected:
  // The run state that a game step changes; the word list, which the freeze
  // keeps animating, is left out.
  static uint64_t HashPlayState() {
    RunHasher hasher;
    HashRunCounters(&hasher);
    HashPlayerState(&hasher);
    HashEnemyState(&hasher);
    hasher.Add(static_cast<uint32_t>(gEnemyBullets.Count()));
    hasher.Add(static_cast<uint32_t>(gPlayerShots.Count()));
    hasher.Add(static_cast<uint32_t>(gStars.Count()));
    hasher.Add(static_cast<uint32_t>(gEffects.Count()));
    return hasher.Value();
  }

  // Runs `frames` scene frames holding `word`; the cut-in starts on the
  // frame the stage reaches `cutinAt` (as a boss behaviour would start it
  // during that game step's enemy update, the next frame is frozen).
  std::vector<uint64_t> RunStage(int frames, int cutinAt, ActionMask word) {
    std::vector<uint64_t> hashes;
    bool started = false;
    for (int frame = 0; frame < frames; ++frame) {
      HoldKeys(frame % 3 == 0 ? word : 0);
      RunFrame();
      if (!started && gStageFrame == cutinAt) {
        StartCutin(CUTIN_STAGE1_BOSS);
        started = true;
      }
      hashes.push_back(HashRunState());
    }
    return hashes;
  }
};

TEST_F(InGameCutinTest, PlayFreezesWhileTheCutinRunsAndResumesTheFrameAfter) {
  StartStage();
  for (int frame = 0; frame < 30; ++frame) RunFrame();
  Point centre = {0.0f, 0.0f};
  SpawnWord(&centre, WORD_WARNING);
  gSidePortraits[SIDE_PORTRAIT_LEFT] = SidePortrait{};
  gSidePortraits[SIDE_PORTRAIT_LEFT].state = PORTRAIT_FADE_IN;
  gSidePortraits[SIDE_PORTRAIT_LEFT].picture = -1;
  gSidePortraits[SIDE_PORTRAIT_LEFT].picture2 = -1;
  gSidePortraits[SIDE_PORTRAIT_LEFT].visible = 1;

  StartCutin(CUTIN_STAGE1_BOSS);
  const int stageFrame = gStageFrame;
  const uint64_t frozenState = HashPlayState();
  for (int frame = 1; frame <= 201; ++frame) {
    HoldKeys(ACTION_BIT_SHOT | ACTION_BIT_LEFT);
    RunFrame();
    ASSERT_EQ(gStageFrame, stageFrame) << "frozen frame " << frame;
    ASSERT_EQ(HashPlayState(), frozenState) << "frozen frame " << frame;
    if (frame == 100) {
      // WARNING! (8 letters) from before the cut-in, FINAL ATTACK! (12) from its f 20.
      ASSERT_EQ(gWordLetters.size(), 20u);
      EXPECT_EQ(gWordLetters[0].age, 100);
      EXPECT_EQ(gWordLetters[8].age, 80);
      EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_SHOWN) << "the portrait faded in";
    }
  }
  EXPECT_EQ(gCutinRunning, 0) << "the 201st update ended it, in a frozen frame";
  EXPECT_TRUE(gWordLetters.empty()) << "the words kept fading out through the freeze";

  RunFrame();
  EXPECT_EQ(gStageFrame, stageFrame + 1);
}

TEST_F(InGameCutinTest, AReplayPassingACutinPlaysBackTheLiveRun) {
  // The test stage's wave, its boss and the start of its result, with the
  // cut-in frozen in between; the wave's spawn draws come after the cut-in's.
  constexpr int kFrames = 400;
  constexpr int kCutinAt = 60;
  StartStage();
  std::vector<uint64_t> live = RunStage(kFrames, kCutinAt, ACTION_BIT_SHOT | ACTION_BIT_RIGHT);
  const int liveFrames = gStageFrame;

  gRunSettings.playMode = PLAY_REPLAY;
  PrepareRunStart();
  HeadlessInput().ReleaseAllKeys();
  StartStage();
  std::vector<uint64_t> replay = RunStage(kFrames, kCutinAt, ACTION_BIT_LEFT);  // live keys must not matter
  ASSERT_EQ(gStageFrame, liveFrames);
  for (size_t frame = 0; frame < live.size(); ++frame) {
    ASSERT_EQ(replay[frame], live[frame]) << "first difference at frame " << frame;
  }
}

}  // namespace
