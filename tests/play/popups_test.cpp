/*
 * Checks score popups and balloons. A popup gets a digit count and a random scatter around its
 * spawn point, then fades in, holds and fades out over 51 frames. Its digits are drawn from the
 * ones digit outward, stretched one way while opening and the other while closing. Balloons stand
 * beside an anchor, are mirrored on the right side and leave after their fade.
 */
#include <cmath>

#include "play/pools_fixture.h"

namespace {

using PopupsTest = PoolsTest;

TEST_F(PopupsTest, APopupHoldsItsValueDigitsAndScatteredPlace) {
  struct Case {
    int value;
    int digits;
  };
  for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{2000, 4}, Case{123456, 6}}) {
    gScorePopups.Clear();
    // The scatter is predicted by drawing the same two numbers after seed 0, then reseeding so
    // SpawnScorePopup draws them again.
    SeedRandom(0);
    const int dx = RandomInt(100) - 50;  // scatter 20 + 80
    const int dy = RandomInt(100) - 50;
    SeedRandom(0);
    const Point at = {10, 20};
    SpawnScorePopup(&at, c.value, 20);
    ASSERT_EQ(gScorePopups.Count(), 1u);
    const ScorePopup& popup = gScorePopups[0];
    EXPECT_EQ(popup.digits, c.digits) << c.value;
    EXPECT_EQ(popup.pos.x, 10.0f + dx);
    EXPECT_EQ(popup.pos.y, 20.0f + dy);
    EXPECT_EQ(popup.age, 0);
    EXPECT_EQ(popup.alpha, 0);
  }
}

TEST_F(PopupsTest, APopupFadesInHoldsFadesOutAndLives51Frames) {
  const Point at = {0, 0};
  SpawnScorePopup(&at, 5, 0);
  std::vector<float> alphas;
  int frames = 0;
  while (!gScorePopups.Empty() && frames < 100) {
    UpdateScorePopups();
    if (!gScorePopups.Empty()) alphas.push_back(gScorePopups[0].alpha);
    ++frames;
  }
  // Alpha rises by 0.1 an update to 1 at the tenth and holds through index 30, then falls by 0.05
  // an update from 0.95 at index 31 to 0.05 at index 49; the 51st update removes the popup.
  EXPECT_EQ(frames, 51);
  EXPECT_NEAR(alphas[0], 0.1f, 1e-6);
  EXPECT_EQ(alphas[9], 1.0f);
  EXPECT_EQ(alphas[30], 1.0f);  // age 30 still holds
  EXPECT_NEAR(alphas[31], 0.95f, 1e-6);
  EXPECT_NEAR(alphas.back(), 0.05f, 1e-5);
}

TEST_F(PopupsTest, DigitsOpenTallAndNarrowAndCloseWideAndFlat) {
  int digits[10];
  for (int d = 0; d < 10; ++d) digits[d] = MakePicture(10 + d);
  const int sign = MakePicture(50);
  const Point at = {0, 0};
  SpawnScorePopup(&at, 120, 0);
  ScorePopup& popup = gScorePopups[0];
  popup.pos = {0, 0};
  popup.alpha = 0.5f;
  popup.age = 10;
  StartRecording();
  DrawScorePopupsWith(digits, sign);
  std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 4u);  // three digits and the point sign
  // Ones first: 0, 2, 1; centred at 400 + trunc(7 * (3 - 2i + 1) * alpha).
  const int expectedTextures[] = {TextureOf(digits[0]), TextureOf(digits[2]), TextureOf(digits[1]), TextureOf(sign)};
  // For 120 the digits are drawn ones first (0, 2, 1) at alpha 0.5: the ones digit sits 7 right of
  // 400, the tens digit at 400 and the hundreds digit 7 left, and the point sign is centred at
  // 400.
  const float expectedX[] = {407, 400, 393, 400};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sprites[i].sprite.texture, expectedTextures[i]) << i;
    EXPECT_EQ(CentreX(sprites[i]), expectedX[i]) << i;
  }
  // Opening: half width 16 * 0.5 = 8, half height 16 + 8 = 24.
  EXPECT_EQ(sprites[0].sprite.cornerX[1] - sprites[0].sprite.cornerX[0], 16);
  EXPECT_EQ(sprites[0].sprite.cornerY[3] - sprites[0].sprite.cornerY[0], 48);
  EXPECT_EQ(CentreY(sprites[3]), 320);
  EXPECT_EQ(sprites[0].state.blendValue, 64);

  popup.age = 40;  // closing: wide and flat, the digits gather from 2 - alpha
  StartRecording();
  DrawScorePopupsWith(digits, sign);
  sprites = Sprites();
  ASSERT_EQ(sprites.size(), 4u);
  // At age 40 the ones digit sits 21 right of centre, 7 * 2 * (2 - 0.5) against 7 * 2 * 0.5 = 7
  // while opening, and its quad turns from 16 by 48 into 48 by 16.
  EXPECT_EQ(CentreX(sprites[0]), 400 + 21);
  EXPECT_EQ(sprites[0].sprite.cornerX[1] - sprites[0].sprite.cornerX[0], 48);
  EXPECT_EQ(sprites[0].sprite.cornerY[3] - sprites[0].sprite.cornerY[0], 16);
  EXPECT_EQ(sprites[3].sprite.cornerX[1] - sprites[3].sprite.cornerX[0], 96);
  // The draw call leaves the current blend mode at BLEND_NONE, so later draws are not left
  // translucent.
  EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
}

TEST_F(PopupsTest, BalloonsStandBesideTheAnchorAndMirrorOnTheRight) {
  int pictures[BALLOON_KIND_COUNT];
  for (int k = 0; k < BALLOON_KIND_COUNT; ++k) pictures[k] = MakePicture(20 + k);
  const Point anchor = {100, 50};
  SpawnBalloon(BALLOON_HIT, &anchor, 0);
  SpawnBalloon(BALLOON_EXTEND, &anchor, 1);
  ASSERT_EQ(gBalloons.Count(), 2u);
  // From the anchor (100, 50), a left-side balloon stands at x - 75 and y - 50, and a right-side
  // one at x + 75: 25 and 175.
  EXPECT_EQ(gBalloons[0].pos.x, 25);
  EXPECT_EQ(gBalloons[0].pos.y, 0);
  EXPECT_EQ(gBalloons[1].pos.x, 175);
  gBalloons[0].alpha = gBalloons[1].alpha = 1;
  gBalloons[0].age = gBalloons[1].age = 60;
  StartRecording();
  DrawBalloonsWith(pictures);
  const std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].sprite.texture, TextureOf(pictures[BALLOON_HIT]));
  EXPECT_EQ(sprites[1].sprite.texture, TextureOf(pictures[BALLOON_EXTEND]));
  // Mirrored: the picture is read from right to left.
  EXPECT_GT(sprites[0].sprite.srcW, 0);
  EXPECT_LT(sprites[1].sprite.srcW, 0);
  // Drawn centres add 400 to x: 425 and 575.
  EXPECT_EQ(CentreX(sprites[0]), 425);
  EXPECT_EQ(CentreX(sprites[1]), 575);
}

TEST_F(PopupsTest, BalloonsFadeInShrinkToSizeAndLeaveAfterTheirFade) {
  const Point anchor = {0, 0};
  SpawnBalloon(BALLOON_HYPER, &anchor, 0);
  int frames = 0;
  while (!gBalloons.Empty() && frames < 200) {
    UpdateBalloons();
    if (frames == 4) {
      EXPECT_NEAR(gBalloons[0].alpha, 0.5f, 1e-6);
    }
    if (frames == 48) {
      EXPECT_EQ(gBalloons[0].alpha, 1.0f);
    }
    ++frames;
  }
  // Alpha is 0.5 after the fifth update and full after the 49th, and the balloon leaves the pool
  // between the 89th and the 91st update.
  EXPECT_GE(frames, 89);
  EXPECT_LE(frames, 91);
}

}  // namespace
