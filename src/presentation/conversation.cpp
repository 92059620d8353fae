// Conversations are not played yet: every script counts as unreadable, so a
// start leaves no conversation running and the callers that wait on
// gConversationActive go on at once.
#include "presentation/conversation.h"

uint8_t gConversationActive = 0;

void StartConversation(const wchar_t* /*scriptName*/) {}

void StepConversation(const InputStates* /*input*/) {}

void DrawConversation() {}

void EndConversation() { gConversationActive = 0; }
