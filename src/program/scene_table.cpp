// The scene table: which function runs each scene.
#include "program/scene_table.h"

#include "frontend/logo_scene.h"
#include "frontend/menu.h"
#include "ingame/ingame_scene.h"

const SceneFunction gSceneTable[SCENE_TABLE_SIZE] = {nullptr, LogoScene, MenuScene, nullptr, RunInGameScene, nullptr};

int RunCurrentScene() {
  // An index outside the table, or an empty slot (0, 3 or 5), calls nothing; that same index is
  // still returned to the caller.
  if (gSceneIndex >= 0 && gSceneIndex < SCENE_TABLE_SIZE && gSceneTable[gSceneIndex]) {
    gSceneTable[gSceneIndex]();
  }
  return gSceneIndex;
}
