// The scene table and the current scene.
#include "app/scene.h"

#include "frontend/logo_scene.h"
#include "frontend/menu.h"
#include "play/ingame_scene.h"
#include "play/ingame_scene.h"

SceneFunction gSceneTable[SCENE_TABLE_SIZE] = {};
int gSceneIndex = 0;
int gPrevSceneIndex = 0;
uint8_t gSceneInitRequest = 0;

void InitSceneTable() {
  for (SceneFunction& slot : gSceneTable) slot = nullptr;
  gSceneTable[SCENE_LOGO] = LogoScene;
  gSceneTable[SCENE_MENU] = MenuScene;
  gSceneTable[SCENE_GAME] = RunInGameScene;
  gSceneInitRequest = 1;
  gSceneIndex = SCENE_LOGO;
  gPrevSceneIndex = 0;
}

int RunCurrentScene() {
  if (gSceneIndex >= 0 && gSceneIndex < SCENE_TABLE_SIZE && gSceneTable[gSceneIndex]) {
    gSceneTable[gSceneIndex]();
  }
  return gSceneIndex;
}
