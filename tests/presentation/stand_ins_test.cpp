// The stand-ins for the conversation, the ending and the backgrounds must
// let a stage run to its end: nothing waits forever on them.
#include <gtest/gtest.h>

#include "app/fade.h"
#include "presentation/backgrounds.h"
#include "presentation/conversation.h"
#include "presentation/ending.h"

namespace {

TEST(PresentationStandIns, AConversationThatCannotBePlayedEndsAtOnce) {
  StartConversation(L"stage011.txt");
  EXPECT_EQ(gConversationActive, 0);
  StepConversation(nullptr);
  DrawConversation();
  EndConversation();
  EXPECT_EQ(gConversationActive, 0);
}

TEST(PresentationStandIns, TheEndingStartsTheSlowFadeOutAndFreesItself) {
  gFade = Fade{};
  StartEnding();
  EXPECT_EQ(gEndingActive, 1);
  UpdateEnding();
  EXPECT_EQ(gEndingActive, 0);
  EXPECT_EQ(gFade.active, 1);
  EXPECT_EQ(gFade.type, FADE_OUT);
  EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
  EXPECT_EQ(gFade.progress, 0.0f);
  EXPECT_EQ(gFade.done, 0);
  gFade.progress = 0.5f;
  UpdateEnding();
  EXPECT_FLOAT_EQ(gFade.progress, 0.5f) << "a freed ending does not restart the fade";
  gFade = Fade{};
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
