// The pause menu: opens on a fresh press of the pause key, freezes play, and
// offers return, retry (restart in a replay) and exit.
#pragma once

#include <cstdint>

// PauseMenu states
constexpr int PAUSE_OPEN = 100;
constexpr int PAUSE_CLOSING = 900;

// Cursor items
constexpr int PAUSE_ITEM_RETURN = 0;
constexpr int PAUSE_ITEM_RETRY = 1;
constexpr int PAUSE_ITEM_EXIT = 2;

struct PauseMenu {
  uint8_t open;
  int32_t state;
  int32_t frame;
  int32_t cursor;
  float alpha;
  int32_t itemOffset[3];
};

extern PauseMenu gPauseMenu;

// Opens the menu on a fresh press of the pause key (the game step asks only
// when no conversation runs and pause is enabled).
void OpenPauseMenu();
// The announce line of the cursor item.
void ShowPauseAnnounce();
// One frame of the open menu, in place of the game step.
void UpdatePauseMenu();
// Draws the menu over the frame while it is open.
void DrawPauseMenu();
// Closes the menu at once (stage start).
void ResetPauseMenu();
