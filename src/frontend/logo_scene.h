// The two maker logos on a white screen between dark bars, each uncovered and
// covered again by a fading dark cover, before the menu scene starts.
#pragma once

#include <cstdint>

#include "app/input.h"

// gLogoScene.state
enum LogoState {
  LOGO_FIRST_UNCOVER = 0,
  LOGO_FIRST_SHOWN = 10,
  LOGO_FIRST_COVER = 20,
  LOGO_SECOND_UNCOVER = 100,
  LOGO_SECOND_SHOWN = 110,
  LOGO_SECOND_COVER = 120,
};

struct LogoSceneRecord {
  int32_t frameCount;
  int32_t state;  // LogoState
  int32_t stateFrames;
  float cover;  // 1 = the dark cover hides the logo
  InputStates input;
  int images[2];  // "kelvo.bmp", then "farune.bmp" (shown first)
};

extern LogoSceneRecord gLogoScene;

void InitLogoScene();
void LogoScene();
void DrawLogoScene();
// True while the dark cover hides the logo whole: the scene then shows no
// picture (the first 150 frames of every start, a frame between the logos).
bool LogoSceneCovered();
