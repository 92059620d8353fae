// The result screen's steps: fade in, wait for a key, the stage list, the
// progress and replay prompts, the trophy popup, fade out.
#include "records/result_screen.h"

#include "app/announce.h"
#include "app/input.h"
#include "app/sound.h"
#include "play/run_state.h"
#include "records/replay_file.h"
#include "records/trophies.h"

namespace {

constexpr float kFadeStep = 0.05f;

bool Pressed(int input) { return gPlayUiInput[input] == KEY_PRESSED; }
bool IsRunEnd() { return gStage.endReason == END_GAME_OVER || gStage.endReason == END_ALL_CLEAR; }
// The mode of the game being shown: in playback the replay's own mode.
bool IsArcadeRun() { return gRun.runGameMode == MODE_ARCADE; }
bool IsReplay() { return gRun.playMode != PLAY_LIVE; }

void EnterState(int state) {
  gResultScreen.state = state;
  gResultScreen.yesNo = -1;
}

void AskReplay() {
  EnterState(RESULT_ASK_REPLAY);
  AnnounceReplaySavePrompt();
}

void LeaveWait() {
  ResultScreen& screen = gResultScreen;
  screen.stateFrames = 0;
  PlaySe(SE_DECIDE);
  if (!IsRunEnd()) {
    if (IsReplay()) {
      EnterState(RESULT_FADE_OUT);
    } else if (IsArcadeRun()) {
      EnterState(RESULT_TROPHIES);
    } else {
      EnterState(RESULT_ASK_PROGRESS);
    }
  } else if (IsArcadeRun()) {
    EnterState(RESULT_STAGE_LIST);
    screen.showStageList = 1;
  } else if (IsReplay()) {
    EnterState(RESULT_FADE_OUT);
  } else if (gStage.endReason == END_ALL_CLEAR) {
    EnterState(RESULT_ASK_PROGRESS);
  } else {
    AskReplay();
  }
}

// Moves a slide counter one step toward a target, inside 0..24.
void SlideToward(int32_t* counter, int32_t target) {
  if (*counter < target) ++*counter;
  if (*counter > target) --*counter;
}

// Left, then right, then accept: true once an answer is taken.
bool StepYesNo() {
  ResultScreen& screen = gResultScreen;
  if (Pressed(INPUT_LEFT) && screen.yesNo != 0) {
    screen.yesNo = 0;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT) && screen.yesNo != 1) {
    screen.yesNo = 1;
    PlaySe(SE_CURSOR);
  }
  return Pressed(INPUT_ACCEPT) && screen.yesNo != -1;
}

// One prompt: a "yes" raises the pending flag. True once answered.
bool StepPrompt(int slideIndex, uint8_t* pendingFlag) {
  ResultScreen& screen = gResultScreen;
  SlideToward(&screen.values[slideIndex], 0);
  if (!StepYesNo()) return false;
  if (screen.yesNo == 0) {
    *pendingFlag = 1;
    PlaySe(SE_DECIDE);
  } else {
    PlaySe(SE_CANCEL);
  }
  return true;
}

void StepTrophies() {
  ResultScreen& screen = gResultScreen;
  if (screen.stateFrames == 1 && !CollectNewTrophies()) {
    EnterState(RESULT_FADE_OUT);
    screen.stateFrames = 0;
  }
  UpdateTrophyPopup(&gPlayUiInput);
  if (screen.state == RESULT_TROPHIES && screen.stateFrames >= 2 && !gTrophyPopup.active) {
    EnterState(RESULT_FADE_OUT);
    screen.stateFrames = 0;
  }
}

// False when the screen has closed and the frame ends.
bool StepState() {
  ResultScreen& screen = gResultScreen;
  bool acceptOrCancel = Pressed(INPUT_ACCEPT) || Pressed(INPUT_CANCEL);
  switch (screen.state) {
    case RESULT_FADE_IN:
      screen.alpha += kFadeStep;
      if (screen.alpha >= 1.0f) {
        screen.alpha = 1.0f;
        screen.state = RESULT_WAIT;
        screen.stateFrames = 0;
      }
      break;
    case RESULT_WAIT:
      if (acceptOrCancel) LeaveWait();
      break;
    case RESULT_STAGE_LIST:
      if (!acceptOrCancel) break;
      if (IsReplay()) {
        EnterState(RESULT_FADE_OUT);
      } else {
        screen.stateFrames = 0;
        AskReplay();
      }
      break;
    case RESULT_ASK_PROGRESS:
      if (StepPrompt(RESULT_SLIDE_PROGRESS, &gConquestSavePending)) AskReplay();
      break;
    case RESULT_ASK_REPLAY:
      if (StepPrompt(RESULT_SLIDE_REPLAY, &gReplaySavePending)) {
        EnterState(RESULT_TROPHIES);
        screen.stateFrames = 0;
        gAnnounce.active = 0;
      }
      break;
    case RESULT_TROPHIES: StepTrophies(); break;
    case RESULT_FADE_OUT:
      screen.alpha -= kFadeStep;
      if (screen.alpha <= 0.0f) {
        screen.active = 0;
        return false;
      }
      break;
    default: break;
  }
  return true;
}

void StepSlideCounters(int32_t frames) {
  ResultScreen& screen = gResultScreen;
  for (int k = 0; k < RESULT_TALLY_ROWS; ++k) {
    bool in = screen.state == RESULT_WAIT && frames > 4 * k;
    SlideToward(&screen.values[k], in ? 0 : RESULT_SLIDE_OUT);
  }
  for (int k = 0; k < RESULT_LIST_ROWS; ++k) {
    bool in = screen.state == RESULT_STAGE_LIST && frames > 4 * k;
    SlideToward(&screen.values[RESULT_SLIDE_LIST + k], in ? 0 : RESULT_SLIDE_OUT);
  }
  SlideToward(&screen.values[RESULT_SLIDE_PROGRESS], screen.state == RESULT_ASK_PROGRESS ? 0 : RESULT_SLIDE_OUT);
  SlideToward(&screen.values[RESULT_SLIDE_REPLAY], screen.state == RESULT_ASK_REPLAY ? 0 : RESULT_SLIDE_OUT);
}

}  // namespace

void UpdateResultScreen() {
  if (!gResultScreen.active) return;
  if (!StepState()) return;
  int32_t frames = gResultScreen.stateFrames;
  StepSlideCounters(frames);
  gResultScreen.frameCount += 1;
  gResultScreen.stateFrames = frames + 1;
}

void AnnounceReplaySavePrompt() {
  wchar_t path[REPLAY_PATH_CAPACITY];
  int number = FindFreeReplayName(path);
  if (number < 0) number = 0;  // no free name: the digits show zeros and no replay is written
  AnnounceParams params{};
  params.yOffset = 0;
  params.align = ANNOUNCE_ALIGN_FIXED;
  params.iconFlags = 10;
  params.duration = -1;
  params.shiftIcons = 1;
  SetAnnounceDigits(&params, number, 3);
  // A question while the prompt waits: "saved" is told only once the file
  // is written, at the stage's exit.
  ShowAnnounce("ANNOUNCE_RESULT_REPLAY_ASK", &params);
}
