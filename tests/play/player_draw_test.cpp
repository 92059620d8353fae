/*
 * Checks what DrawPlayer and DrawHyperAura send to the headless recorder, and how many random
 * numbers the aura draw takes. SetUp gives every picture its own blank image, so a recorded
 * sprite's texture tells which picture was drawn. The helpers map handles to backend textures and
 * filter the recording. Each case sets player fields, draws, then reads and clears the recording
 * through Sprites(), so looped cases never see each other's draws. Random use is checked by
 * seeding with 0, drawing, then comparing the next RandomInt(99) with the value expected after a
 * known number of draws.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_handles.h"
#include "play/hud.h"
#include "play/player_draw.h"
#include "play_core_fixture.h"

namespace {

class PlayerDrawTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    // The stage start runs first; the test pictures and the unarmed formation are set after it, so
    // it cannot leave its own values in their place.
    PlayCoreTest::SetUp();
    StartStage();
    // Pictures the recorder can tell apart; the Rbits draw nothing here.
    std::vector<int>& sequence = gPlayerImages[PLAYER_SEQUENCE_SET];
    sequence.clear();
    // Ten sequence pictures, indexed 0 to 9 by the cases below; Sequence(n) reads them back by
    // that index.
    for (int i = 0; i < 10; ++i) sequence.push_back(CreateBlankImage(10 + i, 4, 0));
    gHudImages.hitBox = CreateBlankImage(40, 4, 0);
    gHudImages.hyper = CreateBlankImage(41, 4, 0);
    gHudImages.hyperReady = CreateBlankImage(42, 4, 0);
    gHudImages.hyperLimit = CreateBlankImage(43, 4, 0);
    gHudImages.hyperFinal = CreateBlankImage(44, 4, 0);
    for (int i = 0; i < HYPER_FONT_COUNT; ++i) gHudImages.hyperFont[i] = CreateBlankImage(50 + i, 4, 0);
    // Unarmed, so the final-formation aura only appears in tests that set FORMATION_FINAL
    // themselves.
    gPlayer.currentFormation = FORMATION_UNARMED;
    // Clearing before turning recording on leaves only the test's own draws in the recording.
    Headless().ClearRecorded();
    Headless().SetRecording(true);
  }

  // Returns -1 when the handle has no entry; recorded sprites carry backend ids, not handles, so
  // every lookup goes through this.
  static int TextureOf(int handle) {
    HandleEntry* entry = FindAnyHandle(handle);
    return entry ? entry->backendId : -1;
  }

  // The recording is cleared after copying, so each call returns only the draws made since the
  // previous call.
  static std::vector<RecordedDraw> Sprites() {
    std::vector<RecordedDraw> sprites;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind == RecordedDraw::Kind::Sprite) sprites.push_back(draw);
    }
    Headless().ClearRecorded();
    return sprites;
  }

  static int CountOf(const std::vector<RecordedDraw>& sprites, int handle) {
    const int texture = TextureOf(handle);
    return static_cast<int>(std::count_if(sprites.begin(), sprites.end(),
                                          [texture](const RecordedDraw& d) { return d.sprite.texture == texture; }));
  }

  // Returns the first match, as a pointer into the given vector; it is only valid while that
  // vector lives.
  static const RecordedDraw* Find(const std::vector<RecordedDraw>& sprites, int handle) {
    for (const RecordedDraw& d : sprites) {
      if (d.sprite.texture == TextureOf(handle)) return &d;
    }
    return nullptr;
  }

  static int Sequence(int n) { return gPlayerImages[PLAYER_SEQUENCE_SET][n]; }

  // The value RandomInt(99) gives after `draws` numbers were taken since seeding.
  static int NextAfterSeed(int draws) {
    // The values the tests compare against after SeedRandom(0); `draws` must be 0 to 9.
    const int sequence[] = {11, 85, 51, 65, 66, 24, 28, 81, 5, 70};
    return sequence[draws];
  }
};

struct PictureCase {
  float prevX;
  int stageFrame;
  int picture;
};

// Standing still (prevX equal to x), the picture changes every 5 stage frames: 0, 1, 2, 1, then 0
// again at frame 20. With prevX at 10 she has moved left, and the pictures are 3 at frame 0 and 5
// at frame 10. With prevX at -10 she has moved right, and they are 6 at frame 0 and 7 at frame 15.
TEST_F(PlayerDrawTest, TheSequenceFollowsTheFrameAndTheSideSheMovesTo) {
  const PictureCase cases[] = {
      {0, 0, 0},  {0, 5, 1},   {0, 10, 2},  {0, 15, 1},   {0, 20, 0},  // 0, 1, 2, 1 ...
      {10, 0, 3}, {10, 10, 5}, {-10, 0, 6}, {-10, 15, 7},              // moving left, right
  };
  for (const PictureCase& c : cases) {
    gPlayer.x = 0;
    gPlayer.prevX = c.prevX;
    gStage.stageFrame = c.stageFrame;
    DrawPlayer(&gPlayer, &gPlayerImages);
    const std::vector<RecordedDraw> sprites = Sprites();
    EXPECT_EQ(CountOf(sprites, Sequence(c.picture)), 1) << c.prevX << " " << c.stageFrame;
  }
}

struct BlinkCase {
  int invincibility;
  bool drawn;
  int g;  // brightness green of the drawn heroine
};

// A positive invincibility drops green to 192 and a negative one drops red to 192. Non-zero values
// blink on their magnitude: 4 and 5 are drawn, 6 and 7 are hidden, 8 is drawn again, and -6 is
// hidden like 6.
TEST_F(PlayerDrawTest, InvincibilityTintsAndBlinksTwoFramesOnTwoOff) {
  const BlinkCase cases[] = {{0, true, 255}, {4, true, 192}, {5, true, 192},  {6, false, 0},
                             {7, false, 0},  {8, true, 192}, {-4, true, 255}, {-6, false, 0}};
  for (const BlinkCase& c : cases) {
    gPlayer.invincibility = c.invincibility;
    DrawPlayer(&gPlayer, &gPlayerImages);
    const std::vector<RecordedDraw> sprites = Sprites();
    const RecordedDraw* heroine = Find(sprites, Sequence(0));
    ASSERT_EQ(heroine != nullptr, c.drawn) << c.invincibility;
    if (!heroine) continue;
    EXPECT_EQ(heroine->state.brightG, c.g) << c.invincibility;
    EXPECT_EQ(heroine->state.brightR, c.invincibility < 0 ? 192 : 255);
  }
}

// Outside slow mode no hit box is drawn. In slow mode its drawn width, the length of the first
// corner edge, is the 40-wide picture times slowBlend: 40 × 0.5 = 20.
TEST_F(PlayerDrawTest, TheHitBoxShowsInSlowModeScaledByTheBlend) {
  DrawPlayer(&gPlayer, &gPlayerImages);
  EXPECT_EQ(CountOf(Sprites(), gHudImages.hitBox), 0);
  gPlayer.slowCounter = SLOW_MODE_COUNT;
  gPlayer.slowBlend = 0.5f;
  DrawPlayer(&gPlayer, &gPlayerImages);
  const std::vector<RecordedDraw> sprites = Sprites();
  const RecordedDraw* box = Find(sprites, gHudImages.hitBox);
  ASSERT_NE(box, nullptr);
  const float w = std::hypot(box->sprite.cornerX[1] - box->sprite.cornerX[0],
                             box->sprite.cornerY[1] - box->sprite.cornerY[0]);
  EXPECT_NEAR(w, 40.0f * 0.5f, 0.01f);  // frame 0: the pulse is 1
}

// A downed heroine gets no sprite from either call, and the generator still gives its first value
// after seeding.
TEST_F(PlayerDrawTest, ADownedHeroineShowsNothingAndTakesNoNumber) {
  gPlayer.state = PLAYER_DOWN;
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = 300.0f;
  SeedRandom(0);
  DrawHyperAura(&gPlayer);
  DrawPlayer(&gPlayer, &gPlayerImages);
  EXPECT_TRUE(Sprites().empty());
  EXPECT_EQ(RandomInt(99), NextAfterSeed(0));
}

struct DrawCountCase {
  uint8_t hyper;
  int formation;
  float gauge;
  int draws;  // numbers taken from the generator per drawn frame
};

// A ready gauge without hyper takes no number; hyper takes one, the final formation takes one, and
// both together take two.
TEST_F(PlayerDrawTest, TheAurasTakeOneNumberEachOnEveryDrawnFrame) {
  const DrawCountCase cases[] = {
      {0, FORMATION_UNARMED, 100.0f, 0}, {0, FORMATION_UNARMED, 300.0f, 0},  // ready: no draw
      {1, FORMATION_UNARMED, 300.0f, 1}, {0, FORMATION_FINAL, 300.0f, 1},   {1, FORMATION_FINAL, 300.0f, 2},
  };
  for (const DrawCountCase& c : cases) {
    gPlayer.hyper = c.hyper;
    gPlayer.currentFormation = c.formation;
    gPlayer.hyperGauge = c.gauge;
    SeedRandom(0);
    DrawHyperAura(&gPlayer);
    EXPECT_EQ(RandomInt(99), NextAfterSeed(c.draws)) << int(c.hyper) << " " << c.formation;
  }
}

// Three paused draws are recorded with the same corners as the unpaused draw, and only the
// unpaused draw advanced the generator.
TEST_F(PlayerDrawTest, WhilePausedTheAurasKeepTheirAngleAndTakeNoNumber) {
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = 300.0f;
  gPlayer.auraAlpha = 1.0f;
  SeedRandom(0);
  DrawHyperAura(&gPlayer);
  // Copied, because the vector returned by Sprites() is gone after this statement.
  const RecordedDraw before = *Find(Sprites(), gHudImages.hyper);
  gPauseMenu.open = 1;
  for (int i = 0; i < 3; ++i) DrawHyperAura(&gPlayer);
  gPauseMenu.open = 0;
  std::vector<RecordedDraw> sprites = Sprites();
  EXPECT_EQ(CountOf(sprites, gHudImages.hyper), 3);
  const RecordedDraw* paused = Find(sprites, gHudImages.hyper);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(paused->sprite.cornerX[k], before.sprite.cornerX[k]);
    EXPECT_FLOAT_EQ(paused->sprite.cornerY[k], before.sprite.cornerY[k]);
  }
  EXPECT_EQ(RandomInt(99), NextAfterSeed(1)) << "only the unpaused frame drew";
}

// The shown number is the gauge as a percentage of 240. Out of hyper, 240 gives 100 and 360 gives
// 150; in hyper, 300 gives 125 and 60 gives 25. Each list holds font picture 10 and those digits.
// Every font picture appears four times, once per arm, together with 6 word pictures per arm out
// of hyper and 5 in hyper. The ready picture shows only out of hyper; the limit picture shows once
// in every case.
TEST_F(PlayerDrawTest, TheRingShowsTheGaugeAsAPercentageOfTheReadyLevel) {
  struct Case {
    float gauge;
    uint8_t hyper;
    std::vector<int> fonts;  // digits shown, lead picture included
    int word;                // word pictures per arm
  };
  const std::vector<Case> cases = {
      {240.0f, 0, {10, 0, 0, 1}, 6},
      {360.0f, 0, {10, 0, 5, 1}, 6},
      {300.0f, 1, {10, 5, 2, 1}, 5},
      {60.0f, 1, {10, 5, 2}, 5},
  };
  for (const Case& c : cases) {
    gPlayer.hyper = c.hyper;
    gPlayer.hyperGauge = c.gauge;
    gPlayer.readyGlow = 1.0f;
    gPlayer.auraAlpha = 1.0f;
    DrawHyperAura(&gPlayer);
    const std::vector<RecordedDraw> sprites = Sprites();
    int fontSprites = 0;
    for (int i = 0; i < HYPER_FONT_COUNT; ++i) fontSprites += CountOf(sprites, gHudImages.hyperFont[i]);
    EXPECT_EQ(fontSprites, 4 * (static_cast<int>(c.fonts.size()) + c.word)) << c.gauge;
    for (int font : c.fonts) {
      const int expected = static_cast<int>(4 * std::count(c.fonts.begin(), c.fonts.end(), font));
      EXPECT_EQ(CountOf(sprites, gHudImages.hyperFont[font]), expected) << c.gauge << " font " << font;
    }
    EXPECT_EQ(CountOf(sprites, gHudImages.hyperReady), c.hyper ? 0 : 1);
    EXPECT_EQ(CountOf(sprites, gHudImages.hyperLimit), 1);
  }
}

// With the final formation, the final picture is drawn and the ready picture is not.
TEST_F(PlayerDrawTest, TheFinalAuraReplacesTheReadyAura) {
  gPlayer.currentFormation = FORMATION_FINAL;
  gPlayer.hyperGauge = 300.0f;
  gPlayer.readyGlow = 1.0f;
  DrawHyperAura(&gPlayer);
  const std::vector<RecordedDraw> sprites = Sprites();
  EXPECT_EQ(CountOf(sprites, gHudImages.hyperFinal), 1);
  EXPECT_EQ(CountOf(sprites, gHudImages.hyperReady), 0);
}

// Loading first empties set 0, dropping the -1 put there, then fills the sequence set with 10
// pictures and the damage set with 1. Freeing empties every set.
TEST_F(PlayerDrawTest, HerPicturesLoadIntoTheSequenceAndDamageSets) {
  PlayerImageSet set;
  set[0].push_back(-1);
  LoadPlayerImages(&set);
  EXPECT_TRUE(set[0].empty());
  EXPECT_EQ(set[PLAYER_SEQUENCE_SET].size(), 10u);
  EXPECT_EQ(set[PLAYER_DAMAGE_SET].size(), 1u);
  FreePlayerImages(&set);
  for (const std::vector<int>& pictures : set) EXPECT_TRUE(pictures.empty());
}

}  // namespace
