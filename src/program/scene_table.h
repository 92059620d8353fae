// The scene table: which function runs each scene. It names every scene, so
// it sits at the top of the program; the scenes themselves only switch the
// index (app/scene.h).
#pragma once

#include "app/scene.h"

constexpr int SCENE_TABLE_SIZE = 6;

using SceneFunction = void (*)();

// Indexed by SceneId; slots 0, 3 and 5 are empty.
extern const SceneFunction gSceneTable[SCENE_TABLE_SIZE];

// Calls the current scene's function when its slot holds one; returns the
// scene index read after the call (the scene may have switched).
int RunCurrentScene();
