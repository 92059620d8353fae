// The current scene and the request to start it: read and written by every
// scene, so they sit below them; the scene table itself is on top.
#include "app/scene.h"

int gSceneIndex = 0;
int gPrevSceneIndex = 0;
uint8_t gSceneInitRequest = 0;

void ResetSceneState() {
  gSceneInitRequest = 1;
  gSceneIndex = SCENE_LOGO;
  gPrevSceneIndex = 0;
}
