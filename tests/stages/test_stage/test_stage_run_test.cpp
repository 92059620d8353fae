// The test stage played through the in-game scene from its first frame to its
// end, one scripted input word per frame, through the headless backends.
#include <functional>
#include <vector>

#include "ingame/run_hash.h"
#include "play/play_core_fixture.h"

namespace {

// What one played stage left behind.
struct StageRun {
  std::vector<int> sections;         // in the order entered
  std::vector<uint64_t> stepHashes;  // run state after every game step, by stage frame
  int endReason = END_NONE;
  int fadeFieldOnly = -1;
  int framesPlayed = 0;
  int resultFrame = -1;  // stage frame at which the result screen opened
  int livesAtExit = 0;
  int rbitsAtExit = 0;
  int extendAtExit = 0;
};

using Script = std::function<ActionMask(int frame)>;

class TestStageRun : public PlayCoreTest {
 protected:
  // Plays until the stage has exited (or a frame limit), feeding the
  // scripted keys; the hash is taken after every frame that ran a game step.
  static StageRun Play(const Script& script, int maxFrames = 8000) {
    StageRun run;
    int lastStep = -1;
    for (int frame = 0; frame < maxFrames; ++frame) {
      HoldKeys(script(frame));
      RunInGameScene();
      if (gSceneInitRequest == 1) break;  // stage exit switched the scene
      if (run.sections.empty() || run.sections.back() != gStageSection) run.sections.push_back(gStageSection);
      if (gStageFrame != lastStep) {
        lastStep = gStageFrame;
        run.stepHashes.push_back(HashRunState());
      }
      if (gResultScreen.active && run.resultFrame < 0) run.resultFrame = gStageFrame;
      run.endReason = gEndReason;
      run.fadeFieldOnly = gFadeFieldOnly;
      run.livesAtExit = gPlayer.lives;
      run.rbitsAtExit = gPlayer.rbitCount;
      run.extendAtExit = gPlayer.extendIndex;
      run.framesPlayed = frame + 1;
      StepFade();
      OpenSeGates();
    }
    return run;
  }

  // Shot held all the time; during the result screen the same key (also the
  // accept key) taps on and off so the screen can be passed.
  static ActionMask Shooter(int frame) {
    if (gStageSection == SECTION_RESULT) return frame % 4 < 2 ? ACTION_BIT_SHOT : 0;
    return ACTION_BIT_SHOT;
  }
};

TEST_F(TestStageRun, AClearedTestStageEndsAsAStageClearAndCarriesTheHeroineOver) {
  const StageRun run = Play(Shooter);
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT, SECTION_BOSS_DOWN,
                                            SECTION_RESULT, SECTION_NONE}));
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_EQ(run.fadeFieldOnly, 1) << "a stage clear fades only the field";
  ASSERT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gStageIndex, 1) << "on to the next stage";
  const StageStartState& next = gReplayHeader.stages[1];
  EXPECT_EQ(next.startLives, run.livesAtExit);
  EXPECT_EQ(next.startRbits, run.rbitsAtExit);
  EXPECT_EQ(next.startExtendIndex, run.extendAtExit);
  EXPECT_EQ(next.previousStageScore, gReplayHeader.stages[0].score);
  EXPECT_GT(gReplayHeader.stages[0].score, 0) << "the tally wrote the stage's score";
  // Words are recorded for every step outside sections 0, 20 and 21.
  EXPECT_EQ(static_cast<int>(gReplayInput[0].size()), run.resultFrame);
  RunFrame();
  EXPECT_EQ(gStageSection, SECTION_INTRO);
  EXPECT_EQ(gPlayer.lives, run.livesAtExit);
  gStageIndex = 0;
}

TEST_F(TestStageRun, AHeroineWhoNeverActsIsShotDownAndTheRunReturnsToTheMenu) {
  const StageRun run = Play([](int) { return ActionMask(0); });
  ASSERT_GE(run.sections.size(), 3u);
  EXPECT_EQ(run.sections[run.sections.size() - 2], SECTION_GAME_OVER);
  EXPECT_EQ(run.sections.back(), SECTION_NONE);
  EXPECT_EQ(run.endReason, END_GAME_OVER);
  EXPECT_EQ(run.fadeFieldOnly, 0) << "a game over fades the whole screen";
  EXPECT_EQ(run.livesAtExit, 0);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  EXPECT_EQ(gStageIndex, 0);
  EXPECT_EQ(gReplayHeader.stages[1].startLives, 2) << "nothing is carried over";
  EXPECT_TRUE(gEnemies.empty());
}

TEST_F(TestStageRun, TwoRunsWithTheSameInputMatchStepByStep) {
  const StageRun first = Play(Shooter);
  SetUp();
  const StageRun second = Play(Shooter);
  EXPECT_EQ(first.stepHashes, second.stepHashes);
  EXPECT_GT(first.stepHashes.size(), 300u);
}

// Weaves left and right on Easy until the gauge is ready, starts the hyper,
// pauses in the middle of it, then shoots.
ActionMask Weaver(int frame, int* pausedAt) {
  if (gStageSection == SECTION_RESULT) return frame % 4 < 2 ? ACTION_BIT_SHOT : 0;
  if (gPauseMenu.open) return (frame - *pausedAt) == 40 ? ACTION_BIT_PAUSE : 0;
  if (gPlayer.hyper && gPlayer.auraAlpha >= 1.0f && *pausedAt < 0 && gPauseEnabled) {
    *pausedAt = frame;
    return ACTION_BIT_PAUSE;
  }
  if (gPlayer.hyperGauge >= 240.0f && !gPlayer.hyper && frame % 2 == 0) return ACTION_BIT_HYPER;
  if (gPlayer.hyper || gStageFrame > 1600)
    return ACTION_BIT_SHOT | ((frame / 30) % 2 ? ACTION_BIT_LEFT : ACTION_BIT_RIGHT);
  return (frame / 45) % 2 ? ACTION_BIT_LEFT : ACTION_BIT_RIGHT;
}

TEST_F(TestStageRun, AReplayOfTheRecordedWordsRepeatsEveryStepAndAPauseShiftsNothing) {
  gStartSettings.startLives = 9;  // enough to live until the gauge is full
  SetUpLiveRun(0, STYLE_ORTHODOX, DIFFICULTY_EASY);
  int pausedAt = -1;
  const StageRun live = Play([&pausedAt](int frame) { return Weaver(frame, &pausedAt); });
  ASSERT_GE(pausedAt, 0) << "the script paused during the hyper";
  ASSERT_GT(live.resultFrame, 0) << "the live run reached its result";
  // The replay: the recorded words drive play; live keys only pass the result screen.
  gReplayHeader.wordCounts[0] = static_cast<int32_t>(gReplayInput[0].size());
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 0;
  PrepareRunStart();
  gSceneIndex = SCENE_GAME;
  gSceneInitRequest = 1;
  const StageRun replay = Play([](int frame) {
    if (gStageSection == SECTION_RESULT) return ActionMask(frame % 4 < 2 ? ACTION_BIT_ACCEPT : 0);
    return ActionMask(ACTION_BIT_DOWN);  // ignored: play input comes from the replay
  });
  EXPECT_EQ(replay.resultFrame, live.resultFrame);
  const size_t compared = static_cast<size_t>(live.resultFrame);
  ASSERT_GE(replay.stepHashes.size(), compared);
  for (size_t step = 0; step < compared; ++step) {
    ASSERT_EQ(replay.stepHashes[step], live.stepHashes[step]) << "the runs part at step " << step;
  }
  EXPECT_EQ(replay.endReason, END_STAGE_CLEAR);
  EXPECT_EQ(gSceneIndex, SCENE_MENU) << "a replay without words for the next stage ends in the menu";
  EXPECT_EQ(gStageIndex, 1);
  gStageIndex = 0;
}

}  // namespace
