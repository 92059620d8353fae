// Stage 5's boss: the entry that waits for the talk, the first form's
// launchers and stakes, the second form's wall, sweepers and blocks, the
// third form's orbiters, its clear request and projectiles, the armour and
// link-damage steps of each form, and the parts' fire by difficulty.
#include <cmath>
#include <set>
#include <vector>

#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "stage5_fixture.h"
#include "weapons/lasers.h"

namespace {

// Fixture for the stage 5 boss and its parts, built on the started-stage fixture; each test spawns
// only the enemies it needs and drives them with Steps or with direct update calls.
class Stage5BossTest : public Stage5StartedTest {
 protected:
  // The base set-up runs first, and only then are the shared lists, the talk flag and the clear
  // request wiped, so nothing left by that set-up or by an earlier test can be counted as a
  // launcher, stake, block, bullet or laser here.
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gEnemies.clear();
    gEnemyBullets.Clear();
    gEffects.Clear();
    gLasers.clear();
    gConversationActive = 0;
    gStage.bossClearRequest = 0;
  }
  void TearDown() override { Stage5StartedTest::TearDown(); }

  // Spawns a boss and takes element 0, so callers must have emptied gEnemies first; code, state,
  // frame and position are then overwritten so a test can start at any form and phase without
  // playing the ones before it.
  static Enemy& Boss(int code, int state, int frame, Point at) {
    Stage5SpawnEnemy(S5_BOSS);
    Enemy& boss = gEnemies[0];
    boss.pos = at;
    boss.code = code;
    boss.state = state;
    boss.stateFrame = frame;
    return boss;
  }

  // Thin alias of the fixture's Spawn, kept so part spawns read apart from boss spawns.
  static Enemy& Part(int code, Point at) { return Spawn(code, at); }

  // The frames (as the record saw them) on which it fired, over `frames` updates.
  static std::vector<int> FireFrames(const Enemy& e, int frames) {
    // Compares the owner's bullet count before and after each step, so only steps where that count
    // rose are recorded; lasers live in gLasers and are not counted.
    std::vector<int> fired;
    const int id = e.id;
    for (int i = 0; i < frames; ++i) {
      // The frame is read before the step, so a shot fired by the update that begins at stateFrame
      // 200 is recorded as 200.
      const int frame = e.stateFrame;
      const int before = BulletsOfOwner(id);
      Steps();
      if (BulletsOfOwner(id) > before) fired.push_back(frame);
    }
    return fired;
  }

  // True as soon as any hit zone in gHitZones carries this owner id.
  static bool HasZone(int owner) {
    for (const HitZone& z : gHitZones) {
      if (z.ownerId == owner) return true;
    }
    return false;
  }
};

// ---- entry ---------------------------------------------------------------------------

TEST_F(Stage5BossTest, TheEntrySinksThenWaitsForTheTalkBeforeTheFirstForm) {
  // The entry runs twice, once with no talk and once with a talk active, to show the talk only
  // delays the switch.
  for (bool talking : {false, true}) {
    gEnemies.clear();
    Enemy& boss = Boss(S5_BOSS, 0, 0, {0.0f, -350.0f});
    boss.hittable = 0;
    gConversationActive = talking ? 1 : 0;
    // Sinking from -350 to -149 takes 201 steps, one unit per step; after 200 the code must still
    // be the entry's.
    for (int i = 0; i < 200; ++i) Steps();
    EXPECT_EQ(boss.code, S5_BOSS);
    Steps();
    EXPECT_FLOAT_EQ(boss.pos.y, -149.0f);
    if (talking) {
      // While the talk flag stays set, neither the code nor the depth changes over 300 more steps;
      // clearing it lets the next step switch form.
      for (int i = 0; i < 300; ++i) Steps();
      EXPECT_EQ(boss.code, S5_BOSS) << "it waits as long as the talk runs";
      EXPECT_FLOAT_EQ(boss.pos.y, -149.0f);
      gConversationActive = 0;
      Steps();
    }
    // stateFrame 1 means the switching update already counted one frame of the new form.
    EXPECT_EQ(boss.code, S5_BOSS_FIRST) << talking;
    EXPECT_EQ(boss.hp, 12000);
    EXPECT_EQ(boss.maxHp, 12000);
    EXPECT_EQ(boss.armoured, 1);
    EXPECT_EQ(boss.hittable, 0);
    EXPECT_EQ(boss.state, 0);
    EXPECT_EQ(boss.stateFrame, 1);
  }
}

// ---- first form ------------------------------------------------------------------------

TEST_F(Stage5BossTest, TheFirstFormReachesTheCentreArmouredThenSendsTwentyFourLaunchers) {
  // Starts the first form where the entry leaves it, armoured and out of reach of shots.
  Enemy& boss = Boss(S5_BOSS_FIRST, 0, 1, {0.0f, -149.0f});
  boss.armoured = 1;
  boss.hittable = 0;
  // The move from -149 to -220 takes 200 steps; only the last one makes it hittable, sets state
  // 100 and adds one final-sphere effect.
  for (int i = 0; i < 199; ++i) Steps();
  EXPECT_EQ(boss.hittable, 0);
  Steps();
  EXPECT_NEAR(boss.pos.x, 0.0f, 1e-2f);
  EXPECT_NEAR(boss.pos.y, -220.0f, 1e-2f);
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(EffectsOf(EFFECT_SPHERE_FINAL), 1);

  std::vector<int> launchFrames;
  std::set<int> seen;
  // The seen set keeps a launcher from being counted again on the steps after it appeared.
  for (int i = 0; i < 1000; ++i) {
    const int frame = boss.stateFrame;
    Steps();
    for (const Enemy& e : gEnemies) {
      if (e.code != S5_LAUNCHER || seen.count(e.id) != 0) continue;
      seen.insert(e.id);
      launchFrames.push_back(frame);
      // Throw k cycles every 40 frames: frame 40 gives k 1 and side 0, frame 80 gives k 2 and side
      // 1.
      const int k = (frame / 40) % 4;
      EXPECT_EQ(e.subState, k);
      EXPECT_EQ(e.side, k % 2 == 0 ? 1 : 0);
      EXPECT_FLOAT_EQ(e.angle, 0.75f * e.baseAngle);
      // Positive sine means the heading points down the field, since y grows downward here.
      EXPECT_GT(std::sin(e.baseAngle), 0.0f) << "thrown downward";
      // Even throws lean right of straight down, odd ones left.
      if ((frame / 40) % 2 == 0) {
        // The small tolerances let a throw lie exactly straight down.
        EXPECT_LE(std::cos(e.baseAngle), 1e-6f);
      } else {
        EXPECT_GE(std::cos(e.baseAngle), -1e-6f);
      }
    }
  }
  // One launcher every 40 frames from 40 to 960 gives 24; by the end of the 1000 steps the form
  // has moved on to state 200 without leaving the centre.
  ASSERT_EQ(launchFrames.size(), 24u);
  EXPECT_EQ(launchFrames.front(), 40);
  EXPECT_EQ(launchFrames.back(), 960);
  EXPECT_EQ(boss.state, 200);
  EXPECT_NEAR(boss.pos.y, -220.0f, 1e-2f) << "it stands while it launches";
}

TEST_F(Stage5BossTest, StakesRainHalfwayThroughEachLegByDifficulty) {
  // Enemies spawned per 200-frame leg on Easy, Normal, Hard and Super.
  const int kPerLeg[DIFFICULTY_COUNT] = {11, 11, 13, 16};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    gEnemies.clear();
    UseDifficulty(d);
    Enemy& boss = Boss(S5_BOSS_FIRST, 200, 1, {0.0f, -220.0f});
    // The id counter counts every spawn, so the check assumes only stakes appear during this
    // phase.
    const int ids = gStage.enemyIdCounter;
    for (int i = 0; i < 200; ++i) Steps();
    EXPECT_EQ(gStage.enemyIdCounter - ids, kPerLeg[d]) << d;
    for (const Enemy* s : OfCode(S5_STAKE)) {
      EXPECT_GE(s->pos.x, -250.0f);
      EXPECT_LE(s->pos.x, 250.0f);
      // auxValue is the stake's spin per update; either sign is allowed here.
      EXPECT_FLOAT_EQ(std::fabs(s->auxValue), 0.005f);
      EXPECT_EQ(s->hittable, 0);
    }
    for (int i = 0; i < 599; ++i) Steps();
    // Four legs in 799 steps; the 800th step ends the phase and sets state 10.
    EXPECT_EQ(gStage.enemyIdCounter - ids, 4 * kPerLeg[d]) << d;
    EXPECT_EQ(boss.state, 200);
    Steps();
    EXPECT_EQ(boss.state, 10);
  }
}

// A stake draws its x, then its y, then its facing.
TEST_F(Stage5BossTest, AStakeDrawsItsPlaceAndFacingInOrder) {
  Enemy& boss = Boss(S5_BOSS_FIRST, 200, 100, {0.0f, -220.0f});
  // Zero speed keeps the boss still, so one update only spawns the stake.
  boss.speed = 0.0f;
  // Draws x in [-250, 249], y in [-749, -350] and one of 36 facings from seed 7, then reseeds so
  // the boss update must consume the same draws in the same order.
  SeedRandom(7);
  const float x = static_cast<float>(RandomInt(500)) - 250.0f;
  const float y = -350.0f - static_cast<float>(RandomInt(400));
  const int facing = RandomInt(36);
  SeedRandom(7);
  // Called directly rather than through Steps, so nothing else uses a draw between the reseed and
  // the stake.
  Stage5UpdateBossForm1(&boss);
  const std::vector<const Enemy*> stakes = OfCode(S5_STAKE);
  ASSERT_EQ(stakes.size(), 1u);
  EXPECT_FLOAT_EQ(stakes[0]->pos.x, x);
  EXPECT_FLOAT_EQ(stakes[0]->pos.y, y);
  EXPECT_FLOAT_EQ(stakes[0]->angle, static_cast<float>(facing) / 36.0f * MATH_TWO_PI_F);
  // Frame 100 gives subState (100 / 40) % 4 = 2.
  EXPECT_EQ(stakes[0]->subState, (100 / 40) % 4);
  EXPECT_FLOAT_EQ(stakes[0]->auxValue, -0.005f);
}

TEST_F(Stage5BossTest, TheArmourFallsAtTheSecondReturnAndTheLinkRisesFromTheThird) {
  struct Case {
    int returnsBefore;
    uint8_t armoured;
    int linkLevel;
  };
  // Each case is returns before the step, then expected armour and link level: after one earlier
  // return the next return drops the armour, and from the third return on the link level is 1.
  const Case kCases[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {5, 0, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    // State 10 at frame 200 is its last frame, so one step returns the boss to state 100 and
    // counts the return.
    Enemy& boss = Boss(S5_BOSS_FIRST, 10, 200, {0.0f, -220.0f});
    boss.armoured = 1;
    boss.hittable = 1;
    boss.subState = c.returnsBefore;
    // Zeroed so the level read afterwards comes from this single step.
    gStage.linkDamageLevel = 0;
    Steps();
    EXPECT_EQ(boss.state, 100);
    EXPECT_EQ(boss.subState, c.returnsBefore + 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.returnsBefore;
    EXPECT_EQ(gStage.linkDamageLevel, c.linkLevel) << c.returnsBefore;
  }
}

// The aimed shots push bullets on Super only.
TEST_F(Stage5BossTest, ALauncherGrowsFiresItsLaserAndAimedShotsThenShrinksAway) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& launcher = Part(S5_LAUNCHER, {0.0f, -100.0f});
  launcher.state = 0;
  launcher.scale = 0.0f;
  launcher.hittable = 0;
  launcher.subState = 2;
  launcher.side = 1;
  launcher.angle = 1.0f;
  // A heading of pi/2 throws the launcher straight down.
  launcher.baseAngle = MATH_PI_F / 2.0f;
  launcher.speed = 5.0f;
  int frames = 0;
  // Growth lasts about 50 steps; the cap of 100 keeps a broken state from looping forever.
  while (launcher.state == 0 && frames < 100) {
    Steps();
    ++frames;
  }
  EXPECT_NEAR(frames, 50, 1);
  EXPECT_EQ(launcher.hittable, 1);
  EXPECT_EQ(launcher.armoured, 1);
  std::vector<int> fired = FireFrames(launcher, 400);
  ASSERT_EQ(gLasers.size(), 1u);
  EXPECT_EQ(gLasers.front().code, 2402);
  EXPECT_EQ(gLasers.front().ownerId, launcher.id);
  // Super fires on frames 1, 200, 300 and 400, and the single laser with code 2402 belongs to this
  // launcher.
  EXPECT_EQ(fired, (std::vector<int>{1, 200, 300, 400}));
  EXPECT_EQ(launcher.armoured, 0);
  const int id = launcher.id;
  int lived = 0;
  // The id is looked up again each step because the launcher is removed once it has shrunk away.
  while (FindEnemyById(id) != nullptr && lived < 200) {
    Steps();
    ++lived;
  }
  EXPECT_EQ(FindEnemyById(id), nullptr);
  // For example 50 growing, 400 firing and 100 shrinking give 550, within two either way.
  EXPECT_NEAR(frames + 400 + lived, 550, 2);
}

TEST_F(Stage5BossTest, AStakeFallsInStandsFiresByDifficultyAndFallsOut) {
  struct Case {
    int difficulty;
    std::vector<int> standingShots;
    int fallingShots;
  };
  // Each case gives the stake's shots while standing and the count while falling in; only Super
  // fires during the fall.
  const Case kCases[] = {
      {DIFFICULTY_EASY, {50}, 0},
      {DIFFICULTY_NORMAL, {40, 60}, 0},
      {DIFFICULTY_HARD, {36, 48, 60, 72}, 0},
      {DIFFICULTY_SUPER, {30, 40, 50}, 7},  // frames 0, 20, .. 100 falling in, and the switch to standing
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& stake = Part(S5_STAKE, {0.0f, -400.0f});
    stake.speed = 17.0f;
    stake.hittable = 0;
    stake.auxValue = 0.005f;
    const float facing = stake.angle;
    // The fall takes 102 updates, after which the stake stands in state 100 and can be hit.
    std::vector<int> falling = FireFrames(stake, 102);
    EXPECT_EQ(stake.state, 100);
    EXPECT_EQ(stake.hittable, 1);
    EXPECT_EQ(static_cast<int>(falling.size()), c.fallingShots) << c.difficulty;
    // The facing turns by auxValue each update: 102 x 0.005 = 0.51 radians.
    EXPECT_NEAR(stake.angle, facing + 102 * 0.005f, 1e-3f);
    std::vector<int> standing;
    bool zoneBefore20 = false;
    for (int i = 0; i < 300; ++i) {
      const int frame = stake.stateFrame;
      const int before = BulletsOfOwner(stake.id);
      Steps();
      // Frame 0 is skipped because the shot on the switch to standing is counted among the falling
      // shots.
      if (BulletsOfOwner(stake.id) > before && frame > 0) standing.push_back(frame);
      // The hit zone must not exist during the first 20 standing frames.
      if (frame < 20 && HasZone(stake.id)) zoneBefore20 = true;
    }
    EXPECT_EQ(standing, c.standingShots) << c.difficulty;
    EXPECT_FALSE(zoneBefore20);
    EXPECT_TRUE(HasZone(stake.id));
    const int id = stake.id;
    for (int i = 0; i < 200 && FindEnemyById(id) != nullptr; ++i) Steps();
    EXPECT_EQ(FindEnemyById(id), nullptr) << "it falls out below the field";
  }
}

// ---- second form -------------------------------------------------------------------

TEST_F(Stage5BossTest, TheSecondFormRaisesAWallWhoseBlocksLightInADiagonalWave) {
  // Leftover heading 0 and speed 3 from the last leg are set to show that the first step still
  // moves the new form.
  Enemy& boss = Boss(S5_BOSS_SECOND, 0, 0, {0.0f, -220.0f});
  boss.baseAngle = 0.0f;
  boss.speed = 3.0f;
  Steps();
  EXPECT_FLOAT_EQ(boss.pos.x, 3.0f) << "the re-coded form moves once with the last form's leg";
  // The rise to y -50 takes 310 steps, and no block exists until the 311th.
  for (int i = 1; i < 310; ++i) Steps();
  EXPECT_NEAR(boss.pos.y, -50.0f, 1e-3f);
  EXPECT_TRUE(OfCode(S5_BLOCK).empty());
  Steps();
  const std::vector<const Enemy*> blocks = OfCode(S5_BLOCK);
  // 150 blocks: 10 columns from x -225 to 225 and 15 rows from y -275 to 425, 50 apart, stored
  // column by column so index = 15 c + r.
  ASSERT_EQ(blocks.size(), 150u);
  EXPECT_FLOAT_EQ(blocks.front()->pos.x, -225.0f);
  EXPECT_FLOAT_EQ(blocks.front()->pos.y, -275.0f);
  EXPECT_FLOAT_EQ(blocks.back()->pos.x, 225.0f);
  EXPECT_FLOAT_EQ(blocks.back()->pos.y, 425.0f);
  // Block (c, r) lights 10 + 3 (c + r) frames after the wall went up.
  const Enemy* first = blocks[0];       // (0, 0)
  const Enemy* later = blocks[15 + 2];  // (1, 2)
  // Block (0, 0) lights after 10 + 3 x 0 = 10 steps, at full alpha.
  for (int i = 0; i < 9; ++i) Steps();
  EXPECT_EQ(first->state, 0);
  Steps();
  EXPECT_EQ(first->state, 10);
  EXPECT_FLOAT_EQ(first->alpha, 1.0f);
  // Block (1, 2) lights after 10 + 3 x 3 = 19 steps in all: 10, then 8, then 1.
  for (int i = 0; i < 8; ++i) Steps();
  EXPECT_EQ(later->state, 0);
  Steps();
  EXPECT_EQ(later->state, 10);
  // 90 steps after the wall the boss is in state 100, hittable and armoured, and the blocks are
  // idle and cannot be hit.
  for (int i = 0; i < 71; ++i) Steps();
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(first->state, 100);
  EXPECT_EQ(first->hittable, 0);
}

TEST_F(Stage5BossTest, EveryOtherLegSendsASweeperAndTheFormStandsOnThatFrame) {
  // Heading of the sweeper for legs 0, 2, 4 and 6; leg 8 would wrap back to the first.
  const float kHeadings[] = {-MATH_PI_F / 4.0f, MATH_PI_F / 4.0f, 3.0f * MATH_PI_F / 4.0f, 5.0f * MATH_PI_F / 4.0f};
  for (int leg = 0; leg < 8; ++leg) {
    gEnemies.clear();
    // Starting left of centre makes the even legs check that the next leg heads right.
    Enemy& boss = Boss(S5_BOSS_SECOND, 100, 1, {-30.0f, -100.0f});
    boss.subState = leg;
    Steps();
    const std::vector<const Enemy*> sweepers = OfCode(S5_SWEEPER);
    if (leg % 2 == 1) {
      EXPECT_TRUE(sweepers.empty());
      EXPECT_NE(boss.pos.x, -30.0f);
      continue;
    }
    ASSERT_EQ(sweepers.size(), 1u) << leg;
    // For example leg 6 picks index 3, a heading of 5 pi / 4.
    EXPECT_FLOAT_EQ(sweepers[0]->baseAngle, kHeadings[(leg / 2) % 4]);
    EXPECT_FLOAT_EQ(sweepers[0]->speed, 2.0f);
    EXPECT_FLOAT_EQ(boss.pos.x, -30.0f);
    EXPECT_GT(std::cos(boss.baseAngle), 0.0f) << "from the left the leg leads right";
  }
}

TEST_F(Stage5BossTest, TheSecondFormsArmourAndLinkDamageGoByLegsFlown) {
  struct Case {
    int legsBefore;
    uint8_t armoured;
    int linkLevel;
  };
  // Each case is legs before the step, then expected armour and link: the armour drops when the
  // count reaches 8, the link is 1 when it reaches 15 or 20 but not 14 or 16, and the chain timer
  // starts on every leg.
  const Case kCases[] = {{6, 1, 0}, {7, 0, 0}, {13, 0, 0}, {14, 0, 1}, {15, 0, 0}, {19, 0, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& boss = Boss(S5_BOSS_SECOND, 100, 200, {0.0f, -100.0f});
    boss.armoured = 1;
    boss.subState = c.legsBefore;
    gStage.linkDamageLevel = 0;
    gStage.chainTimerRunning = 0;
    Steps();
    EXPECT_EQ(boss.subState, c.legsBefore + 1);
    EXPECT_EQ(boss.armoured, c.armoured) << c.legsBefore;
    EXPECT_EQ(gStage.linkDamageLevel, c.linkLevel) << c.legsBefore;
    EXPECT_EQ(gStage.chainTimerRunning, 1);
  }
}

// A sweeper wakes only idle blocks under it, on even frames, and bounces three times.
TEST_F(Stage5BossTest, ASweeperWakesIdleBlocksAndLeavesAfterThreeBounces) {
  // Heading 0 at speed 2 carries the sweeper to x 20 in 10 steps, near the three blocks at x 40.
  Enemy& sweeper = Part(S5_SWEEPER, {0.0f, 0.0f});
  sweeper.baseAngle = 0.0f;
  sweeper.speed = 2.0f;
  Enemy& idle = Part(S5_BLOCK, {40.0f, 0.0f});
  idle.state = 100;
  // A block still lighting (state 10) must not be woken.
  Enemy& lighting = Part(S5_BLOCK, {40.0f, 10.0f});
  lighting.state = 10;
  lighting.alpha = 1.0f;
  // 200 below the sweeper's path, so it stays idle.
  Enemy& far = Part(S5_BLOCK, {40.0f, 200.0f});
  far.state = 100;
  for (int i = 0; i < 10; ++i) Steps();
  EXPECT_EQ(idle.state, 200);
  // The woken block takes the sweeper's heading.
  EXPECT_FLOAT_EQ(idle.baseAngle, 0.0f);
  EXPECT_TRUE(idle.code == S5_BLOCK || idle.code == S5_BLOCK_FIRING);
  EXPECT_NE(lighting.state, 200);
  EXPECT_EQ(far.state, 100);

  const int id = sweeper.id;
  int frames = 10;
  int bounces = 0;
  while (FindEnemyById(id) != nullptr && frames < 2000) {
    const int before = sweeper.subState;
    Steps();
    // The reference is read only while the sweeper still exists, so a bounce is counted only as an
    // increase of its subState.
    if (FindEnemyById(id) != nullptr) bounces += sweeper.subState - before;
    ++frames;
  }
  EXPECT_EQ(FindEnemyById(id), nullptr);
  EXPECT_EQ(bounces, 3);
}

TEST_F(Stage5BossTest, AnAwakeBlockFiresByItsKindAndDifficulty) {
  struct Case {
    int difficulty;
    int code;
    std::vector<int> frames;
  };
  // Each case gives difficulty, block kind and the frames on which it fires; plain blocks stay
  // silent on Easy and Normal, and Super's firing block shoots every 25 frames from 50 to 150.
  const Case kCases[] = {
      {DIFFICULTY_EASY, S5_BLOCK, {}},
      {DIFFICULTY_NORMAL, S5_BLOCK, {}},
      {DIFFICULTY_HARD, S5_BLOCK, {50}},
      {DIFFICULTY_SUPER, S5_BLOCK, {50, 100}},
      {DIFFICULTY_EASY, S5_BLOCK_FIRING, {50}},
      {DIFFICULTY_HARD, S5_BLOCK_FIRING, {50}},
      {DIFFICULTY_SUPER, S5_BLOCK_FIRING, {50, 75, 100, 125, 150}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& block = Part(S5_BLOCK, {0.0f, 0.0f});
    block.code = c.code;
    // State 200 is the woken state, started here at zero size and alpha with no hit zone.
    block.state = 200;
    block.scale = 0.0f;
    block.alpha = 0.0f;
    block.hittable = 0;
    bool zoneWhileSmall = false;
    std::vector<int> fired;
    for (int i = 0; i < 220; ++i) {
      const int frame = block.stateFrame;
      const int before = BulletsOfOwner(block.id);
      Steps();
      if (BulletsOfOwner(block.id) > before) fired.push_back(frame);
      // No zone may exist before frame 39, yet one must exist by frame 50.
      if (frame < 39 && HasZone(block.id)) zoneWhileSmall = true;
      if (frame == 50) {
        EXPECT_TRUE(HasZone(block.id));
      }
    }
    EXPECT_EQ(fired, c.frames) << c.difficulty << " " << c.code;
    EXPECT_FALSE(zoneWhileSmall);
    // Within 220 steps the block must be back at idle and not hittable.
    EXPECT_EQ(block.state, 100) << "it sinks back to idle";
    EXPECT_EQ(block.hittable, 0);
  }
}

// ---- third form --------------------------------------------------------------------

TEST_F(Stage5BossTest, TheThirdFormSurvivesBehindItsOrbitersThenAsksForAClear) {
  Enemy& boss = Boss(S5_BOSS_THIRD, 0, 0, {0.0f, -50.0f});
  boss.speed = 0.0f;
  // After 201 steps the form has risen to y -100 and entered state 100, still not hittable.
  for (int i = 0; i < 201; ++i) Steps();
  ASSERT_EQ(boss.state, 100);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_NEAR(boss.pos.y, -100.0f, 1e-3f);
  for (int i = 0; i < 10; ++i) Steps();
  std::vector<const Enemy*> orbiters = OfCode(S5_ORBITER);
  ASSERT_EQ(orbiters.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The first four orbiters take consecutive rows, radii 90, 150, 210 and 270, and alternate
    // their spin.
    EXPECT_EQ(orbiters[i]->type, S5_ROW_ORBITER_FIRST + i);
    EXPECT_FLOAT_EQ(orbiters[i]->pivot.x, static_cast<float>((3 + 2 * i) * 30));
    EXPECT_FLOAT_EQ(orbiters[i]->speed, i % 2 == 0 ? 0.01f : -0.01f);
  }
  std::vector<int> waves;
  int clears = 0;
  size_t count = orbiters.size();
  for (int i = 0; i < 2400; ++i) {
    const int frame = boss.stateFrame;
    const uint8_t side = boss.side;
    Steps();
    // A wave shows as a rise in the orbiter count, and each wave flips boss.side.
    if (OfCode(S5_ORBITER).size() > count) {
      waves.push_back(frame);
      EXPECT_NE(boss.side, side);
    }
    count = OfCode(S5_ORBITER).size();
    EXPECT_EQ(boss.hittable, 0);
    // The request is reset after it is counted, so a request left set is not counted twice.
    if (gStage.bossClearRequest == 1) {
      ++clears;
      gStage.bossClearRequest = 0;
    }
  }
  // Eleven waves, 200 frames apart from 200 to 2200, then exactly one clear request and state 300
  // with side 0.
  EXPECT_EQ(waves.size(), 11u);
  EXPECT_EQ(waves.front(), 200);
  EXPECT_EQ(waves.back(), 2200);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(boss.state, 300);
  EXPECT_EQ(boss.side, 0);
  EXPECT_EQ(boss.armoured, 1);
}

TEST_F(Stage5BossTest, MoreOrbitersDrawTheirAngleThenTheirRadius) {
  // From frame 400 each new orbiter draws an angle in 360 steps, then a radius of (draw + 3) x 30,
  // from 90 to 420.
  Enemy& boss = Boss(S5_BOSS_THIRD, 100, 400, {0.0f, -100.0f});
  SeedRandom(3);
  std::vector<float> headings;
  std::vector<float> radii;
  for (int i = 0; i < 4; ++i) {
    headings.push_back(static_cast<float>(RandomInt(360)) / 360.0f * MATH_TWO_PI_F);
    radii.push_back(static_cast<float>((RandomInt(12) + 3) * 30));
  }
  SeedRandom(3);
  // Called directly so the reseeded draws go to these four orbiters in order.
  Stage5UpdateBossForm3(&boss);
  const std::vector<const Enemy*> orbiters = OfCode(S5_ORBITER);
  ASSERT_EQ(orbiters.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(orbiters[i]->baseAngle, headings[i]);
    EXPECT_FLOAT_EQ(orbiters[i]->pivot.x, radii[i]);
  }
}

TEST_F(Stage5BossTest, AnOrbiterSpiralsOutFiresTowardTheBossAndGoesWithIt) {
  struct Case {
    int difficulty;
    int ringPeriod;
    int aimedPeriod;
  };
  // Each case gives the period of the ring shots and of the aimed shots, where 0 means Easy fires
  // none aimed.
  const Case kCases[] = {
      {DIFFICULTY_EASY, 15, 0}, {DIFFICULTY_NORMAL, 15, 150}, {DIFFICULTY_HARD, 12, 100}, {DIFFICULTY_SUPER, 15, 100}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S5_BOSS_THIRD, 300, 0, {0.0f, 0.0f});
    Stage5SpawnEnemy(S5_ORBITER + 1);
    Enemy& orbiter = gEnemies.back();
    // Placed far off so the first step's position can only come from the orbit around the boss.
    orbiter.pos = {-1000.0f, -1000.0f};
    orbiter.scale = 0.0f;
    orbiter.hittable = 0;
    orbiter.baseAngle = 0.0f;
    orbiter.speed = 0.01f;
    orbiter.pivot.x = 150.0f;
    Steps();
    // The expected x is a radius of 150 x 0.01 at an angle already turned by 0.01, the speed.
    EXPECT_NEAR(orbiter.pos.x, 150.0f * 0.01f * std::cos(0.01f), 1e-3f);
    int grow = 1;
    while (orbiter.state == 0 && grow < 200) {
      Steps();
      ++grow;
    }
    // Growing takes about 100 steps and ends with state 100 on layer 1, 150 from the boss.
    EXPECT_NEAR(grow, 100, 1);
    EXPECT_EQ(orbiter.state, 100);
    EXPECT_EQ(orbiter.layer, 1);
    EXPECT_NEAR(std::hypot(orbiter.pos.x - boss.pos.x, orbiter.pos.y - boss.pos.y), 150.0f, 1e-2f);
    // Frames are the orbiter's own: it keeps counting from its spawn.
    const int start = orbiter.stateFrame;
    std::vector<int> fired = FireFrames(orbiter, 300);
    std::vector<int> expected;
    // For example Normal fires on multiples of 15 and of 150, and one shot is expected when both
    // match.
    for (int f = start; f < start + 300; ++f) {
      if (f % c.ringPeriod == 0 || (c.aimedPeriod != 0 && f % c.aimedPeriod == 0)) expected.push_back(f);
    }
    EXPECT_EQ(fired, expected) << c.difficulty;
    EXPECT_TRUE(HasZone(orbiter.id));
    const int id = orbiter.id;
    // The boss was spawned first, so erasing index 0 removes it, and one more step must remove the
    // orbiter too.
    gEnemies.erase(gEnemies.begin());  // the boss is gone
    Steps();
    EXPECT_EQ(FindEnemyById(id), nullptr);
  }
}

TEST_F(Stage5BossTest, TheLastPhaseSendsProjectilesAndOpensToShotsAtFrameThousand) {
  struct Case {
    int difficulty;
    int period;
  };
  // Each case gives the gap between projectiles: 25 frames on Easy and Normal, 20 on Hard and
  // Super.
  const Case kCases[] = {{DIFFICULTY_EASY, 25}, {DIFFICULTY_NORMAL, 25}, {DIFFICULTY_HARD, 20}, {DIFFICULTY_SUPER, 20}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& boss = Boss(S5_BOSS_THIRD, 300, 0, {0.0f, -20.0f});
    boss.hittable = 0;
    boss.armoured = 1;
    std::vector<int> frames;
    std::set<int> seen;
    gStage.linkDamageLevel = 0;
    for (int i = 0; i < 2001; ++i) {
      const int frame = boss.stateFrame;
      Steps();
      for (const Enemy& e : gEnemies) {
        if (e.code != S5_PROJECTILE || seen.count(e.id) != 0) continue;
        seen.insert(e.id);
        frames.push_back(frame);
        // Rows cycle every 20 frames; for example frame 125 on Easy gives row first + 2 and spin
        // step 5, so side 0.
        const int q = frame / 20;
        EXPECT_EQ(e.type, S5_ROW_ORBITER_FIRST + q % 4) << frame;
        const int spinStep = c.period == 20 ? q : frame / 25;
        EXPECT_EQ(e.side, spinStep % 2 == 0 ? 1 : 0) << frame;
        EXPECT_FLOAT_EQ(e.speed, 3.6f);
      }
      if (frame == 999) {
        EXPECT_EQ(boss.hittable, 0);
      }
      // Frame 1000 opens the form to shots and drops its armour.
      if (frame == 1000) {
        EXPECT_EQ(boss.hittable, 1);
        EXPECT_EQ(boss.armoured, 0);
      }
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 100);
    EXPECT_EQ(frames[1], 100 + c.period);
    EXPECT_FLOAT_EQ(boss.pos.y, 0.0f);
    // By 2001 steps the form has moved to y 0 and raised the link level once.
    EXPECT_EQ(gStage.linkDamageLevel, 1) << "the link rises at frame 2000";
  }
}

TEST_F(Stage5BossTest, AProjectileTurnsBackFiresSpinningVolleysAndFades) {
  struct Case {
    int difficulty;
    int period;
    int backFrame;
  };
  // Each case gives the volley period and the frame of the one extra shot on turning back; 0 never
  // matches, since frames start at 1.
  const Case kCases[] = {
      {DIFFICULTY_EASY, 25, 0}, {DIFFICULTY_NORMAL, 25, 200}, {DIFFICULTY_HARD, 20, 150}, {DIFFICULTY_SUPER, 25, 150}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    Boss(S5_BOSS_THIRD, 300, 0, {0.0f, -100.0f});
    // Spawned as an orbiter and then recoded, so it starts from the orbiter's fields.
    Stage5SpawnEnemy(S5_ORBITER + 2);
    Enemy& p = gEnemies.back();
    p.code = S5_PROJECTILE;
    p.pos = {0.0f, -100.0f};
    p.baseAngle = MATH_PI_F / 2.0f;
    p.scale = 0.0f;
    p.hittable = 0;
    p.speed = 3.6f;
    int grow = 0;
    while (p.state == 0 && grow < 200) {
      // Advances only this projectile, so the boss does not move while it grows.
      Stage5UpdateEnemy(&p);
      ++grow;
    }
    EXPECT_NEAR(grow, 100, 1);
    // Growing turns its heading from pi/2 to 3 pi/2 and slows it from 3.6 to 1.
    EXPECT_NEAR(p.baseAngle, 1.5f * MATH_PI_F, 1e-5f);
    EXPECT_FLOAT_EQ(p.speed, 1.0f);
    EXPECT_EQ(p.hittable, 1);
    // Reset to 1 so the expected frames can be counted from 1.
    p.stateFrame = 1;
    std::vector<int> fired = FireFrames(p, 249);
    std::vector<int> expected;
    for (int f = 1; f <= 249; ++f) {
      if (f % c.period == 0 || f == c.backFrame) expected.push_back(f);
    }
    EXPECT_EQ(fired, expected) << c.difficulty;
    const int id = p.id;
    // The step after the volleys makes it unhittable on layer 0, and it must be gone within 200
    // more steps.
    Steps();
    EXPECT_EQ(p.hittable, 0);
    EXPECT_EQ(p.layer, 0);
    for (int i = 0; i < 200 && FindEnemyById(id) != nullptr; ++i) Steps();
    EXPECT_EQ(FindEnemyById(id), nullptr);
  }
}

}  // namespace
