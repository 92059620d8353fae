/*
 * Checks the one global fade held in gFade. SetFadeKind picks the direction and speed, StepFade
 * moves progress toward 1 until done and clears active one call later, and DrawFade draws a
 * screen-sized overlay whose alpha follows progress. The stepping tests touch only gFade and need
 * no fixture; the drawing test starts the kit on the headless backend and records its draws.
 */
#include <gtest/gtest.h>

#include "app/fade.h"
#include "app_fixture.h"
#include "archive/archive_manager.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"

namespace {

TEST(FadeTest, SlowFadeOutEndsOnItsEightyFirstStepAndClearsOnePassLater) {
  gFade = Fade{1, FADE_OUT, 0.0f, 0.0f, 0};
  SetFadeKind(0);
  EXPECT_EQ(gFade.type, FADE_OUT);
  // A speed of 0.0125 is 1/80 per step.
  EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
  int steps = 0;
  while (!gFade.done && steps < 1000) {
    EXPECT_TRUE(StepFade());
    ++steps;
  }
  // The loop counts StepFade calls until done is set, which takes 81; progress ends at exactly
  // 1.0.
  EXPECT_EQ(steps, 81);
  EXPECT_EQ(gFade.progress, 1.0f);
  EXPECT_EQ(gFade.active, 1);  // the scene still sees active and done together
  // The call after done returns false and only then clears active; later calls stay false.
  EXPECT_FALSE(StepFade());
  EXPECT_EQ(gFade.active, 0);
  EXPECT_FALSE(StepFade());
}

// Kind 0 gives a slow fade out, 1 a fast fade out, 2 a slow fade in and 3 a fast fade in.
TEST(FadeTest, KindsSetTypeAndSpeed) {
  ResetFade();
  SetFadeKind(3);
  EXPECT_EQ(gFade.type, FADE_IN);
  EXPECT_FLOAT_EQ(gFade.speed, 0.05f);
  SetFadeKind(2);
  EXPECT_EQ(gFade.type, FADE_IN);
  EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
  SetFadeKind(1);
  EXPECT_EQ(gFade.type, FADE_OUT);
  EXPECT_FLOAT_EQ(gFade.speed, 0.05f);
  // Kinds 4 and -1 change nothing, so the fast fade out set by kind 1 stays.
  SetFadeKind(4);
  SetFadeKind(-1);
  EXPECT_EQ(gFade.type, FADE_OUT);
  EXPECT_FLOAT_EQ(gFade.speed, 0.05f);
}

// Type 2 is neither FADE_IN nor FADE_OUT, so 100 steps leave progress at 0 and the fade active.
TEST(FadeTest, OtherTypesNeverAdvance) {
  gFade = Fade{1, 2, 0.05f, 0.0f, 0};
  for (int i = 0; i < 100; ++i) StepFade();
  EXPECT_EQ(gFade.progress, 0.0f);
  EXPECT_EQ(gFade.active, 1);
}

class FadeDrawTest : public AppFixture {};

// The alpha is progress times 255, truncated: a 0.5 fade out gives 127, and a 0.25 fade in gives
// 255 - 63. An inactive fade draws nothing, so there are two draws. DrawFade then puts blend and
// brightness back to defaults, undoing SetDrawBrightness(10, 20, 30).
TEST_F(FadeDrawTest, OverlayAlphaFollowsProgressAndDrawStateIsReset) {
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  Headless().SetRecording(true);
  gFade = Fade{1, FADE_OUT, 0.05f, 0.5f, 0};
  SetDrawBrightness(10, 20, 30);
  DrawFade();
  gFade.type = FADE_IN;
  gFade.progress = 0.25f;
  DrawFade();
  gFade.active = 0;
  DrawFade();
  const auto& draws = Headless().Recorded();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].state.blendMode, BLEND_ALPHA);
  EXPECT_EQ(draws[0].state.blendValue, 127);
  EXPECT_EQ(draws[0].shape.color, MakeColorCode(16, 16, 16));
  EXPECT_EQ(draws[0].shape.x2, 800);
  EXPECT_EQ(draws[0].shape.y2, 600);
  EXPECT_EQ(draws[1].state.blendValue, 255 - 63);
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
  EXPECT_EQ(CurrentDrawState().brightR, 255);
  EXPECT_EQ(CurrentDrawState().brightB, 255);
  ShutdownKit();
}

}  // namespace
