// Stage 2's timeline before the boss: the pot rings with their tree, the
// end of section 2 at frame 3500, the mid-boss section's swaying pot pairs
// by difficulty and its way on to section 4 at the mid-boss's death, and
// the boss's entry at section 4's frame 4300.
#include <cmath>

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
  EXPECT_EQ(gStageSection, 2);
  const size_t letters = gWordLetters.size();
  TickNext(1);
  EXPECT_EQ(gStageSection, SECTION_SUB_BOSS);
  EXPECT_EQ(gSectionFrame, 0);
  EXPECT_GT(gWordLetters.size(), letters) << "WARNING";
  EXPECT_EQ(gChainTimerRunning, 0);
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
    gDifficulty = c.difficulty;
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
  EXPECT_EQ(gBossLinkActive, 1);
  EXPECT_EQ(gChainInterval, 2);
  TickNext(200);
  EXPECT_EQ(gChainTimerRunning, 1);
  gBossKilled = 1;
  TickNext(1);
  EXPECT_EQ(gStageSection, 4);
  EXPECT_EQ(gBossKilled, 0);
  EXPECT_EQ(gBossLinkActive, 0);
  EXPECT_EQ(gChainInterval, 1);
  EXPECT_EQ(gChainTimerRunning, 0);
}

// Combat stops at 4200; at 4300 the boss is placed at the front and the
// pre-boss talk section begins.
TEST_F(Stage2WavesTest, SectionFourClosesAt4200AndTheBossEntersAt4300) {
  EnterSection(4, 4199);
  gCombatEnabled = 1;
  TickNext(1);
  EXPECT_EQ(gCombatEnabled, 0);
  EXPECT_EQ(gFireEnabled, 0);
  TickNext(99);
  EXPECT_EQ(gStageSection, 4);
  TickNext(1);
  EXPECT_EQ(gStageSection, SECTION_BOSS_TALK);
  ASSERT_FALSE(gEnemies.empty());
  const Enemy& boss = gEnemies[0];
  EXPECT_EQ(boss.id, ENEMY_ID_BOSS);
  EXPECT_EQ(boss.code, S2_BOSS);
  EXPECT_FLOAT_EQ(boss.pos.y, -400.0f);
  EXPECT_EQ(boss.hittable, 0);
}

}  // namespace
