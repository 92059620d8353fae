// Stage 2's boss: the first form's rings and armour by difficulty, the
// third form's armour and link-damage steps, and the spinning flowers the
// timeline drops while the second form is up.
#include "stage2_fixture.h"

namespace {

class Stage2BossTest : public Stage2StartedTest {
 protected:
  static Enemy& PlaceBoss(int code, int state) {
    Stage2SpawnEnemy(S2_BOSS);
    Enemy& boss = gEnemies[0];
    boss.pos = {0.0f, -150.0f};
    boss.code = code;
    boss.state = state;
    boss.armoured = 1;
    return boss;
  }
};

// A hover's ring at frame 15: 72 bullets on Super and Hard, 60 on Normal, 48 on Easy.
TEST_F(Stage2BossTest, TheFirstFormsRingHasTwoBulletsInEachDirectionByDifficulty) {
  struct Case {
    int difficulty;
    size_t bullets;
  };
  for (const Case& c : {Case{DIFFICULTY_EASY, 48}, Case{DIFFICULTY_NORMAL, 60}, Case{DIFFICULTY_HARD, 72},
                        Case{DIFFICULTY_SUPER, 72}}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gDifficulty = c.difficulty;
    gSectionFrame = 2;  // no thorn call this frame
    Enemy& boss = PlaceBoss(S2_BOSS_FIRST, 0);
    boss.stateFrame = 15;
    UpdateEnemies();
    EXPECT_EQ(gEnemyBullets.Count(), c.bullets) << c.difficulty;
    if (gEnemyBullets.Count() >= 2) {
      EXPECT_NEAR(gEnemyBullets[0].moveAngle + MATH_TWO_PI_F, gEnemyBullets[c.bullets / 2].moveAngle, 1e-4f)
          << "the list goes round twice";
      EXPECT_FLOAT_EQ(gEnemyBullets[0].speed, 1.5f);
      EXPECT_EQ(gEnemyBullets[0].type, 2);
    }
  }
}

// The armour falls when the seventh leg starts on Super (the sixth on the
// others); the link-damage level rises at every leg start from the sixth (fifth).
TEST_F(Stage2BossTest, TheFirstFormLosesItsArmourAfterItsLegsByDifficulty) {
  struct Case {
    int difficulty;
    int armourLeg;
  };
  for (const Case& c : {Case{DIFFICULTY_SUPER, 7}, Case{DIFFICULTY_EASY, 6}}) {
    gEnemies.clear();
    gDifficulty = c.difficulty;
    gLinkDamageLevel = 0;
    Enemy& boss = PlaceBoss(S2_BOSS_FIRST, 0);
    const int hover = c.difficulty == DIFFICULTY_SUPER ? 50 : 100;
    for (int leg = 1; leg <= c.armourLeg; ++leg) {
      boss.state = leg % 2 == 1 ? 0 : 1;
      boss.stateFrame = hover;
      gSectionFrame = 2;
      UpdateEnemies();
      EXPECT_EQ(boss.subState, leg);
      EXPECT_EQ(boss.armoured, leg >= c.armourLeg ? 0 : 1) << "leg " << leg;
    }
    EXPECT_EQ(gLinkDamageLevel, 2) << "raised at the last two leg starts";
  }
}

TEST_F(Stage2BossTest, TheThirdFormLosesItsArmourAt1500AndRaisesTheLinkLevelEvery300) {
  Enemy& boss = PlaceBoss(S2_BOSS_THIRD, 100);
  gLinkDamageLevel = 0;
  boss.stateFrame = 1499;
  UpdateEnemies();
  EXPECT_EQ(boss.armoured, 1);
  UpdateEnemies();
  EXPECT_EQ(boss.armoured, 0);
  for (int i = 0; i < 600; ++i) {
    ClearHitZones();
    UpdateEnemies();
  }
  EXPECT_EQ(gLinkDamageLevel, 2) << "at 1800 and 2100";
}

// On Hard a spinning flower falls every 200 section frames while the boss
// is in its second form, by turns down-left and down-right.
TEST_F(Stage2BossTest, SpinningFlowersFallWhileTheSecondFormIsUp) {
  gDifficulty = DIFFICULTY_HARD;
  Enemy& boss = PlaceBoss(S2_BOSS_SECOND, 100);
  gStageSection = SECTION_BOSS_FIGHT;
  std::vector<float> headings;
  for (int t = 1; t <= 800; ++t) {
    gSectionFrame = t;
    Stage2Timeline();
    if (!gEnemies.empty() && gEnemies.back().code == S2_SPINNING_FLOWER && gEnemies.back().stateFrame == 0 &&
        gEnemies.back().age == 0 && t % 200 == 0) {
      headings.push_back(gEnemies.back().baseAngle);
    }
  }
  EXPECT_EQ(CountCode(S2_SPINNING_FLOWER), 4);
  ASSERT_EQ(headings.size(), 4u);
  EXPECT_FLOAT_EQ(headings[0], 0.6283185f) << "t = 200: (t / P) odd";
  EXPECT_FLOAT_EQ(headings[1], 2.513274f);
  boss.code = S2_BOSS_THIRD;
  gSectionFrame = 1000;
  Stage2Timeline();
  EXPECT_EQ(CountCode(S2_SPINNING_FLOWER), 4) << "none once the form has broken";
}

}  // namespace
