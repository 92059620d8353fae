// Stage 2's timeline before the boss: the pot rings with their tree, the
// end of section 2 at frame 3500, the mid-boss section's swaying pot pairs
// by difficulty and its way on to section 4 at the mid-boss's death, and
// the boss's entry at section 4's frame 4300.
#include <cmath>
#include <map>

#include "presentation/words.h"
#include "stage2_fixture.h"

namespace {

using Stage2WavesTest = Stage2StartedTest;

// Ten unshootable pots 36 degrees apart on a circle of radius 80 around
// (cx, -300), and an unarmoured tree at the top point, all falling at 0.75.
TEST_F(Stage2WavesTest, APotRingIsTenPotsOnACircleWithAnUnarmouredTreeAtItsTop) {
  EnterSection(2, 499);
  TickNext(1);
  ASSERT_EQ(CountCode(S2_POT), 10);
  ASSERT_EQ(CountCode(S2_TREE), 1);
  std::vector<float> angles;
  for (const Enemy& e : gEnemies) {
    if (e.code == S2_TREE) {
      EXPECT_FLOAT_EQ(e.pos.x, -180.0f);
      EXPECT_FLOAT_EQ(e.pos.y, -380.0f);
      EXPECT_EQ(e.armoured, 0);
      EXPECT_FLOAT_EQ(e.speed, 0.75f);
    }
    if (e.code != S2_POT) continue;
    EXPECT_EQ(e.type, S2_ROW_POT);
    EXPECT_EQ(e.stateFrame, 100);
    EXPECT_FLOAT_EQ(e.speed, 0.75f);
    const float dx = e.pos.x + 180.0f;
    const float dy = e.pos.y + 300.0f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 80.0f, 1e-3f);
    angles.push_back(std::atan2(dy, dx));
  }
  std::sort(angles.begin(), angles.end());
  for (size_t i = 1; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], MATH_PI_F / 5.0f, 1e-3f);
}

TEST_F(Stage2WavesTest, SectionTwoEndsAtFrame3500WithAWarning) {
  EnterSection(2, 3498);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 2);
  const size_t letters = gWordLetters.size();
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_SUB_BOSS);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_GT(gWordLetters.size(), letters) << "WARNING";
  EXPECT_EQ(gStage.chainTimerRunning, 0);
}

// A pair every Q frames from t = Q, swaying A either side, 2D apart.
TEST_F(Stage2WavesTest, TheMidBossSectionDropsPotPairsByDifficulty) {
  struct Case {
    int difficulty;
    int period;
    float spacing;
    float sway;
    int swayPeriod;
  };
  const Case kCases[] = {{DIFFICULTY_EASY, 40, 360.0f, 75.0f, 600}, {DIFFICULTY_SUPER, 30, 300.0f, 125.0f, 400}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gRun.difficulty = c.difficulty;
    EnterSection(SECTION_SUB_BOSS, 0);
    TickNext(c.period - 1);
    EXPECT_EQ(CountCode(S2_POT), 0);
    TickNext(1);
    ASSERT_EQ(CountCode(S2_POT), 2) << c.difficulty;
    const Enemy& right = gEnemies[0];
    const Enemy& left = gEnemies[1];
    EXPECT_EQ(right.type, S2_ROW_POT) << "inserted at the front, unshootable";
    EXPECT_FLOAT_EQ(right.pos.x - left.pos.x, c.spacing);
    const float centre = c.sway * std::sin(MATH_TWO_PI_F * static_cast<float>(c.period) / c.swayPeriod);
    EXPECT_NEAR((right.pos.x + left.pos.x) / 2.0f, centre, 1e-3f);
    EXPECT_FLOAT_EQ(right.angle, MATH_PI_F);
    EXPECT_EQ(right.stateFrame, 100);
  }
}

TEST_F(Stage2WavesTest, TheMidBossComesAtFrame100AndItsDeathLeadsToSectionFour) {
  EnterSection(SECTION_SUB_BOSS, 0);
  TickNext(100);
  const Enemy* tree = FindEnemyById(ENEMY_ID_BOSS);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->code, S2_MID_BOSS);
  EXPECT_FLOAT_EQ(tree->pos.y, -650.0f);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.chainInterval, 2);
  TickNext(200);
  EXPECT_EQ(gStage.chainTimerRunning, 1);
  gStage.bossKilled = 1;
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, 4);
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.chainInterval, 1);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
}

// Combat stops at 4200; at 4300 the boss is placed at the front and the
// pre-boss talk section begins.
TEST_F(Stage2WavesTest, SectionFourClosesAt4200AndTheBossEntersAt4300) {
  EnterSection(4, 4199);
  gStage.combatEnabled = 1;
  TickNext(1);
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  TickNext(99);
  EXPECT_EQ(gStage.stageSection, 4);
  TickNext(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  ASSERT_FALSE(gEnemies.empty());
  const Enemy& boss = gEnemies[0];
  EXPECT_EQ(boss.id, ENEMY_ID_BOSS);
  EXPECT_EQ(boss.code, S2_BOSS);
  EXPECT_FLOAT_EQ(boss.pos.y, -400.0f);
  EXPECT_EQ(boss.hittable, 0);
}

// Every record sections 2, 13 and 4 make, at their frames and places, on
// every difficulty: only the mid-boss section's pot pairs follow it (every
// 40 frames on Easy and Normal, 30 on Hard and Super). The word comes at its frame.
TEST_F(Stage2WavesTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  std::vector<TimelineRow> rows = {
      // Section 2: the side crows, right and left in turn.
      {2, 100, 0, 1, S2_CROW_FROM_SIDE, 300, -200},
      {2, 150, 0, 1, S2_CROW_FROM_SIDE, 300, -260},
      {2, 200, 0, 1, S2_CROW_FROM_SIDE, -300, -200},
      {2, 250, 0, 1, S2_CROW_FROM_SIDE, -300, -260},
      {2, 300, 0, 1, S2_CROW_FROM_SIDE, 300, -220},
      {2, 350, 0, 1, S2_CROW_FROM_SIDE, -300, -160},
      {2, 400, 0, 1, S2_CROW_FROM_SIDE, 300, -180},
      {2, 450, 0, 1, S2_CROW_FROM_SIDE, -300, -250},
      {2, 500, 0, 1, S2_CROW_FROM_SIDE, 300, -170},
      {2, 550, 0, 1, S2_CROW_FROM_SIDE, -300, -120},
      {2, 600, 0, 1, S2_CROW_FROM_SIDE, 300, -150},
      {2, 650, 0, 1, S2_CROW_FROM_SIDE, -300, -200},
      {2, 900, 20, 12, S2_BUTTERFLY, 400, -400},
      {2, 1400, 20, 12, S2_BUTTERFLY, -400, -400},
      {2, 1900, 0, 1, S2_CROW_FROM_BELOW, 170, 450},
      {2, 1925, 0, 1, S2_CROW_FROM_BELOW, 210, 450},
      {2, 1950, 0, 1, S2_CROW_FROM_BELOW, 130, 450},
      {2, 1975, 0, 1, S2_CROW_FROM_BELOW, 150, 450},
      {2, 2400, 0, 1, S2_CROW_FROM_BELOW, -170, 450},
      {2, 2425, 0, 1, S2_CROW_FROM_BELOW, -210, 450},
      {2, 2450, 0, 1, S2_CROW_FROM_BELOW, -130, 450},
      {2, 2475, 0, 1, S2_CROW_FROM_BELOW, -150, 450},
      {2, 2700, 20, 16, S2_BUTTERFLY, 350, -300},
      {2, 3000, 20, 16, S2_BUTTERFLY, -350, -300},
      // Section 13: the mid-boss and its crown, and the pot pairs (two rows: a pot on each side).
      {SECTION_SUB_BOSS, 100, 0, 1, S2_MID_BOSS, 0, -650},
      {SECTION_SUB_BOSS, 100, 0, 1, 0, D, D},
      {SECTION_SUB_BOSS, 40, 40, 30, S2_POT, D, -300, 0, 0, DIFFICULTY_EASY},
      {SECTION_SUB_BOSS, 40, 40, 30, S2_POT, D, -300, 0, 0, DIFFICULTY_NORMAL},
      {SECTION_SUB_BOSS, 30, 30, 40, S2_POT, D, -300, 0, 0, DIFFICULTY_HARD},
      {SECTION_SUB_BOSS, 30, 30, 40, S2_POT, D, -300, 0, 0, DIFFICULTY_SUPER},
      {SECTION_SUB_BOSS, 40, 40, 30, S2_POT, D, -300, 0, 0, DIFFICULTY_EASY},
      {SECTION_SUB_BOSS, 40, 40, 30, S2_POT, D, -300, 0, 0, DIFFICULTY_NORMAL},
      {SECTION_SUB_BOSS, 30, 30, 40, S2_POT, D, -300, 0, 0, DIFFICULTY_HARD},
      {SECTION_SUB_BOSS, 30, 30, 40, S2_POT, D, -300, 0, 0, DIFFICULTY_SUPER},
      // Section 4.
      {4, 200, 30, 16, S2_BUTTERFLY, D, D},
      {4, 215, 30, 16, S2_BUTTERFLY, D, D},
      {4, 1000, 25, 6, S2_CROW, -300, 160},
      {4, 1800, 25, 6, S2_CROW, 300, 160},
      {4, 3000, 30, 12, S2_BUTTERFLY, 250, -350},
      {4, 3200, 30, 12, S2_BUTTERFLY, -250, -350},
      {4, 3400, 30, 12, S2_BUTTERFLY, -540, -250},
      {4, 3400, 30, 12, S2_BUTTERFLY, 540, -250},
      {4, 3700, 30, 12, S2_BUTTERFLY, D, D},
      {4, 3715, 30, 16, S2_BUTTERFLY, D, D},
      {4, 4300, 0, 1, S2_BOSS, 0, -400},
  };
  // Section 4 sends section 2's side crows again, 2300 frames later.
  for (size_t i = 0; i < 12; ++i) {
    const TimelineRow& crow = rows[i];
    rows.push_back({4, crow.frame + 2300, 0, 1, S2_CROW_FROM_SIDE, crow.x, crow.y});
  }
  // The pot rings: ten pots round a tree at (cx, -380); section 4's rings
  // come with a row of shootable pots.
  const auto ring = [&](int section, int frame, float cx) {
    rows.push_back({section, frame, 0, 10, S2_POT, D, D});
    rows.push_back({section, frame, 0, 1, S2_TREE, cx, -380});
  };
  for (int frame : {500, 1500}) ring(2, frame, -180);
  ring(2, 1000, 180);
  ring(2, 2000, 0);
  ring(2, 2700, -180);
  ring(2, 2700, 180);
  for (int frame : {400, 1600, 2800}) {
    ring(4, frame, 0);
    rows.push_back({4, frame, 0, 4, S2_POT, -240, -300, 40});
    rows.push_back({4, frame, 0, 4, S2_POT, 120, -300, 40});
  }
  for (int frame : {1000, 2200, 3400, 3700}) {
    ring(4, frame, -200);
    ring(4, frame, 200);
    rows.push_back({4, frame, 0, 5, S2_POT, -80, -300, 40});
  }
  const TimelineTable table = {
      rows,
      {{1, 200}, {2, 3500}, {SECTION_SUB_BOSS, 1200}, {4, 4300}},
      {{1, 2}, {2, SECTION_SUB_BOSS}, {4, SECTION_BOSS_TALK}},
      {},
      {WordAt(1, 100, WORD_STAGE2, {0, -30}), WordAt(1, 120, WORD_GET_READY, {0, 30}),
       WordAt(2, 3500, WORD_WARNING, {0, 0})},
      {},
  };
  ExpectTimelineAsTable(table);
}

// Three caution signs mark each corner crows come from, on the frame before
// nothing and on their frame all three.
TEST_F(Stage2WavesTest, CautionTrianglesMarkTheCrowsCornersOnTheirFrames) {
  struct Case {
    int section, frame;
    float xs[3], ys[3];
  };
  const Case cases[] = {
      {2, 1850, {180, 132, 228}, {228, 276, 276}},
      {2, 2350, {-180, -132, -228}, {228, 276, 276}},
      {4, 900, {-178, -226, -226}, {225, 177, 273}},
      {4, 1700, {178, 226, 226}, {225, 177, 273}},
  };
  for (const Case& c : cases) {
    gEffects.Clear();
    EnterSection(c.section, c.frame - 2);
    TickNext(1);
    EXPECT_EQ(EffectsOf(EFFECT_CAUTION), 0) << c.section << " " << c.frame;
    TickNext(1);
    const std::vector<const Effect*> signs = EffectsOfType(EFFECT_CAUTION);
    ASSERT_EQ(signs.size(), 3u) << c.section << " " << c.frame;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(signs[static_cast<size_t>(i)]->pos.x, c.xs[i]) << c.frame << " " << i;
      EXPECT_FLOAT_EQ(signs[static_cast<size_t>(i)]->pos.y, c.ys[i]) << c.frame << " " << i;
      EXPECT_EQ(signs[static_cast<size_t>(i)]->variant, 7);
    }
    gEnemies.clear();
  }
}

}  // namespace
