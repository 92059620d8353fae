// The ending's start, steps and release. Every move is timed by frames in the
// current state; the roll itself is 9600 frames long and then waits for the
// ending music to stop, so holding the speed-up keys does not cut the music.
#include "presentation/ending.h"

#include <algorithm>

#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "records/save_files.h"

namespace {

constexpr float kFadeInStep = 0.05f;  // 20 frames from the field to white
constexpr float kCoverStep = 0.005f;  // the white cover, the final picture, the pages
constexpr float kLogoStep = 0.0025f;  // 400 frames each way
constexpr float kMessageInStep = 0.1f;
constexpr float kMessageOutStep = 0.05f;
constexpr float kStripRise = 0.225f;    // pixels per frame
constexpr int32_t kCoverFrames = 1000;  // the white cover thins out before this frame
constexpr int32_t kRollFrames = 9600;   // the last page's fade-out frame
constexpr int32_t kFinalFrames = 500;

const EndingPage kPages[ENDING_PAGE_COUNT] = {
    {800, 2850, 0.0f}, {3050, 5100, 0.0f}, {5300, 7350, 0.0f}, {7550, 9600, 0.0f}};

const StaffRollStrip kStrips[ENDING_STRIP_COUNT] = {
    {0, 700, 0, 0, 256, 60},     {0, 820, 60, 0, 256, 60},  {0, 940, 120, 0, 256, 60},   {0, 1060, 180, 0, 256, 180},
    {0, 1300, 0, 256, 256, 330}, {1, 1690, 0, 0, 256, 120}, {1, 1870, 0, 256, 256, 340}, {1, 2320, 150, 0, 256, 40},
};

const wchar_t* const kStaffPaths[ENDING_STAFF_SHEET_COUNT] = {L".\\model\\ENDING\\staff00.bmp",
                                                              L".\\model\\ENDING\\staff01.bmp"};
const wchar_t* const kCharaPaths[ENDING_CHARA_COUNT] = {
    L".\\model\\ENDING\\chara00.bmp", L".\\model\\ENDING\\chara01.bmp", L".\\model\\ENDING\\chara02.bmp",
    L".\\model\\ENDING\\chara03.bmp", L".\\model\\ENDING\\chara04.bmp"};

// Trophies 2, 3 and 4 are the all clears with the Orthodox, Aggressive and
// Defensive styles; earning each on any difficulty opens the Maniac style.
constexpr int kStyleClearTrophies[] = {2, 3, 4};

// No pictures until the ending starts.
Ending IdleEnding() {
  Ending ending = {};
  ending.logoPicture = -1;
  for (int32_t& picture : ending.staffPictures) picture = -1;
  for (int32_t& picture : ending.charaPictures) picture = -1;
  return ending;
}

void LoadEndingPictures() {
  gEnding.logoPicture = LoadImageFile(L".\\model\\MENU\\logo.bmp", 0);
  for (int sheet = 0; sheet < ENDING_STAFF_SHEET_COUNT; ++sheet) {
    gEnding.staffPictures[sheet] = LoadImageFile(kStaffPaths[sheet], 0);
  }
  for (int k = 0; k < ENDING_CHARA_COUNT; ++k) gEnding.charaPictures[k] = LoadImageFile(kCharaPaths[k], 0);
}

void ReleasePicture(int32_t* picture) {
  if (*picture != -1) DeleteHandle(*picture);
  *picture = -1;
}

bool EarnedOnAnyDifficulty(int trophy) {
  for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
    if (gSystemData.trophyEarned[trophy][difficulty] == 1) return true;
  }
  return false;
}

// The result screen of the last stage has already added this run's trophies.
void UnlockManiacWhenEarned() {
  if (gSystemData.maniacUnlocked != 0) return;
  for (int trophy : kStyleClearTrophies) {
    if (!EarnedOnAnyDifficulty(trophy)) return;
  }
  gSystemData.maniacUnlocked = 1;
  gEnding.showUnlockMessage = 1;
  SaveSystemData();
}

void StartClosingFade() {
  gFade.type = FADE_OUT;
  gFade.speed = FADE_SPEED_SLOW;
  gFade.progress = 0.0f;
  gFade.done = 0;
  gFade.active = 1;
}

void EnterState(int32_t state) {
  gEnding.state = state;
  gEnding.stateFrames = 0;
}

// Where the roll goes once it is over or skipped: the unlock notice, or the
// closing fade-out.
void LeaveRoll() {
  if (gEnding.showUnlockMessage) {
    gEnding.state = ENDING_MESSAGE;
    PlaySe(SE_AWARD);
  } else {
    gEnding.state = ENDING_FADE_OUT;
    StartClosingFade();
  }
}

void StepFadeIn() {
  gEnding.whiteAlpha += kFadeInStep;
  if (gEnding.whiteAlpha < 1.0f) return;
  gEnding.whiteAlpha = 1.0f;
  // Counted up to 1 at the end of this step: the roll's first frame is frame 1.
  EnterState(ENDING_ROLL);
  RequestBgm(BGM_ENDING, 0);
}

void StepPage(EndingPage* page, int32_t s) {
  if (s > page->fadeOutAfter && page->alpha > 0.0f) {
    page->alpha -= kCoverStep;
  } else if (s > page->fadeInAfter) {
    page->alpha = std::min(page->alpha + kCoverStep, 1.0f);
  }
}

// The moves the roll, its end and the final picture share.
void StepRollMoves() {
  const int32_t s = gEnding.stateFrames;
  if (s < kCoverFrames) gEnding.whiteAlpha = std::max(gEnding.whiteAlpha - kCoverStep, 0.0f);
  if (s < ENDING_LOGO_TURN_FRAME) {
    gEnding.logoAlpha = std::min(gEnding.logoAlpha + kLogoStep, 1.0f);
  } else {
    gEnding.logoAlpha = std::max(gEnding.logoAlpha - kLogoStep, 0.0f);
  }
  for (EndingPage& page : gEnding.pages) StepPage(&page, s);
  for (StaffRollStrip& strip : gEnding.strips) strip.y -= kStripRise;
}

void StepFinal() {
  gEnding.finalAlpha = std::min(gEnding.finalAlpha + kCoverStep, 1.0f);
  if (gEnding.stateFrames > kFinalFrames) LeaveRoll();
}

void StepRollEnd() {
  gEnding.whiteAlpha = std::max(gEnding.whiteAlpha - kCoverStep, 0.0f);
  // No music (no handle) counts as ended.
  if (IsSoundPlaying(gBgm.handle) == 1) return;
  EnterState(ENDING_FINAL);
  StepFinal();
}

void StepRoll() {
  if (gEnding.stateFrames <= kRollFrames) return;
  gEnding.whiteAlpha += kCoverStep;
  if (gEnding.whiteAlpha < 1.0f) return;
  gEnding.whiteAlpha = 1.0f;
  gEnding.state = ENDING_ROLL_END;
  StepRollEnd();
}

// The scene may step the ending three times in one frame; a press acts in
// the first of them only, so a skip with the speed-up keys held still stops
// at the unlock notice instead of passing it in the same frame.
bool TakeAcceptPress() {
  if (gPlayUiInput[INPUT_ACCEPT] != KEY_PRESSED) return false;
  gPlayUiInput[INPUT_ACCEPT] = KEY_HELD;
  return true;
}

bool InRoll(int32_t state) { return state == ENDING_ROLL || state == ENDING_ROLL_END || state == ENDING_FINAL; }

void StepRollStates() {
  StepRollMoves();
  switch (gEnding.state) {
    case ENDING_ROLL: StepRoll(); break;
    case ENDING_ROLL_END: StepRollEnd(); break;
    default: StepFinal(); break;
  }
  // Accept skips to the end of the final picture, unless this step got there itself.
  if (InRoll(gEnding.state) && TakeAcceptPress()) {
    LeaveRoll();
    gEnding.whiteAlpha = 0.0f;
  }
}

void StepMessage() {
  gEnding.messageAlpha = std::min(gEnding.messageAlpha + kMessageInStep, 1.0f);
  if (!TakeAcceptPress()) return;
  gEnding.state = ENDING_FADE_OUT;
  StartClosingFade();
}

// Returns false once the ending has freed itself.
bool StepFadeOut() {
  gEnding.messageAlpha = std::max(gEnding.messageAlpha - kMessageOutStep, 0.0f);
  if (gFade.done != 1) return true;
  FreeEnding();
  return false;
}

}  // namespace

uint8_t gEndingActive = 0;
Ending gEnding = IdleEnding();

void StartEnding() {
  gEnding.state = ENDING_FADE_IN;
  gEnding.stateFrames = 0;
  gEnding.showUnlockMessage = 0;
  gEnding.whiteAlpha = gEnding.logoAlpha = gEnding.finalAlpha = gEnding.messageAlpha = 0.0f;
  std::copy(std::begin(kPages), std::end(kPages), gEnding.pages);
  std::copy(std::begin(kStrips), std::end(kStrips), gEnding.strips);
  gEndingActive = 1;
  LoadEndingPictures();
  RequestBgm(BGM_NONE, 0);
  UnlockManiacWhenEarned();
}

void UpdateEnding() {
  if (gEndingActive == 0) return;
  switch (gEnding.state) {
    case ENDING_FADE_IN: StepFadeIn(); break;
    case ENDING_ROLL:
    case ENDING_ROLL_END:
    case ENDING_FINAL: StepRollStates(); break;
    case ENDING_MESSAGE: StepMessage(); break;
    case ENDING_FADE_OUT:
      if (!StepFadeOut()) return;
      break;
    default: break;
  }
  gEnding.stateFrames += 1;
}

void FreeEnding() {
  // Handles are cleared so that a second release cannot delete a reused one.
  ReleasePicture(&gEnding.logoPicture);
  for (int32_t& picture : gEnding.staffPictures) ReleasePicture(&picture);
  for (int32_t& picture : gEnding.charaPictures) ReleasePicture(&picture);
  RequestBgm(BGM_NONE, 0);
  gEndingActive = 0;
}
