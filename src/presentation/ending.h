// The ending and staff roll shown over the frozen field after the last stage
// of a live run: four character pages fade in and out beside a scrolling
// staff roll to the ending music, then the final picture and the end card,
// the notice of a newly unlocked Maniac style, and the closing fade-out.
#pragma once

#include <cstdint>

enum EndingState : int32_t {
  ENDING_FADE_IN = 0,
  ENDING_ROLL = 100,
  ENDING_ROLL_END = 110,
  ENDING_FINAL = 120,
  ENDING_MESSAGE = 800,
  ENDING_FADE_OUT = 900,
};

constexpr int ENDING_PAGE_COUNT = 4;
constexpr int ENDING_STRIP_COUNT = 8;
constexpr int ENDING_STAFF_SHEET_COUNT = 2;
constexpr int ENDING_CHARA_COUNT = 5;  // the four pages, then the final picture
constexpr int ENDING_FINAL_PICTURE = 4;
// Roll frame at which the logo turns from fading in to fading out.
constexpr int32_t ENDING_LOGO_TURN_FRAME = 500;

// A character page shown between two roll frames.
struct EndingPage {
  int32_t fadeInAfter;
  int32_t fadeOutAfter;
  float alpha;
};

// One block of the staff roll: a part of a staff sheet scrolling up.
struct StaffRollStrip {
  int32_t sheet;  // 0 "staff00.bmp", 1 "staff01.bmp"
  float y;        // top edge on the screen
  int32_t srcY;
  int32_t srcX;
  int32_t width;
  int32_t height;
};

struct Ending {
  int32_t state;        // EndingState
  int32_t stateFrames;  // frames in the current state
  uint8_t showUnlockMessage;
  float whiteAlpha;
  float logoAlpha;
  float finalAlpha;
  float messageAlpha;
  EndingPage pages[ENDING_PAGE_COUNT];
  StaffRollStrip strips[ENDING_STRIP_COUNT];
  int32_t logoPicture;
  int32_t staffPictures[ENDING_STAFF_SHEET_COUNT];
  int32_t charaPictures[ENDING_CHARA_COUNT];
};

// 1 while the ending runs.
extern uint8_t gEndingActive;
extern Ending gEnding;

// Loads the pictures, stops the stage music and, when this run completed the
// clears with the three first styles, unlocks Maniac in the system data.
void StartEnding();
// One ending step; the in-game scene calls it up to three times a frame.
void UpdateEnding();
void DrawEnding();
// Releases the ending's pictures, stops its music and clears gEndingActive.
void FreeEnding();
