// Story conversations: portraits and a typed speech balloon over the field,
// read from a script and stepped once per game step.
#pragma once

#include <cstdint>

struct InputStates;

// 1 while a conversation runs. Timelines wait on it; the heroine's shots,
// the hyper start and the pause menu are held back while it is set.
extern uint8_t gConversationActive;

// Starts the conversation of the script "conv\<scriptName>"; a script that
// cannot be read ends it at once (gConversationActive stays 0).
void StartConversation(const wchar_t* scriptName);
// One step with the given input; does nothing while no conversation runs.
void StepConversation(const InputStates* input);
void DrawConversation();
// Releases the running conversation's pictures and font and clears
// gConversationActive; does nothing when none runs.
void EndConversation();
