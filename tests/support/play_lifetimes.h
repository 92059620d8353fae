// The three starts a test of play goes through, each putting back one
// lifetime: the program as start-up leaves it (headless backends, default
// configuration and key bindings, the logo scene to come, no display mode
// listed, both announce bars hidden, no failed save told yet, the records
// of a first start without save files), a live run started as the menus
// start one, and a stage's state as the stage start sets it (without loading
// its pictures).
#pragma once

#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "ingame/ingame_scene.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "play/run_state.h"
#include "records/run_records.h"
#include "records/save_files.h"
#include "records/trophies.h"
#include "stages/stage4/stage4.h"
#include "stages/stage5/stage5.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"

inline void ResetProgram() {
  InstallHeadlessBackends();
  HeadlessInput().ReleaseAllKeys();
  ResetConfig();
  ResetDisplay();
  SetDefaultConfig(&gConfig);
  // No after-images: a test reads every frame as drawn.
  gConfig.motionBlur = 0;
  ResetPadInput();
  InitInput();
  ResetStartSettings();
  ResetAnnounce();
  ForgetToldSaveFailures();
  ResetSaveData();
  ResetTrophyPopup();
  ResetRunRecords();
  gRun = RunState{};
  gStage = StageState{};
  ResetSceneState();
  ResetFade();
  ResetBgm();
  // The field as a stage exit leaves it.
  EmptyFieldObjects(1);
  ResetStage4BossAura();
  ResetStage5BossAuras();
}

// A live run at `stage` (see StartLiveArcadeRun; Arcade unless `mode` says
// otherwise), and the menu's change to the in-game scene, whose next pass
// starts the stage.
inline void StartRun(int stage, int style, int difficulty, int mode = MODE_ARCADE) {
  StartLiveRunInMode(mode, stage, style, difficulty);
  EnterGameScene();
}

inline void StartFreshStage() { ResetStageState(); }
