// The screen fade that scenes and pages start and the scene loop steps and
// draws. Start one by writing type, speed, progress 0, done 0 and active 1;
// wait for done.
#pragma once

#include <cstdint>

enum FadeType {
  FADE_OUT = 1,  // clear to dark
  FADE_IN = 3,   // dark to clear
};

constexpr float FADE_SPEED_FAST = 0.05f;    // 20 frames
constexpr float FADE_SPEED_SLOW = 0.0125f;  // 80 frames

struct Fade {
  uint8_t active;
  int type;        // FadeType; any other type is neither stepped nor drawn
  float speed;     // progress added per frame
  float progress;  // 0..1
  uint8_t done;    // 1 once progress reached 1
};

extern Fade gFade;

// No fade: inactive, no type, nothing stepped.
void ResetFade();

// kind 1: FADE_OUT at the fast speed; kind 3: FADE_IN at the fast speed;
// kinds 0 and 2: only the slow speed, the type unchanged. Other kinds do nothing.
void SetFadeKind(int kind);
// One step of the scene loop: clears a finished fade, else advances it.
// Returns true when the fade is to be drawn this pass.
bool StepFade();
// Draws the dark overlay of an active fade and resets blend and brightness.
void DrawFade();
