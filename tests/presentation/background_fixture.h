// Fixtures of the stage background tests: one stage's background loaded from
// the stand-in archives on the headless backends, and a stage played through
// the in-game scene. Both take the stage's background record and leave a
// fresh one behind, its cues and phases as a load starts them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "../play/play_core_fixture.h"
#include "app/config.h"
#include "assets/asset_manifest.h"
#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "presentation/backgrounds.h"
#include "support/recorded_draws.h"

template <auto& State>
void StartBackgroundAfresh() {
  State = std::remove_reference_t<decltype(State)>{};
}

template <auto& State, void (*Load)(), void (*Free)(), void (*Update)(), void (*Draw)()>
class StageBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    previousFolder_ = GetWorkingFolder();
    ASSERT_TRUE(SetWorkingFolder(Utf8ToWide(AssetStagingDir())));
    ResetConfig();
    SeedRandom(7);
    Load();
  }
  void TearDown() override {
    Free();
    Headless().SetRecording(false);
    Headless3D().SetRecording(false);
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    SetWorkingFolder(previousFolder_);
    StartBackgroundAfresh<State>();
    gStage.stageFrame = 0;
    ResetConfig();
  }

  static void Steps(int n) {
    for (int i = 0; i < n; ++i) Update();
  }
  // One draw of the background at the stage frame, recorded from an empty list.
  static void DrawNow(int32_t frame) {
    gStage.stageFrame = frame;
    Headless().ClearRecorded();
    Headless3D().ClearRecorded();
    Headless().SetRecording(true);
    Headless3D().SetRecording(true);
    Draw();
  }
  static std::vector<RecordedDraw> Flat() { return Headless().Recorded(); }

 private:
  std::wstring previousFolder_;
};

template <auto& State>
class StageBackgroundRun : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    previousFolder_ = GetWorkingFolder();
    ASSERT_TRUE(SetWorkingFolder(Utf8ToWide(AssetStagingDir())));
  }
  void TearDown() override {
    Headless3D().SetRecording(false);
    Headless3D().ClearRecorded();
    gRun.stageIndex = 0;
    StartBackgroundAfresh<State>();
    SetWorkingFolder(previousFolder_);
    PlayCoreTest::TearDown();
  }

  // A live Normal run started on the stage through the in-game scene.
  static void StartStageAt(int stage) {
    SetUpLiveRun(stage, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    gRun.stageIndex = stage;
    gSceneIndex = SCENE_GAME;
    StartStage();
  }

 private:
  std::wstring previousFolder_;
};
