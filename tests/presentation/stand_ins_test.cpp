// The stand-ins for the conversation and the backgrounds must
// let a stage run to its end: nothing waits forever on them.
#include <gtest/gtest.h>

#include "play/stage_definition.h"
#include "presentation/conversation.h"

namespace {

TEST(PresentationStandIns, AConversationThatCannotBePlayedEndsAtOnce) {
  StartConversation(L"stage011.txt");
  EXPECT_EQ(gConversationActive, 0);
  StepConversation(nullptr);
  DrawConversation();
  EndConversation();
  EXPECT_EQ(gConversationActive, 0);
}

TEST(PresentationStandIns, EveryBackgroundSlotCanBeCalled) {
  for (int stage = 0; stage < StageDefinitionCount(); ++stage) {
    ASSERT_NE(EditStageDefinition(stage)->loadBackground, nullptr);
    EditStageDefinition(stage)->loadBackground();
    EditStageDefinition(stage)->updateBackground();
    EditStageDefinition(stage)->drawBackground();
    EditStageDefinition(stage)->freeBackground();
  }
}

}  // namespace
