// A fixture for the play core: headless backends, the default key bindings,
// every table start-up builds for play, and a live Arcade run set up at the
// test stage. `StartStage` runs the stage start; `RunFrame` runs one pass of
// the scene loop as far as play sees it (the scene, then the fade step).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "ingame/ingame_scene.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/enemy_parts.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "presentation/words.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/save_files.h"
#include "stages/test_stage/test_stage.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"
#include "support/saved_stage_definitions.h"
#include "support/scripted_keys.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

class PlayCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    HeadlessInput().ReleaseAllKeys();
    ResetConfig();
    SetDefaultConfig(&gConfig);
    gConfig.motionBlur = 0;
    ResetPadInput();
    InitInput();
    ResetStartSettings();
    // The records as a first start without save files has them: a run's
    // tally places it and unlocks trophies from the same rows every time.
    SetSystemDataDefaults(&gSystemData);
    SetDefaultRankings(gRankings);
    SetUpLiveRun(0, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    gSceneIndex = SCENE_GAME;
    gPrevSceneIndex = SCENE_MENU;
    gSceneInitRequest = 1;
    ResetFade();
    ResetBgm();
    // The field as a stage exit leaves it, then as a stage start sets it.
    EmptyFieldObjects(1);
    ResetStageState();
  }

  void TearDown() override {
    EmptyFieldObjects(1);
    ResetStageState();
    HeadlessInput().ReleaseAllKeys();
    Headless().SetRecording(false);
    Headless().ClearRecorded();
  }

  // A live Arcade run starting at `stage` with formations Front, Ria, Fire,
  // both switch modes, and auto-slow off.
  static void SetUpLiveRun(int stage, int style, int difficulty) { StartLiveArcadeRun(stage, style, difficulty); }

  static void StartStage() {
    gSceneInitRequest = 1;
    InitStage();
  }

  // One pass of the scene loop as play sees it.
  static void RunFrame() {
    if (gSceneIndex == SCENE_GAME) RunInGameScene();
    StepFade();
    OpenSeGates();
  }

  // Holds exactly the keys of the action bits in the word (live input).
  static void HoldKeys(ActionMask word) { HoldActionKeys(word); }

  // Holds the keys for one frame, then releases them for one.
  static void PressKeys(ActionMask word) {
    HoldKeys(word);
    RunFrame();
    HoldKeys(0);
    RunFrame();
  }

  // Feeds a word straight into the play input, as the game step does.
  static void SetPlayWord(ActionMask word) { UpdateInputStates(word, &gPlayInput, 0); }

  // One heroine step with the word, and the frame counter the game step advances.
  static void StepPlayer(ActionMask word) {
    SetPlayWord(word);
    UpdatePlayer();
    gStageFrame += 1;
  }

  static std::vector<int> StarKinds() {
    std::vector<int> kinds;
    for (const Star& star : gStars) kinds.push_back(star.kind);
    return kinds;
  }

 private:
  // Tests may put their own functions into a stage's record; each gets it back.
  SavedStageDefinitions savedStages_;
};
