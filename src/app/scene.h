// The scene switch. Scenes are plain functions called once per frame while
// their index is current (program/scene_table.h); a switch is three writes:
//   gPrevSceneIndex = own id; gSceneIndex = new id; gSceneInitRequest = 1;
// and the new scene initialises itself when it sees the request (and clears it).
#pragma once

#include <cstdint>

enum SceneId {
  SCENE_LOGO = 1,
  SCENE_MENU = 2,
  SCENE_GAME = 4,
  SCENE_QUIT = 5,
};

extern int gSceneIndex;
extern int gPrevSceneIndex;
extern uint8_t gSceneInitRequest;

// Sets the first scene: the logo, with its init request.
void ResetSceneState();
