// The scene table and the current scene.
#include "app/scene.h"

#include "frontend/logo_scene.h"
#include "frontend/menu.h"
#include "play/ingame_scene.h"

// Indexed by SceneId: slots 0, 3 and SCENE_QUIT (5) hold no function, so running one of them does
// nothing.
const SceneFunction gSceneTable[SCENE_TABLE_SIZE] = {nullptr, LogoScene, MenuScene, nullptr, RunInGameScene, nullptr};
int gSceneIndex = 0;
int gPrevSceneIndex = 0;
uint8_t gSceneInitRequest = 0;

void ResetSceneState() {
  gSceneInitRequest = 1;
  gSceneIndex = SCENE_LOGO;
  gPrevSceneIndex = 0;
}

int RunCurrentScene() {
  if (gSceneIndex >= 0 && gSceneIndex < SCENE_TABLE_SIZE && gSceneTable[gSceneIndex]) {
    gSceneTable[gSceneIndex]();
  }
  // Returns the index as the scene left it, so a switch made during this frame's call is seen at
  // once.
  return gSceneIndex;
}
