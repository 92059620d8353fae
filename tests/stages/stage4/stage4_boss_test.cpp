// Stage 4's boss: the entry flying in and waiting out the talk, the first
// form's trumps, dashes with dart fans and recall, the second form's legs and
// roulettes, the third form's warning, dice and big dice, the last form's
// talk, cut-in, card and figure and its hover; the armour, link-level and
// chain-timer steps of each form, fire frames by difficulty and the order of
// the random draws.
#include <cmath>
#include <vector>

#include "app/run_settings.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/field.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stage4_fixture.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/timeline.h"

namespace {

// Drives the stage's boss record one update at a time through a fixture built on the started-stage
// fixture. Boss spawns the boss into the first slot and forces its code, state and frame. Step
// calls the stage's enemy update and then advances age and state frame as the enemy loop does, and
// SpawnFrames notes which frames add records of a code. Random draws are checked by seeding,
// drawing the expected values, reseeding to the same seed and stepping, so the boss consumes the
// same sequence. Difficulty, chain timer, link level, conversation and sound flags are globals, so
// each case sets the ones it reads.
constexpr float kPi = MATH_PI_F;

// Whole degrees to radians, so that a heading drawn with RandomInt(360) can be compared: 90 gives
// 90 / 360 * two pi, which is pi / 2.
float Turn(int r) { return static_cast<float>(r) / 360.0f * MATH_TWO_PI_F; }

class Stage4BossTest : public Stage4StartedTest {
 protected:
  // The only sounds these tests check; SetUp arms them and TearDown clears them so nothing carries
  // into other tests.
  static constexpr int kSounds[] = {SE_STAGE_41, SE_STAGE_43, SE_PATTERN_CHANGE};

  void SetUp() override {
    Stage4StartedTest::SetUp();
    // With dialogue not skipped, the last form waits on the conversation flag unless a test sets
    // skipDialogue itself.
    gRunSettings.skipDialogue = 0;
    // Cleared so that tests can watch the boss start the chain timer on a given frame.
    gChainTimerRunning = 0;
    ArmSounds();
  }
  void TearDown() override {
    EndConversation();
    for (int id : kSounds) {
      // Handle -1 and zero cooldown undo what ArmSounds set.
      gSeHandles[id] = -1;
      gSeCooldown[id] = 0;
    }
    Stage4StartedTest::TearDown();
  }

  // Stand-in handles, so that a played sound shows as a closed gate.
  static void ArmSounds() {
    for (int id : kSounds) {
      // 1000 + id gives each sound its own non-negative handle; ready 1 with no cooldown lets the
      // first play go through and drop the flag.
      gSeHandles[id] = 1000 + id;
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
  }
  // It reads a gate, not a count, so one play and several look the same; cases that test it call
  // ArmSounds again first.
  static bool Played(int id) { return gSeReady[id] == 0; }

  static void UseDifficulty(int difficulty) { gDifficulty = difficulty; }

  // Relies on gEnemies being empty, so that the spawned boss lands at index 0; the table-driven
  // tests clear the container before each case for that reason.
  static Enemy& Boss(int code, int state, int frame) {
    Stage4SpawnEnemy(S4_BOSS);
    Enemy& boss = gEnemies[0];
    // (0, -100) is where the first form's approach and the recall aim, so tests that start later
    // in a form need no travel.
    boss.pos = {0.0f, -100.0f};
    boss.code = code;
    boss.state = state;
    boss.stateFrame = frame;
    // Forced on because most tests start mid-form, where the boss is already open to hits.
    boss.hittable = 1;
    return boss;
  }

  // Updates of the boss alone as the enemy loop makes them: the minions it
  // sends stay where they were put.
  static void Step(Enemy& boss, int n = 1) {
    for (int i = 0; i < n; ++i) {
      // A failed ASSERT here returns from Step only; the calling test goes on with the record as
      // it stands.
      ASSERT_TRUE(Stage4UpdateEnemy(&boss));
      boss.age += 1;
      // The update sees the frame before the increment: a boss made at frame 1 and stepped 99
      // times last ran frame 99 and now reads 100.
      boss.stateFrame += 1;
    }
  }

  // The boss's frames on which records of `code` appeared, over `n` updates.
  static std::vector<int> SpawnFrames(Enemy& boss, int code, int n) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
      // The frame is taken before the update, so the result lists the frame that spawned, e.g. 2,
      // 22, 42, 62 for the dice.
      const int frame = boss.stateFrame;
      const size_t before = RecordsOf(code).size();
      Step(boss);
      // Compares counts, so several records added on one frame give that frame once.
      if (RecordsOf(code).size() > before) frames.push_back(frame);
    }
    return frames;
  }
};

// ---- the entry ---------------------------------------------------------------------

TEST_F(Stage4BossTest, TheEntryFliesInAndWaitsForFrame200AndTheTalk) {
  Stage4SpawnEnemy(S4_BOSS);
  Enemy& boss = gEnemies[0];
  // Set below 8000 so the later check shows the first form resets its hit points.
  boss.hp = 6000;
  boss.pos = {300.0f, 0.0f};
  boss.hittable = 0;
  // Holding the conversation open keeps the boss waiting well past frame 200.
  gConversationActive = 1;
  // 101 updates bring it from (300, 0) to (0, -150), where it then stays put.
  Step(boss, 101);
  EXPECT_NEAR(boss.pos.x, 0.0f, 1e-3f);
  EXPECT_NEAR(boss.pos.y, -150.0f, 1e-3f);
  const Point arrived = boss.pos;
  Step(boss, 300);
  EXPECT_EQ(boss.code, S4_BOSS);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_FLOAT_EQ(boss.pos.x, arrived.x);
  EXPECT_FLOAT_EQ(boss.pos.y, arrived.y);
  gConversationActive = 0;
  // After this step stateFrame reads 1, so the recode left it at 0 before Step added one.
  Step(boss);
  EXPECT_EQ(boss.code, S4_BOSS_FIRST);
  EXPECT_EQ(boss.state, 0);
  EXPECT_EQ(boss.stateFrame, 1);
  EXPECT_EQ(boss.hp, 8000);
  EXPECT_EQ(boss.maxHp, 8000);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);

  // Without a talk the first form comes at frame 200 exactly.
  gEnemies.clear();
  Stage4SpawnEnemy(S4_BOSS);
  Enemy& quick = gEnemies[0];
  // 200 updates leave it waiting; the 201st makes it the first form.
  Step(quick, 200);
  EXPECT_EQ(quick.code, S4_BOSS);
  Step(quick);
  EXPECT_EQ(quick.code, S4_BOSS_FIRST);
}

// ---- the first form --------------------------------------------------------------------

// Its approach stops one step short of (0, -100), then the trumps begin.
TEST_F(Stage4BossTest, TheFirstFormApproachesOneStepShortThenThrowsTrumps) {
  Enemy& boss = Boss(S4_BOSS_FIRST, 0, 1);
  boss.pos = {0.0f, -150.0f};
  boss.hittable = 0;
  // 99 updates of 0.5 each move it 49.5, from -150 to -100.5; the update at frame 100 turns to
  // state 100 instead of moving.
  Step(boss, 99);
  EXPECT_NEAR(boss.pos.y, -100.5f, 1e-3f);
  EXPECT_EQ(boss.state, 0);
  Step(boss);
  EXPECT_NEAR(boss.pos.y, -100.5f, 1e-3f);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.stateFrame, 1);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(boss.subState, 0);
}

TEST_F(Stage4BossTest, TheTrumpVolleyComesByDifficulty) {
  // second and last are the frames of the second and last trump, counted in the trump state from
  // frame 1.
  struct Case {
    int difficulty;
    size_t trumps;
    int second, last;
    float speed;
  };
  const Case cases[] = {
      {DIFFICULTY_SUPER, 25, 18, 202, 7.5f},
      {DIFFICULTY_HARD, 20, 20, 200, 6.0f},
      {DIFFICULTY_NORMAL, 20, 20, 200, 5.0f},
      {DIFFICULTY_EASY, 16, 25, 235, 4.0f},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    ArmSounds();
    gChainTimerRunning = 0;
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S4_BOSS_FIRST, 100, 1);
    boss.pos = {20.0f, -90.0f};
    boss.speed = 5.0f;  // left from the approach: it stands still all the same
    // 299 updates cover frames 1 to 299; the update at frame 300 ends the volley, shown just
    // below.
    const std::vector<int> frames = SpawnFrames(boss, S4_TRUMP, 299);
    ASSERT_EQ(frames.size(), c.trumps) << c.difficulty;
    EXPECT_EQ(frames[0], 10);
    EXPECT_EQ(frames[1], c.second);
    EXPECT_EQ(frames.back(), c.last);
    EXPECT_TRUE(Played(SE_STAGE_41));
    const auto trumps = RecordsOf(S4_TRUMP);
    for (size_t k = 0; k < trumps.size(); ++k) {
      // Sides alternate 0, 1, 0, ... in spawn order.
      EXPECT_EQ(static_cast<int>(trumps[k]->side), static_cast<int>(k % 2)) << k;
      EXPECT_FLOAT_EQ(trumps[k]->speed, c.speed);
      // Trumps are born unscaled and not hittable, at the boss's place since the boss holds still.
      EXPECT_FLOAT_EQ(trumps[k]->scale, 0.0f);
      EXPECT_EQ(trumps[k]->hittable, 0);
      EXPECT_FLOAT_EQ(trumps[k]->angle, trumps[k]->baseAngle);
      EXPECT_FLOAT_EQ(trumps[k]->pos.x, 20.0f);
      EXPECT_FLOAT_EQ(trumps[k]->pos.y, -90.0f);
    }
    EXPECT_EQ(boss.state, 100);
    EXPECT_EQ(gChainTimerRunning, 0);
    Step(boss);
    EXPECT_EQ(boss.state, 200);
    // The chain timer starts at the move into the dash state, not before.
    EXPECT_EQ(gChainTimerRunning, 1);
  }
}

TEST_F(Stage4BossTest, EachTrumpDrawsItsHeading) {
  Enemy& boss = Boss(S4_BOSS_FIRST, 100, 10);
  SeedRandom(606);
  const int first = RandomInt(360);
  const int second = RandomInt(360);
  SeedRandom(606);
  // Eleven updates from frame 10 give two trumps, at frames 10 and 20 on this fixture's
  // difficulty; each takes one RandomInt(360) in spawn order, so any draw between them would shift
  // the second heading.
  Step(boss, 11);
  const auto trumps = RecordsOf(S4_TRUMP);
  ASSERT_EQ(trumps.size(), 2u);
  EXPECT_FLOAT_EQ(trumps[0]->baseAngle, Turn(first));
  EXPECT_FLOAT_EQ(trumps[1]->baseAngle, Turn(second));
}

// Each dash flies to its target in 60 frames (x drawn first) and fans darts
// at the heroine on its first frame, the + dart of each pair first.
TEST_F(Stage4BossTest, EachDashFansDartsAtTheHeroineByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<float> offsets;
    float speed;
  };
  const Case cases[] = {
      {DIFFICULTY_SUPER, {0.25f, 1.0f, 1.75f, 2.5f}, 20.0f},
      {DIFFICULTY_HARD, {0.5f, 1.5f, 2.5f}, 10.0f},
      {DIFFICULTY_NORMAL, {0.5f, 1.75f}, 12.0f},
      {DIFFICULTY_EASY, {0.5f, 1.75f}, 10.0f},
  };
  // A fixed heroine makes the aimed angle the same for every case.
  gPlayer.x = 40.0f;
  gPlayer.y = 200.0f;
  for (const Case& c : cases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S4_BOSS_FIRST, 200, 1);
    SeedRandom(1234);
    // x uses RandomInt(100) and y RandomInt(70), so the first target lies at x -80 to -179 and y
    // -220 to -151.
    const float rx = static_cast<float>(RandomInt(100));
    const float ry = static_cast<float>(RandomInt(70));
    SeedRandom(1234);
    Step(boss);
    const auto darts = RecordsOf(S4_BOSS_DART);
    ASSERT_EQ(darts.size(), 2 * c.offsets.size()) << c.difficulty;
    // The aim is taken from where the boss stands after its first move, which is also where the
    // darts start.
    const float aim = AngleToPlayer(&boss.pos);
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      const Enemy* plus = darts[2 * i];
      const Enemy* minus = darts[2 * i + 1];
      // Offsets are radians either side of the aim: Hard gives three pairs at ±0.5, ±1.5 and ±2.5,
      // six darts in all.
      EXPECT_NEAR(plus->baseAngle, aim + c.offsets[i], 1e-4f) << c.difficulty << " pair " << i;
      EXPECT_NEAR(minus->baseAngle, aim - c.offsets[i], 1e-4f) << c.difficulty << " pair " << i;
      EXPECT_EQ(plus->side, 0);
      EXPECT_EQ(minus->side, 1);
      for (const Enemy* d : {plus, minus}) {
        EXPECT_EQ(d->state, 100);
        EXPECT_FLOAT_EQ(d->speed, c.speed);
        EXPECT_FLOAT_EQ(d->angle, d->baseAngle);
        EXPECT_FLOAT_EQ(d->pos.x, boss.pos.x);  // where the boss is after its first move
        EXPECT_FLOAT_EQ(d->pos.y, boss.pos.y);
      }
    }
    // 59 more updates make the 60 of a dash; the boss then sits on its target, state 201, one dash
    // counted in subState.
    Step(boss, 59);
    EXPECT_NEAR(boss.pos.x, -80.0f - rx, 1e-3f);
    EXPECT_NEAR(boss.pos.y, ry - 220.0f, 1e-3f);
    EXPECT_EQ(boss.state, 201);
    EXPECT_EQ(boss.subState, 1);
    // No darts after the first frame of a dash.
    EXPECT_EQ(RecordsOf(S4_BOSS_DART).size(), 2 * c.offsets.size());
  }
}

// Dashes alternate sides; after the fifth comes the recall.
TEST_F(Stage4BossTest, FiveDashesAlternateSidesBeforeTheRecall) {
  Enemy& boss = Boss(S4_BOSS_FIRST, 200, 1);
  for (int dash = 0; dash < 5; ++dash) {
    // Even dashes end at or left of -80, odd ones at or right of 80; after the fifth the recall
    // state and subState 5 follow.
    Step(boss, 60);
    if (dash % 2 == 0) {
      EXPECT_LE(boss.pos.x, -80.0f + 1e-3f) << dash;
    } else {
      EXPECT_GE(boss.pos.x, 80.0f - 1e-3f) << dash;
    }
  }
  EXPECT_EQ(boss.state, 300);
  EXPECT_EQ(boss.subState, 5);
}

// Every trump in the container, on the field or not, heads back over 50 frames.
TEST_F(Stage4BossTest, TheRecallCallsBackEveryTrumpAndTheCycleEndsTheArmour) {
  Enemy& boss = Boss(S4_BOSS_FIRST, 300, 1);
  boss.pos = {0.0f, -100.0f};
  boss.armoured = 1;
  // (100, -100) is 100 to the right of the boss; the second trump is far off the field with state
  // 200, to show it is recalled as well.
  Spawn(S4_TRUMP, {100.0f, -100.0f});
  Spawn(S4_TRUMP, {600.0f, 700.0f}).state = 200;
  Step(boss, 99);
  for (Enemy* t : RecordsOf(S4_TRUMP)) EXPECT_NE(t->state, 300);
  Step(boss);
  const auto trumps = RecordsOf(S4_TRUMP);
  EXPECT_EQ(trumps[0]->state, 300);
  EXPECT_EQ(trumps[0]->stateFrame, 0);
  // Speed is distance over 50 frames: 100 / 50 = 2, heading pi, straight back along -x.
  EXPECT_FLOAT_EQ(trumps[0]->speed, 2.0f);
  EXPECT_NEAR(std::fabs(trumps[0]->baseAngle), kPi, 1e-5f);
  EXPECT_EQ(trumps[1]->state, 300);
  // From (600, 700) to (0, -100) the offset is (-600, -800), distance 1000, so speed 20.
  EXPECT_FLOAT_EQ(trumps[1]->speed, std::sqrt(600.0f * 600.0f + 800.0f * 800.0f) / 50.0f);
  EXPECT_NEAR(trumps[1]->baseAngle, std::atan2(-800.0f, -600.0f), 1e-5f);
  EXPECT_FLOAT_EQ(trumps[1]->angle, trumps[1]->baseAngle);

  // The first cycle drops the armour; later ones raise the link level.
  Step(boss, 100);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.armoured, 0);
  EXPECT_TRUE(Played(SE_PATTERN_CHANGE));
  EXPECT_EQ(gLinkDamageLevel, 0);
  // ChangeState restarts the recall, so 201 updates reach its frame 200 again.
  ChangeState(&boss, 300);
  Step(boss, 201);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(gLinkDamageLevel, 1);
}

// ---- the second form -------------------------------------------------------------------

// Re-coded on frame 0, it moves once more with the leg it had; the new leg
// starts on frame 1 (x drawn first) and takes 300 frames.
TEST_F(Stage4BossTest, TheSecondFormsFirstLegFollowsTheOldOneForAFrame) {
  Enemy& boss = Boss(S4_BOSS_SECOND, 0, 0);
  boss.hittable = 0;
  boss.age = 1;  // clear of the roulettes
  // The old leg's speed and heading, kept from the form before; the frame 0 update moves along
  // them, x 0 to 2.
  boss.speed = 2.0f;
  boss.baseAngle = 0.0f;
  Step(boss);
  EXPECT_FLOAT_EQ(boss.pos.x, 2.0f);
  // Seeded after frame 0 because the new leg draws on frame 1: RandomInt(80) for x, then
  // RandomInt(80) for y.
  SeedRandom(55);
  const float rx = static_cast<float>(RandomInt(80));
  const float ry = static_cast<float>(RandomInt(80));
  SeedRandom(55);
  Step(boss, 299);
  // Not hittable until the leg ends at frame 300.
  EXPECT_EQ(boss.hittable, 0);
  Step(boss);
  // Target x runs from -40 to -119 and y from -200 to -121.
  EXPECT_NEAR(boss.pos.x, -40.0f - rx, 1e-2f);
  EXPECT_NEAR(boss.pos.y, ry - 200.0f, 1e-2f);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.subState, 1);
  Step(boss, 300);
  EXPECT_GE(boss.pos.x, 40.0f - 1e-2f);  // the next leg goes right
}

TEST_F(Stage4BossTest, TheSecondFormsLegsEndTheArmourRaiseTheLinkAndRestartTheChain) {
  struct Case {
    int subState;  // before the leg ends
    uint8_t armoured;
    int linkLevel;
    uint8_t chain;
  };
  // From these cases: the leg ending with subState 3 or later drops the armour and plays the
  // pattern sound; 4, 9 and 14 raise the link level, 5 does not; only 1 restarts the chain timer.
  const Case cases[] = {
      {0, 1, 0, 0}, {1, 1, 0, 1}, {2, 1, 0, 0}, {3, 0, 0, 0}, {4, 0, 1, 0}, {5, 0, 0, 0}, {9, 0, 1, 0}, {14, 0, 1, 0},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    ArmSounds();
    gLinkDamageLevel = 0;
    gChainTimerRunning = 0;
    // Frame 300 is the end of a leg, so one update ends it and starts the next at frame 0, read as
    // 1.
    Enemy& boss = Boss(S4_BOSS_SECOND, 0, 300);
    boss.age = 1;
    boss.armoured = 1;
    boss.subState = c.subState;
    Step(boss);
    EXPECT_EQ(boss.subState, c.subState + 1);
    EXPECT_EQ(boss.stateFrame, 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.subState;
    // Armour is set on before each case, so the sound is heard exactly on the cases where it
    // falls.
    EXPECT_EQ(Played(SE_PATTERN_CHANGE), c.armoured == 0) << c.subState;
    EXPECT_EQ(gLinkDamageLevel, c.linkLevel) << c.subState;
    EXPECT_EQ(gChainTimerRunning, c.chain) << c.subState;
  }
}

// By the boss's age, which runs on across the form changes.
TEST_F(Stage4BossTest, TheSecondFormDropsRoulettesByAgeAndDifficulty) {
  struct Case {
    int difficulty;
    int age;
    size_t roulettes;
    uint8_t side;
    float minX, maxX;
  };
  const Case cases[] = {
      {DIFFICULTY_SUPER, 500, 1, 0, -180.0f, -80.0f}, {DIFFICULTY_SUPER, 700, 1, 1, 80.0f, 180.0f},
      {DIFFICULTY_SUPER, 600, 0, 0, 0.0f, 0.0f},      {DIFFICULTY_HARD, 500, 1, 0, -100.0f, 100.0f},
      {DIFFICULTY_HARD, 900, 1, 1, -100.0f, 100.0f},  {DIFFICULTY_HARD, 600, 0, 0, 0.0f, 0.0f},
      {DIFFICULTY_NORMAL, 600, 1, 0, -80.0f, 80.0f},  {DIFFICULTY_NORMAL, 1100, 1, 1, -80.0f, 80.0f},
      {DIFFICULTY_NORMAL, 200, 0, 0, 0.0f, 0.0f},     {DIFFICULTY_EASY, 100, 1, 1, -80.0f, 80.0f},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S4_BOSS_SECOND, 0, 5);
    boss.age = c.age;
    Step(boss);
    const auto roulettes = RecordsOf(S4_ROULETTE);
    ASSERT_EQ(roulettes.size(), c.roulettes) << c.difficulty << " age " << c.age;
    if (roulettes.empty()) continue;
    EXPECT_EQ(roulettes[0]->side, c.side) << c.difficulty << " age " << c.age;
    EXPECT_GE(roulettes[0]->pos.x, c.minX);
    EXPECT_LE(roulettes[0]->pos.x, c.maxX);
    EXPECT_GE(roulettes[0]->pos.y, -200.0f);
    EXPECT_LE(roulettes[0]->pos.y, -120.0f);
  }
}

// Broken at age 350, the first form's record keeps its age: the second
// form's first roulette comes at age 600, not 100 frames after the break.
TEST_F(Stage4BossTest, AFormBrokenMidRhythmKeepsTheAgeOfItsRecord) {
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& boss = Boss(S4_BOSS_FIRST, 100, 50);
  boss.age = 350;
  // A false return means the record is kept and re-coded rather than removed.
  EXPECT_FALSE(CallStageDestroy(&boss, DESTROY_KILLED));
  EXPECT_EQ(boss.code, S4_BOSS_SECOND);
  EXPECT_EQ(boss.stateFrame, 0);
  EXPECT_EQ(boss.age, 350);
  int firstAge = -1;
  // The age is read before the update, so firstAge is the age on which the roulette came; 600
  // matches the Normal case above.
  for (int i = 0; i < 400 && firstAge < 0; ++i) {
    const int age = boss.age;
    Step(boss);
    if (!RecordsOf(S4_ROULETTE).empty()) firstAge = age;
  }
  EXPECT_EQ(firstAge, 600);
}

// Super draws the height first, the others the x.
TEST_F(Stage4BossTest, ARoulettesPlaceIsDrawnInItsDifficultysOrder) {
  SeedRandom(42);
  // Super's draws are RandomInt(80) for y, then RandomInt(100) for x, so aNext is the second draw
  // after seed 42.
  const int a = RandomInt(80);
  SeedRandom(42);
  // Normal's draws are RandomInt(160) for x, then RandomInt(80) for y.
  const int b = RandomInt(160);
  const int bNext = RandomInt(80);
  SeedRandom(42);
  RandomInt(80);
  const int aNext = RandomInt(100);

  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& boss = Boss(S4_BOSS_SECOND, 0, 5);
  boss.age = 500;
  SeedRandom(42);
  Step(boss);
  Enemy* roulette = RecordsOf(S4_ROULETTE).at(0);
  EXPECT_FLOAT_EQ(roulette->pos.y, static_cast<float>(a) - 200.0f);
  // x = -aNext - 80 keeps Super's side 0 roulette between -80 and -179.
  EXPECT_FLOAT_EQ(roulette->pos.x, -static_cast<float>(aNext) - 80.0f);

  gEnemies.clear();
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& again = Boss(S4_BOSS_SECOND, 0, 5);
  again.age = 100;
  SeedRandom(42);
  Step(again);
  roulette = RecordsOf(S4_ROULETTE).at(0);
  // b - 80 spans -80 to 79, inside Normal's ±80 bounds.
  EXPECT_FLOAT_EQ(roulette->pos.x, static_cast<float>(b) - 80.0f);
  EXPECT_FLOAT_EQ(roulette->pos.y, static_cast<float>(bNext) - 200.0f);
}

// ---- the third form --------------------------------------------------------------------

TEST_F(Stage4BossTest, TheThirdFormsWarningRunsCautionSignsRoundTheField) {
  Enemy& boss = Boss(S4_BOSS_THIRD, 0, 0);
  boss.hittable = 0;
  boss.pos = {0.0f, -200.0f};
  boss.speed = 0.0f;
  // Frames 0 to 9 show no caution signs.
  Step(boss, 10);
  EXPECT_EQ(EffectsOf(EFFECT_CAUTION), 0);
  Step(boss);  // frame 10: the first pair on the side edges
  ASSERT_EQ(gEffects.Count(), 2u);
  EXPECT_FLOAT_EQ(gEffects[0].pos.x, -274.0f);
  EXPECT_FLOAT_EQ(gEffects[0].pos.y, -288.0f);
  EXPECT_FLOAT_EQ(gEffects[1].pos.x, 226.0f);
  EXPECT_FLOAT_EQ(gEffects[1].pos.y, 288.0f);
  Step(boss, 4);  // frame 14: the next pair on the sides, the first along the top and bottom
  ASSERT_EQ(gEffects.Count(), 6u);
  EXPECT_FLOAT_EQ(gEffects[2].pos.x, -226.0f);
  EXPECT_FLOAT_EQ(gEffects[2].pos.y, -240.0f);
  EXPECT_FLOAT_EQ(gEffects[4].pos.x, -168.0f);
  EXPECT_FLOAT_EQ(gEffects[4].pos.y, -288.0f);
  EXPECT_FLOAT_EQ(gEffects[5].pos.x, 168.0f);
  EXPECT_FLOAT_EQ(gEffects[5].pos.y, 336.0f);
  // Frames 15 to 299 bring the count to 44; the update at frame 300 ends the warning.
  Step(boss, 285);
  EXPECT_EQ(EffectsOf(EFFECT_CAUTION), 44);
  EXPECT_NEAR(boss.pos.y, -100.0f - 100.0f / 300.0f, 1e-3f);  // one step short
  EXPECT_EQ(boss.state, 0);
  EXPECT_EQ(boss.hittable, 0);
  Step(boss);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(boss.subState, 0);
}

TEST_F(Stage4BossTest, TheThirdFormsSwaysEndTheArmourRaiseTheLinkAndRestartTheChain) {
  struct Case {
    int subState;  // before the sway ends
    uint8_t armoured;
    int linkLevel;
    uint8_t chain;
  };
  const Case cases[] = {
      {0, 1, 0, 1}, {3, 1, 0, 0}, {4, 0, 0, 0}, {7, 0, 0, 0}, {11, 0, 1, 0}, {13, 0, 0, 0}, {15, 0, 1, 0},
  };
  // Both sides of the sway state, 100 and 110, are covered by the parity of subState.
  UseDifficulty(DIFFICULTY_EASY);  // no big dice
  for (const Case& c : cases) {
    gEnemies.clear();
    ArmSounds();
    gLinkDamageLevel = 0;
    gChainTimerRunning = 0;
    // Frame 200 is the end of a sway, so one update switches side.
    Enemy& boss = Boss(S4_BOSS_THIRD, c.subState % 2 == 0 ? 100 : 110, 200);
    boss.age = 5;
    boss.armoured = 1;
    boss.subState = c.subState;
    Step(boss);
    EXPECT_EQ(boss.state, c.subState % 2 == 0 ? 110 : 100);
    EXPECT_EQ(boss.subState, c.subState + 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.subState;
    EXPECT_EQ(gLinkDamageLevel, c.linkLevel) << c.subState;
    EXPECT_EQ(gChainTimerRunning, c.chain) << c.subState;
  }
}

// Sways alternate sides, each leg of 200 frames drawn x first.
TEST_F(Stage4BossTest, TheThirdFormSwaysFromSideToSide) {
  UseDifficulty(DIFFICULTY_EASY);
  Enemy& boss = Boss(S4_BOSS_THIRD, 100, 1);
  boss.age = 5;
  SeedRandom(9);
  // RandomInt(100) for x then for y: the left target lies at x -50 to -149 and y -180 to -81.
  const float rx = static_cast<float>(RandomInt(100));
  const float ry = static_cast<float>(RandomInt(100));
  SeedRandom(9);
  // Updates at frames 1 to 200 end the sway on its target and switch state to 110.
  Step(boss, 200);
  EXPECT_NEAR(boss.pos.x, -50.0f - rx, 1e-2f);
  EXPECT_NEAR(boss.pos.y, ry - 180.0f, 1e-2f);
  EXPECT_EQ(boss.state, 110);
  Step(boss, 200);
  EXPECT_GE(boss.pos.x, 50.0f - 1e-2f);
  EXPECT_EQ(boss.state, 100);
}

// One dice every 20 frames of age, from the left, bottom, right and top in turn.
TEST_F(Stage4BossTest, TheThirdFormsDiceComeFromEachEdgeInTurn) {
  UseDifficulty(DIFFICULTY_EASY);
  // At age 1 on frame 2 the dice fall on ages 1, 21, 41 and 61.
  Enemy& boss = Boss(S4_BOSS_THIRD, 100, 2);
  boss.age = 1;
  EXPECT_EQ(SpawnFrames(boss, S4_DICE, 80), (std::vector<int>{2, 22, 42, 62}));
  const auto dice = RecordsOf(S4_DICE);
  ASSERT_EQ(dice.size(), 4u);
  EXPECT_FLOAT_EQ(dice[0]->pos.x, -250.0f);
  // Each dice heads into the field from its edge: 0 from the left, -pi / 2 from the bottom, pi
  // from the right, pi / 2 from the top.
  EXPECT_FLOAT_EQ(dice[0]->baseAngle, 0.0f);
  EXPECT_FLOAT_EQ(dice[1]->pos.y, 300.0f);
  EXPECT_FLOAT_EQ(dice[1]->baseAngle, -kPi / 2.0f);
  EXPECT_FLOAT_EQ(dice[2]->pos.x, 250.0f);
  EXPECT_FLOAT_EQ(dice[2]->baseAngle, kPi);
  EXPECT_FLOAT_EQ(dice[3]->pos.y, -300.0f);
  EXPECT_FLOAT_EQ(dice[3]->baseAngle, kPi / 2.0f);
  for (const Enemy* d : dice) {
    // Born still, unseen and not hittable.
    EXPECT_FLOAT_EQ(d->speed, 0.0f);
    EXPECT_FLOAT_EQ(d->alpha, 0.0f);
    EXPECT_EQ(d->hittable, 0);
  }
  EXPECT_GE(dice[0]->pos.y, -290.0f);
  EXPECT_LE(dice[0]->pos.y, 290.0f);
  EXPECT_GE(dice[1]->pos.x, -240.0f);
  EXPECT_LE(dice[1]->pos.x, 240.0f);
  EXPECT_TRUE(RecordsOf(S4_BIG_DICE).empty());
}

TEST_F(Stage4BossTest, TheThirdFormsBigDiceComeByAgeAndDifficulty) {
  struct Case {
    int difficulty;
    int age;
    size_t bigDice;
    float speed;
  };
  const Case cases[] = {
      {DIFFICULTY_SUPER, 402, 2, 3.5f}, {DIFFICULTY_SUPER, 352, 0, 0.0f},  {DIFFICULTY_HARD, 352, 1, 3.0f},
      {DIFFICULTY_HARD, 402, 0, 0.0f},  {DIFFICULTY_NORMAL, 802, 1, 1.5f}, {DIFFICULTY_EASY, 402, 0, 0.0f},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S4_BOSS_THIRD, 110, 5);
    boss.age = c.age;
    Step(boss);
    const auto dice = RecordsOf(S4_BIG_DICE);
    ASSERT_EQ(dice.size(), c.bigDice) << c.difficulty << " age " << c.age;
    for (const Enemy* d : dice) {
      EXPECT_FLOAT_EQ(d->speed, c.speed);
      // Each big dice starts on the circle of radius 400 round the origin, open to hits but
      // armoured.
      EXPECT_NEAR(std::hypot(d->pos.x, d->pos.y), 400.0f, 1e-2f);
      EXPECT_EQ(d->hittable, 1);
      EXPECT_EQ(d->armoured, 1);
      EXPECT_EQ(d->state, 0);
      EXPECT_GE(d->baseAngle, -kPi);
      EXPECT_LE(d->baseAngle, kPi);
    }
  }
}

// The place's angle first, then the spread of the heading, wrapped.
TEST_F(Stage4BossTest, ABigDiceDrawsItsPlaceThenItsHeading) {
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& boss = Boss(S4_BOSS_THIRD, 100, 5);
  boss.age = 2;
  SeedRandom(17);
  const float a = Turn(RandomInt(360));
  // RandomInt(360) picks the place's angle, then RandomInt(20) the spread.
  const int spread = RandomInt(20);
  SeedRandom(17);
  Step(boss);
  const auto dice = RecordsOf(S4_BIG_DICE);
  ASSERT_EQ(dice.size(), 1u);
  EXPECT_NEAR(dice[0]->pos.x, 400.0f * std::cos(a), 1e-3f);
  EXPECT_NEAR(dice[0]->pos.y, 400.0f * std::sin(a), 1e-3f);
  // The heading points back through the centre with an offset of (10 - spread) / 20: spread 0
  // gives +0.5, spread 19 gives -0.45.
  float heading = a + kPi + (10.0f - static_cast<float>(spread)) / 10.0f * 0.5f;
  WrapAngle(&heading);
  EXPECT_FLOAT_EQ(dice[0]->baseAngle, heading);
}

// ---- the last form ---------------------------------------------------------------------

// Arrived one step short, it sends the timeline into its talk section and holds the fight.
TEST_F(Stage4BossTest, TheLastFormArrivesAndHoldsTheFightForItsTalk) {
  Enemy& boss = Boss(S4_BOSS_LAST, 0, 0);
  boss.hittable = 0;
  boss.pos = {0.0f, -150.0f};
  boss.speed = 0.0f;
  gStageSection = SECTION_BOSS_FIGHT;
  gSectionFrame = 77;
  // All set on, and the section frame set to 77, so the arrival can be seen clearing them.
  gCombatEnabled = gPauseEnabled = gFireEnabled = gChainTimerRunning = 1;
  Step(boss, 100);
  // 100 updates leave it at -100.5; the next one starts the talk without moving.
  EXPECT_NEAR(boss.pos.y, -100.5f, 1e-3f);
  EXPECT_EQ(gStageSection, SECTION_BOSS_FIGHT);
  Step(boss);
  EXPECT_NEAR(boss.pos.y, -100.5f, 1e-3f);
  EXPECT_EQ(boss.state, 90);
  EXPECT_EQ(gStageSection, SECTION_BOSS_TALK_2);
  EXPECT_EQ(gSectionFrame, 0);
  EXPECT_EQ(gCombatEnabled, 0);
  EXPECT_EQ(gPauseEnabled, 0);
  EXPECT_EQ(gFireEnabled, 0);
  EXPECT_EQ(gChainTimerRunning, 0);

  // While the talk runs it waits; then the card sinks in from above.
  gConversationActive = 1;
  Step(boss, 50);
  EXPECT_EQ(boss.state, 90);
  EXPECT_TRUE(RecordsOf(S4_CARD).empty());
  gConversationActive = 0;
  Step(boss);
  // Still not hittable; the card appears at (0, -160), unseen, moving at speed 3.
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(boss.armoured, 1);
  const auto cards = RecordsOf(S4_CARD);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_FLOAT_EQ(cards[0]->pos.x, 0.0f);
  EXPECT_FLOAT_EQ(cards[0]->pos.y, -160.0f);
  EXPECT_FLOAT_EQ(cards[0]->alpha, 0.0f);
  EXPECT_FLOAT_EQ(cards[0]->speed, 3.0f);
}

TEST_F(Stage4BossTest, WithTheDialogueSkippedTheLastFormGoesOnTheNextFrame) {
  gRunSettings.skipDialogue = 1;
  // Frame 100 is the arrival, so one update goes to state 90.
  Enemy& boss = Boss(S4_BOSS_LAST, 0, 100);
  Step(boss);
  EXPECT_EQ(boss.state, 90);
  // With dialogue skipped no conversation is started, so the next update leaves the wait.
  EXPECT_EQ(gConversationActive, 0);
  Step(boss);
  EXPECT_EQ(boss.state, 100);
}

TEST_F(Stage4BossTest, TheLastFormsCutinBringsTheFigure) {
  Enemy& boss = Boss(S4_BOSS_LAST, 100, 1);
  boss.hittable = 0;
  // A speed left set, to show the boss holds its place through the cut-in state.
  boss.speed = 4.0f;
  const Point at = boss.pos;
  // Frames 1 to 149 pass with no cut-in; frame 150 starts it.
  Step(boss, 149);
  EXPECT_EQ(gCutinRunning, 0);
  Step(boss);
  EXPECT_EQ(gCutinActive[CUTIN_STAGE4_BOSS], 1);
  // Frames 151 to 164 are silent; frame 165 plays the sound.
  Step(boss, 14);
  EXPECT_FALSE(Played(SE_STAGE_43));
  Step(boss);
  EXPECT_TRUE(Played(SE_STAGE_43));
  // Frames 166 to 199 show no figure; frame 200 places its anchor at (0, -80).
  Step(boss, 34);
  EXPECT_TRUE(RecordsOf(S4_FIGURE).empty());
  Step(boss);
  const auto anchors = RecordsOf(S4_FIGURE);
  ASSERT_EQ(anchors.size(), 1u);
  EXPECT_FLOAT_EQ(anchors[0]->pos.x, 0.0f);
  EXPECT_FLOAT_EQ(anchors[0]->pos.y, -80.0f);
  EXPECT_EQ(gEnemies.size(), 6u);  // the boss and the figure's five records
  // Frames 201 to 499 keep the boss out of reach; frame 500 opens the hover.
  Step(boss, 299);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 0);
  Step(boss);
  EXPECT_EQ(boss.state, 200);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_FLOAT_EQ(boss.speed, 0.0f);
  EXPECT_FLOAT_EQ(boss.pos.x, at.x);  // it never moved
  EXPECT_FLOAT_EQ(boss.pos.y, at.y);
}

// It waits 100 frames, then crosses to the other side in 200 (x drawn first).
TEST_F(Stage4BossTest, TheLastFormHoversFromSideToSide) {
  Enemy& boss = Boss(S4_BOSS_LAST, 200, 1);
  boss.pos = {-60.0f, -130.0f};
  boss.speed = 3.0f;
  // Frames 1 to 99: the speed of 3 does not move it.
  Step(boss, 99);
  EXPECT_FLOAT_EQ(boss.pos.x, -60.0f);
  // Seeded after frame 99, before the draws: RandomInt(60) for x, then RandomInt(30) for y, giving
  // x 50 to 109 and y -120 to -149.
  SeedRandom(3);
  const float rx = static_cast<float>(RandomInt(60));
  const float ry = static_cast<float>(RandomInt(30));
  SeedRandom(3);
  Step(boss, 100);
  EXPECT_EQ(gChainTimerRunning, 0);
  // The chain timer starts on frame 200.
  Step(boss);
  EXPECT_EQ(gChainTimerRunning, 1);
  Step(boss, 99);
  EXPECT_NEAR(boss.pos.x, 50.0f + rx, 1e-2f);
  EXPECT_NEAR(boss.pos.y, -120.0f - ry, 1e-2f);
  EXPECT_EQ(boss.state, 200);
  // Frame 300 ends the hover, moving to state 201 with the boss left on its target; the next
  // crossing ends at or left of -50.
  Step(boss);
  EXPECT_EQ(boss.state, 201);
  EXPECT_NEAR(boss.pos.x, 50.0f + rx, 1e-2f);
  Step(boss, 300);
  EXPECT_LE(boss.pos.x, -50.0f + 1e-2f);
}

TEST_F(Stage4BossTest, TheLastFormsHoversEndTheArmourAndRaiseTheLink) {
  struct Case {
    int state;  // before the hover ends
    uint8_t armoured;
    int linkLevel;
  };
  // From these cases: armour falls when the hover ending is state 205 or later, the link level
  // rises after 207 and 211 but not 206 or 209, and each end makes the boss hittable.
  const Case cases[] = {{200, 1, 0}, {204, 1, 0}, {205, 0, 0}, {206, 0, 0}, {207, 0, 1}, {211, 0, 1}, {209, 0, 0}};
  for (const Case& c : cases) {
    gEnemies.clear();
    ArmSounds();
    gLinkDamageLevel = 0;
    // Frame 300 is the end of a hover, so one update ends it.
    Enemy& boss = Boss(S4_BOSS_LAST, c.state, 300);
    boss.armoured = 1;
    boss.hittable = 0;
    Step(boss);
    EXPECT_EQ(boss.state, c.state + 1);
    EXPECT_EQ(boss.hittable, 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.state;
    EXPECT_EQ(Played(SE_PATTERN_CHANGE), c.armoured == 0) << c.state;
    EXPECT_EQ(gLinkDamageLevel, c.linkLevel) << c.state;
  }
}

}  // namespace
