// The stand-ins for the conversation and the backgrounds must
// let a stage run to its end: nothing waits forever on them.
#include <gtest/gtest.h>

#include "presentation/backgrounds.h"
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
  InitBackgroundTables();
  for (int stage = 0; stage < BACKGROUND_STAGE_COUNT; ++stage) {
    ASSERT_NE(gBackgroundLoadTable[stage], nullptr);
    gBackgroundLoadTable[stage]();
    gBackgroundUpdateTable[stage]();
    gBackgroundDrawTable[stage]();
    gBackgroundFreeTable[stage]();
  }
}

}  // namespace
