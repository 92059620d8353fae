// Stage 4's timeline: the intro, the wave lists by frame and difficulty and
// what every spawn is given, the caution signs, the mid-boss's approach and
// its three phases with the camera pans, the wait for its group to leave,
// the boss's entry and fight, the background cues and the music, the tail of
// the stage and the game over. Then the stage started through the in-game
// scene with its enemies held still: left alone it waits in its first waves;
// with the field's work done by hand it plays to its end.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/sound.h"
#include "play/stage_definition.h"
#include "presentation/conversation.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "stage4_fixture.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/timeline.h"

namespace {

constexpr float kPi = MATH_PI_F;

class Stage4WavesTest : public Stage4StartedTest {
 protected:
  // The caution signs on the field, in the order made.
  static std::vector<const Effect*> Signs() {
    std::vector<const Effect*> out;
    for (size_t i = 0; i < gEffects.Count(); ++i) {
      if (gEffects[i].type == EFFECT_CAUTION || gEffects[i].type == EFFECT_CAUTION_SHORT) out.push_back(&gEffects[i]);
    }
    return out;
  }

  // Any one enemy on the field keeps a section from ending or skipping.
  static void KeepFieldBusy() { Spawn(S4_DICE, {0.0f, 0.0f}); }

  // The mid-boss group as section 6 leaves it.
  static void SummonMidBoss() {
    EnterSection(6, 600);
    Tick(1);
    ASSERT_EQ(CountCode(S4_MIDBOSS), 1);
  }
};

// ---- sections and their ends ----------------------------------------------------------

TEST_F(Stage4WavesTest, TheIntroShowsTheWordsAndOpensTheWavesAtFrame200) {
  ASSERT_EQ(gStage.stageSection, SECTION_INTRO);
  EXPECT_EQ(gStage4Background.cameraPhase, 100) << "the camera descends from the background's load";
  Tick(100);
  EXPECT_TRUE(gWordLetters.empty());
  Tick(1);
  const size_t stageWord = gWordLetters.size();
  EXPECT_GT(stageWord, 0u);
  Tick(20);
  EXPECT_GT(gWordLetters.size(), stageWord) << "GET READY";
  Tick(79);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO);
  Tick(1);
  EXPECT_EQ(gStage.stageSection, 2);
  EXPECT_EQ(gStage.sectionFrame, 1) << "the scene's count after the change";
}

// Where each section moves on, and what holds it: `busy` puts one idle enemy on the field.
TEST_F(Stage4WavesTest, EachSectionMovesOnAtItsFrameOrOnceTheFieldIsEmpty) {
  struct Case {
    int section;
    int frame;
    bool busy;
    int expected;
  };
  const Case kCases[] = {
      {SECTION_INTRO, 199, false, SECTION_INTRO},
      {SECTION_INTRO, 200, false, 2},
      {2, 2399, false, 2},
      {2, 2400, true, 2},
      {2, 2400, false, 3},
      {2, 5000, false, 3},
      {3, 3999, true, 3},
      {3, 4000, true, 6},
      {6, 1199, true, 6},
      {6, 1200, true, 7},
      {11, 0, true, 11},
      {11, 0, false, SECTION_BOSS_TALK},
      {SECTION_BOSS_TALK, 250, false, SECTION_BOSS_TALK},
      {SECTION_BOSS_TALK, 251, false, SECTION_BOSS_FIGHT},
      {SECTION_BOSS_TALK_2, 0, false, SECTION_BOSS_FIGHT},
      {SECTION_BOSS_DOWN, 99, false, SECTION_BOSS_DOWN},
      {SECTION_BOSS_DOWN, 100, false, SECTION_CLEAR_TALK},
      {SECTION_CLEAR_TALK, 0, false, SECTION_RESULT},
      {SECTION_GAME_OVER, 199, false, SECTION_GAME_OVER},
      {SECTION_GAME_OVER, 200, false, SECTION_RESULT},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gConversationActive = 0;
    gResultScreen.active = 1;
    if (c.busy) KeepFieldBusy();
    EnterSection(c.section, c.frame);
    Stage4Timeline();
    EXPECT_EQ(gStage.stageSection, c.expected) << "section " << c.section << " frame " << c.frame;
    if (c.expected != c.section) {
      EXPECT_EQ(gStage.sectionFrame, 0) << "section " << c.section;
    }
  }
}

TEST_F(Stage4WavesTest, TheSectionsStageFourSkipsDoNothing) {
  KeepFieldBusy();
  const uint64_t before = HashRunState();
  for (int section : {4, 5, 10, 13, 14, 18}) {
    EnterSection(section, 100);
    EXPECT_FALSE(Stage4Timeline());
    EXPECT_EQ(gStage.stageSection, section);
    EnterSection(SECTION_INTRO, 0);
    EXPECT_EQ(HashRunState(), before) << "section " << section;
  }
}

TEST_F(Stage4WavesTest, TheEndOfTheSecondWavesStopsTheChainTimer) {
  KeepFieldBusy();
  EnterSection(3, 4000);
  gStage.chainTimerRunning = 1;
  gStage.chainInterval = 1;
  Tick(1);
  ASSERT_EQ(gStage.stageSection, 6);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.chainInterval, 2);
}

// From 2400 to 2899 an empty field jumps to 3500, and the first random
// diver comes in that same call; outside that stretch the count runs on.
// At 2400 itself a side crosser comes first, so the field is not empty.
TEST_F(Stage4WavesTest, AnEmptyFieldLateInTheSecondWavesJumpsToTheRainOfDivers) {
  struct Case {
    int frame;
    int expectedFrame;  // the section frame after the call, before the scene's count
    int divers;
  };
  const Case kCases[] = {{2399, 2399, 0}, {2400, 2400, 0}, {2401, 3500, 1},
                         {2650, 3500, 1}, {2899, 3500, 1}, {2900, 2900, 0}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    EnterSection(3, c.frame);
    SeedRandom(9);
    const float x = static_cast<float>(RandomInt(480) - 240);
    SeedRandom(9);
    Stage4Timeline();
    EXPECT_EQ(gStage.sectionFrame, c.expectedFrame) << c.frame;
    ASSERT_EQ(CountCode(S4_STRAIGHT_DIVER), c.divers) << c.frame;
    if (c.divers == 1) {
      EXPECT_FLOAT_EQ(gEnemies[0].pos.x, x);
      EXPECT_FLOAT_EQ(gEnemies[0].pos.y, -400.0f);
      EXPECT_FLOAT_EQ(gEnemies[0].speed, 4.0f);
    }
  }
  // The field held on to 2899: the rain starts at its own frame, with the same draw.
  KeepFieldBusy();
  EnterSection(3, 2899);
  Tick(601);
  EXPECT_EQ(CountCode(S4_STRAIGHT_DIVER), 0);
  SeedRandom(9);
  Tick(1);
  ASSERT_EQ(CountCode(S4_STRAIGHT_DIVER), 1);
}

// ---- the wave lists -------------------------------------------------------------------

// Every record each section makes, at its frame and place, on every
// difficulty; only the rain of bombs follows the difficulty (every 20, 15,
// 10 and 8 frames from Easy to Super). The music and words come at their frames.
TEST_F(Stage4WavesTest, EverySectionMakesItsRowsAtTheirFramesAndPlacesOnEveryDifficulty) {
  constexpr float D = kDrawn;
  const int kE = DIFFICULTY_EASY, kN = DIFFICULTY_NORMAL, kH = DIFFICULTY_HARD, kS = DIFFICULTY_SUPER;
  const std::vector<TimelineRow> kRows = {
      // Section 2: the first waves.
      {2, 100, 50, 7, S4_DIVING_GUNSHIP, -210, -350, 70},
      {2, 300, 50, 7, S4_DIVING_GUNSHIP, 210, -350, -70},
      {2, 700, 0, 1, S4_LASER_GUNSHIP, 120, -350},
      {2, 900, 0, 1, S4_LASER_GUNSHIP, -120, -350},
      {2, 2300, 0, 1, S4_LASER_GUNSHIP, -120, -350},
      {2, 2300, 0, 1, S4_LASER_GUNSHIP, 120, -350},
      {2, 1000, 30, 10, S4_SWOOPER, 400, -350},
      {2, 1200, 30, 10, S4_SWOOPER, -400, -350},
      {2, 2000, 30, 10, S4_SWOOPER, -450, -400},
      {2, 2200, 30, 10, S4_SWOOPER, 450, -400},
      {2, 1500, 40, 8, S4_SIDE_CROSSER, -300, 260},
      {2, 1800, 40, 8, S4_SIDE_CROSSER, 300, -230},
      // Section 3: the second waves.
      {3, 100, 45, 10, S4_STRAIGHT_DIVER, 200, -350},
      {3, 300, 45, 10, S4_STRAIGHT_DIVER, -200, -350},
      {3, 750, 0, 1, S4_CARRIER, 350, -250},
      {3, 1000, 0, 1, S4_CARRIER, -350, -100},
      {3, 1700, 0, 1, S4_CARRIER, 350, 220},
      {3, 2000, 0, 1, S4_CARRIER, -350, -150},
      {3, 750, 0, 1, S4_TURRET, D, D},
      {3, 1000, 0, 1, S4_TURRET, D, D},
      {3, 1700, 0, 1, S4_TURRET, D, D},
      {3, 2000, 0, 1, S4_TURRET, D, D},
      {3, 700, 30, 10, S4_SWOOPER, 400, -350},
      {3, 950, 30, 10, S4_SWOOPER, -400, -350},
      {3, 1600, 40, 12, S4_SIDE_CROSSER, -300, -260},
      {3, 2000, 40, 12, S4_SIDE_CROSSER, 300, -50},
      {3, 3500, 20, 25, S4_STRAIGHT_DIVER, D, -400},
      // Section 6: the fly-over, the rain of bombs and the mid-boss.
      {6, 150, 0, 1, S4_FLY_OVER, 0, -400},
      {6, 160, 20, 15, S4_FALLING_BOMB, D, -360, 0, 0, kE},
      {6, 150, 15, 21, S4_FALLING_BOMB, D, -360, 0, 0, kN},
      {6, 150, 10, 31, S4_FALLING_BOMB, D, -360, 0, 0, kH},
      {6, 152, 8, 38, S4_FALLING_BOMB, D, -360, 0, 0, kS},
      {6, 600, 0, 1, S4_MIDBOSS, 0, -700},
      {6, 600, 0, 1, S4_MIDBOSS_CORE, D, D},
      // Sections 7 and 8: the pods' phases.
      {7, 200, 0, 1, S4_GUNSHIP, -200, -400},
      {7, 500, 0, 1, S4_GUNSHIP, -400, -400},
      {7, 1500, 0, 1, S4_GUNSHIP, -100, -400},
      {7, 2000, 0, 1, S4_GUNSHIP, -300, -400},
      {7, 1000, 0, 1, S4_JET, 100, -350},
      {7, 1100, 0, 1, S4_JET, 60, -390},
      {7, 1200, 0, 1, S4_JET, 20, -430},
      {8, 200, 0, 1, S4_GUNSHIP, 200, -400},
      {8, 500, 0, 1, S4_GUNSHIP, 400, -400},
      {8, 1500, 0, 1, S4_GUNSHIP, 100, -400},
      {8, 2000, 0, 1, S4_GUNSHIP, 300, -400},
      {8, 1000, 0, 1, S4_JET, -100, -350},
      {8, 1100, 0, 1, S4_JET, -60, -390},
      {8, 1200, 0, 1, S4_JET, -20, -430},
      // Section 9: the core, with bombs again.
      {9, 600, 20, 16, S4_FALLING_BOMB, D, -360, 0, 0, kE},
      {9, 600, 15, 21, S4_FALLING_BOMB, D, -360, 0, 0, kN},
      {9, 600, 10, 31, S4_FALLING_BOMB, D, -360, 0, 0, kH},
      {9, 600, 8, 38, S4_FALLING_BOMB, D, -360, 0, 0, kS},
      {9, 1000, 0, 1, S4_JET, -300, -350},
      {9, 1000, 0, 1, S4_JET, 300, -350},
      {9, 1100, 0, 1, S4_JET, -350, -310},
      {9, 1100, 0, 1, S4_JET, 350, -310},
      {9, 1200, 0, 1, S4_JET, -400, -270},
      {9, 1200, 0, 1, S4_JET, 350, -270},
      {9, 1300, 0, 1, S4_JET, -450, -230},
      {9, 1300, 0, 1, S4_JET, 400, -230},
      {9, 1500, 0, 1, S4_GUNSHIP, 200, -400},
      {9, 1500, 0, 1, S4_GUNSHIP, -200, -400},
  };
  // Each gunship comes with its three guns.
  std::vector<TimelineRow> rows = kRows;
  for (const TimelineRow& r : kRows) {
    if (r.code == S4_GUNSHIP) rows.push_back({r.section, r.frame, 0, 3, S4_GUNSHIP_GUN, D, D});
  }
  // The ends of the runs: sections 2, 7, 8 and 9 hold on a busy field.
  const TimelineTable table = {
      rows,
      {{1, 200}, {2, 2500}, {3, 4000}, {6, 1200}, {7, 2100}, {8, 2100}, {9, 1600}},
      {{1, 2}, {3, 6}, {6, 7}},
      {S4_MIDBOSS_LEFT_POD, S4_MIDBOSS_RIGHT_POD, S4_MIDBOSS_LOWER_LEFT, S4_MIDBOSS_LOWER_RIGHT,
       S4_MIDBOSS_LEFT_OUTER_GUN, S4_MIDBOSS_RIGHT_OUTER_GUN, S4_MIDBOSS_LEFT_INNER_GUN, S4_MIDBOSS_RIGHT_INNER_GUN},
      {WordAt(1, 100, WORD_STAGE4, {0, -30}), WordAt(1, 120, WORD_GET_READY, {0, 30})},
      {{6, 150, BGM_NONE, 0}, {6, 600, BGM_STAGE4_EVENT, 1}},
  };
  ExpectTimelineAsTable(table);
}

// ---- what each spawn is given ----------------------------------------------------------

TEST_F(Stage4WavesTest, EverySpawnIsPlacedAndSetGoingAsItsRowSays) {
  struct Expected {
    int section;
    int frame;
    int code;  // the stored code
    int nth;   // among that frame's records of the code
    Point at;
    float speed;
    float aux;
    int side;
    float heading;
    float angle;
    int state;
    int armoured;
    int subState;
  };
  const float d = kPi / 2.0f;
  const Expected kCases[] = {
      {2, 100, S4_DIVING_GUNSHIP, 0, {-210, -350}, 4, 0, 0, 0, d, 0, 0, 0},
      {2, 350, S4_DIVING_GUNSHIP, 0, {140, -350}, 4, 0, 0, 0, d, 0, 0, 0},
      {2, 350, S4_DIVING_GUNSHIP, 1, {140, -350}, 4, 0, 0, 0, d, 0, 0, 0},
      {2, 400, S4_DIVING_GUNSHIP, 0, {210, -350}, 4, 0, 0, 0, d, 0, 0, 0},
      {2, 400, S4_DIVING_GUNSHIP, 1, {70, -350}, 4, 0, 0, 0, d, 0, 0, 0},
      {2, 700, S4_LASER_GUNSHIP, 0, {120, -350}, 0, 0, 0, 0, d, 100, 1, 0},
      {2, 900, S4_LASER_GUNSHIP, 0, {-120, -350}, 0, 0, 0, 0, d, 100, 1, 0},
      {2, 2300, S4_LASER_GUNSHIP, 0, {-120, -350}, 0, 0, 0, 0, d, 100, 1, 0},
      {2, 2300, S4_LASER_GUNSHIP, 1, {120, -350}, 0, 0, 0, 0, d, 100, 1, 0},
      {2, 1000, S4_SWOOPER, 0, {400, -350}, 5, -2.5f, 0, 0, d, 0, 0, 0},
      {2, 1200, S4_SWOOPER, 0, {-400, -350}, 5, 2.5f, 0, 0, d, 0, 0, 0},
      {2, 2000, S4_SWOOPER, 0, {-450, -400}, 5.5f, 2.5f, 0, 0, d, 0, 0, 0},
      {2, 2200, S4_SWOOPER, 0, {450, -400}, 5.5f, -2.5f, 0, 0, d, 0, 0, 0},
      {2, 1500, S4_SIDE_CROSSER, 0, {-300, 260}, 1.5f, 0, 1, 0, d, 0, 0, 0},
      {2, 1800, S4_SIDE_CROSSER, 0, {300, -230}, 1.5f, 0, 0, kPi, d, 0, 0, 0},
      {3, 100, S4_STRAIGHT_DIVER, 0, {200, -350}, 2, 0, 0, 0, d, 0, 0, 0},
      {3, 300, S4_STRAIGHT_DIVER, 0, {-200, -350}, 2, 0, 0, 0, d, 0, 0, 0},
      {3, 750, S4_CARRIER, 0, {350, -250}, -0.75f, 0, 0, 0, d, 0, 0, 0},
      {3, 1000, S4_CARRIER, 0, {-350, -100}, 0.75f, 0, 1, 0, d, 0, 0, 0},
      {3, 1700, S4_CARRIER, 0, {350, 220}, -0.75f, 0, 0, 0, d, 0, 0, 0},
      {3, 2000, S4_CARRIER, 0, {-350, -150}, 0.75f, 0, 1, 0, d, 0, 0, 0},
      {3, 700, S4_SWOOPER, 0, {400, -350}, 5, -2.5f, 0, 0, d, 0, 0, 0},
      {3, 950, S4_SWOOPER, 0, {-400, -350}, 5, 2.5f, 0, 0, d, 0, 0, 0},
      {3, 1600, S4_SIDE_CROSSER, 0, {-300, -260}, 1.5f, 0, 1, 0, d, 0, 0, 0},
      {3, 2000, S4_SIDE_CROSSER, 0, {-300, -260}, 1.5f, 0, 1, 0, d, 0, 0, 0},
      {3, 2000, S4_SIDE_CROSSER, 1, {300, -50}, 1.5f, 0, 0, kPi, d, 0, 0, 0},
      {6, 600, S4_MIDBOSS, 0, {0, -700}, 0, 0, 0, 0, 0, 0, 0, 0},
      {7, 200, S4_GUNSHIP, 0, {-200, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
      {7, 2000, S4_GUNSHIP, 0, {-300, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
      {8, 500, S4_GUNSHIP, 0, {400, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
      {8, 1500, S4_GUNSHIP, 0, {100, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
      {7, 1000, S4_JET, 0, {100, -350}, 12, 0, 0, 3 * kPi / 4, 3 * kPi / 4, 0, 0, 0},
      {7, 1200, S4_JET, 0, {20, -430}, 12, 0, 0, 3 * kPi / 4, 3 * kPi / 4, 0, 0, 0},
      {8, 1100, S4_JET, 0, {-60, -390}, 12, 0, 0, kPi / 4, kPi / 4, 0, 0, 0},
      {9, 1000, S4_JET, 0, {-300, -350}, 12, 0, 0, kPi / 4, kPi / 4, 0, 0, 0},
      {9, 1000, S4_JET, 1, {300, -350}, 12, 0, 0, 3 * kPi / 4, 3 * kPi / 4, 0, 0, 0},
      {9, 1200, S4_JET, 1, {350, -270}, 12, 0, 0, 3 * kPi / 4, 3 * kPi / 4, 0, 0, 0},
      {9, 1300, S4_JET, 0, {-450, -230}, 12, 0, 0, kPi / 4, kPi / 4, 0, 0, 0},
      {9, 1300, S4_JET, 1, {400, -230}, 12, 0, 0, 3 * kPi / 4, 3 * kPi / 4, 0, 0, 0},
      {9, 1500, S4_GUNSHIP, 0, {200, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
      {9, 1500, S4_GUNSHIP, 1, {-200, -400}, 0.4f, 0, 0, d, d, 100, 0, 3},
  };
  for (const Expected& c : kCases) {
    gEnemies.clear();
    KeepFieldBusy();
    EnterSection(c.section, c.frame);
    Stage4Timeline();
    const std::vector<const Enemy*> made = OfCode(c.code);
    ASSERT_GT(made.size(), static_cast<size_t>(c.nth)) << c.section << " " << c.frame << " code " << c.code;
    const Enemy& e = *made[static_cast<size_t>(c.nth)];
    const std::string where = std::to_string(c.section) + " " + std::to_string(c.frame) + " #" + std::to_string(c.nth);
    EXPECT_FLOAT_EQ(e.pos.x, c.at.x) << where;
    EXPECT_FLOAT_EQ(e.pos.y, c.at.y) << where;
    EXPECT_FLOAT_EQ(e.speed, c.speed) << where;
    EXPECT_FLOAT_EQ(e.auxValue, c.aux) << where;
    EXPECT_EQ(e.side, c.side) << where;
    EXPECT_FLOAT_EQ(e.baseAngle, c.heading) << where;
    EXPECT_FLOAT_EQ(e.angle, c.angle) << where;
    EXPECT_EQ(e.state, c.state) << where;
    EXPECT_EQ(e.armoured, c.armoured) << where;
    EXPECT_EQ(e.subState, c.subState) << where;
    EXPECT_EQ(e.stateFrame, 0) << where;
  }
}

// Each bomb draws its x, then the frame its fall starts on; the burst sound
// is held back for 20 frames.
TEST_F(Stage4WavesTest, FallingBombsDrawTheirPlaceAndStartFrameInOrder) {
  gSeHandles[SE_S4_BURST] = 1000 + SE_S4_BURST;  // a stand-in: a played sound shows as a cooldown
  for (int section : {6, 9}) {
    const int frame = section == 6 ? 150 : 600;
    for (int seed : {1, 2, 3}) {
      gEnemies.clear();
      gSeCooldown[SE_S4_BURST] = 0;
      gSeReady[SE_S4_BURST] = 1;
      SeedRandom(seed);
      const float x = static_cast<float>(RandomInt(500) - 250);
      const int startFrame = RandomInt(100);
      const int next = RandomInt(1000);
      SeedRandom(seed);
      EnterSection(section, frame);
      Stage4Timeline();
      const std::vector<const Enemy*> bombs = OfCode(S4_FALLING_BOMB);
      ASSERT_EQ(bombs.size(), 1u) << section;
      const Enemy& b = *bombs[0];
      EXPECT_FLOAT_EQ(b.pos.x, x);
      EXPECT_FLOAT_EQ(b.pos.y, -360.0f);
      EXPECT_EQ(b.stateFrame, startFrame);
      EXPECT_FLOAT_EQ(b.baseAngle, kPi / 2.0f);
      EXPECT_FLOAT_EQ(b.angle, kPi / 2.0f);
      EXPECT_FLOAT_EQ(b.speed, 6.0f);
      EXPECT_EQ(gSeCooldown[SE_S4_BURST], 20);
      EXPECT_EQ(RandomInt(1000), next) << "two draws per bomb";
    }
  }
  gSeHandles[SE_S4_BURST] = -1;
  gSeCooldown[SE_S4_BURST] = 0;
}

TEST_F(Stage4WavesTest, TheFlyOverComesSmallAndFastAndTheMusicFallsSilent) {
  gBgm.requested = BGM_STAGE4;
  gBgm.loop = 1;
  EnterSection(6, 150);
  Stage4Timeline();
  const std::vector<const Enemy*> flyOver = OfCode(S4_FLY_OVER);
  ASSERT_EQ(flyOver.size(), 1u);
  EXPECT_FLOAT_EQ(flyOver[0]->pos.x, 0.0f);
  EXPECT_FLOAT_EQ(flyOver[0]->pos.y, -400.0f);
  EXPECT_FLOAT_EQ(flyOver[0]->speed, 10.0f);
  EXPECT_FLOAT_EQ(flyOver[0]->scale, 0.75f);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_EQ(gStage4Background.cameraPhase, 200) << "the camera climbs";
  EXPECT_EQ(gStage4Background.swayCue, 0);
}

TEST_F(Stage4WavesTest, TheMidBossArrivesWithTheLinkItsMusicAndTheSway) {
  gStage.chainInterval = 1;
  EnterSection(6, 599);
  Tick(1);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  Tick(1);
  EXPECT_EQ(gEnemies.size(), 10u);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.chainInterval, 2);
  EXPECT_EQ(gBgm.requested, BGM_STAGE4_EVENT);
  EXPECT_EQ(gBgm.loop, 1);
  EXPECT_EQ(gStage4Background.swayCue, 1);
  EXPECT_NE(FindEnemyById(ENEMY_ID_BOSS), nullptr) << "the core carries the boss id";
}

// ---- caution signs -------------------------------------------------------------------

TEST_F(Stage4WavesTest, CautionArrowsPointIntoTheFieldWhereTheWaveComesFrom) {
  struct Case {
    int section;
    int frame;
    int type;
    Point signs[3];
  };
  const Case kCases[] = {
      {2, 1400, EFFECT_CAUTION, {{-178, 225}, {-226, 177}, {-226, 273}}},
      {2, 1700, EFFECT_CAUTION, {{178, -200}, {226, -248}, {226, -152}}},
      {3, 50, EFFECT_CAUTION_SHORT, {{200, -232}, {152, -280}, {248, -280}}},
      {3, 250, EFFECT_CAUTION_SHORT, {{-200, -232}, {-248, -280}, {-152, -280}}},
      {3, 700, EFFECT_CAUTION, {{178, -250}, {226, -298}, {226, -202}}},
      {3, 950, EFFECT_CAUTION, {{-178, -100}, {-226, -148}, {-226, -52}}},
      {3, 1650, EFFECT_CAUTION, {{178, 220}, {226, 172}, {226, 268}}},
      {3, 1950, EFFECT_CAUTION, {{-178, -150}, {-226, -198}, {-226, -102}}},
      {3, 1500, EFFECT_CAUTION, {{-178, -260}, {-226, -308}, {-226, -212}}},
      {3, 1900, EFFECT_CAUTION, {{178, -50}, {226, -98}, {226, -2}}},
  };
  for (const Case& c : kCases) {
    gEffects.Clear();
    KeepFieldBusy();
    EnterSection(c.section, c.frame);
    Stage4Timeline();
    const std::vector<const Effect*> signs = Signs();
    ASSERT_EQ(signs.size(), 3u) << c.section << " " << c.frame;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(signs[i]->type, c.type) << c.section << " " << c.frame;
      EXPECT_FLOAT_EQ(signs[i]->pos.x, c.signs[i].x) << c.section << " " << c.frame << " #" << i;
      EXPECT_FLOAT_EQ(signs[i]->pos.y, c.signs[i].y) << c.section << " " << c.frame << " #" << i;
      EXPECT_EQ(signs[i]->variant, 7);
      EXPECT_EQ(signs[i]->timer, 0);
    }
    gEnemies.clear();
  }
}

// Five zig-zag rows across the field, ten frames apart, before each rain of bombs.
TEST_F(Stage4WavesTest, RowsOfSignsZigzagAcrossTheFieldBeforeTheBombs) {
  for (int section : {6, 9}) {
    const int first = section == 6 ? 50 : 500;
    gEffects.Clear();
    EnterSection(section, first - 1);
    Tick(1);
    EXPECT_TRUE(Signs().empty());
    for (int row = 0; row < 5; ++row) {
      gEffects.Clear();
      Tick(1);
      const std::vector<const Effect*> signs = Signs();
      ASSERT_EQ(signs.size(), 11u) << section << " row " << row;
      for (int i = -5; i <= 5; ++i) {
        const Effect& s = *signs[static_cast<size_t>(i + 5)];
        EXPECT_EQ(s.type, EFFECT_CAUTION);
        EXPECT_FLOAT_EQ(s.pos.x, 48.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(s.pos.y, -300.0f + 150.0f * static_cast<float>(row) + (i % 2 == 0 ? -24.0f : 24.0f));
      }
      gEffects.Clear();
      Tick(9);
      EXPECT_TRUE(Signs().empty());
    }
  }
}

// ---- the mid-boss phases -----------------------------------------------------------------

// The camera pans half a pixel a step: left in section 7, right in 8, back in 9.
TEST_F(Stage4WavesTest, TheCameraPansLeftRightAndBackToTheCentre) {
  struct Case {
    int section;
    float from;
    int steps;
    float to;
  };
  const Case kCases[] = {
      {7, 0.0f, 499, -249.5f},    {7, 0.0f, 500, -250.0f}, {7, 0.0f, 900, -250.0f}, {7, -249.8f, 1, -250.0f},
      {8, -250.0f, 1000, 250.0f}, {8, 0.0f, 1, 0.5f},      {8, 249.8f, 1, 250.0f},  {8, 260.0f, 1, 260.0f},
      {9, 250.0f, 499, 0.5f},     {9, 250.0f, 500, 0.0f},  {9, -0.3f, 1, 0.0f},     {9, 0.0f, 100, 0.0f},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    KeepFieldBusy();
    gStage.cameraX = c.from;
    EnterSection(c.section, 3000);
    Tick(c.steps);
    EXPECT_FLOAT_EQ(gStage.cameraX, c.to) << "section " << c.section << " from " << c.from << " steps " << c.steps;
  }
}

TEST_F(Stage4WavesTest, ThePhasesStartTheChainTimerAndLetTheHeroineBeHit) {
  struct Case {
    int section;
    int hittableFrame;  // -1: the section never switches it on
    int chainFrame;
  };
  for (const Case& c : {Case{7, -1, 500}, Case{8, 100, 500}, Case{9, 500, 1200}}) {
    gEnemies.clear();
    KeepFieldBusy();
    gStage.playerHittable = 0;
    gStage.chainTimerRunning = 0;
    gStage.chainInterval = 1;
    gStage.linkDamageLevel = 2;
    EnterSection(c.section, 0);
    for (int frame = 0; frame <= c.chainFrame; ++frame) {
      const bool hittableYet = c.hittableFrame >= 0 && frame > c.hittableFrame;
      ASSERT_EQ(gStage.playerHittable, hittableYet ? 1 : 0) << c.section << " frame " << frame;
      ASSERT_EQ(gStage.chainTimerRunning, 0) << c.section << " frame " << frame;
      Tick(1);
    }
    EXPECT_EQ(gStage.chainTimerRunning, 1) << c.section;
    EXPECT_EQ(gStage.chainInterval, 2) << c.section;
    EXPECT_EQ(gStage.linkDamageLevel, c.section == 9 ? 0 : 2) << "only the core resets the link damage";
  }
}

// A pod beaten: its bonus is paid, the shots in the air turn to stars, the
// enemies stay and the next phase begins; that frame spawns nothing.
TEST_F(Stage4WavesTest, ABeatenPodEndsItsPhaseWithTheBonus) {
  for (int section : {7, 8}) {
    SummonMidBoss();
    KeepFieldBusy();
    gEnemyBullets.Clear();
    EnemyBullet bullet = {};
    bullet.type = BULLET_SMALL;
    gEnemyBullets.PushBack(bullet);
    const size_t enemies = gEnemies.size();
    const int64_t bonus = gPlayer.bonusScore;
    const int passed = gPlayer.bossesWithoutHyper;
    gStage.chainTimerRunning = 1;
    gStage.playerHittable = 1;
    EnterSection(section, 1000);
    gStage.bossFormBroken = 1;
    Stage4Timeline();
    EXPECT_EQ(gStage.stageSection, section + 1);
    EXPECT_EQ(gStage.sectionFrame, 0);
    EXPECT_EQ(gStage.bossFormBroken, 0);
    EXPECT_EQ(gStage.bossKilled, 0);
    EXPECT_EQ(gStage.chainTimerRunning, 0);
    EXPECT_EQ(gStage.playerHittable, 0);
    EXPECT_EQ(gStage.bossLinkActive, 1) << "the core is still to come";
    EXPECT_EQ(gEnemies.size(), enemies) << "no jet at frame 1000 and no enemy cleared";
    EXPECT_EQ(gEnemyBullets.Count(), 0u);
    EXPECT_EQ(gPlayer.bonusScore, bonus + BOSS_BONUS_BREAK);
    EXPECT_EQ(gPlayer.bossesWithoutHyper, passed + 1);
    gEnemies.clear();
  }
}

// A side held out for 4000 frames: its parts still standing fall idle,
// wrecks stay wrecked, no bonus, and one more boss passed without hyper.
TEST_F(Stage4WavesTest, APhaseThatTimesOutIdlesItsPartsAndPaysNothing) {
  struct Case {
    int section;
    int rows[3];
  };
  const Case kCases[] = {
      {7, {S4_ROW_MIDBOSS_LEFT_POD, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN}},
      {8, {S4_ROW_MIDBOSS_RIGHT_POD, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN, S4_ROW_MIDBOSS_RIGHT_INNER_GUN}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    SummonMidBoss();
    for (Enemy& e : gEnemies) e.state = 100;
    FindEnemyByType(c.rows[1])->state = S4_WRECKED;
    const int64_t bonus = gPlayer.bonusScore;
    const int passed = gPlayer.bossesWithoutHyper;
    gStage.chainTimerRunning = 1;
    gStage.playerHittable = 1;
    EnterSection(c.section, 3999);
    Tick(1);
    ASSERT_EQ(gStage.stageSection, c.section);
    gStage.bossFormBroken = 1;  // too late: the time-out clears it first
    Stage4Timeline();
    EXPECT_EQ(gStage.stageSection, c.section + 1);
    EXPECT_EQ(gStage.sectionFrame, 0);
    EXPECT_EQ(FindEnemyByType(c.rows[0])->state, 0);
    EXPECT_EQ(FindEnemyByType(c.rows[1])->state, S4_WRECKED);
    EXPECT_EQ(FindEnemyByType(c.rows[2])->state, 0);
    EXPECT_EQ(FindEnemyById(ENEMY_ID_BOSS)->state, 100) << "the core is not of this side";
    EXPECT_EQ(gStage.bossFormBroken, 0);
    EXPECT_EQ(gStage.chainTimerRunning, 0);
    EXPECT_EQ(gStage.playerHittable, 1) << "only a beaten pod makes her safe";
    EXPECT_EQ(gPlayer.bonusScore, bonus);
    EXPECT_EQ(gPlayer.bossesWithoutHyper, passed + 1);
  }
}

TEST_F(Stage4WavesTest, TheCoreDownEndsTheLinkTheSwayAndTheMusic) {
  SummonMidBoss();
  gStage4Background.swayCue = 1;
  gBgm.requested = BGM_STAGE4_EVENT;
  gBgm.loop = 1;
  gStage.playerHittable = 1;
  gStage.chainTimerRunning = 1;
  const int64_t bonus = gPlayer.bonusScore;
  const size_t enemies = gEnemies.size();
  EnterSection(9, 1500);
  gStage.bossKilled = 1;
  Stage4Timeline();
  EXPECT_EQ(gStage.stageSection, 11);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.chainTimerRunning, 0);
  EXPECT_EQ(gStage.playerHittable, 0);
  EXPECT_EQ(gStage4Background.swayCue, 0);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_EQ(gPlayer.bonusScore, bonus + BOSS_BONUS_KILL);
  EXPECT_EQ(gEnemies.size(), enemies) << "no gunship at 1500 and the wrecks stay with their group";
}

// ---- section 11 and the boss's entry --------------------------------------------------

TEST_F(Stage4WavesTest, TheBossComesOnceTheMidBossGroupHasLeft) {
  SummonMidBoss();
  KeepFieldBusy();
  EnterSection(11, 0);
  Tick(50);
  EXPECT_EQ(gStage.stageSection, 11);
  // The root has sunk out: the clear takes everything but the core (id 11),
  // which goes with its group's root.
  gStage.bossKilled = 1;
  Tick(1);
  EXPECT_EQ(gStage.bossKilled, 0);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].id, ENEMY_ID_BOSS);
  EXPECT_EQ(gStage.stageSection, 11);
  gEnemies.clear();
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 1;
  gStage.playerHittable = 0;
  Stage4Timeline();
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  EXPECT_EQ(gStage.sectionFrame, 0);
  ASSERT_EQ(gEnemies.size(), 1u);
  const Enemy& boss = gEnemies[0];
  EXPECT_EQ(boss.id, ENEMY_ID_BOSS);
  EXPECT_EQ(boss.code, S4_BOSS);
  EXPECT_EQ(boss.hp, 6000);
  EXPECT_EQ(boss.maxHp, 10000);
  EXPECT_EQ(boss.state, 0);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_FLOAT_EQ(boss.pos.x, 300.0f);
  EXPECT_FLOAT_EQ(boss.pos.y, 0.0f);
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.pauseEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  EXPECT_EQ(gStage.playerHittable, 1);
}

TEST_F(Stage4WavesTest, AfterThePreBossTalkTheFightStartsWithItsMusicPortraitsAndLevelCamera) {
  EnterSection(SECTION_BOSS_TALK, 300);
  gConversationActive = 1;
  gStage.linkDamageLevel = 2;
  Tick(5);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  gConversationActive = 0;
  Tick(1);
  ExpectBossFightOpened(BGM_BOSS4);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
  EXPECT_EQ(gStage4Background.cameraPhase, 300);
}

// The talk the boss's entry starts leads back to the fight as it was.
TEST_F(Stage4WavesTest, TheTalkInsideTheFightKeepsTheMusicAndPortraits) {
  EnterSection(SECTION_BOSS_TALK, 251);
  Tick(1);
  ASSERT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
  gBgm.requested = BGM_BOSS4;
  SetStageSection(SECTION_BOSS_TALK_2);
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = 0;
  gStage.bossLinkActive = 0;
  gConversationActive = 1;
  Tick(3);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK_2);
  gConversationActive = 0;
  Tick(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  EXPECT_EQ(gStage.combatEnabled, 1);
  EXPECT_EQ(gBgm.requested, BGM_BOSS4);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_FADE_IN);
}

// ---- the boss fight and the tail -------------------------------------------------------

// At the kill the figure sinks away and its hammers and shields are shot
// down with the boss; every other enemy stays. Then the boss is down.
TEST_F(Stage4WavesTest, TheBossKillSinksTheFigureAndShootsDownHammersAndShields) {
  EnterSection(SECTION_BOSS_FIGHT, 10);
  gStage.bossLinkActive = 1;
  const int figureId = AddRecord(S4_ROW_FIGURE, S4_FIGURE).id;
  AddRecord(S4_ROW_HAMMER, S4_HAMMER);
  AddRecord(S4_ROW_SHIELD, S4_SHIELD);
  AddRecord(S4_ROW_HAMMER, S4_SIDE_HAMMER);
  AddRecord(S4_ROW_SHIELD, S4_SHIELD);
  const int diceId = AddRecord(S4_ROW_DICE, S4_DICE).id;
  gBgm.requested = BGM_BOSS4;
  gStage.bossKilled = 1;
  Tick(1);
  ASSERT_EQ(gEnemies.size(), 2u);
  ASSERT_NE(FindEnemyById(figureId), nullptr);
  EXPECT_EQ(FindEnemyById(figureId)->state, 900);
  EXPECT_NE(FindEnemyById(diceId), nullptr);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
  EXPECT_EQ(gStage.bossKilled, 0);
  EXPECT_EQ(gStage.playerMoveEnabled, 0);
  EXPECT_EQ(gStage.combatEnabled, 0);
  EXPECT_EQ(gStage.pauseEnabled, 0);
  EXPECT_EQ(gStage.fireEnabled, 0);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_LEFT].state, PORTRAIT_FADE_OUT);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_RIGHT].state, PORTRAIT_FADE_OUT);

  // Without a figure on the field the kill goes the same way.
  SetStageSection(SECTION_BOSS_FIGHT);
  gEnemies.clear();
  gStage.bossKilled = 1;
  Tick(1);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
}

// A spawn that makes no record leaves every section running: the draws and
// the sections go on as with records.
TEST_F(Stage4WavesTest, SpawnsThatMakeNoRecordAreSkippedSafely) {
  const EnemySpawnFunction own = EditStageDefinition(4)->spawnEnemy;
  const auto playSections = [] {
    SeedRandom(5);
    for (int section : {2, 3, 6, 7, 8, 9, 11}) {
      EnterSection(section, 0);
      for (int i = 0; i <= 4000 && gStage.stageSection == section; ++i) {
        gEnemies.clear();
        Tick(1);
      }
    }
    return std::make_pair(gStage.stageSection, RandomInt(1000000));
  };
  const auto withRecords = playSections();
  EditStageDefinition(4)->spawnEnemy = [](int) { return ENEMY_SPAWN_NONE; };
  const auto withNone = playSections();
  EditStageDefinition(4)->spawnEnemy = own;
  EXPECT_EQ(withNone, withRecords);
  EXPECT_EQ(withNone.first, SECTION_BOSS_TALK);
}

// ---- through the in-game scene ---------------------------------------------------------

// The stage as the scene runs it, with every enemy held where it was put, so
// that only the timeline is under test (the whole stage with its own
// behaviours is played in the run and replay tests).
class Stage4HeldStillTest : public Stage4Test {
 protected:
  void SetUp() override {
    Stage4Test::SetUp();
    ownUpdate_ = EditStageDefinition(4)->updateEnemy;
    EditStageDefinition(4)->updateEnemy = [](Enemy*) { return true; };
  }
  void TearDown() override {
    EditStageDefinition(4)->updateEnemy = ownUpdate_;
    Stage4Test::TearDown();
  }

 private:
  EnemyUpdateFunction ownUpdate_ = nullptr;
};

class Stage4SceneTest : public Stage4HeldStillTest, public ::testing::WithParamInterface<int> {};

// The scene runs the intro and the first waves, and with enemies that never
// leave the field the waves never end.
TEST_P(Stage4SceneTest, WithEnemiesHeldStillTheSceneRunsIntoTheFirstWavesAndWaits) {
  StartRunOn(4, STYLE_ORTHODOX, GetParam());
  const Stage4Run run = PlayStage4(Hunter, true, 3000);
  ASSERT_FALSE(run.exited);
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2}));
  for (int code : {S4_DIVING_GUNSHIP, S4_LASER_GUNSHIP, S4_SWOOPER, S4_SIDE_CROSSER}) {
    EXPECT_EQ(run.codesSeen.count(code), 1u) << "code " << code;
  }
  EXPECT_GT(gStage.sectionFrame, 2500);
  EXPECT_FALSE(gEnemies.empty());
  EXPECT_EQ(run.cameraPhases, (std::vector<int>{100}));
  EXPECT_EQ(gBgm.requested, BGM_STAGE4);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, Stage4SceneTest,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_SUPER));

// What the behaviours would do, done by hand after each frame: the waves
// leave the field, the pods and the core are shot down, the group sinks
// away, the boss's forms break and it dies.
void DoTheFieldsWork() {
  const int t = gStage.sectionFrame;
  switch (gStage.stageSection) {
    case 2:
    case 3:
      if (t >= 2480) gEnemies.clear();
      break;
    case 7:
      if (t == 700) gStage.bossFormBroken = 1;
      break;
    case 8:
      if (t == 1200) gStage.bossFormBroken = 1;
      break;
    case 9:
      if (t == 1400) gStage.bossKilled = 1;
      break;
    case 11: gEnemies.clear(); break;
    case SECTION_BOSS_FIGHT:
      if (t == 100 || t == 200) {
        if (Enemy* boss = FindEnemyById(ENEMY_ID_BOSS)) Stage4DestroyEnemy(boss, DESTROY_KILLED);
      }
      if (t == 300) {
        const int boss = FindEnemyIndexById(ENEMY_ID_BOSS);
        if (boss >= 0) {
          gEnemies[static_cast<size_t>(boss)].code = S4_BOSS_LAST;
          Stage4DestroyEnemy(&gEnemies[static_cast<size_t>(boss)], DESTROY_KILLED);
          EraseEnemyAt(boss);
        }
      }
      break;
    default: break;
  }
}

TEST_F(Stage4HeldStillTest, WithTheFieldsWorkDoneByHandTheSceneRunsTheWholeTimeline) {
  const Stage4Run run = PlayStage4(
      [](int frame) { return gStage.stageSection == SECTION_RESULT ? PassResult(frame) : Hunter(frame); }, true, 40000,
      nullptr, DoTheFieldsWork);
  ASSERT_TRUE(run.exited) << "stopped in section " << gStage.stageSection << " frame " << gStage.sectionFrame;
  EXPECT_EQ(run.sections, (std::vector<int>{SECTION_INTRO, 2, 3, 6, 7, 8, 9, 11, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT,
                                            SECTION_BOSS_DOWN, SECTION_CLEAR_TALK, SECTION_RESULT, SECTION_NONE}));
  EXPECT_EQ(run.cameraPhases, (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(run.backgroundCues, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(run.music,
            (std::vector<int>{BGM_STAGE4, BGM_NONE, BGM_STAGE4_EVENT, BGM_NONE, BGM_BOSS4, BGM_NONE, BGM_STAGE_CLEAR}));
  EXPECT_FLOAT_EQ(run.leastCameraX, -250.0f);
  EXPECT_FLOAT_EQ(run.mostCameraX, 250.0f);
  EXPECT_EQ(run.bossCodes, (std::set<int>{S4_BOSS, S4_BOSS_SECOND, S4_BOSS_THIRD}));
  EXPECT_EQ(run.endReason, END_STAGE_CLEAR);
  EXPECT_EQ(gRun.stageIndex, 5) << "on to the next stage";
}

}  // namespace
