// Stage 1's timeline before the boss: the intro words, the event lists of
// sections 2 to 4 (placements, the jumps, the trains with their rails),
// section 3's early end and section 4's wait for an empty field.
#include <map>

#include "presentation/words.h"
#include "stage1_fixture.h"

namespace {

using Stage1WavesTest = Stage1StartedTest;

TEST_F(Stage1WavesTest, TheIntroShowsTheStageWordsAndHandsOverAtFrame200) {
  Tick(101);
  const size_t afterTitle = gWordLetters.size();
  EXPECT_GT(afterTitle, 0u);
  Tick(20);
  EXPECT_GT(gWordLetters.size(), afterTitle) << "GET READY at frame 120";
  Tick(79);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO);
  Tick(1);
  EXPECT_EQ(gStage.stageSection, 2);
}

// A frame that places a chicken and jumps places first; the frames jumped
// over place nothing.
TEST_F(Stage1WavesTest, SectionTwoPlacesItsChickensThenJumpsOverTheGap) {
  EnterSection(2, 100);
  Tick(1);
  ASSERT_EQ(CountCode(S1_CHICKEN), 1);
  const Enemy& chicken = gEnemies.back();
  EXPECT_FLOAT_EQ(chicken.speed, 9.0f);
  EXPECT_EQ(chicken.side, chicken.pos.x > 0.0f ? 1 : 0);
  EXPECT_GE(chicken.pos.y, -390.0f);
  EXPECT_LE(chicken.pos.y, -330.0f);
  EnterSection(2, 500);
  Tick(1);
  EXPECT_EQ(CountCode(S1_CHICKEN), 2);
  EXPECT_EQ(gStage.sectionFrame, 901) << "jumped to 900, then counted on";
  Tick(99);
  EXPECT_EQ(CountCode(S1_CHICKEN), 2) << "nothing in frames 901..999";
  Tick(1);
  EXPECT_EQ(CountCode(S1_BIG_CHICKEN), 1) << "frame 1000";
  EXPECT_FLOAT_EQ(gEnemies[0].pos.x, 150.0f);
  EnterSection(2, 2300);
  Tick(1);
  EXPECT_EQ(gStage.stageSection, 3);
}

TEST_F(Stage1WavesTest, ATrainComesWithCautionSignsAndNineLinkedRails) {
  EnterSection(3, 350);
  Tick(1);
  int signs = 0;
  for (const Effect& e : gEffects) signs += e.type == EFFECT_CAUTION ? 1 : 0;
  EXPECT_EQ(signs, 3);
  EnterSection(3, 400);
  Tick(1);
  ASSERT_EQ(CountCode(S1_TRAIN_FROM_LEFT), 1);
  const Enemy* engine = FindEnemyByType(S1_ROW_ENGINE);
  EXPECT_FLOAT_EQ(engine->pos.x, -400.0f);
  EXPECT_FLOAT_EQ(engine->pos.y, -230.0f);
  EXPECT_EQ(CountCode(S1_RAIL), 9);
  for (const Enemy& e : gEnemies) {
    if (e.code != S1_RAIL) continue;
    EXPECT_EQ(e.linkId, engine->id);
    EXPECT_FLOAT_EQ(e.pos.y, -200.0f);
  }
}

// Section 3 ends early once no big chicken is left, from frame 1800 on.
TEST_F(Stage1WavesTest, SectionThreeEndsAsSoonAsTheBigChickensAreGone) {
  EnterSection(3, 1799);
  Stage1SpawnEnemy(S1_BIG_CHICKEN);
  Tick(5);
  EXPECT_EQ(gStage.stageSection, 3);
  gEnemies.erase(gEnemies.begin());
  Tick(1);
  EXPECT_EQ(gStage.stageSection, 4);
}

// Section 4 waits past frame 1800 for as long as any enemy lives; then the boss.
TEST_F(Stage1WavesTest, SectionFourWaitsForAnEmptyFieldBeforeTheBoss) {
  EnterSection(4, 1800);
  gEnemies.clear();
  Stage1SpawnEnemy(S1_CHICKEN);
  Tick(10);
  EXPECT_EQ(gStage.stageSection, 4);
  gEnemies.clear();
  Tick(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].id, ENEMY_ID_BOSS);
  EXPECT_EQ(gEnemies[0].hittable, 0);
  EXPECT_EQ(gStage.combatEnabled + gStage.pauseEnabled + gStage.fireEnabled + gStage.chainTimerRunning, 0);
}

// Every record sections 1 to 4 make, at their frames and places, on every
// difficulty (a chicken's place but for its side is drawn); the jumps of
// section 2 leave their frames empty. The words come at their frames.
TEST_F(Stage1WavesTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  const std::vector<TimelineRow> kRows = {
      // Section 2.
      {2, 100, 50, 3, S1_CHICKEN, D, D},
      {2, 300, 50, 5, S1_CHICKEN, D, D},
      {2, 1000, 0, 1, S1_BIG_CHICKEN, 150, -500},
      {2, 1200, 100, 4, S1_CHICKEN, D, D},
      {2, 1800, 0, 1, S1_BIG_CHICKEN, -150, -500},
      {2, 2000, 100, 4, S1_CHICKEN, D, D},
      // Section 3.
      {3, 100, 100, 5, S1_CHICKEN, D, D},
      {3, 150, 100, 4, S1_CHICKEN, D, D},
      {3, 400, 0, 1, S1_TRAIN_FROM_LEFT, -400, -230},
      {3, 400, 0, 9, S1_RAIL, -224, -200, 64},
      {3, 800, 0, 1, S1_TRAIN_FROM_LEFT, 400, -20},
      {3, 800, 0, 9, S1_RAIL, -224, 0, 64},
      {3, 1200, 0, 1, S1_BIG_CHICKEN, -120, -500},
      {3, 1200, 0, 1, S1_BIG_CHICKEN, 120, -500},
      {3, 1800, 200, 5, S1_CHICKEN, D, D},
      {3, 1900, 200, 4, S1_CHICKEN, D, D},
      // Section 4.
      {4, 50, 0, 1, S1_SIGNAL, -360, -180},
      {4, 50, 0, 1, S1_SIGNAL, 360, -180},
      {4, 100, 0, 1, S1_BIG_CHICKEN, 0, -450},
      {4, 400, 200, 4, S1_CHICKEN, D, D},
      {4, 500, 200, 3, S1_CHICKEN, D, D},
      {4, 1200, 0, 1, S1_TRAIN_FROM_LEFT, 400, 220},
      {4, 1200, 0, 9, S1_RAIL, -224, 250, 64},
      {4, 1600, 0, 1, S1_TRAIN_FROM_LEFT, -400, -230},
      {4, 1600, 0, 9, S1_RAIL, -224, -200, 64},
  };
  // Each engine comes with its four cars, which wait off the field until posed.
  std::vector<TimelineRow> rows = kRows;
  for (const TimelineRow& r : kRows) {
    if (r.code == S1_TRAIN_FROM_LEFT) rows.push_back({r.section, r.frame, 0, 4, S1_TRAIN_CAR, -1000, -1000});
  }
  // Section 2 hands over at 2300; section 3 at 2600 with big chickens left; section 4 holds on a busy field.
  const TimelineTable table = {
      rows,
      {{1, 200}, {2, 2300}, {3, 2600}, {4, 1900}},
      {{1, 2}, {2, 3}, {3, 4}},
      {},
      {WordAt(1, 100, WORD_STAGE1, {0, -30}), WordAt(1, 120, WORD_GET_READY, {0, 30})},
      {},
  };
  ExpectTimelineAsTable(table, [](int, int, const TimelineLog&) {
    for (const Enemy& e : gEnemies) {
      if (e.code != S1_CHICKEN) continue;
      EXPECT_EQ(e.side, e.pos.x > 0.0f ? 1 : 0) << "a chicken faces the side it came from";
    }
  });
}

}  // namespace
