// The pause menu: opened by a fresh press of the pause key, it freezes play
// (the scene runs it instead of the game step), dims the still-drawn field and
// offers return, retry (restart in a replay) and exit. Its items slide in
// from below one after the other and slide out the same way when it closes.
#include "play/pause_menu.h"

#include "app/announce.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/hud.h"
#include "play/run_state.h"

PauseMenu gPauseMenu = {};

namespace {

constexpr int kItemCount = 3;
constexpr int kItemSlide = 20;   // an offset of 20 squares to 400 pixels below
constexpr int kItemStagger = 4;  // frames between the items' slides
constexpr float kAlphaStep = 0.05f;

constexpr int kTitleBandTop = 146;
constexpr int kItemTop = 225;
constexpr int kItemSpacing = 50;
constexpr int kItemBarHeight = 30;
constexpr int kLabelWidth = 159;
constexpr int kLabelHeight = 19;

void ShowPauseAnnounceText(const char* key) {
  AnnounceParams params = {};
  params.yOffset = -15;
  params.type = ANNOUNCE_TYPE_PLAIN;
  params.align = ANNOUNCE_ALIGN_CENTRE;
  params.iconFlags = ANNOUNCE_ICON_ACCEPT | ANNOUNCE_ICON_CANCEL;
  params.duration = -1;
  params.shiftIcons = 1;
  ShowAnnounce(key, &params);
}

void MoveCursor(int step) {
  gPauseMenu.cursor = (gPauseMenu.cursor + step + kItemCount) % kItemCount;
  ShowPauseAnnounce();
  PlaySe(SE_CURSOR);
}

// Retry or exit: the stage ends once the 80-frame fade-out is done; play runs
// on under it with collisions off, because the end reason is set.
void EndStageFromMenu(int reason) {
  gPauseMenu.state = PAUSE_CLOSING;
  gStage.endReason = reason;
  gStage.playerMoveEnabled = 0;
  gStage.combatEnabled = 0;
  if (reason == END_QUIT) gStage.fadeFieldOnly = 0;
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
    if (gPauseMenu.frame > item * kItemStagger && gPauseMenu.itemOffset[item] > 0) gPauseMenu.itemOffset[item] -= 1;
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

int AlphaTimes(int scale) { return static_cast<int>(gPauseMenu.alpha * static_cast<float>(scale)); }

// A one-pixel-high black line across the screen.
void DrawBlackLine(int y) { DrawRectangle(0, y, 800, y + 1, MakeColorCode(0, 0, 0), 1); }

void DrawTitleBand() {
  DrawRectangle(0, kTitleBandTop, 800, kTitleBandTop + 48, MakeColorCode(251, 221, 124), 1);
  DrawRectangle(0, kTitleBandTop + 4, 800, kTitleBandTop + 44, MakeColorCode(247, 192, 99), 1);
  DrawBlackLine(kTitleBandTop);
  DrawBlackLine(kTitleBandTop + 47);
  DrawImagePart(180, 154, 0, 64, 255, 31, gHudImages.itemNames, 1);
}

// Rows of the pause-label sheet: return, retry, restart, exit.
int LabelRow(int item) {
  if (item == PAUSE_ITEM_RETURN) return 0;
  if (item == PAUSE_ITEM_RETRY) return gRun.playMode == PLAY_REPLAY ? 40 : 20;
  return 60;
}

void DrawItem(int item) {
  const int offset = gPauseMenu.itemOffset[item];
  const int y0 = kItemTop + kItemSpacing * item + offset * offset;
  SetBlendMode(BLEND_ALPHA, AlphaTimes(item == gPauseMenu.cursor ? 255 : 64));
  DrawRectangle(0, y0, 800, y0 + kItemBarHeight, MakeColorCode(251, 221, 124), 1);
  SetBlendMode(BLEND_ALPHA, AlphaTimes(255));
  DrawBlackLine(y0);
  DrawBlackLine(y0 + kItemBarHeight - 1);
  DrawImagePart(300, y0 + 5, 0, LabelRow(item), kLabelWidth, kLabelHeight, gHudImages.pauseLabels, 1);
}

}  // namespace

void ShowPauseAnnounce() {
  const char* key = "ANNOUNCE_PAUSE_RETURN";
  if (gPauseMenu.cursor == PAUSE_ITEM_RETRY) {
    key = gRun.playMode == PLAY_REPLAY ? "ANNOUNCE_PAUSE_RESTART" : "ANNOUNCE_PAUSE_RETRY";
  } else if (gPauseMenu.cursor == PAUSE_ITEM_EXIT) {
    key = "ANNOUNCE_PAUSE_EXIT";
  }
  ShowPauseAnnounceText(key);
}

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

void DrawPauseMenu() {
  if (!gPauseMenu.open) return;
  SetBlendMode(BLEND_ALPHA, AlphaTimes(128));
  DrawRectangle(0, 0, 800, 600, MakeColorCode(0, 0, 0), 1);
  SetBlendMode(BLEND_ALPHA, AlphaTimes(255));
  DrawTitleBand();
  for (int item = 0; item < kItemCount; ++item) DrawItem(item);
  SetBlendMode(BLEND_NONE, 255);
  SetDrawBrightness(255, 255, 255);
  if (gPauseMenu.state == PAUSE_OPEN) DrawAnnounce();
}

void ResetPauseMenu() { gPauseMenu = PauseMenu{}; }
