// A live run set up as the menus leave one, for the tests and the
// benchmarks that play a stage: formations Front, Ria and Fire, both ways
// of changing formation, auto-slow off; the game's own run start then fills
// the replay header and the stage index. The start-up settings
// (gStartSettings) stay as the caller left them. A Conquest run whose save
// is not in the list starts its stages as an Arcade run does.
#pragma once

#include "app/fade.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "ingame/ingame_scene.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"

inline void StartLiveRunInMode(int mode, int stage, int style, int difficulty) {
  gRunSettings = RunSettings{};
  gRunSettings.mode = mode;
  gRunSettings.playMode = PLAY_LIVE;
  gRunSettings.difficulty = difficulty;
  gRunSettings.startStage = stage;
  gRunSettings.style = style;
  gRunSettings.control = FORMATION_CHANGE_BOTH;
  gRunSettings.formations[0] = FORMATION_FRONT;
  gRunSettings.formations[1] = FORMATION_RIA;
  gRunSettings.formations[2] = FORMATION_FIRE;
  PrepareRunStart();
}

inline void StartLiveArcadeRun(int stage, int style, int difficulty) {
  StartLiveRunInMode(MODE_ARCADE, stage, style, difficulty);
}

// The menu's change to the in-game scene: its next pass starts the stage.
inline void EnterGameScene() {
  gSceneIndex = SCENE_GAME;
  gPrevSceneIndex = SCENE_MENU;
  gSceneInitRequest = 1;
  ResetFade();
}
