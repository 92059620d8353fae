/*
 * Tests field helpers and screen effects on the shared PlayCoreTest state: field-to-screen
 * mapping, on-field bounds, the aim angle to the player, the screen flash and the screen shake.
 * Each test writes globals such as gStage.cameraX, gScreenShake, gPlayer and gConfig before the
 * call. Tests that turn on gConfig.motionBlur turn it off again at the end.
 */
#include <vector>

#include "play/field.h"
#include "play_core_fixture.h"

namespace {

class FieldFxTest : public PlayCoreTest {
 protected:
  void SetUp() override { PlayCoreTest::SetUp(); }
  void TearDown() override { PlayCoreTest::TearDown(); }
};

struct ScreenCase {
  Point p;
  float camera;
  int shakeX;
  int shakeY;
  uint8_t withCamera;
  int x;
  int y;
};

// Each term is truncated on its own: x = 400 + trunc(10.7) - trunc(3.9) + 2 = 409 and y = 300 +
// trunc(-5.7) - 1 = 294. With withCamera 0, camera and shake both drop out, giving (410, 295).
TEST_F(FieldFxTest, FieldPointsMapToTheScreenTruncatingEachTerm) {
  const ScreenCase cases[] = {
      {{0, 0}, 0, 0, 0, 1, 400, 300},
      {{-250.9f, 299.9f}, 0, 0, 0, 1, 150, 599},
      {{10.7f, -5.7f}, 3.9f, 2, -1, 1, 410 - 3 + 2, 295 - 1},
      {{10.7f, -5.7f}, 3.9f, 2, -1, 0, 410, 295},
  };
  for (const ScreenCase& c : cases) {
    gStage.cameraX = c.camera;
    gScreenShake.offsetX = c.shakeX;
    gScreenShake.offsetY = c.shakeY;
    int x = 0;
    int y = 0;
    FieldToScreen(&c.p, &x, &y, c.withCamera);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

struct OnFieldCase {
  Point p;
  float margin;
  float camera;
  bool on;
};

// The field spans x -300..300 and y -350..350, edges included. A margin widens it, so 320 with
// margin 20 is on and -371 is off. The camera shifts the x range: camera 40 gives -260..340.
TEST_F(FieldFxTest, OnFieldBoundsAreInclusiveAndFollowTheCamera) {
  const OnFieldCase cases[] = {
      {{300, 350}, 0, 0, true}, {{-300, -350}, 0, 0, true}, {{300.01f, 0}, 0, 0, false}, {{0, 350.01f}, 0, 0, false},
      {{320, 0}, 20, 0, true},  {{0, -371}, 20, 0, false},  {{340, 0}, 0, 40, true},     {{-261, 0}, 0, 40, false},
  };
  for (const OnFieldCase& c : cases) {
    gStage.cameraX = c.camera;
    EXPECT_EQ(IsOnField(&c.p, c.margin), c.on) << c.p.x << " " << c.p.y;
  }
}

TEST_F(FieldFxTest, TheAngleToTheHeroineIsMeasuredFromThePoint) {
  gPlayer.x = 0;
  gPlayer.y = 160;
  const Point above = {0, 0};
  const Point left = {-100, 160};
  // The angle points from the given point to the player: straight down is pi/2, to the right is 0.
  EXPECT_NEAR(AngleToPlayer(&above), MATH_PI_F / 2, 1e-6);
  EXPECT_NEAR(AngleToPlayer(&left), 0.0f, 1e-6);
}

TEST_F(FieldFxTest, AFlashNeedsMotionBlurAndFadesAfterItsHold) {
  // While motionBlur is off, the flash request is ignored.
  StartScreenFlash(10, BLEND_ADD, 0.5f);
  EXPECT_EQ(gScreenFlash.active, 0);
  gConfig.motionBlur = 1;
  StartScreenFlash(2, BLEND_ADD, 0.5f);
  EXPECT_EQ(gScreenFlash.active, 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD);
  int steps = 0;
  while (gScreenFlash.active && steps < 100) {
    StepScreenFlash();
    ++steps;
  }
  // Two hold steps, then 0.025 per step: 40 in exact arithmetic, one more when
  // the float sum stays just above 0.
  EXPECT_GE(steps, 2 + 40);
  EXPECT_LE(steps, 2 + 41);
  gConfig.motionBlur = 0;
}

TEST_F(FieldFxTest, TheFlashCapturesOnItsFirstFrameAndBlendsFromTheNext) {
  gConfig.motionBlur = 1;
  StartStage();
  // The first frame only copies the screen and sets captured. The second draws one flash sprite
  // with alpha 127.
  StartScreenFlash(10, BLEND_ALPHA, 0.5f);
  Headless().ClearRecorded();
  Headless().SetRecording(true);
  DrawInGameFrame();
  int copies = 0;
  int flashes = 0;
  for (const RecordedDraw& d : Headless().Recorded()) {
    copies += d.kind == RecordedDraw::Kind::Copy;
    flashes += d.kind == RecordedDraw::Kind::Sprite && d.state.blendMode == BLEND_ALPHA && d.state.blendValue == 127;
  }
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(flashes, 0);
  EXPECT_EQ(gScreenFlash.captured, 1);
  Headless().ClearRecorded();
  DrawInGameFrame();
  flashes = 0;
  for (const RecordedDraw& d : Headless().Recorded()) {
    flashes += d.kind == RecordedDraw::Kind::Sprite && d.state.blendMode == BLEND_ALPHA && d.state.blendValue == 127;
  }
  EXPECT_EQ(flashes, 1);  // int(1.0 * 255 * 0.5)
  gConfig.motionBlur = 0;
}

TEST_F(FieldFxTest, AShakeDrawsTwoNumbersPerStepAndDiesAway) {
  SeedRandom(0);
  // The shake draws its first offsets at start; reseeding lets the same two draws be replayed
  // below.
  StartScreenShake(1, 10);
  // RandomInt(20) - 10 twice: x first, then y.
  SeedRandom(0);
  const int x = RandomInt(20) - 10;
  const int y = RandomInt(20) - 10;
  SeedRandom(0);
  StartScreenShake(1, 10);
  EXPECT_EQ(gScreenShake.offsetX, x);
  EXPECT_EQ(gScreenShake.offsetY, y);
  int steps = 0;
  while (gScreenShake.active && steps < 100) {
    UpdateScreenShake();
    // Offsets stay within the amplitude 10 times the current factor. The shake ends after 20 or 21
    // updates with both offsets zeroed.
    const int bound = static_cast<int>(10 * gScreenShake.factor);
    EXPECT_LE(std::abs(gScreenShake.offsetX), bound);
    EXPECT_LE(std::abs(gScreenShake.offsetY), bound);
    ++steps;
  }
  EXPECT_GE(steps, 20);
  EXPECT_LE(steps, 21);
  EXPECT_EQ(gScreenShake.offsetX, 0);
  EXPECT_EQ(gScreenShake.offsetY, 0);
}

// Seed 1 gives RandomInt(20) = 17, 19, 1, 2, 16, 7: each step takes x
// from the first of its two draws and y from the second.
TEST_F(FieldFxTest, EveryShakeStepDrawsItsXBeforeItsY) {
  struct Step {
    int x;
    int y;
  };
  // Each pair is the two draws minus 10: 17 and 19 give (7, 9), 1 and 2 give (-9, -8), 16 and 7
  // give (6, -3).
  const Step kSteps[] = {{7, 9}, {-9, -8}, {6, -3}};
  SeedRandom(1);
  StartScreenShake(5, 10);
  for (size_t i = 0; i < 3; ++i) {
    // Step 0 checks the offsets StartScreenShake itself drew, before any update.
    if (i > 0) UpdateScreenShake();
    EXPECT_EQ(gScreenShake.offsetX, kSteps[i].x) << i;
    EXPECT_EQ(gScreenShake.offsetY, kSteps[i].y) << i;
  }
}

}  // namespace
