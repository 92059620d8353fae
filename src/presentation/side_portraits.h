// The two faint portraits (heroine left, boss right) in the side columns
// during a boss fight. The stage timelines fill the records; this module
// fades them and draws them.
#pragma once

#include <cstdint>

enum SidePortraitState : int32_t {
  PORTRAIT_FADE_IN = 0,
  PORTRAIT_SHOWN = 10,
  PORTRAIT_FADE_OUT = 90,
};

struct SidePortrait {
  uint8_t visible;   // shown, and its pictures are loaded
  float alpha;       // 0..1
  int32_t spare0;    // written 0 by the timelines, read by nobody
  int32_t state;     // SidePortraitState
  int32_t spare1;    // written 0 by the timelines, read by nobody
  int32_t picture;   // drawn
  int32_t picture2;  // loaded and released with `picture`, never drawn
};

constexpr int SIDE_PORTRAIT_LEFT = 0;
constexpr int SIDE_PORTRAIT_RIGHT = 1;
extern SidePortrait gSidePortraits[2];

// One frame for both records: fade in to shown, fade out to hidden
// (releasing the pictures).
void UpdateSidePortraits();
// Draws the visible records into the side columns.
void DrawSidePortraits();
