// The HUD, the enemy gauges and the side columns on the headless backend's
// recorded draws: every picture gets its own width so the recorder tells
// them apart, and the run's values are read back from places and pictures.
#include <vector>

#include "formations_fixture.h"
#include "ingame/side_columns.h"
#include "play/screen_fx.h"

namespace {

// Gives every HUD picture its own width through MakePicture, so a recorded draw can be traced back
// to its handle by texture. Resets the player's score, lives, chain and hyper gauge, and starts
// recording before each test.
class HudTest : public FormationsTest {
 protected:
  void SetUp() override {
    FormationsTest::SetUp();
    // Widths start at 10 and rise by one per picture across all three arrays and the single
    // pictures, so no two handles share a width.
    int width = 10;
    for (int& handle : gHudImages.scoreDigits) handle = MakePicture(width++);
    for (int& handle : gHudImages.chainDigits) handle = MakePicture(width++);
    for (int& handle : gHudImages.hyperRing) handle = MakePicture(width++);
    for (int* handle : {&gHudImages.scoreFrame, &gHudImages.scoreLabel, &gHudImages.lifeLabel, &gHudImages.lifeIcon,
                        &gHudImages.chainPointer, &gHudImages.chainPointerStopped, &gHudImages.chainScale,
                        &gHudImages.hyperGaugeBack, &gHudImages.chainLabel, &gHudImages.enemyGauge,
                        &gHudImages.sideFrame, &gHudImages.sidePattern, &gHudImages.sideLogo}) {
      *handle = MakePicture(width++);
    }
    gPlayer.totalScore = 0;
    gPlayer.lives = 0;
    gPlayer.chain = 0;
    gPlayer.chainTimer = 0;
    gPlayer.hyperGauge = 0.0f;
    StartRecording();
  }

  void TearDown() override { FormationsTest::TearDown(); }

  // Returns the index of the digit picture whose texture the draw used, which is the digit shown,
  // or -1 when the draw is none of the ten.
  static int DigitOf(const RecordedDraw& d, const int32_t* digits) {
    for (int k = 0; k < 10; ++k) {
      if (d.sprite.texture == TextureOf(digits[k])) return k;
    }
    return -1;
  }

  static std::vector<RecordedDraw> DrawnHud() {
    // Clears earlier records first, so only this DrawHud call's sprites come back.
    Headless().ClearRecorded();
    DrawHud();
    return Sprites();
  }

  // Keeps, in draw order, each sprite that uses one of the count handles, so indexes into the
  // result follow the HUD's drawing order.
  static std::vector<RecordedDraw> Among(const std::vector<RecordedDraw>& sprites, const int32_t* handles, int count) {
    std::vector<RecordedDraw> found;
    for (const RecordedDraw& d : sprites) {
      for (int k = 0; k < count; ++k) {
        if (d.sprite.texture == TextureOf(handles[k])) found.push_back(d);
      }
    }
    return found;
  }

  // Builds an enemy that meets every gauge condition the tests probe: hittable, gauged and shown
  // always. The tests then clear one flag at a time.
  static Enemy GaugedEnemy(int id, Point pos, int hp, int maxHp) {
    Enemy e = {};
    e.id = id;
    e.pos = pos;
    e.hp = hp;
    e.maxHp = maxHp;
    e.hittable = 1;
    e.gauge = 1;
    e.gaugeAlways = 1;
    return e;
  }

  // The gauge sheet's draws: frames (49 high) and bars (6 high).
  static std::vector<RecordedDraw> GaugeParts(float height) {
    std::vector<RecordedDraw> parts;
    for (const RecordedDraw& d : SpritesOf(gHudImages.enemyGauge)) {
      if (d.sprite.srcH == height) parts.push_back(d);
    }
    return parts;
  }
};

TEST_F(HudTest, TheScoreShowsNineDigitsWithTheLeadingZerosDimmed) {
  gPlayer.totalScore = 1234;
  const std::vector<RecordedDraw> digits = Among(DrawnHud(), gHudImages.scoreDigits, 10);
  ASSERT_EQ(digits.size(), 9u);
  // 1234 is padded to nine places. The five leading zeros are drawn at blend 96 and the real
  // digits at 255.
  const int shown[9] = {0, 0, 0, 0, 0, 1, 2, 3, 4};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(DigitOf(digits[k], gHudImages.scoreDigits), shown[k]) << k;
    // Digits step 14 to the right from x 232, so the ninth sits at 232 + 14 × 8 = 344.
    EXPECT_FLOAT_EQ(Left(digits[k]), 232.0f + 14.0f * k);
    EXPECT_FLOAT_EQ(Top(digits[k]), -6.0f);
    EXPECT_EQ(digits[k].state.blendMode, BLEND_ALPHA);
    EXPECT_EQ(digits[k].state.blendValue, k < 5 ? 96 : 255) << k;
  }
  gPlayer.totalScore = 987654321;
  const std::vector<RecordedDraw> full = Among(DrawnHud(), gHudImages.scoreDigits, 10);
  ASSERT_EQ(full.size(), 9u);
  // 987654321 fills all nine places, so even its first digit is at full brightness.
  EXPECT_EQ(DigitOf(full[0], gHudImages.scoreDigits), 9);
  EXPECT_EQ(full[0].state.blendValue, 255);
}

// The total is unsigned: past 2^31 (damaged stage scores could reach it) it
// still shows its last nine digits, each a digit picture.
TEST_F(HudTest, TotalsPastTheSignedRangeShowTheirLastNineDigits) {
  struct TotalCase {
    uint32_t total;
    int shown[9];
  };
  // 4294967295 is the largest uint32 and shows 294967295. For 1000000000 the nine zeros are all
  // real digits of the total, not padding, so they stay undimmed.
  const TotalCase cases[] = {
      {2147483648u, {1, 4, 7, 4, 8, 3, 6, 4, 8}},
      {4294967295u, {2, 9, 4, 9, 6, 7, 2, 9, 5}},
      {1000000000u, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const TotalCase& c : cases) {
    SCOPED_TRACE(c.total);
    gPlayer.totalScore = c.total;
    const std::vector<RecordedDraw> digits = Among(DrawnHud(), gHudImages.scoreDigits, 10);
    ASSERT_EQ(digits.size(), 9u);
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(DigitOf(digits[k], gHudImages.scoreDigits), c.shown[k]) << k;
      EXPECT_EQ(digits[k].state.blendValue, 255) << k;  // no leading zero to dim
    }
  }
}

TEST_F(HudTest, OneLifeIconPerLifeAndTheFixedLabels) {
  gPlayer.lives = 3;
  DrawHud();
  const std::vector<RecordedDraw> icons = SpritesOf(gHudImages.lifeIcon);
  ASSERT_EQ(icons.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Icons are 20 apart from centre x 230, so the third life sits at 270.
    EXPECT_FLOAT_EQ(CentreX(icons[i]), 230.0f + 20.0f * i);
    EXPECT_FLOAT_EQ(CentreY(icons[i]), 30.0f);
  }
  const std::vector<RecordedDraw> frame = SpritesOf(gHudImages.scoreFrame);
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_FLOAT_EQ(Left(frame[0]), 136.0f);
  EXPECT_FLOAT_EQ(Top(frame[0]), -54.0f);
  ASSERT_EQ(SpritesOf(gHudImages.chainLabel).size(), 1u);
  EXPECT_FLOAT_EQ(Left(SpritesOf(gHudImages.chainLabel)[0]), 536.0f);
  ASSERT_EQ(SpritesOf(gHudImages.hyperGaugeBack).size(), 1u);
  EXPECT_FLOAT_EQ(Top(SpritesOf(gHudImages.hyperGaugeBack)[0]), -98.0f);
}

TEST_F(HudTest, TheChainDialPointsAtTheTimerWithTheRunningOrStoppedPointer) {
  gPlayer.chainTimer = 90;  // half: a = 1 + 1.1415927
  gChainTimerRunning = 1;
  DrawHud();
  EXPECT_EQ(SpritesOf(gHudImages.chainScale).size(), 9u);
  const std::vector<RecordedDraw> pointer = SpritesOf(gHudImages.chainPointer);
  ASSERT_EQ(pointer.size(), 1u);
  // The pointer is placed 32 from the dial centre (600, 30) at angle a, with the position
  // truncated to int, and it is drawn turned by the same angle.
  const float a = 2.1415927f;
  EXPECT_FLOAT_EQ(CentreX(pointer[0]), static_cast<int>(600 + 32 * std::cos(a)));
  EXPECT_FLOAT_EQ(CentreY(pointer[0]), static_cast<int>(30 + 32 * std::sin(a)));
  EXPECT_NEAR(DrawnAngle(pointer[0]), a, 1e-4);
  EXPECT_TRUE(SpritesOf(gHudImages.chainPointerStopped).empty());
  // With the timer stopped, the stopped-pointer picture replaces the running one.
  gChainTimerRunning = 0;
  Headless().ClearRecorded();
  DrawHud();
  EXPECT_EQ(SpritesOf(gHudImages.chainPointerStopped).size(), 1u);
}

TEST_F(HudTest, TheHyperRingLightsASegmentForEvery20OfTheGaugeWithTheReadyPairFrom240) {
  struct Case {
    float gauge;
    int counts[7];  // draws of the ring pictures 00..06
  };
  // Twelve ring segments use picture 01 when unlit and 02 with 05 over it when lit. Gauge 0 lights
  // none, 19 lights one, 20 lights two and 239 lights all twelve. Seven more segments use 03 when
  // unlit and 04 with 06 when lit: one is lit at 240 and all seven at 360.
  const Case cases[] = {
      {0.0f, {0, 12, 0, 7, 0, 0, 0}},    {19.0f, {0, 11, 1, 7, 0, 1, 0}},   {20.0f, {0, 10, 2, 7, 0, 2, 0}},
      {239.0f, {0, 0, 12, 7, 0, 12, 0}}, {240.0f, {0, 0, 12, 6, 1, 12, 1}}, {360.0f, {0, 0, 12, 0, 7, 12, 7}},
  };
  for (const Case& c : cases) {
    gPlayer.hyperGauge = c.gauge;
    const std::vector<RecordedDraw> sprites = DrawnHud();
    for (int k = 0; k < 7; ++k) {
      int count = 0;
      for (const RecordedDraw& d : sprites) count += d.sprite.texture == TextureOf(gHudImages.hyperRing[k]) ? 1 : 0;
      EXPECT_EQ(count, c.counts[k]) << c.gauge << " picture " << k;
    }
  }
  // Segment 0 sits at a = 0.75 on the ring of 76.5, scaled 0.24.
  gPlayer.hyperGauge = 0.0f;
  const std::vector<RecordedDraw> first = Among(DrawnHud(), &gHudImages.hyperRing[1], 1);
  ASSERT_FALSE(first.empty());
  // Both coordinates are truncated to int before the comparison, as the HUD places them.
  EXPECT_FLOAT_EQ(CentreX(first[0]), static_cast<int>(600 + 76.5 * std::cos(0.75)));
  EXPECT_FLOAT_EQ(CentreY(first[0]), static_cast<int>(30 + 76.5 * std::sin(0.75)));
}

TEST_F(HudTest, TheChainCountIsRightAlignedWithProportionalDigits) {
  struct Case {
    int chain;
    std::vector<int> digits;  // units first
    std::vector<float> lefts;
  };
  // Draws come units first, moving left. One digit, zero included, sits at 568. The spacing is 32
  // for two digits and 30 for five: 12345 runs from 600 down to 480.
  const Case cases[] = {
      {5, {5}, {568}},
      {0, {0}, {568}},
      {47, {7, 4}, {584, 552}},
      {12345, {5, 4, 3, 2, 1}, {600, 570, 540, 510, 480}},
  };
  for (const Case& c : cases) {
    gPlayer.chain = c.chain;
    const std::vector<RecordedDraw> digits = Among(DrawnHud(), gHudImages.chainDigits, 10);
    ASSERT_EQ(digits.size(), c.digits.size()) << c.chain;
    for (size_t k = 0; k < digits.size(); ++k) {
      EXPECT_EQ(DigitOf(digits[k], gHudImages.chainDigits), c.digits[k]) << c.chain;
      EXPECT_FLOAT_EQ(Left(digits[k]), c.lefts[k]) << c.chain << " digit " << k;
      EXPECT_FLOAT_EQ(Top(digits[k]), -7.0f);
    }
  }
}

TEST_F(HudTest, EnemyGaugesShowTheShareOfHitPointsAboveOrBelowTheEnemy) {
  gScreenShake.offsetX = 2;
  gScreenShake.offsetY = 1;
  gCameraX = 10.0f;
  // Screen x is 300 + shake + (x − camera) and screen y is 300 + shake + y. The boss at (40, −100)
  // lands at x 332, y 201; the armoured enemy lands at y 51 and the third at y 401.
  Enemy boss = GaugedEnemy(ENEMY_ID_BOSS, {40.0f, -100.0f}, 3000, 6000);
  gEnemies.push_back(boss);                                       // Y 201: above
  Enemy armoured = GaugedEnemy(120, {-60.0f, -250.0f}, 50, 200);  // Y 51: below
  armoured.armoured = 1;
  // Without gaugeAlways this enemy would stay hidden; its hit flash of 3 is what makes its gauge
  // show.
  armoured.gaugeAlways = 0;
  armoured.hitFlash = 3;
  gEnemies.push_back(armoured);
  Enemy placedBelow = GaugedEnemy(121, {0.0f, 100.0f}, 80, 80);
  placedBelow.gaugePlace = 2;
  gEnemies.push_back(placedBelow);
  DrawEnemyGauges();
  const std::vector<RecordedDraw> frames = GaugeParts(49.0f);
  const std::vector<RecordedDraw> bars = GaugeParts(6.0f);
  ASSERT_EQ(frames.size(), 3u);
  // Bar widths come from the hit points: 3000 of 6000 gives 75, 50 of 200 gives 25 and 80 of 80
  // gives 100. Sheet rows differ by kind: the boss uses frame row 0 and bar row 100, the armoured
  // enemy 50 and 118, the ordinary bar 106.
  ASSERT_EQ(bars.size(), 3u);
  // Boss: screen y 201, gauge 50 above.
  EXPECT_FLOAT_EQ(Left(frames[0]), 2 + 300 + 30);
  EXPECT_FLOAT_EQ(Top(frames[0]), 151 - 25);
  EXPECT_FLOAT_EQ(frames[0].sprite.srcY, 0.0f);
  EXPECT_FLOAT_EQ(bars[0].sprite.srcW, 75.0f);
  EXPECT_FLOAT_EQ(bars[0].sprite.srcY, 100.0f);
  EXPECT_FLOAT_EQ(Left(bars[0]), 2 + 325 + 30);
  EXPECT_FLOAT_EQ(Top(bars[0]), 151 - 3);
  // Armoured, showing for its hit flash: near the top, so below.
  EXPECT_FLOAT_EQ(frames[1].sprite.srcY, 50.0f);
  // A gauge drawn below is centred 50 under the enemy: 51 + 50 − 25 for the 49-high frame.
  EXPECT_FLOAT_EQ(Top(frames[1]), 51 + 50 - 25);
  EXPECT_FLOAT_EQ(bars[1].sprite.srcW, 25.0f);
  EXPECT_FLOAT_EQ(bars[1].sprite.srcY, 118.0f);
  EXPECT_FLOAT_EQ(Left(bars[1]), 2 + 350 - 70);
  EXPECT_FLOAT_EQ(bars[2].sprite.srcW, 100.0f);
  EXPECT_FLOAT_EQ(bars[2].sprite.srcY, 106.0f);
  EXPECT_FLOAT_EQ(Top(bars[2]), 401 + 50 - 3) << "gauge place 2: below";
}

TEST_F(HudTest, GaugesOnlyForHittableGaugedEnemiesAndNeverOutsideTheirFrame) {
  Enemy hidden = GaugedEnemy(130, {0.0f, 0.0f}, 10, 10);
  hidden.gaugeAlways = 0;  // no hit flash either
  Enemy part = GaugedEnemy(131, {0.0f, 0.0f}, 10, 10);
  part.bossPart = 1;
  Enemy unhittable = GaugedEnemy(132, {0.0f, 0.0f}, 10, 10);
  unhittable.hittable = 0;
  Enemy plain = GaugedEnemy(133, {0.0f, 0.0f}, 10, 10);
  plain.gauge = 0;
  for (const Enemy& e : {hidden, part, unhittable, plain}) gEnemies.push_back(e);
  DrawEnemyGauges();
  // Each of the four lacks a single condition: shown always or a flash, not a boss part, hittable,
  // gauged. None of them draws anything.
  EXPECT_TRUE(Sprites().empty());
  gEnemies.clear();
  // These three cover hit points below zero, above the maximum and a maximum of zero. Bars must
  // still stay inside the frame's 0 to 100 width.
  gEnemies.push_back(GaugedEnemy(ENEMY_ID_BOSS, {0.0f, 0.0f}, -500, 6000));  // overkilled by link damage
  gEnemies.push_back(GaugedEnemy(140, {0.0f, 0.0f}, 300, 200));
  gEnemies.push_back(GaugedEnemy(141, {0.0f, 0.0f}, 10, 0));
  Headless().ClearRecorded();
  DrawEnemyGauges();
  EXPECT_EQ(GaugeParts(49.0f).size(), 3u);
  for (const RecordedDraw& bar : GaugeParts(6.0f)) {
    EXPECT_GE(bar.sprite.srcW, 0.0f);
    EXPECT_LE(bar.sprite.srcW, 100.0f);
  }
  EXPECT_LE(GaugeParts(6.0f).size(), 2u) << "no bar without maximum hit points";
}

TEST_F(HudTest, SideColumnsScrollTheirPatternOnEveryDrawnFrame) {
  gSidePatternPhase = 0.5f;
  DrawSideColumns();
  // Each call advances the phase by 0.01 before drawing, so the scroll offsets below use 0.51.
  EXPECT_FLOAT_EQ(gSidePatternPhase, 0.51f);
  const std::vector<RecordedDraw> frame = SpritesOf(gHudImages.sideFrame);
  // The frame pictures come in four draws. Index 2 is the right column at x 621, drawn mirrored
  // with a negative source width.
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_FLOAT_EQ(Left(frame[1]), 0.0f);
  EXPECT_FLOAT_EQ(Top(frame[1]), 300.0f);
  EXPECT_FLOAT_EQ(frame[1].sprite.srcX, 180.0f);
  EXPECT_FLOAT_EQ(frame[1].sprite.srcW, 179.0f);
  EXPECT_FLOAT_EQ(Left(frame[2]), 621.0f);
  EXPECT_LT(frame[2].sprite.srcW, 0.0f) << "the right column is mirrored";
  EXPECT_GT(frame[0].sprite.srcW, 0.0f);
  const std::vector<RecordedDraw> tiles = SpritesOf(gHudImages.sidePattern);
  // Twelve pattern tiles per column at blend 64. The left column's start is pushed down by int(64
  // × phase) and the right one's pulled up by the same, so the two scroll in opposite directions.
  ASSERT_EQ(tiles.size(), 24u);
  EXPECT_FLOAT_EQ(Left(tiles[0]), 11.0f);
  EXPECT_FLOAT_EQ(Top(tiles[0]), -384 + 32 + 236);  // int(64 x 0.51) = 32
  EXPECT_FLOAT_EQ(Left(tiles[12]), 661.0f);
  EXPECT_FLOAT_EQ(Top(tiles[12]), -320 - 32 + 236);
  EXPECT_EQ(tiles[0].state.blendValue, 64);
  const std::vector<RecordedDraw> logos = SpritesOf(gHudImages.sideLogo);
  ASSERT_EQ(logos.size(), 2u);
  EXPECT_FLOAT_EQ(Left(logos[0]), -53.0f);
  EXPECT_FLOAT_EQ(Left(logos[1]), 597.0f);
  EXPECT_EQ(logos[1].state.blendMode, BLEND_NONE);
  gSidePatternPhase = 0.995f;
  DrawSideColumns();
  // 0.995 + 0.01 = 1.005, which wraps to 0.005 rather than growing.
  EXPECT_NEAR(gSidePatternPhase, 0.005f, 1e-5) << "wraps past 1";
}

}  // namespace
