// Stage 3's timeline up to the boss: the intro, the three wave sections and
// what every spawn is given, the quiet stretches skipped on an empty field,
// the mid-boss section and its way on, the rain of bats and the boss's entry,
// the background cues and the music. Then the boss sections, and the stage
// played through the in-game scene up to the mid-boss.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/sound.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "stage3_fixture.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_sounds.h"

namespace {

class Stage3WavesTest : public Stage3StartedTest {
 protected:
  // Any one enemy on the field keeps a section from ending or skipping.
  static void KeepFieldBusy() { Spawn(S3_BAT, {0.0f, 0.0f}); }
};

// ---- sections and cues ---------------------------------------------------------------

TEST_F(Stage3WavesTest, TheIntroShowsTheWordsAndLowersTheTownCameraAtFrame200) {
  ASSERT_EQ(gStage.stageSection, SECTION_INTRO);
  EXPECT_EQ(gStage3Background.cues.highView, 1) << "the town is seen from high up at the start";
  TickNext(99);
  EXPECT_TRUE(gWordLetters.empty());
  TickNext(1);
  const size_t stageWord = gWordLetters.size();
  EXPECT_GT(stageWord, 0u);
  TickNext(20);
  EXPECT_GT(gWordLetters.size(), stageWord) << "GET READY";
  TickNext(79);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 2);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_EQ(gStage3Background.cues.highView, 0);
}

// Each wave section waits for its last event and then for an empty field.
TEST_F(Stage3WavesTest, EachWaveSectionEndsOnlyAfterItsLastWaveOnAnEmptyField) {
  struct Case {
    int section;
    int lastEvent;  // the first frame the section may end on
    int next;
  };
  const Case kCases[] = {{2, 3700, 3}, {3, 2800, SECTION_SUB_BOSS}, {7, 4801, 11}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(c.section, c.lastEvent - 2);
    if (c.section == 7) {
      // The last rings come at 4800; without them the field would be empty at 4801.
      TickNext(1);
      EXPECT_EQ(gStage.stageSection, 7);
      KeepFieldBusy();
      TickNext(1);
      ASSERT_EQ(gStage.stageSection, 7) << "the field holds the last rings";
      gEnemies.clear();
      TickNext(1);
      EXPECT_EQ(gStage.stageSection, c.next);
      continue;
    }
    TickNext(1);
    ASSERT_EQ(gStage.stageSection, c.section) << c.section << ": not before its last event, even on an empty field";
    TickNext(1);
    ASSERT_EQ(gStage.stageSection, c.section) << c.section << ": its last wave is on the field";
    gEnemies.clear();
    TickNext(1);
    EXPECT_EQ(gStage.stageSection, c.next) << c.section;
    EXPECT_EQ(gStage.sectionFrame, 0);
  }
}

TEST_F(Stage3WavesTest, TheEndsOfTheWaveSectionsSetTheBackgroundCuesAndTheChainTimer) {
  EnterSection(3, 2900);
  gStage.chainTimerRunning = 1;
  TickNext(1);
  ASSERT_EQ(gStage.stageSection, SECTION_SUB_BOSS);
  EXPECT_EQ(gStage3Background.cues.highView, 1) << "the camera rises for the mid-boss";
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_FALSE(gWordLetters.empty()) << "WARNING";

  EnterSection(7, 4900);
  gStage.chainTimerRunning = 1;
  TickNext(1);
  ASSERT_EQ(gStage.stageSection, 11);
  EXPECT_EQ(gStage3Background.phase, 1) << "on to the plaza";
  EXPECT_EQ(gStage.chainTimerRunning, 0);
}

// On an empty field the quiet stretches are skipped; before them the
// section waits whatever the field holds.
TEST_F(Stage3WavesTest, AnEmptyFieldSkipsTheQuietStretches) {
  struct Case {
    int section;
    int frame;     // the frame ticked to, with an empty field
    int expected;  // the section frame after it
  };
  const Case kCases[] = {
      {2, 700, 700},   {2, 801, 1990},  {2, 1899, 1990}, {2, 1900, 1900}, {2, 2201, 2990},
      {2, 2899, 2990}, {2, 2900, 2900}, {3, 899, 899},   {3, 900, 1290},  {3, 1199, 1290},
      {3, 1200, 1200}, {3, 2000, 2490}, {3, 2399, 2490}, {3, 2400, 2400},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    EXPECT_EQ(gStage.sectionFrame, c.expected) << "section " << c.section << " frame " << c.frame;
  }
}

// Cleared before frame 800, the second ball group still comes at 800; the
// field empty after it, the next thing is the tent at 2000, ten frames on.
TEST_F(Stage3WavesTest, AfterTheSkipTheTentComesTenFramesLater) {
  EnterSection(2, 799);
  TickNext(1);
  EXPECT_EQ(CountCode(S3_ROLLING_BALL), 2);
  gEnemies.clear();
  TickNext(1);
  EXPECT_EQ(gStage.sectionFrame, 1990);
  TickNext(9);
  EXPECT_TRUE(gEnemies.empty());
  TickNext(1);
  EXPECT_EQ(CountCode(S3_TENT), 1);
}

// ---- the wave lists ------------------------------------------------------------------

// Every record each section makes, at its frame and place, the same on
// every difficulty: only the rocket balloons' rocket count (1, 1, 2, 3)
// changes. The words come at their frames.
TEST_F(Stage3WavesTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  const std::vector<TimelineRow> kRows = {
      // Section 2.
      {2, 50, 20, 30, S3_RISING_ROCKET_BALLOON, D, D},
      {2, 600, 0, 1, S3_ROLLING_BALL, 0, -550},
      {2, 600, 0, 1, S3_ROLLING_BALL, 200, -550},
      {2, 600, 0, 1, S3_ROLLING_BALL, -200, -550},
      {2, 800, 0, 1, S3_ROLLING_BALL, 100, -550},
      {2, 800, 0, 1, S3_ROLLING_BALL, -100, -550},
      {2, 2000, 0, 1, S3_TENT, -150, -400},
      {2, 2200, 0, 1, S3_GONDOLA_BALLOON, 120, -400},
      {2, 3000, 0, 1, S3_TENT, 150, -400},
      {2, 3200, 0, 1, S3_GONDOLA_BALLOON, -120, -400},
      {2, 3500, 0, 8, S3_SWAYING_BALLOON, D, D},
      {2, 3700, 0, 8, S3_SWAYING_BALLOON, D, D},
      // Section 3.
      {3, 100, 0, 1, S3_TENT, 150, -75},
      {3, 300, 30, 10, S3_RISING_ROCKET_BALLOON, D, D},
      {3, 600, 0, 1, S3_TENT, -150, -75},
      {3, 800, 30, 10, S3_RISING_ROCKET_BALLOON, D, D},
      {3, 1300, 0, 1, S3_GONDOLA_BALLOON, 150, -400},
      {3, 1300, 0, 1, S3_GONDOLA_BALLOON, -150, -400},
      {3, 1500, 25, 20, S3_RISING_ROCKET_BALLOON, D, D},
      {3, 2500, 0, 1, S3_ROLLING_BALL, 0, -350},
      {3, 2500, 0, 1, S3_ROLLING_BALL, 240, -350},
      {3, 2500, 0, 1, S3_ROLLING_BALL, -240, -350},
      {3, 2650, 0, 1, S3_ROLLING_BALL, 80, -350},
      {3, 2650, 0, 1, S3_ROLLING_BALL, -80, -350},
      {3, 2800, 0, 1, S3_ROLLING_BALL, -160, -350},
      {3, 2800, 0, 1, S3_ROLLING_BALL, 160, -350},
      // Section 13: the hat and its two gloves.
      {SECTION_SUB_BOSS, 100, 0, 1, S3_MID_BOSS, 0, -50},
      {SECTION_SUB_BOSS, 100, 0, 2, S3_GLOVE, D, D},
      // Section 7.
      {7, 100, 0, 1, S3_WHEEL, 250, -800},
      {7, 300, 50, 40, S3_RISING_ROCKET_BALLOON, D, D},
      {7, 1100, 0, 1, S3_WHEEL, -200, -800},
      {7, 1500, 0, 8, S3_SWAYING_BALLOON, D, D},
      {7, 1800, 0, 8, S3_SWAYING_BALLOON, D, D},
      {7, 2100, 0, 1, S3_WHEEL, 150, -800},
      {7, 2300, 0, 1, S3_GONDOLA_BALLOON, 180, -400},
      {7, 2600, 0, 1, S3_GONDOLA_BALLOON, -180, -400},
      {7, 3000, 0, 1, S3_GONDOLA_BALLOON, 120, -400},
      {7, 3100, 0, 1, S3_WHEEL, 350, -800},
      {7, 3100, 0, 1, S3_WHEEL, -350, -800},
      {7, 3200, 0, 1, S3_GONDOLA_BALLOON, -120, -400},
      {7, 3700, 0, 8, S3_SWAYING_BALLOON, D, D},
      {7, 3900, 0, 8, S3_SWAYING_BALLOON, D, D},
      {7, 4400, 0, 8, S3_SWAYING_BALLOON, D, D},
      {7, 4800, 0, 16, S3_SWAYING_BALLOON, D, D},
      // Section 11: the bats, then the boss.
      {11, 265, 15, 50, S3_BAT, D, -350},
      {11, 1500, 0, 1, S3_BOSS, 0, -350},
  };
  // What comes with a record: a ball's clown, a tent's seven pigeons, a wheel's twelve gondolas.
  std::vector<TimelineRow> rows = kRows;
  for (const TimelineRow& r : kRows) {
    if (r.code == S3_ROLLING_BALL) rows.push_back({r.section, r.frame, 0, 1, S3_CLOWN, D, D});
    if (r.code == S3_TENT) rows.push_back({r.section, r.frame, 0, 7, S3_PIGEON, -1000, -1000});
    if (r.code == S3_WHEEL) rows.push_back({r.section, r.frame, 0, 12, S3_GONDOLA, D, D});
  }
  const int kRockets[DIFFICULTY_COUNT] = {1, 1, 2, 3};
  const TimelineTable table = {
      rows,
      {{1, 200}, {2, 3800}, {3, 2900}, {SECTION_SUB_BOSS, 600}, {7, 4900}, {11, 1500}},
      {{1, 2}, {11, SECTION_BOSS_TALK}},
      {S3_SPOKE, S3_TENT_PICTURE},
      {WordAt(1, 100, WORD_STAGE3, {0, -30}), WordAt(1, 120, WORD_GET_READY, {0, 30})},
      {},
  };
  ExpectTimelineAsTable(table, [&](int section, int difficulty, const TimelineLog& log) {
    for (const Enemy* balloon : OfCode(S3_RISING_ROCKET_BALLOON)) EXPECT_EQ(balloon->subState, kRockets[difficulty]);
    if (section != 7) return;
    const auto at = [&](int code) {
      return std::find_if(log.records.begin(), log.records.end(),
                          [&](const Placed& p) { return p.frame == 1100 && p.code == code; });
    };
    EXPECT_LT(at(S3_RISING_ROCKET_BALLOON), at(S3_WHEEL)) << "a frame's events come in list order";
  });
}

// ---- what each spawn is given ----------------------------------------------------

TEST_F(Stage3WavesTest, ABallRollsDownWithItsClownAndNoArmour) {
  EnterSection(2, 599);
  SeedRandom(5);
  TickNext(1);
  const std::vector<const Enemy*> balls = OfCode(S3_ROLLING_BALL);
  ASSERT_EQ(balls.size(), 3u);
  const float xs[3] = {0.0f, 200.0f, -200.0f};
  for (size_t i = 0; i < balls.size(); ++i) {
    const Enemy& ball = *balls[i];
    EXPECT_EQ(ball.type, S3_ROW_BALL);
    EXPECT_FLOAT_EQ(ball.pos.x, xs[i]);
    EXPECT_FLOAT_EQ(ball.pos.y, -550.0f);
    EXPECT_FLOAT_EQ(ball.speed, 2.0f);
    EXPECT_FLOAT_EQ(ball.baseAngle, MATH_PI_F / 2.0f);
    EXPECT_EQ(ball.armoured, 0);
    const Enemy* clown = FindEnemyById(ball.childIds[0]);
    ASSERT_NE(clown, nullptr);
    EXPECT_EQ(clown->code, S3_CLOWN);
  }
}

// Each balloon draws x, then y, then its drift; the drift points to the centre.
TEST_F(Stage3WavesTest, RocketBalloonsDrawTheirPlaceAndDriftInOrder) {
  struct Case {
    int section;
    int frame;
    int xRange;  // RandomInt(xRange) + xOffset, times xSign
    int xOffset;
    float xSign;
    int yRange;
    int driftSteps;
    float leastDrift;
    float climb;
    bool towardCentre;  // else from the side, to the other side
    bool driftFirst;    // the row draws x, drift, y instead of x, y, drift
  };
  const Case kCases[] = {
      {2, 50, 600, -300, 1.0f, 100, 16, 0.3f, 4.5f, true, false},
      {3, 300, 200, 100, -1.0f, 100, 16, 0.3f, 4.5f, false, false},
      {3, 800, 200, 100, 1.0f, 100, 16, 0.3f, 4.5f, false, true},
      {3, 1500, 600, -300, 1.0f, 100, 16, 0.3f, 4.5f, true, true},
      {7, 300, 600, -300, 1.0f, 50, 10, 0.25f, 5.0f, true, false},
  };
  for (const Case& c : kCases) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      gEnemies.clear();
      SeedRandom(seed);
      const float x = c.xSign * static_cast<float>(RandomInt(c.xRange) + c.xOffset);
      float y = 0.0f;
      float drift = 0.0f;
      if (c.driftFirst) drift = static_cast<float>(RandomInt(c.driftSteps)) / 20.0f + c.leastDrift;
      y = -340.0f - static_cast<float>(RandomInt(c.yRange));
      if (!c.driftFirst) drift = static_cast<float>(RandomInt(c.driftSteps)) / 20.0f + c.leastDrift;
      if (c.towardCentre ? x > 0.0f : c.xSign > 0.0f) drift = -drift;
      SeedRandom(seed);
      EnterSection(c.section, c.frame - 1);
      TickNext(1);
      ASSERT_EQ(gEnemies.size(), 1u) << c.section << " " << c.frame;
      const Enemy& b = gEnemies[0];
      EXPECT_EQ(b.code, S3_RISING_ROCKET_BALLOON);
      EXPECT_FLOAT_EQ(b.pos.x, x);
      EXPECT_FLOAT_EQ(b.pos.y, y);
      EXPECT_FLOAT_EQ(b.speed, drift);
      EXPECT_FLOAT_EQ(b.auxValue, c.climb);
      EXPECT_LE(b.pos.x * b.speed, 0.0f) << "it drifts toward the middle";
    }
  }
  // Seed 1 draws 166 of 200 (or 497 of 600), then 15 of 16, then 5 of 100:
  // the later rows of section 3 take the second number as the drift.
  struct Literal {
    int frame;
    float x;
  };
  for (const Literal& l : {Literal{800, 266.0f}, Literal{1500, 197.0f}}) {
    gEnemies.clear();
    SeedRandom(1);
    EnterSection(3, l.frame - 1);
    TickNext(1);
    ASSERT_EQ(gEnemies.size(), 1u) << l.frame;
    EXPECT_FLOAT_EQ(gEnemies[0].pos.x, l.x) << l.frame;
    EXPECT_FLOAT_EQ(gEnemies[0].speed, -1.05f) << l.frame;
    EXPECT_FLOAT_EQ(gEnemies[0].pos.y, -345.0f) << l.frame;
  }
}

TEST_F(Stage3WavesTest, ATentLandsWithSevenHiddenPigeonsOnAnArcOverItsRoof) {
  EnterSection(2, 2999);
  TickNext(1);
  const std::vector<const Enemy*> tents = OfCode(S3_TENT);
  ASSERT_EQ(tents.size(), 1u);
  const Enemy& tent = *tents[0];
  EXPECT_FLOAT_EQ(tent.pos.x, 150.0f);
  EXPECT_FLOAT_EQ(tent.pos.y, -400.0f);
  EXPECT_EQ(tent.side, 1);
  EXPECT_EQ(tent.armoured, 1);
  const std::vector<const Enemy*> pigeons = OfCode(S3_PIGEON);
  ASSERT_EQ(pigeons.size(), 7u);
  for (size_t k = 0; k < pigeons.size(); ++k) {
    const Enemy& p = *pigeons[k];
    const float a = -MATH_PI_F / 4.0f + static_cast<float>(k) * MATH_PI_F / 4.0f;
    EXPECT_EQ(p.linkId, tent.id);
    EXPECT_NEAR(p.baseAngle, a, 1e-6f);
    EXPECT_NEAR(p.mount.x, 50.0f * std::cos(a), 1e-4f);
    EXPECT_NEAR(p.mount.y, -100.0f + 40.0f * std::sin(a), 1e-4f);
    EXPECT_FLOAT_EQ(p.pos.x, -1000.0f);
    EXPECT_FLOAT_EQ(p.pos.y, -1000.0f);
    EXPECT_FLOAT_EQ(p.alpha, 0.0f);
    EXPECT_EQ(p.hittable, 0);
  }
  // Their first update puts them on the roof.
  Frames(1);
  const Enemy* first = FindEnemyById(pigeons[0]->id);
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(first->pos.x, 150.0f + 50.0f * std::cos(-MATH_PI_F / 4.0f), 1e-3f);
}

TEST_F(Stage3WavesTest, GondolaBalloonsAndWheelsComeFromAboveWithTheirSides) {
  EnterSection(3, 1299);
  TickNext(1);
  const std::vector<const Enemy*> gondolas = OfCode(S3_GONDOLA_BALLOON);
  ASSERT_EQ(gondolas.size(), 2u);
  EXPECT_FLOAT_EQ(gondolas[0]->pos.x, 150.0f);
  EXPECT_EQ(gondolas[0]->side, 1);
  EXPECT_FLOAT_EQ(gondolas[1]->pos.x, -150.0f);
  EXPECT_EQ(gondolas[1]->side, 0);
  for (const Enemy* g : gondolas) {
    EXPECT_FLOAT_EQ(g->pos.y, -400.0f);
    EXPECT_FLOAT_EQ(g->speed, 7.5f);
    EXPECT_EQ(g->armoured, 1);
  }

  gEnemies.clear();
  EnterSection(7, 3099);
  TickNext(1);
  const std::vector<const Enemy*> hubs = OfCode(S3_WHEEL);
  ASSERT_EQ(hubs.size(), 2u);
  EXPECT_FLOAT_EQ(hubs[0]->pos.x, 350.0f);
  EXPECT_EQ(hubs[0]->side, 0);
  EXPECT_FLOAT_EQ(hubs[1]->pos.x, -350.0f);
  EXPECT_EQ(hubs[1]->side, 1);
  for (const Enemy* hub : hubs) {
    EXPECT_FLOAT_EQ(hub->pos.y, -800.0f);
    EXPECT_FLOAT_EQ(hub->speed, 0.5f);
  }
}

// Eight balloons on the ellipse, in mirrored pairs from the top; frame 4400's
// wide ring drifts apart from its middle.
TEST_F(Stage3WavesTest, RingsOfSwayingBalloonsLieOnTheirEllipses) {
  struct Case {
    int section;
    int frame;
    Point centre;
    float a;
    float b;
    float rise;
    float driftRight;
    float driftLeft;
  };
  const Case kCases[] = {
      {2, 3500, {200, -400}, 120, 80, 3.0f, -0.75f, -0.75f},
      {7, 1500, {-200, -400}, 120, 120, 3.0f, 0.75f, 0.75f},
      {7, 3900, {250, -450}, 80, 80, 3.0f, -0.75f, -0.75f},
      {7, 4400, {0, -400}, 250, 80, 3.0f, -0.75f, 0.75f},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(c.section, c.frame - 1);
    TickNext(1);
    const std::vector<const Enemy*> ring = OfCode(S3_SWAYING_BALLOON);
    ASSERT_EQ(ring.size(), 8u) << c.frame;
    const float thetas[4] = {-67.5f, -22.5f, 22.5f, 67.5f};
    for (int i = 0; i < 8; ++i) {
      const Enemy& e = *ring[static_cast<size_t>(i)];
      const float theta = thetas[i / 2] * MATH_PI_F / 180.0f;
      const float side = i % 2 == 0 ? 1.0f : -1.0f;
      EXPECT_NEAR(e.pos.x, c.centre.x + side * c.a * std::cos(theta), 1e-3f) << c.frame << " " << i;
      EXPECT_NEAR(e.pos.y, c.centre.y + c.b * std::sin(theta), 1e-3f) << c.frame << " " << i;
      EXPECT_FLOAT_EQ(e.speed, c.rise);
      EXPECT_FLOAT_EQ(e.auxValue, i % 2 == 0 ? c.driftRight : c.driftLeft);
    }
  }
}

TEST_F(Stage3WavesTest, CautionSignsZigzagAlongTheTopOfEachSideOneAfterAnother) {
  struct Case {
    int frame;
    float sign;
  };
  for (const Case& c : {Case{150, 1.0f}, Case{650, -1.0f}}) {
    gEffects.Clear();
    EnterSection(3, c.frame - 1);
    KeepFieldBusy();
    TickNext(1);
    ASSERT_EQ(EffectsOf(EFFECT_CAUTION_SHORT), 5);
    const float xs[5] = {-240, -192, -144, -96, -48};
    const float ys[5] = {-264, -216, -264, -216, -264};
    for (int i = 0; i < 5; ++i) {
      const Effect& sign = gEffects[static_cast<size_t>(i)];
      EXPECT_FLOAT_EQ(sign.pos.x, c.sign * xs[i]);
      EXPECT_FLOAT_EQ(sign.pos.y, ys[i]);
      EXPECT_EQ(sign.timer, -5 * i);
      EXPECT_EQ(sign.variant, 7);
    }
    gEnemies.clear();
  }
}

// ---- the mid-boss section --------------------------------------------------------

// Until the hat's behaviours exist its spawn builds nothing; the section
// still opens the link and waits for the hat's death.
TEST_F(Stage3WavesTest, TheMidBossSectionOpensTheLinkAtFrame100) {
  EnterSection(SECTION_SUB_BOSS, 0);
  gStage.linkDamageLevel = 2;
  TickNext(99);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  TickNext(1);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.chainInterval, 2);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
  EXPECT_FLOAT_EQ(gStage.linkDamageFactor, gLinkDamageFactors[0]);
  TickNext(500);
  EXPECT_EQ(gStage.stageSection, SECTION_SUB_BOSS) << "only the hat's death ends it";
}

TEST_F(Stage3WavesTest, TheHatsDeathClearsTheFieldAndNightFalls) {
  EnterSection(SECTION_SUB_BOSS, 0);
  TickNext(100);
  KeepFieldBusy();
  gStage.chainTimerRunning = 1;
  gStage.linkDamageLevel = 3;
  // Shot down as the game does it: the hat's kill sets the flag and its record
  // goes; the field clear spares id 11, so a hat still standing would stay.
  const int hat = FindEnemyIndexById(ENEMY_ID_BOSS);
  ASSERT_GE(hat, 0);
  ASSERT_EQ(gEnemies[static_cast<size_t>(hat)].code, S3_MID_BOSS);
  ASSERT_TRUE(Stage3DestroyEnemy(&gEnemies[static_cast<size_t>(hat)], DESTROY_KILLED));
  EraseEnemyAt(hat);
  ASSERT_EQ(gStage.bossKilled, 1);
  ASSERT_EQ(OfCode(S3_GLOVE).size(), 2u) << "the gloves outlive the hat until the clear";
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 7);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_TRUE(gEnemies.empty()) << "every other enemy went with it";
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossFormBroken, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.chainInterval, 1);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
  EXPECT_EQ(gStage3Background.cues.nightfall, 1);
  EXPECT_GT(gPlayer.bonusScore, 0) << "the mid-boss bonus";
}

// ---- the bats and the boss's entry ------------------------------------------------

TEST_F(Stage3WavesTest, BatsRainFromFrame265AndTheBossEntersAt1500WhateverIsLeft) {
  EnterSection(11, 0);
  SeedRandom(31);
  TickNext(264);
  EXPECT_TRUE(gEnemies.empty());
  SeedRandom(31);
  const float x = static_cast<float>(RandomInt(400) - 200);
  const float heading = static_cast<float>(RandomInt(10)) / 100.0f + MATH_PI_F / 2.0f - 0.05f;
  const float speed = static_cast<float>(RandomInt(10)) / 10.0f + 3.0f;
  SeedRandom(31);
  TickNext(1);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].code, S3_BAT);
  EXPECT_FLOAT_EQ(gEnemies[0].pos.x, x);
  EXPECT_FLOAT_EQ(gEnemies[0].pos.y, -350.0f);
  EXPECT_FLOAT_EQ(gEnemies[0].baseAngle, heading);
  EXPECT_FLOAT_EQ(gEnemies[0].speed, speed);
  TickNext(135);
  EXPECT_EQ(gStage.chainTimerRunning, 1);
  TickNext(1099);
  EXPECT_EQ(gStage.stageSection, 11);
  EXPECT_EQ(CountCode(S3_BAT), 50) << "the bats never moved";
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 1;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  EXPECT_EQ(CountCode(S3_BAT), 50) << "the boss comes with bats still out";
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.pauseEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
}

TEST_F(Stage3WavesTest, TheChainTimerStopsOnceTheBatsAreGone) {
  EnterSection(11, 998);
  gStage.chainTimerRunning = 1;
  TickNext(1);
  gEnemies.clear();
  TickNext(1);
  EXPECT_EQ(gStage.chainTimerRunning, 1) << "not before the last bat has come";
  gEnemies.clear();
  TickNext(1);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
}

// ---- the boss sections ---------------------------------------------------------------

TEST_F(Stage3WavesTest, AfterThePreBossTalkTheFightStartsWithTheBossMusicAndPortraits) {
  EnterSection(SECTION_BOSS_TALK, 0);
  gConversationActive = 1;
  TickNext(5);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  gConversationActive = 0;
  TickNext(1);
  ExpectBossFightOpened(BGM_BOSS3);
}

// At the kill the lion fades off and only the chairs and fireballs go down;
// then the boss is down and the music stops.
TEST_F(Stage3WavesTest, TheBossKillSendsTheLionOffAndShootsDownChairsAndFireballs) {
  EnterSection(SECTION_BOSS_FIGHT, 10);
  gStage.bossLinkActive = 1;
  AddRecord(S3_ROW_CHAIR, S3_CHAIR);
  AddRecord(S3_ROW_CHAIR, S3_CHAIR);
  Enemy& lion = AddRecord(S3_ROW_LION, S3_LION);
  const int lionId = lion.id;
  lion.state = 200;
  lion.stateFrame = 137;  // mid-sweep: the fading counts from the kill
  AddRecord(S3_ROW_FIREBALL, S3_FIREBALL);
  const int batId = AddRecord(S3_ROW_BAT, S3_BAT).id;
  gStage.bossKilled = 1;
  TickNext(1);
  ASSERT_EQ(gEnemies.size(), 2u);
  ASSERT_NE(FindEnemyById(lionId), nullptr);
  EXPECT_EQ(FindEnemyById(lionId)->state, 900);
  EXPECT_EQ(FindEnemyById(lionId)->stateFrame, 0);
  EXPECT_NE(FindEnemyById(batId), nullptr) << "the other enemies stay";
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.playerMoveEnabled, 0);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_FADE_OUT);
  // Counted from the kill, the fade's lines come on its tenth frame: the eleventh update.
  gEffects.Clear();
  for (int i = 0; i < 10; ++i) UpdateEnemies();
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 0);
  UpdateEnemies();
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);

  // Without a lion on the field the kill goes the same way.
  SetStageSection(SECTION_BOSS_FIGHT);
  gEnemies.clear();
  gStage.bossKilled = 1;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
}

// ---- through the in-game scene ---------------------------------------------------

// The stage started by the scene plays its intro and three wave sections on
// its own, with a hunting heroine who cannot be hit, into the mid-boss section.
class Stage3WavesRunTest : public Stage3Test, public ::testing::WithParamInterface<int> {};

TEST_P(Stage3WavesRunTest, TheSceneRunsTheWavesIntoTheMidBossSection) {
  StartRunOn(3, STYLE_ORTHODOX, GetParam());
  const Stage3Run run = PlayStage3(Hunter, true, 30000,
                                   [] { return gStage.stageSection == SECTION_SUB_BOSS && gStage.sectionFrame > 200; });
  ASSERT_FALSE(run.exited);
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2, 3, SECTION_SUB_BOSS}));
  for (int code : {S3_RISING_ROCKET_BALLOON, S3_ROLLING_BALL, S3_CLOWN, S3_TENT, S3_PIGEON, S3_GONDOLA_BALLOON,
                   S3_SWAYING_BALLOON}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "code " << code << " appeared";
  }
  EXPECT_EQ(gStage3Background.cues.highView, 1);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gBgm.requested, BGM_STAGE3) << "the waves keep the stage's music";
  EXPECT_EQ(run.endReason, END_NONE);
  EXPECT_GT(gPlayer.stageScore, 0);
  EXPECT_GT(run.mostBullets, 20u);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage3WavesRunTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

// A heroine who never acts is shot down in the waves; the game over
// tallies, and once the result is passed the run returns to the menu.
TEST_F(Stage3Test, AHeroineWhoNeverActsLosesTheRunInTheWaves) {
  const Stage3Run run = PlayStage3(
      [](int frame) { return gStage.stageSection == SECTION_RESULT ? PassResult(frame) : ActionMask(0); }, false,
      30000);
  ASSERT_GE(run.sections.size(), 4u);
  EXPECT_EQ(std::vector<int>(run.sections.end() - 3, run.sections.end()),
            (std::vector<int>{SECTION_GAME_OVER, SECTION_RESULT, SECTION_NONE}));
  const int lostIn = run.sections[run.sections.size() - 4];
  EXPECT_TRUE(lostIn == 2 || lostIn == 3) << "lost in the first waves, not in section " << lostIn;
  EXPECT_EQ(run.endReason, END_GAME_OVER);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
}

}  // namespace
