// Stage 4's mid-boss: the root waking its parts side by side with the
// sections, its glides and darts by difficulty, the guns' fans, the pods
// that open once their guns are wrecked, the core's cut-in, armour and fans,
// the wrecks' smoke, and the group sinking away as one; the fly-over and the
// spare group's root.
#include <cmath>
#include <utility>
#include <vector>

#include "app/sound.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "presentation/cutins.h"
#include "stage4_fixture.h"
#include "stages/enemy_state.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_sounds.h"

namespace {

// Each test starts in section 6, where the root stays asleep, with motion blur on and the four
// watched sounds armed; TearDown puts their handles back to -1 and clears their cooldowns.
class Stage4MidBossTest : public Stage4StartedTest {
 protected:
  // The sounds these tests read, either as gSeReady dropping to 0 or as a cooldown such as 16 or
  // 100, so SetUp and TearDown arm and clear exactly these ids.
  static constexpr int kSounds[] = {SE_S4_HELICOPTER, SE_S4_BURST, SE_BANG, SE_PATTERN_CHANGE};

  void SetUp() override {
    Stage4StartedTest::SetUp();
    gConfig.motionBlur = 1;
    // Section 6 keeps the root in state 0; tests that need a phase set section 7, 8, 9 or 11
    // themselves.
    gStageSection = 6;
    ArmSounds();
  }
  void TearDown() override {
    for (int id : kSounds) {
      gSeHandles[id] = -1;
      gSeCooldown[id] = 0;
    }
    Stage4StartedTest::TearDown();
  }

  // Stand-in handles, so that a played sound shows as a closed gate and its cooldown.
  static void ArmSounds() {
    for (int id : kSounds) {
      // 1000 + id gives each sound its own non-negative handle, and gSeReady 1 with cooldown 0
      // leaves every gate open, so the first play in a test is the one observed.
      gSeHandles[id] = 1000 + id;
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
  }

  // The difficulty is a global read by the behaviours, so each case sets it before stepping.
  static void UseDifficulty(int difficulty) { gDifficulty = difficulty; }

  // The group as the timeline starts it, posed once.
  static Enemy& Group() {
    // The spawner record at y -700 builds the group during one UpdateEnemies; the reference points
    // into gEnemies, so a test that clears gEnemies calls Group again rather than reusing an old
    // one.
    Spawn(S4_MIDBOSS, {0.0f, -700.0f});
    UpdateEnemies();
    return *FindEnemyByType(S4_ROW_MIDBOSS);
  }

  // The part is looked up by row on each call, so it is whichever record of that row is first in
  // gEnemies now.
  static Enemy& Part(int row) {
    Enemy* e = FindEnemyByType(row);
    EXPECT_NE(e, nullptr) << "no record of row " << row;
    return *e;
  }

  // One update of a single record as the enemy loop makes it, without the
  // other records' behaviours.
  static void Step(Enemy& e, int n = 1) {
    // The behaviour runs first and must report the record alive; age and stateFrame rise only
    // afterwards, so the behaviour sees the frame numbers a test set before calling Step.
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(Stage4UpdateEnemy(&e));
      e.age += 1;
      e.stateFrame += 1;
    }
  }

  // The darts a root in `state` launches from frame `from` to frame `to`: (frame, side).
  static std::vector<std::pair<int, int>> DartsBetween(Enemy& root, int state, int from, int to) {
    // State and frame are written directly, without ChangeState, so the window can start
    // mid-phase; a frame counts as a launch when the dart count grew, and its side is read off the
    // newest dart.
    root.state = state;
    root.stateFrame = from;
    std::vector<std::pair<int, int>> darts;
    for (int f = from; f <= to; ++f) {
      // Each f is the stateFrame the root saw, since Step advances it only after the behaviour.
      const size_t before = RecordsOf(S4_MIDBOSS_DART).size();
      Step(root);
      const auto now = RecordsOf(S4_MIDBOSS_DART);
      if (now.size() > before) darts.emplace_back(f, now.back()->side);
    }
    return darts;
  }

  static bool AnyBulletMovingAt(float angle) {
    for (size_t i = 0; i < gEnemyBullets.Count(); ++i) {
      // std::remainder by 2π folds the difference into [-π, π], so an angle stored a whole turn
      // away still matches.
      if (std::fabs(std::remainder(gEnemyBullets[i].moveAngle - angle, MATH_TWO_PI_F)) < 1e-3f) return true;
    }
    return false;
  }
};

// ---- the root --------------------------------------------------------------------

TEST_F(Stage4MidBossTest, TheRootSinksIntoViewAndWakesEachSideWithItsSection) {
  Enemy& root = Group();
  const float y = root.pos.y;
  // The asleep root sinks one pixel a frame: 100 updates move it from y to y + 100, and the core
  // and left pod keep their places relative to it.
  for (int i = 0; i < 100; ++i) UpdateEnemies();
  EXPECT_FLOAT_EQ(root.pos.y, y + 100.0f);
  EXPECT_FLOAT_EQ(Part(S4_ROW_MIDBOSS_CORE).pos.y, root.pos.y);
  EXPECT_FLOAT_EQ(Part(S4_ROW_MIDBOSS_LEFT_POD).pos.x, root.pos.x - 178.0f);
  // In section 6 no record of the group has left state 0 or can be hit.
  for (Enemy& e : gEnemies) {
    EXPECT_EQ(e.state, 0) << e.code;
    EXPECT_EQ(e.hittable, 0) << e.code;
  }

  const int left[] = {S4_ROW_MIDBOSS_LEFT_POD, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN};
  const int right[] = {S4_ROW_MIDBOSS_RIGHT_POD, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN, S4_ROW_MIDBOSS_RIGHT_INNER_GUN};
  const int core[] = {S4_ROW_MIDBOSS_CORE, S4_ROW_MIDBOSS_LOWER_LEFT, S4_ROW_MIDBOSS_LOWER_RIGHT};
  // Section 7 moves the root to phase 100 and wakes only the left pod and its two guns.
  gStageSection = 7;
  Step(root);
  EXPECT_EQ(root.state, 100);
  for (int row : left) EXPECT_EQ(Part(row).state, 100) << row;
  for (int row : right) EXPECT_EQ(Part(row).state, 0) << row;
  for (int row : core) EXPECT_EQ(Part(row).state, 0) << row;

  root.stateFrame = 1;  // clear of the darts
  // Section 8 moves the root to 200 and wakes the right side; the core and lower parts still
  // sleep.
  gStageSection = 8;
  Step(root);
  EXPECT_EQ(root.state, 200);
  for (int row : right) EXPECT_EQ(Part(row).state, 100) << row;
  for (int row : core) EXPECT_EQ(Part(row).state, 0) << row;

  root.stateFrame = 1;
  // Section 9 brings phase 300 and wakes the core and both lower parts, each in a fresh state at
  // stateFrame 0.
  gStageSection = 9;
  Step(root);
  EXPECT_EQ(root.state, 300);
  for (int row : core) {
    EXPECT_EQ(Part(row).state, 100) << row;
    EXPECT_EQ(Part(row).stateFrame, 0) << row;
  }

  root.stateFrame = 1;
  gStageSection = 11;
  Step(root);
  EXPECT_EQ(root.state, 900);
}

// The glide's target is drawn x first on frame 1 of every 400; it takes 300
// frames and the bob adds half a pixel of sine a frame.
TEST_F(Stage4MidBossTest, EachPhaseGlidesToAPointOfItsOwnBox) {
  struct Case {
    int state;
    int section;
    float x0, y0;  // the target with both draws 0
  };
  // The end point is the target minus the draws, x0 - rx and y0 - ry with each draw in 0..99, so
  // phase 100 lands within x -99..0 and y -199..-100.
  const Case cases[] = {{100, 7, 0.0f, -100.0f}, {200, 8, 100.0f, -100.0f}, {300, 9, 50.0f, -150.0f}};
  for (const Case& c : cases) {
    gEnemies.clear();
    Enemy& root = Group();
    // Speed 0 and a start off the box show the glide alone carries it; stateFrame 1 is a glide
    // frame and age 123 fixes the bob's phase.
    root.pos = {20.0f, -300.0f};
    root.speed = 0.0f;
    root.state = c.state;
    root.stateFrame = 1;
    root.age = 123;
    gStageSection = c.section;
    UseDifficulty(DIFFICULTY_EASY);
    // Seeding 99, drawing x then y and seeding 99 again makes the root's own two draws repeat
    // these values in that order.
    SeedRandom(99);
    const float rx = static_cast<float>(RandomInt(100));
    const float ry = static_cast<float>(RandomInt(100));
    SeedRandom(99);
    float bob = 0.0f;
    for (int f = 1; f <= 300; ++f) {
      // The bob uses the age before Step raises it, so the first frame adds 0.5 × sin(2π × 123 /
      // 500).
      bob += 0.5f * std::sin(MATH_TWO_PI_F * static_cast<float>(root.age % 500) / 500.0f);
      Step(root);
    }
    EXPECT_NEAR(root.pos.x, c.x0 - rx, 0.05f) << c.state;
    EXPECT_NEAR(root.pos.y, c.y0 - ry + bob, 0.05f) << c.state;
    // Then it hangs, bobbing only, until the next glide.
    const float x = root.pos.x;
    // Fifty frames after the glide x is unchanged; only y still moves with the bob.
    Step(root, 50);
    EXPECT_FLOAT_EQ(root.pos.x, x) << c.state;
  }
}

TEST_F(Stage4MidBossTest, TheRootLaunchesDartsOnTheFramesOfItsPhaseAndDifficulty) {
  using Darts = std::vector<std::pair<int, int>>;
  struct Case {
    int difficulty;
    int state;
    int from, to;
    Darts darts;
  };
  // Side 0 launches in phase 100, side 1 in phase 200, and the sides alternate in phase 300;
  // Normal's phase 100 starts at 240 and repeats every 15 frames, Super's starts at 200 every 8.
  const Case cases[] = {
      {DIFFICULTY_SUPER, 100, 190, 230, {{200, 0}, {208, 0}, {216, 0}, {224, 0}}},
      {DIFFICULTY_HARD, 100, 190, 240, {{200, 0}, {210, 0}, {220, 0}, {230, 0}, {240, 0}}},
      {DIFFICULTY_NORMAL, 100, 230, 300, {{240, 0}, {255, 0}, {270, 0}, {285, 0}, {300, 0}}},
      {DIFFICULTY_EASY, 100, 230, 300, {{240, 0}, {260, 0}, {280, 0}, {300, 0}}},
      {DIFFICULTY_NORMAL, 200, 630, 700, {{645, 1}, {660, 1}, {675, 1}, {690, 1}}},
      {DIFFICULTY_SUPER, 300, 1040, 1100, {}},  // not before frame 1200
      {DIFFICULTY_SUPER, 300, 1440, 1480, {{1456, 0}, {1464, 1}, {1472, 0}, {1480, 1}}},
      {DIFFICULTY_HARD, 300, 1440, 1480, {{1450, 1}, {1460, 0}, {1470, 1}, {1480, 0}}},
      {DIFFICULTY_NORMAL, 300, 1490, 1520, {{1500, 0}, {1510, 1}, {1520, 0}}},
      {DIFFICULTY_EASY, 300, 1490, 1530, {{1500, 1}, {1512, 0}, {1524, 1}}},
  };
  // Indexed by state / 100, so phase 100 runs under section 7, 200 under 8 and 300 under 9, and
  // the root is not moved on mid-window; index 0 is unused.
  const int sections[] = {0, 7, 8, 9};
  for (const Case& c : cases) {
    gEnemies.clear();
    Enemy& root = Group();
    UseDifficulty(c.difficulty);
    gStageSection = sections[c.state / 100];
    EXPECT_EQ(DartsBetween(root, c.state, c.from, c.to), c.darts)
        << "difficulty " << c.difficulty << " state " << c.state;
  }
}

// The spread is one draw after the glide's; the root's position is read before the spawn.
TEST_F(Stage4MidBossTest, ADartLeavesTheRootToItsSideSpreadByOneDraw) {
  Enemy& root = Group();
  // Frame 240 on Normal in phase 100 is a launch frame but not a glide frame, so the only draw of
  // the frame is the spread's.
  root.pos = {30.0f, -150.0f};
  UseDifficulty(DIFFICULTY_NORMAL);
  gStageSection = 7;
  root.state = 100;
  root.stateFrame = 240;
  SeedRandom(31);
  // r is in 0..19, so the spread (r - 10) / 10 × 0.5 runs from -0.5 to 0.45 radians around the
  // side's heading; r 3 gives -0.35.
  const int r = RandomInt(20);
  SeedRandom(31);
  root.speed = 0.0f;
  Step(root);
  const auto darts = RecordsOf(S4_MIDBOSS_DART);
  ASSERT_EQ(darts.size(), 1u);
  // The dart sits where the root was after this frame's bob, which was computed from the age
  // before Step raised it, hence age - 1.
  const float bob = 0.5f * std::sin(MATH_TWO_PI_F * static_cast<float>((root.age - 1) % 500) / 500.0f);
  EXPECT_FLOAT_EQ(darts[0]->pos.x, 30.0f);
  EXPECT_FLOAT_EQ(darts[0]->pos.y, -150.0f + bob);
  EXPECT_FLOAT_EQ(darts[0]->speed, 6.0f);
  EXPECT_EQ(darts[0]->side, 0);
  EXPECT_FLOAT_EQ(darts[0]->baseAngle, MATH_PI_F + (static_cast<float>(r) - 10.0f) / 10.0f * 0.5f);
  // A left-side launch leaves the burst sound at cooldown 16 and starts the rotor's at 100.
  EXPECT_EQ(gSeCooldown[SE_S4_BURST], 16);
  EXPECT_EQ(gSeCooldown[SE_S4_HELICOPTER], 100);

  // The right side's darts keep their sound apart for 20 frames.
  ArmSounds();
  root.state = 200;
  root.stateFrame = 240;
  gStageSection = 8;
  SeedRandom(31);
  Step(root);
  const auto now = RecordsOf(S4_MIDBOSS_DART);
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[1]->side, 1);
  // The right side's heading is 0, so its angle is the spread alone, with r repeated by seeding 31
  // again.
  EXPECT_FLOAT_EQ(now[1]->baseAngle, (static_cast<float>(r) - 10.0f) / 10.0f * 0.5f);
  EXPECT_EQ(gSeCooldown[SE_S4_BURST], 20);
}

TEST_F(Stage4MidBossTest, ADartLaunchPutsOffThePhaseChangeByOneFrame) {
  Enemy& root = Group();
  UseDifficulty(DIFFICULTY_NORMAL);
  root.state = 100;
  root.stateFrame = 240;
  gStageSection = 8;
  // Section 8 is already set on a launch frame: the dart goes out while the phase stays 100 and
  // the right pod sleeps, and the change follows one frame later.
  Step(root);
  EXPECT_EQ(RecordsOf(S4_MIDBOSS_DART).size(), 1u);
  EXPECT_EQ(root.state, 100);
  EXPECT_EQ(Part(S4_ROW_MIDBOSS_RIGHT_POD).state, 0);
  Step(root);
  EXPECT_EQ(root.state, 200);
  EXPECT_EQ(Part(S4_ROW_MIDBOSS_RIGHT_POD).state, 100);
}

// Falling ever faster, the root takes every wreck with it in the frame it passes y 600.
TEST_F(Stage4MidBossTest, TheRootSinksAwayWithTheWholeGroupAndEndsTheFight) {
  Enemy& root = Group();
  Part(S4_ROW_MIDBOSS_CORE).state = S4_WRECKED;
  Part(S4_ROW_MIDBOSS_LEFT_POD).state = S4_WRECKED;
  // The core and left pod are wrecked along with the root, which starts at speed 0 ten pixels
  // above y 600.
  root.state = S4_WRECKED;
  root.stateFrame = 0;
  root.speed = 0.0f;
  root.pos = {0.0f, 590.0f};
  ArmSounds();
  UpdateEnemies();
  // Speed grows by 0.01 a frame and is then added to y: 590 + 0.01 = 590.01.
  EXPECT_FLOAT_EQ(root.speed, 0.01f);
  EXPECT_FLOAT_EQ(root.pos.y, 590.01f);
  EXPECT_EQ(gSeCooldown[SE_S4_HELICOPTER], 0);  // the rotor is quiet now
  int frames = 1;
  while (!gEnemies.empty() && frames < 100) {
    EXPECT_EQ(gBossKilled, 0);
    // The ten records stay together while the root sinks, and the kill is not counted before they
    // go.
    EXPECT_EQ(gEnemies.size(), 10u);
    UpdateEnemies();
    ++frames;
  }
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_EQ(frames, 45);  // 0.01 + 0.02 + ... passes 10 pixels on the 45th frame
  // The frame the group goes, the kill is counted with a white-out, the bang sound and a 10-frame
  // screen shake.
  EXPECT_EQ(gBossKilled, 1);
  EXPECT_EQ(EffectsOf(EFFECT_WHITE_OUT), 1);
  EXPECT_EQ(gSeReady[SE_BANG], 0);
  EXPECT_EQ(gScreenShake.holdFrames, 10);
}

// ---- the guns and the pods ----------------------------------------------------------

TEST_F(Stage4MidBossTest, AGunIsHittableArmouredFromFrame200AndFansByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> fireFrames;  // within frames 90..130
    int volleys;
  };
  // Super and Hard fire every 4 frames from 100, Normal every 5 from 100 and Easy every 5 from
  // 120; Super's volley is 5 bullets of pattern 840, the others' 3.
  const Case cases[] = {
      {DIFFICULTY_SUPER, {100, 104, 108, 112, 116, 120, 124, 128}, 5},
      {DIFFICULTY_HARD, {100, 104, 108, 112, 116, 120, 124, 128}, 3},
      {DIFFICULTY_NORMAL, {100, 105, 110, 115, 120, 125, 130}, 3},
      {DIFFICULTY_EASY, {120, 125, 130}, 3},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Group();
    UseDifficulty(c.difficulty);
    Enemy& gun = Part(S4_ROW_MIDBOSS_LEFT_OUTER_GUN);
    // ChangeState enters the firing state, then stateFrame 90 starts the window ten frames before
    // the earliest volley in the table.
    ChangeState(&gun, 100);
    gun.stateFrame = 90;
    std::vector<int> fired;
    for (int f = 90; f <= 130; ++f) {
      const int before = BulletsOf(840);
      Step(gun);
      const int added = BulletsOf(840) - before;
      if (added > 0) {
        fired.push_back(f);
        EXPECT_EQ(added, c.volleys) << "difficulty " << c.difficulty << " frame " << f;
      }
    }
    EXPECT_EQ(fired, c.fireFrames) << "difficulty " << c.difficulty;
    EXPECT_EQ(gun.hittable, 0);
    // At frame 200 the gun becomes hittable but armoured.
    gun.stateFrame = 200;
    Step(gun);
    EXPECT_EQ(gun.hittable, 1);
    EXPECT_EQ(gun.armoured, 1);
  }
}

// The fan turns a full circle every 60 frames; the right inner gun turns the other way.
TEST_F(Stage4MidBossTest, TheRightInnerGunSpinsAgainstTheOtherThree) {
  Group();
  UseDifficulty(DIFFICULTY_NORMAL);
  const int rows[] = {S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN,
                      S4_ROW_MIDBOSS_RIGHT_INNER_GUN};
  for (int row : rows) {
    gEnemyBullets.Clear();
    Enemy& gun = Part(row);
    gun.state = 100;
    gun.stateFrame = 110;  // 2 pi * 50 / 60 one way or the other
    Step(gun);
    ASSERT_EQ(gEnemyBullets.Count(), 3u) << row;
    // 110 is 60 + 50, so the full turn drops out and the angle is 2π × 50 / 60, about 5.24
    // radians, or its negative for the right inner gun.
    const float turn = MATH_TWO_PI_F * 50.0f / 60.0f;
    const float expected = row == S4_ROW_MIDBOSS_RIGHT_INNER_GUN ? -turn : turn;
    EXPECT_TRUE(AnyBulletMovingAt(expected)) << row;
    // Checking that the mirrored angle is absent rules out a fan that holds both signs.
    EXPECT_FALSE(AnyBulletMovingAt(-expected)) << row;
  }
}

TEST_F(Stage4MidBossTest, APodOpensOnlyOnceBothItsGunsAreWrecked) {
  struct Case {
    int pod;
    int outer, inner;
  };
  const Case cases[] = {
      {S4_ROW_MIDBOSS_LEFT_POD, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN},
      {S4_ROW_MIDBOSS_RIGHT_POD, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN, S4_ROW_MIDBOSS_RIGHT_INNER_GUN},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    Group();
    Enemy& pod = Part(c.pod);
    // Awake with both guns whole, the pod stays unhittable for five frames.
    pod.state = 100;
    Step(pod, 5);
    EXPECT_EQ(pod.hittable, 0);
    // One wrecked gun is not enough: the pod stays in state 100.
    Part(c.outer).state = S4_WRECKED;
    Step(pod, 5);
    EXPECT_EQ(pod.state, 100) << c.pod;
    // The other side's guns do not count.
    const int otherInner = c.inner == S4_ROW_MIDBOSS_LEFT_INNER_GUN ? S4_ROW_MIDBOSS_RIGHT_INNER_GUN
                                                                    : S4_ROW_MIDBOSS_LEFT_INNER_GUN;
    Part(otherInner).state = S4_WRECKED;
    Step(pod);
    EXPECT_EQ(pod.state, 100) << c.pod;
    Part(c.inner).state = S4_WRECKED;
    Step(pod);
    // With both its own guns wrecked the pod opens in state 200; stateFrame reads 1 because the
    // new state starts at 0 and Step then raises it.
    EXPECT_EQ(pod.state, 200) << c.pod;
    EXPECT_EQ(pod.stateFrame, 1);
    EXPECT_EQ(pod.hittable, 1);
    // Set back to sleep by a time-out, it cannot be hit.
    pod.state = 0;
    // Whether the pod can be hit follows its state each frame rather than staying set once it has
    // opened.
    Step(pod);
    EXPECT_EQ(pod.hittable, 0);
  }
}

TEST_F(Stage4MidBossTest, TheLowerPartsOpenAtFrame1500) {
  Group();
  for (int row : {S4_ROW_MIDBOSS_LOWER_LEFT, S4_ROW_MIDBOSS_LOWER_RIGHT}) {
    Enemy& part = Part(row);
    part.state = 100;
    // At frame 1499 the part stays shut; the step at 1500 makes it hittable and armoured.
    part.stateFrame = 1499;
    Step(part);
    EXPECT_EQ(part.hittable, 0);
    Step(part);
    EXPECT_EQ(part.hittable, 1);
    EXPECT_EQ(part.armoured, 1);
  }
}

// ---- the core -------------------------------------------------------------------------

TEST_F(Stage4MidBossTest, TheCoreOpensWithTheCutinAndDropsItsArmourAtFrame2500) {
  Group();
  Enemy& core = Part(S4_ROW_MIDBOSS_CORE);
  gCutinRunning = 0;
  core.state = 100;
  // At frame 449 nothing opens; at 450 the core becomes hittable and armoured and starts the stage
  // 4 mid-boss cut-in.
  core.stateFrame = 449;
  Step(core);
  EXPECT_EQ(core.hittable, 0);
  EXPECT_EQ(gCutinRunning, 0);
  Step(core);
  EXPECT_EQ(core.hittable, 1);
  EXPECT_EQ(core.armoured, 1);
  EXPECT_EQ(gCutinRunning, 1);
  EXPECT_EQ(gCutinActive[CUTIN_STAGE4_MIDBOSS], 1);
  // The armour holds through frame 2499 and drops at 2500, when the pattern-change sound plays.
  core.stateFrame = 2499;
  Step(core);
  EXPECT_EQ(core.armoured, 1);
  Step(core);
  EXPECT_EQ(core.armoured, 0);
  EXPECT_EQ(gSeReady[SE_PATTERN_CHANGE], 0);
}

TEST_F(Stage4MidBossTest, TheCoresSpinningFansComeByDifficultyFromFrame1500) {
  struct Case {
    int difficulty;
    int frame;
    int volleys;  // pattern 810 bullets fired on that frame
  };
  // Super fires 4 bullets from 1500 and still at 1890 but not at 1910; Hard fires 5 at 1504 and
  // 1800 but not at 1510 or 1808; Normal and Easy fire 4 at 1510, Normal none at 1810 and Easy
  // none at 1515.
  const Case cases[] = {
      {DIFFICULTY_SUPER, 1490, 0},  {DIFFICULTY_SUPER, 1500, 4}, {DIFFICULTY_SUPER, 1890, 4},
      {DIFFICULTY_SUPER, 1910, 0},  {DIFFICULTY_HARD, 1504, 5},  {DIFFICULTY_HARD, 1800, 5},
      {DIFFICULTY_HARD, 1808, 0},   {DIFFICULTY_HARD, 1510, 0},  {DIFFICULTY_NORMAL, 1510, 4},
      {DIFFICULTY_NORMAL, 1810, 0}, {DIFFICULTY_EASY, 1510, 4},  {DIFFICULTY_EASY, 1515, 0},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Group();
    UseDifficulty(c.difficulty);
    Enemy& core = Part(S4_ROW_MIDBOSS_CORE);
    core.state = 100;
    core.stateFrame = c.frame;
    Step(core);
    EXPECT_EQ(BulletsOf(810), c.volleys) << "difficulty " << c.difficulty << " frame " << c.frame;
  }
}

// The spin reverses every 500 frames; the link level rises at 2000, 3000, ... only.
TEST_F(Stage4MidBossTest, TheCoresFanReversesEvery500FramesAndRaisesTheLinkLevel) {
  Group();
  UseDifficulty(DIFFICULTY_NORMAL);
  Enemy& core = Part(S4_ROW_MIDBOSS_CORE);
  core.state = 100;
  // Each angle is the frame modulo 400: 1540 leaves 340 and 2040 leaves 40, with the sign set by
  // the 500-frame block the frame falls in.
  const struct {
    int frame;
    float angle;
  } cases[] = {
      {1540, MATH_TWO_PI_F * 340.0f / 400.0f},  // 1540 div 500 = 3: one way
      {2040, -MATH_TWO_PI_F * 40.0f / 400.0f},  // 4: the other
  };
  for (const auto& c : cases) {
    gEnemyBullets.Clear();
    core.stateFrame = c.frame;
    Step(core);
    // Normal's core fan is 4 bullets.
    ASSERT_EQ(gEnemyBullets.Count(), 4u);
    EXPECT_TRUE(AnyBulletMovingAt(c.angle)) << c.frame;
  }
  // The level is zeroed first, so a single raise reads as 1.
  gLinkDamageLevel = 0;
  core.stateFrame = 1000;
  Step(core);
  core.stateFrame = 1500;
  Step(core);
  EXPECT_EQ(gLinkDamageLevel, 0);
  core.stateFrame = 2000;
  Step(core);
  EXPECT_EQ(gLinkDamageLevel, 1);
}

// ---- wrecks --------------------------------------------------------------------------

TEST_F(Stage4MidBossTest, WrecksTrailSmokeAroundThemselves) {
  struct Case {
    int row;
    int period;
    float minX, maxX, minY, maxY;  // the smoke's offsets from the wreck
  };
  // Core, pods and lower parts smoke every 5 frames and the guns every 10; the left pod's box
  // leans left, while the right pod's and the core's lean right.
  const Case cases[] = {
      {S4_ROW_MIDBOSS_CORE, 5, -40.0f, 200.0f, -50.0f, 50.0f},
      {S4_ROW_MIDBOSS_LEFT_POD, 5, -200.0f, 40.0f, -50.0f, 50.0f},
      {S4_ROW_MIDBOSS_RIGHT_POD, 5, -40.0f, 200.0f, -50.0f, 50.0f},
      {S4_ROW_MIDBOSS_LOWER_RIGHT, 5, -80.0f, 80.0f, -80.0f, 80.0f},
      {S4_ROW_MIDBOSS_RIGHT_INNER_GUN, 10, -25.0f, 25.0f, -50.0f, 50.0f},
  };
  for (const Case& c : cases) {
    gEnemies.clear();
    Group();
    Enemy& wreck = Part(c.row);
    wreck.state = S4_WRECKED;
    // Starting at stateFrame 1 makes the 100 steps cover frames 1..100, so a period of 5 gives 20
    // puffs and a period of 10 gives 10.
    wreck.stateFrame = 1;
    wreck.pos = {10.0f, 20.0f};
    gEffects.Clear();
    Step(wreck, 100);
    EXPECT_EQ(EffectsOf(EFFECT_SMOKE_MEDIUM), 100 / c.period) << c.row;
    for (const Effect& e : gEffects) {
      EXPECT_GE(e.pos.x - 10.0f, c.minX) << c.row;
      EXPECT_LE(e.pos.x - 10.0f, c.maxX) << c.row;
      EXPECT_GE(e.pos.y - 20.0f, c.minY) << c.row;
      EXPECT_LE(e.pos.y - 20.0f, c.maxY) << c.row;
    }
  }
  // The x offset is drawn first.
  gEnemies.clear();
  Group();
  Enemy& pod = Part(S4_ROW_MIDBOSS_LEFT_POD);
  pod.state = S4_WRECKED;
  // Frame 5 is a smoke frame, and with the pod at the origin the puff's place is its offset.
  pod.stateFrame = 5;
  pod.pos = {0.0f, 0.0f};
  gEffects.Clear();
  SeedRandom(8);
  const int rx = RandomInt(240);
  const int ry = RandomInt(100);
  SeedRandom(8);
  Step(pod);
  ASSERT_EQ(gEffects.Count(), 1u);
  // x is rx - 120 - 80, so for rx in 0..239 the puff lands in -200..39; y is ry - 50, in -50..49.
  EXPECT_FLOAT_EQ(gEffects[0].pos.x, static_cast<float>(rx - 120 - 80));
  EXPECT_FLOAT_EQ(gEffects[0].pos.y, static_cast<float>(ry - 50));
}

// ---- the fly-over and the spare group ---------------------------------------------------

// Started as the timeline starts it, it drops in, slows to a stop near y -70,
// climbs back and leaves above the field, brightening as it grows.
TEST_F(Stage4MidBossTest, TheFlyOverDropsInStopsAndClimbsAway) {
  const int index = Stage4SpawnEnemy(S4_SPAWN_FLY_OVER);
  // The spawn returns an index into gEnemies, and the record is set up by hand from there.
  Enemy& e = gEnemies[static_cast<size_t>(index)];
  EXPECT_EQ(e.code, S4_FLY_OVER);
  e.pos = {0.0f, -400.0f};
  e.speed = 10.0f;
  e.scale = 0.75f;
  // The lowest point is the greatest y reached, kept together with the frame it was reached on.
  float lowest = e.pos.y;
  int lowestFrame = 0;
  int frames = 0;
  while (!gEnemies.empty() && frames < 400) {
    UpdateEnemies();
    ++frames;
    // Once the list is empty e names a removed record, so the loop stops before reading it.
    if (gEnemies.empty()) break;
    if (e.pos.y > lowest) {
      lowest = e.pos.y;
      lowestFrame = frames;
    }
    // Alpha follows the scale and stops at 1.
    EXPECT_FLOAT_EQ(e.alpha, std::fmin(e.scale, 1.0f));
  }
  EXPECT_NEAR(lowest, -70.0f, 5.0f);
  EXPECT_NEAR(lowestFrame, 67, 1);
  EXPECT_TRUE(gEnemies.empty());
  // It leaves between frames 100 and 200, after turning at about frame 67.
  EXPECT_GT(frames, 100);
  EXPECT_LT(frames, 200);
}

// It does not leave before its frame 100, even above y -550.
TEST_F(Stage4MidBossTest, TheFlyOverStaysItsFirstHundredFrames) {
  Enemy& e = Spawn(S4_SPAWN_FLY_OVER, {0.0f, -600.0f});
  // Starting at y -600, it survives 101 updates and the 102nd removes it.
  e.speed = 0.15f;
  for (int i = 0; i < 101; ++i) UpdateEnemies();
  EXPECT_EQ(gEnemies.size(), 1u);
  UpdateEnemies();
  EXPECT_TRUE(gEnemies.empty());
}

TEST_F(Stage4MidBossTest, TheSpareGroupsRootSinksAPixelAFrame) {
  Enemy& root = Spawn(S4_SPARE_GROUP, {0.0f, -100.0f});
  // Thirty steps at one pixel a frame take it from -100 to -70, with x unchanged.
  Step(root, 30);
  EXPECT_FLOAT_EQ(root.pos.y, -70.0f);
  EXPECT_FLOAT_EQ(root.pos.x, 0.0f);
}

}  // namespace
