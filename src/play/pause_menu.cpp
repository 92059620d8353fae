// The pause menu's opening and its steps; its drawing is a stand-in that
// draws nothing until the HUD drawing is in place.
#include "play/pause_menu.h"

#include "app/announce.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/sound.h"
#include "play/run_state.h"

PauseMenu gPauseMenu = {};

namespace {

constexpr int kItemCount = 3;
constexpr int kItemSlide = 20;
constexpr float kAlphaStep = 0.05f;

void ShowPauseAnnounceText(const char* key) {
  AnnounceParams params = {};
  params.yOffset = -15;
  params.type = 1;
  params.align = 2;
  params.iconFlags = 24;
  params.duration = -1;
  params.shiftIcons = 1;
  ShowAnnounce(key, &params);
}

void ShowPauseAnnounce() {
  const char* key = "ANNOUNCE_PAUSE_RETURN";
  if (gPauseMenu.cursor == PAUSE_ITEM_RETRY) {
    key = gPlayMode == PLAY_REPLAY ? "ANNOUNCE_PAUSE_RESTART" : "ANNOUNCE_PAUSE_RETRY";
  } else if (gPauseMenu.cursor == PAUSE_ITEM_EXIT) {
    key = "ANNOUNCE_PAUSE_EXIT";
  }
  ShowPauseAnnounceText(key);
}

void MoveCursor(int step) {
  gPauseMenu.cursor = (gPauseMenu.cursor + step + kItemCount) % kItemCount;
  ShowPauseAnnounce();
  PlaySe(SE_CURSOR);
}

// Retry or exit: the stage ends once the 80-frame fade-out is done.
void EndStageFromMenu(int reason) {
  gPauseMenu.state = PAUSE_CLOSING;
  gEndReason = reason;
  gPlayerMoveEnabled = 0;
  gCombatEnabled = 0;
  if (reason == END_QUIT) gFadeFieldOnly = 0;
  gFade.type = FADE_OUT;
  gFade.active = 1;
  gFade.progress = 0.0f;
  gFade.done = 0;
  gFade.speed = FADE_SPEED_SLOW;
  PlaySe(SE_DECIDE);
}

void StepOpenMenu() {
  gPauseMenu.alpha = gPauseMenu.alpha + kAlphaStep > 1.0f ? 1.0f : gPauseMenu.alpha + kAlphaStep;
  for (int item = 0; item < kItemCount; ++item) {
    if (gPauseMenu.frame > item * 4 && gPauseMenu.itemOffset[item] > 0) gPauseMenu.itemOffset[item] -= 1;
  }
  const InputStates& in = gPlayUiInput;
  if (in[INPUT_UP] == KEY_PRESSED) MoveCursor(-1);
  if (in[INPUT_DOWN] == KEY_PRESSED) MoveCursor(1);
  if (in[INPUT_CANCEL] == KEY_PRESSED || in[INPUT_PAUSE] == KEY_PRESSED) {
    gPauseMenu.state = PAUSE_CLOSING;
    PlaySe(SE_CANCEL);
  }
  if (in[INPUT_ACCEPT] == KEY_PRESSED) {
    if (gPauseMenu.cursor == PAUSE_ITEM_RETURN) {
      gPauseMenu.state = PAUSE_CLOSING;
      PlaySe(SE_CANCEL);
    } else {
      EndStageFromMenu(gPauseMenu.cursor == PAUSE_ITEM_RETRY ? END_RETRY : END_QUIT);
    }
  }
}

void StepClosingMenu() {
  gPauseMenu.alpha -= kAlphaStep;
  for (int item = 0; item < kItemCount; ++item) gPauseMenu.itemOffset[item] += 1;
  if (gPauseMenu.alpha <= 0.0f) gPauseMenu.open = 0;
}

}  // namespace

void OpenPauseMenu() {
  if (gPlayUiInput[INPUT_PAUSE] != KEY_PRESSED) return;
  gPauseMenu.open = 1;
  gPauseMenu.state = PAUSE_OPEN;
  gPauseMenu.frame = 0;
  gPauseMenu.cursor = PAUSE_ITEM_RETURN;
  gPauseMenu.alpha = 0.0f;
  for (int item = 0; item < kItemCount; ++item) gPauseMenu.itemOffset[item] = kItemSlide;
  ShowPauseAnnounceText("ANNOUNCE_PAUSE_RETURN");
}

void UpdatePauseMenu() {
  if (gPauseMenu.state == PAUSE_OPEN) StepOpenMenu();
  else if (gPauseMenu.state == PAUSE_CLOSING) StepClosingMenu();
  gPauseMenu.frame += 1;
}

void DrawPauseMenu() {}

void ResetPauseMenu() { gPauseMenu = PauseMenu{}; }
