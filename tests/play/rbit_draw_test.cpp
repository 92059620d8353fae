// The Rbit draw callbacks on the headless backend's recorded draws: sprite
// places, pictures and turns, the auras of the hyper and of the final
// formation, and their random turns, which are taken from the shared
// generator on every drawn frame but never while the pause menu is open.
#include <vector>

#include "formations_fixture.h"
#include "play/pause_menu.h"
#include "play/screen_fx.h"

namespace {

constexpr float kPi = MATH_PI_F;

// Sets up on top of the formations fixture: nine pictures 20 to 28 wide, hyper aura pictures 100
// and 120 wide, and the front formation flown with six units. The units are placed 20 apart from x
// = -100 at y = 50.5, with stage frame 0 and draw recording on.
class RbitDrawTest : public FormationsTest {
 protected:
  void SetUp() override {
    FormationsTest::SetUp();
    gRbitImages.clear();
    for (int i = 0; i < 9; ++i) gRbitImages.push_back(MakePicture(20 + i));
    gHudImages.hyper = MakePicture(100);
    gHudImages.hyperFinal = MakePicture(120);
    FlyFormation(FORMATION_FRONT, 6);
    for (int slot = 0; slot < RBIT_UNIT_COUNT; ++slot) {
      gPlayer.units[slot].x = -100.0f + 20.0f * static_cast<float>(slot);
      gPlayer.units[slot].y = 50.5f;
    }
    gStage.stageFrame = 0;
    StartRecording();
  }

  void TearDown() override {
    // The pause menu is global, so it is reset here in case a test leaves it open.
    ResetPauseMenu();
    gRbitImages.clear();
    FormationsTest::TearDown();
  }

  // The next `count` numbers of RandomInt(360) after SeedRandom(seed).
  static std::vector<int> Sequence(int seed, int count) {
    // Reseeds the shared generator; callers seed again before drawing, so that the draws take the
    // same numbers this returns.
    SeedRandom(seed);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(RandomInt(360));
    return numbers;
  }

  // Brings an angle into [0, 2π), so turns that differ by whole circles compare equal.
  static float Wrapped(float angle) {
    while (angle < 0.0f) angle += 2 * kPi;
    while (angle >= 2 * kPi) angle -= 2 * kPi;
    return angle;
  }
};

TEST_F(RbitDrawTest, EachActiveUnitDrawsItsSpriteAtItsScreenPlaceCyclingThreePictures) {
  gStage.cameraX = 30.0f;
  gScreenShake.offsetX = 3;
  gScreenShake.offsetY = -2;
  // The picture index steps every 5 frames through 0, 1, 2, 1 and repeats: frames 0 to 4 give 0,
  // frame 5 gives 1, frame 10 gives 2, frame 15 gives 1 and frame 20 gives 0.
  const int expected[] = {0, 0, 1, 2, 1, 0};  // at frames 0, 4, 5, 10, 15, 20
  const int frames[] = {0, 4, 5, 10, 15, 20};
  for (int k = 0; k < 6; ++k) {
    gStage.stageFrame = frames[k];
    Headless().ClearRecorded();
    DrawRbits(&gPlayer, &gRbitImages);
    const std::vector<RecordedDraw> sprites = Sprites();
    ASSERT_EQ(sprites.size(), 6u) << "six active units, no aura outside the hyper";
    EXPECT_EQ(sprites[0].sprite.texture, TextureOf(gRbitImages[expected[k]])) << frames[k];
    // Sprites are drawn at scale 0.75, so picture 1, which is 21 wide, draws 15.75 wide.
    EXPECT_NEAR(DrawnWidth(sprites[0]), (20 + expected[k]) * 0.75f, 1e-3);
    // (int)x - (int)camera + 400 + shake x, (int)y + 300 + shake y
    EXPECT_FLOAT_EQ(CentreX(sprites[5]), 0 - 30 + 400 + 3);
    // Unit 5 stands at x 0 and y 50.5, which truncates to 50.
    EXPECT_FLOAT_EQ(CentreY(sprites[5]), 50 + 300 - 2);
    EXPECT_NEAR(DrawnAngle(sprites[5]), 0.0f, 1e-5);
  }
  gStage.cameraX = 0.0f;
  gScreenShake = ScreenShake{};
}

TEST_F(RbitDrawTest, InTheHyperEveryUnitDrawsAnAuraAtARandomTurnFirst) {
  gPlayer.hyper = 1;
  // Seven numbers from seed 7: six for the auras of the six active units, and a seventh that the
  // first number after the draw must equal.
  const std::vector<int> turns = Sequence(7, 7);
  for (int frame : {2, 3}) {
    SeedRandom(7);
    Headless().ClearRecorded();
    gStage.stageFrame = frame;
    DrawRbits(&gPlayer, &gRbitImages);
    EXPECT_EQ(RandomInt(360), turns[6]) << "one number per active unit, no more";
    const std::vector<RecordedDraw> sprites = Sprites();
    ASSERT_EQ(sprites.size(), 12u);
    for (int slot = 0; slot < 6; ++slot) {
      const RecordedDraw& aura = sprites[2 * slot];
      EXPECT_EQ(aura.sprite.texture, TextureOf(gHudImages.hyper));
      EXPECT_EQ(aura.state.blendMode, BLEND_ALPHA);
      EXPECT_EQ(aura.state.blendValue, 128);
      // The aura is 30 wide on even frames and 25 wide on odd ones, which is the 100-wide picture
      // at scale 0.3 or 0.25.
      EXPECT_NEAR(DrawnWidth(aura), frame % 2 == 0 ? 30.0f : 25.0f, 1e-3);
      EXPECT_NEAR(Wrapped(DrawnAngle(aura)), Wrapped(turns[slot] / 360.0f * 2 * kPi), 1e-3) << slot;
      EXPECT_EQ(sprites[2 * slot + 1].state.blendMode, BLEND_NONE) << "the sprite is drawn opaque";
    }
  }
}

TEST_F(RbitDrawTest, TheCatapultsSpritesPointAlongItsAngle) {
  gPlayer.currentFormation = FORMATION_CATAPULT;
  gPlayer.formationAngle = 0.25f;
  DrawCatapultRbits(&gPlayer, &gRbitImages);
  const std::vector<RecordedDraw> sprites = Sprites();
  ASSERT_EQ(sprites.size(), 6u);
  EXPECT_NEAR(DrawnAngle(sprites[0]), 0.25f + kPi / 2, 1e-4);
}

TEST_F(RbitDrawTest, TheFinalFormationDrawsItsAuraEveryFrameHyperOrNot) {
  gPlayer.rbitCount = 12;
  for (RbitUnit& unit : gPlayer.units) unit.active = 1;
  const std::vector<int> turns = Sequence(3, 13);
  SeedRandom(3);
  DrawFinalRbits(&gPlayer, &gRbitImages);
  // Twelve units each take one number and draw the final formation's aura, never the hyper one.
  EXPECT_EQ(RandomInt(360), turns[12]) << "twelve draws for twelve units";
  EXPECT_EQ(SpritesOf(gHudImages.hyperFinal).size(), 12u);
  EXPECT_TRUE(SpritesOf(gHudImages.hyper).empty());
}

TEST_F(RbitDrawTest, AnAuraWhosePictureFailedStillTakesItsTurn) {
  gPlayer.hyper = 1;
  // With a picture handle of -1 the aura draws no sprite, which leaves six, but each unit still
  // takes its random number, so the sequence stays in step.
  gHudImages.hyper = -1;
  const std::vector<int> turns = Sequence(11, 7);
  SeedRandom(11);
  DrawRbits(&gPlayer, &gRbitImages);
  EXPECT_EQ(RandomInt(360), turns[6]);
  EXPECT_EQ(Sprites().size(), 6u);
}

TEST_F(RbitDrawTest, WhilePausedTheAurasKeepTheirTurnAndTakeNoNumber) {
  gPlayer.hyper = 1;
  const std::vector<int> turns = Sequence(5, 7);
  SeedRandom(5);
  DrawRbits(&gPlayer, &gRbitImages);
  const std::vector<RecordedDraw> before = Sprites();
  // Recording is cleared on each paused frame, so only the last frame remains, with 12 sprites
  // from each draw call; each aura keeps the angle it had before the pause.
  gPauseMenu.open = 1;
  for (int frame = 0; frame < 5; ++frame) {
    Headless().ClearRecorded();
    DrawRbits(&gPlayer, &gRbitImages);
    DrawFinalRbits(&gPlayer, &gRbitImages);
  }
  const std::vector<RecordedDraw> paused = Sprites();
  EXPECT_EQ(RandomInt(360), turns[6]) << "no number taken on the paused frames";
  ASSERT_EQ(paused.size(), 24u);
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_NEAR(DrawnAngle(paused[2 * slot]), DrawnAngle(before[2 * slot]), 1e-5) << slot;
  }
  gPauseMenu.open = 0;
  SeedRandom(5);
  Headless().ClearRecorded();
  DrawRbits(&gPlayer, &gRbitImages);
  EXPECT_EQ(RandomInt(360), turns[6]) << "unpaused frames draw again";
}

TEST_F(RbitDrawTest, InactiveUnitsAndEmptyFormationsDrawNothing) {
  gPlayer.units[2].active = 0;
  DrawRbits(&gPlayer, &gRbitImages);
  EXPECT_EQ(Sprites().size(), 5u);
  Headless().ClearRecorded();
  gPlayer.hyper = 1;
  SeedRandom(1);
  const int first = RandomInt(360);
  SeedRandom(1);
  // DrawNoRbits draws nothing and takes no number even in the hyper, so the next number after
  // reseeding is still the first one.
  DrawNoRbits(&gPlayer, &gRbitImages);
  EXPECT_TRUE(Sprites().empty());
  EXPECT_EQ(RandomInt(360), first);
}

}  // namespace
