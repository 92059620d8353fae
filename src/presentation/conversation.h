// Story conversations: portraits and a typed speech balloon over the field,
// read from a script in the "conv" folder and stepped once per game step (or
// per menu frame in the rabbit room).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "play/run_state.h"

struct InputStates;

// How a portrait takes part in the transition into an action.
enum StandAction {
  STAND_KEEP = 0,   // stays as it is
  STAND_ENTER = 1,  // comes in during the transition
  STAND_EXIT = 2,   // leaves during the transition and is removed at its end
};

enum SpeechBalloonType {
  SPEECH_NONE = 0,    // neither balloon nor text is drawn
  SPEECH_NORMAL = 1,  // "baloon1.bmp"
  SPEECH_SHOUT = 2,   // "baloon2.bmp"
  SPEECH_THINK = 3,   // "baloon3.bmp"
};

enum ConversationState {
  CONV_TYPING = 100,      // the balloon shows the action's text, one character per step
  CONV_TRANSITION = 200,  // the stands of the new action come and go; no balloon
};

constexpr int CONV_TEXT_CAPACITY = 256;  // tokens, lines and file names: 255 characters and the end
constexpr int CONV_BALLOON_LINES = 10;

// One portrait of one action.
struct ConversationStand {
  int32_t action;                    // StandAction
  int32_t uid;                       // the same figure across the actions of a script
  wchar_t file[CONV_TEXT_CAPACITY];  // picture name in ".\model\CONV\"
  uint8_t turn;                      // drawn mirrored
  int32_t posX;                      // left edge at posX + 144
  int32_t posY;                      // kept from the script; portraits are drawn at y 88
  uint8_t trans;                     // fades while entering or leaving
  int32_t slide;                     // pixels moved while entering or leaving
  uint8_t speaking;                  // full brightness instead of dimmed
};

// One step of a conversation.
struct ConversationAction {
  std::wstring text;    // wrapped balloon text, lines split by L'\n'
  int32_t balloon;      // SpeechBalloonType
  uint8_t balloonTurn;  // the lower half of the balloon picture
  int32_t posX;
  int32_t posY;
  std::vector<ConversationStand> stands;  // drawing order
};

struct ConversationRecord {
  int32_t state;        // ConversationState
  int32_t stateFrames;  // steps made in the current state
  int32_t actionIndex;
  float fade;  // transition progress 0..1 (1 while typing)
  std::vector<ConversationAction> actions;
  std::map<std::wstring, int> portraits;  // file name -> picture (-1 when the load failed)
  int balloonImages[3];                   // normal, shout, think
  int font;
  int32_t currentLine;
  std::wstring lines[CONV_BALLOON_LINES];
  std::wstring text;                      // the current action's text
  size_t cursor;                          // next character of text to type
  std::vector<ConversationStand> stands;  // the stands on screen
};

// gConversationActive (1 while a conversation runs) lives in the run state,
// where the play field reads it.
extern ConversationRecord gConversation;

// Starts the conversation of the script "conv\<scriptName>"; a script that
// cannot be read (or holds no action) leaves no conversation running.
void StartConversation(const wchar_t* scriptName);
// One step with the given input; does nothing while no conversation runs.
void StepConversation(const InputStates* input);
void DrawConversation();
// Releases the running conversation's pictures and font and clears
// gConversationActive; does nothing when none runs.
void EndConversation();
// Makes gConversation.actionIndex the current action: its stands and text.
void BeginConversationAction();

// The script reader: appends the script's actions to gConversation.actions.
// False when the file cannot be opened.
bool ReadConversationScript(const wchar_t* name);
// Reads one action after "<act>" up to "</act>" and leaves the token after it
// in `token` (CONV_TEXT_CAPACITY characters).
void ReadConversationAction(int file, wchar_t* token);
// Loads every portrait the actions name, each name once.
void LoadConversationPortraits();
// Breaks a balloon text into lines of at most 300 pixels (12 per character).
std::wstring WrapConversationText(const std::wstring& text);
