// The conversation player: portraits fade and slide between actions, and the
// balloon text of each action is typed one character per step. A press of
// shot, accept or slow goes on; holding slow runs through at ten steps per
// action.
#include "presentation/conversation.h"

#include "app/input.h"
#include "platform/kit.h"

// The single conversation's state. StartConversation resets every field it uses and
// EndConversation releases what it loaded, so one record serves each conversation in turn.
ConversationRecord gConversation = {};

namespace {

// Added to fade on each transition step, so a transition left alone takes about 20 steps to reach
// full opacity.
constexpr float kFadeStep = 0.05f;
constexpr int kFastForwardFrame = 5;  // holding slow ends a state at this frame
constexpr int kPortraitLeft = 144;
constexpr int kPortraitTop = 88;
constexpr int kSpeakingBrightness = 255;
constexpr int kDimBrightness = 192;

const wchar_t* const kBalloonPaths[3] = {
    L".\\model\\CONV\\baloon1.bmp",
    L".\\model\\CONV\\baloon2.bmp",
    L".\\model\\CONV\\baloon3.bmp",
};

// -1 marks a handle that is not loaded. The handle is always left at -1, so freeing it a second
// time deletes nothing.
void DeleteIfLoaded(int* handle) {
  if (*handle != -1) DeleteHandle(*handle);
  *handle = -1;
}

void FreeFontAndBalloons() {
  for (int& image : gConversation.balloonImages) DeleteIfLoaded(&image);
  DeleteIfLoaded(&gConversation.font);
}

// TypeOneCharacter and DrawBalloon both index lines by currentLine, so it restarts at the first
// line whenever the lines are emptied.
void ClearLines() {
  for (std::wstring& line : gConversation.lines) line.clear();
  gConversation.currentLine = 0;
}

bool FastForward(const InputStates& in) {
  return in[INPUT_SLOW] >= KEY_HELD && gConversation.stateFrames == kFastForwardFrame;
}

// Restarting stateFrames at 0 is what lets FastForward fire again in the new state.
void EnterState(int state) {
  gConversation.state = state;
  gConversation.stateFrames = 0;
}

// The end of a transition: entering figures stay, leaving ones are gone.
void SettleStands() {
  std::vector<ConversationStand>& stands = gConversation.stands;
  for (ConversationStand& stand : stands) {
    if (stand.action == STAND_ENTER) stand.action = STAND_KEEP;
  }
  // erase returns the element after the removed one, so the iterator only moves forward over kept
  // stands; advancing after an erase would skip a stand.
  for (auto it = stands.begin(); it != stands.end();) {
    it = it->action == STAND_EXIT ? stands.erase(it) : it + 1;
  }
}

void StepTransition(const InputStates& in) {
  gConversation.fade += kFadeStep;
  // Holding slow cuts the fade short. fade is then forced to 1, so the portraits draw fully
  // settled while typing.
  if (gConversation.fade < 1.0f && !FastForward(in)) return;
  gConversation.fade = 1.0f;
  EnterState(CONV_TYPING);
  SettleStands();
  // The last action is only a transition: the figures leave, and then the talk ends.
  if (gConversation.actionIndex == static_cast<int32_t>(gConversation.actions.size()) - 1) {
    EndConversation();
  }
}

// Types one character; a text that needs more lines than the balloon holds
// keeps its timing but shows nothing past the last line.
void TypeOneCharacter() {
  // The cursor moves past the character even when it is dropped. StepTyping checks the cursor
  // against the text length before calling.
  const wchar_t c = gConversation.text[gConversation.cursor++];
  if (c == L'\n') {
    ++gConversation.currentLine;
  } else if (gConversation.currentLine < CONV_BALLOON_LINES) {
    gConversation.lines[gConversation.currentLine] += c;
  }
}

void StepTyping(const InputStates& in) {
  // One character is typed per step while text remains. A press advances even mid-text and skips
  // the rest.
  if (gConversation.cursor < gConversation.text.size()) TypeOneCharacter();
  const bool advance = in[INPUT_SHOT] == KEY_PRESSED || in[INPUT_ACCEPT] == KEY_PRESSED ||
                       in[INPUT_SLOW] == KEY_PRESSED || FastForward(in);
  if (!advance) return;
  // Typing never runs at the last index, because the transition into that index ends the
  // conversation. This keeps the increment here below actions.size().
  ++gConversation.actionIndex;
  BeginConversationAction();
  gConversation.fade = 0.0f;
  EnterState(CONV_TRANSITION);
}

int StandAlpha(const ConversationStand& stand) {
  if (!stand.trans) return 255;
  // For example, fade 0.5 gives 127: an entering stand is half visible and a leaving one half
  // gone.
  const int faded = static_cast<int>(gConversation.fade * 255.0f);
  if (stand.action == STAND_ENTER) return faded;
  if (stand.action == STAND_EXIT) return 255 - faded;
  return 255;
}

int StandLeft(const ConversationStand& stand) {
  int x = stand.posX + kPortraitLeft;
  if (stand.slide == 0) return x;
  // With slide 100 and fade 0.25, an entering stand sits 75 pixels off its place and closes in; a
  // leaving one has moved 25 pixels away.
  if (stand.action == STAND_ENTER) x += static_cast<int>((1.0f - gConversation.fade) * stand.slide);
  if (stand.action == STAND_EXIT) x += static_cast<int>(stand.slide * gConversation.fade);
  return x;
}

void DrawStand(const ConversationStand& stand) {
  SetBlendMode(BLEND_ALPHA, StandAlpha(stand));
  const int brightness = stand.speaking ? kSpeakingBrightness : kDimBrightness;
  SetDrawBrightness(brightness, brightness, brightness);
  // Blend and brightness are set before this lookup. A stand whose picture is unknown or failed to
  // load (-1) draws nothing and leaves them set.
  auto found = gConversation.portraits.find(stand.file);
  const int picture = found == gConversation.portraits.end() ? -1 : found->second;
  if (picture == -1) return;
  if (stand.turn) DrawImageMirrored(StandLeft(stand), kPortraitTop, picture, 1);
  else DrawImage(StandLeft(stand), kPortraitTop, picture, 1);
}

void DrawBalloon(const ConversationAction& action) {
  const int bx = action.posX;
  const int by = action.posY;
  // balloon runs from 1 to 3 and indexes the three pictures less one; DrawConversation calls this
  // only for that range.
  const int picture = gConversation.balloonImages[action.balloon - 1];
  if (picture != -1) {
    // Draws the top half of the 512 by 256 balloon part, or the bottom half when balloonTurn is
    // set.
    DrawImagePart(bx + 144, by + 52, 0, action.balloonTurn ? 256 : 0, 512, 256, picture, 1);
  }
  // No line past the tenth is ever filled, so at most ten lines are drawn, 24 pixels apart.
  const int lastLine = gConversation.currentLine < CONV_BALLOON_LINES - 1 ? gConversation.currentLine
                                                                          : CONV_BALLOON_LINES - 1;
  for (int k = 0; k <= lastLine; ++k) {
    DrawTextWithFont(bx + 256, by + 120 + 24 * k, gConversation.lines[k].c_str(), MakeColorCode(32, 32, 32),
                     gConversation.font, MakeColorCode(225, 225, 225));
  }
}

}  // namespace

void StartConversation(const wchar_t* scriptName) {
  if (gConversationActive) return;
  gConversation.state = CONV_TRANSITION;
  gConversation.stateFrames = 0;
  gConversation.actionIndex = 0;
  gConversation.fade = 0.0f;
  gConversation.actions.clear();
  // The font and balloons load before the script is read, and they are freed again at once if the
  // read fails.
  gConversation.font = CreateFontToHandle(L"MS Gothic", 20, 4, 3, -1, -1, 0, -1);
  for (int i = 0; i < 3; ++i) gConversation.balloonImages[i] = LoadImageFile(kBalloonPaths[i], 0);
  gConversation.portraits.clear();
  ClearLines();
  gConversation.text.clear();
  gConversation.cursor = 0;
  gConversation.stands.clear();
  // A script without any action has nothing to show: it ends as if unreadable.
  if (!ReadConversationScript(scriptName) || gConversation.actions.empty()) {
    FreeFontAndBalloons();
    gConversation.actions.clear();
    return;
  }
  // Loaded only after every action has been read, so each file name any action uses is loaded
  // once.
  LoadConversationPortraits();
  BeginConversationAction();
  // Set last, so a failed start leaves Step, Draw and End doing nothing.
  gConversationActive = 1;
}

void BeginConversationAction() {
  const ConversationAction& action = gConversation.actions[gConversation.actionIndex];
  // Copying the stands lets SettleStands change and erase them without touching the script's
  // actions.
  gConversation.stands = action.stands;
  ClearLines();
  gConversation.text = action.text;
  gConversation.cursor = 0;
}

void StepConversation(const InputStates* input) {
  if (!gConversationActive || !input) return;
  if (gConversation.state == CONV_TRANSITION) StepTransition(*input);
  else if (gConversation.state == CONV_TYPING) StepTyping(*input);
  // Counted after the step, so the 0 that EnterState sets becomes 1 before the new state first
  // runs. Holding slow therefore ends each typing state, and each later transition, on its fifth
  // step, ten steps per action. The first transition starts at 0 in StartConversation and takes
  // six.
  ++gConversation.stateFrames;
}

void DrawConversation() {
  if (!gConversationActive) return;
  for (const ConversationStand& stand : gConversation.stands) DrawStand(stand);
  // Reset after the stands so the balloon and its text draw at full brightness with no blending.
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(BLEND_NONE, 255);
  if (gConversation.state == CONV_TYPING) {
    const ConversationAction& action = gConversation.actions[gConversation.actionIndex];
    if (action.balloon >= SPEECH_NORMAL && action.balloon <= SPEECH_THINK) DrawBalloon(action);
  }
  SetBlendMode(BLEND_NONE, 255);
}

void EndConversation() {
  if (!gConversationActive) return;
  FreeFontAndBalloons();
  // Each portrait handle is released, with failed loads (-1) skipped, before the map is emptied.
  for (auto& entry : gConversation.portraits) DeleteIfLoaded(&entry.second);
  gConversation.portraits.clear();
  gConversation.actions.clear();
  gConversation.text.clear();
  gConversation.cursor = 0;
  ClearLines();
  gConversation.stands.clear();
  gConversationActive = 0;
}
