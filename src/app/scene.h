// The scene table and the scene switch. Scenes are plain functions called once
// per frame while their index is current; a switch is three writes:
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

constexpr int SCENE_TABLE_SIZE = 6;

using SceneFunction = void (*)();

// Indexed by SceneId; slots 0, 3 and 5 are empty.
extern const SceneFunction gSceneTable[SCENE_TABLE_SIZE];
extern int gSceneIndex;
extern int gPrevSceneIndex;
extern uint8_t gSceneInitRequest;

// Sets the first scene: the logo, with its init request.
void ResetSceneState();
// Calls the current scene's function when its slot holds one; returns the
// scene index read after the call (the scene may have switched).
int RunCurrentScene();
