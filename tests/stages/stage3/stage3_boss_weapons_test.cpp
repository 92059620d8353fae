// What stage 3's boss sends: swords and their wall runners, the two kinds
// of rabbit doll, the cages that hold and release the Rbits, the lion with
// its fireballs, lasers and fading exit, the chairs, and how each goes when
// it is shot down.
#include <cmath>
#include <vector>

#include "play/field.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "stage3_fixture.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each test starts from a started stage 3 with the heroine at (0, 160), so a sword spawned at (0,
// -100) sits straight above her and aims at pi/2.
class Stage3BossWeaponsTest : public Stage3StartedTest {
 protected:
  void SetUp() override {
    Stage3StartedTest::SetUp();
    gPlayer.x = 0.0f;
    gPlayer.y = 160.0f;
  }

  // A runner of a fresh sword, set running from `from`.
  static Enemy& Runner(int state, Point from) {
    // The sword stays in gEnemies as the runner's parent; only its first child is moved and given
    // the wall state, so the runner's own update runs without the sword sticking first.
    Enemy& sword = Spawn(S3_SWORD, {0.0f, -100.0f});
    Enemy& runner = *FindEnemyById(sword.childIds[0]);
    runner.pos = from;
    runner.state = state;
    return runner;
  }

  // The unit is marked active and its captorId is set to 0, so no cage id matches it until a cage
  // catches it.
  static void PlaceRbit(int slot, Point at, int state) {
    RbitUnit& unit = gPlayer.units[slot];
    unit.active = 1;
    unit.state = state;
    unit.x = at.x;
    unit.y = at.y;
    unit.captorId = 0;
  }
};

// ---- swords ------------------------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, ASwordWaitsSpinsUpAndFliesAtTheHeroine) {
  Enemy& sword = Spawn(S3_SWORD, {0.0f, -100.0f});
  // Starting the wait at frame 150 makes 51 steps enough to reach spin-up (state 1), when the
  // sword cannot be hit.
  sword.stateFrame = 150;
  for (int i = 0; i < 51; ++i) Steps();
  EXPECT_EQ(sword.state, 1);
  EXPECT_EQ(sword.hittable, 0);
  for (int i = 0; i < 49; ++i) Steps();
  // Scale is 0.98 one step before launch and exactly 1.0 at launch, when it becomes hittable and
  // fires one 1100 volley.
  EXPECT_NEAR(sword.scale, 0.98f, 1e-4f);
  Steps();
  EXPECT_EQ(sword.state, 10);
  EXPECT_FLOAT_EQ(sword.scale, 1.0f);
  EXPECT_EQ(sword.hittable, 1);
  EXPECT_NEAR(sword.baseAngle, MATH_PI_F / 2.0f, 1e-4f) << "aimed straight down at the heroine";
  EXPECT_FLOAT_EQ(sword.angle, sword.baseAngle);
  EXPECT_FLOAT_EQ(sword.speed, 15.0f);
  EXPECT_EQ(BulletsOf(1100), BulletsPerVolley(1100));

  Steps();
  // Flight speed falls by 5% a step: 15 becomes 14.25 after one step, and each step of flight adds
  // a slash effect.
  EXPECT_NEAR(sword.speed, 15.0f * 0.95f, 1e-4f);
  EXPECT_EQ(EffectsOf(EFFECT_SWORD_SLASH), 1);
  // The sword hurts through a 40 by 10 box zone worth 1.
  const HitZone* zone = ZoneOf(sword.id);
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->shape.halfWidth, 20.0f);
  EXPECT_FLOAT_EQ(zone->shape.halfHeight, 5.0f);
  EXPECT_EQ(zone->value, 1);
}

// The first wall passed wins, in the order right, left, bottom, top.
TEST_F(Stage3BossWeaponsTest, ASwordSticksInTheWallItPassesAndWakesItsRunners) {
  // `at` lies past a wall, `stuck` is where the sword is clamped, `first` and `second` are the
  // states given to its two runners, and `angle` is the heading both runners get.
  struct Case {
    const char* what;
    Point at;
    Point stuck;
    int first;
    int second;
    float angle;
  };
  const float pi = MATH_PI_F;
  // In the corner cases two walls are passed. The right or left wall is checked first, so (260,
  // 310) clamps only x to 250 and keeps y at 310.
  const Case kCases[] = {
      {"right wall", {251.0f, 0.0f}, {250.0f, 0.0f}, 100, 110, -pi},
      {"left wall", {-251.0f, 10.0f}, {-250.0f, 10.0f}, 100, 110, 0.0f},
      {"bottom", {20.0f, 301.0f}, {20.0f, 300.0f}, 120, 130, -pi / 2.0f},
      {"top", {20.0f, -301.0f}, {20.0f, -300.0f}, 120, 130, pi / 2.0f},
      {"bottom right corner", {260.0f, 310.0f}, {250.0f, 310.0f}, 100, 110, -pi},
      {"top left corner", {-260.0f, -310.0f}, {-250.0f, -310.0f}, 100, 110, 0.0f},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& sword = Spawn(S3_SWORD, c.at);
    sword.state = 10;
    sword.stateFrame = 20;
    // With zero speed the one update cannot carry the sword further, so the position seen is only
    // the clamp.
    sword.speed = 0.0f;
    // A direct update call runs one enemy's logic once, without the rest of the frame that Steps
    // runs.
    Stage3UpdateEnemy(&sword);
    EXPECT_EQ(sword.state, 100) << c.what;
    EXPECT_FLOAT_EQ(sword.pos.x, c.stuck.x) << c.what;
    EXPECT_FLOAT_EQ(sword.pos.y, c.stuck.y) << c.what;
    const Enemy* runners[2] = {FindEnemyById(sword.childIds[0]), FindEnemyById(sword.childIds[1])};
    EXPECT_EQ(runners[0]->state, c.first) << c.what;
    EXPECT_EQ(runners[1]->state, c.second) << c.what;
    for (const Enemy* r : runners) {
      EXPECT_FLOAT_EQ(r->angle, c.angle) << c.what;
      EXPECT_FLOAT_EQ(r->pos.x, c.stuck.x) << c.what;
      EXPECT_FLOAT_EQ(r->pos.y, c.stuck.y) << c.what;
    }
  }
}

TEST_F(Stage3BossWeaponsTest, RunnersFireAlongTheWallUntilItsEnd) {
  struct Case {
    int state;
    Point from;
    // Each case starts five frames short of the wall's end, so the sixth update ends the run.
    int frames;  // until past the end
  };
  const Case kCases[] = {
      {100, {250.0f, -290.0f}, 6}, {110, {250.0f, 290.0f}, 6}, {120, {-240.0f, 300.0f}, 6}, {130, {240.0f, 300.0f}, 6}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    Enemy& runner = Runner(c.state, c.from);
    runner.angle = 1.0f;
    for (int i = 0; i < c.frames - 1; ++i) {
      // Only the enemy's update is called here, so stateFrame is advanced by hand between calls.
      Stage3UpdateEnemy(&runner);
      runner.stateFrame += 1;
    }
    EXPECT_EQ(runner.state, c.state) << c.state;
    Stage3UpdateEnemy(&runner);
    EXPECT_EQ(runner.state, 0) << c.state;
    // Of the six updates only frame 0 falls on a firing frame, so exactly one 1105 bullet exists.
    EXPECT_EQ(BulletsOf(1105), 1) << "frame 0 only";
    // Once back in state 0 the runner stays where it stopped.
    const Point idle = runner.pos;
    Stage3UpdateEnemy(&runner);
    EXPECT_FLOAT_EQ(runner.pos.x, idle.x);
    EXPECT_FLOAT_EQ(runner.pos.y, idle.y);
  }
  // Every sixth frame along a long wall.
  gEnemies.clear();
  gEnemyBullets.Clear();
  // Starting from the middle of the right wall, 36 steps cover firing frames 0, 6, 12, 18, 24 and
  // 30: six volleys.
  Runner(110, {250.0f, 0.0f});
  for (int i = 0; i < 36; ++i) Steps();
  EXPECT_EQ(BulletsOf(1105), 6 * BulletsPerVolley(1105));
}

// A stuck sword holds state 100 for 300 frames and then leaves in state 190 at speed 2. It is
// removed about 50 frames later, and its runners go with it.
TEST_F(Stage3BossWeaponsTest, AStuckSwordLeavesAfterItsTimeWithItsRunners) {
  Enemy& sword = Spawn(S3_SWORD, {250.0f, 0.0f});
  sword.state = 100;
  sword.baseAngle = 0.0f;
  for (int i = 0; i < 301; ++i) Steps();
  EXPECT_EQ(sword.state, 190);
  EXPECT_FLOAT_EQ(sword.speed, 2.0f);
  // The hit zone is still built while it leaves.
  ASSERT_NE(ZoneOf(sword.id), nullptr) << "it still hurts while it leaves";
  for (int i = 0; i < 49; ++i) Steps();
  EXPECT_EQ(CountCode(S3_SWORD), 1);
  Steps();
  Steps();
  EXPECT_EQ(CountCode(S3_SWORD), 0);
  EXPECT_EQ(CountCode(S3_SWORD_RUNNER), 0);
}

// ---- dolls -------------------------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, ASpirallingDollCirclesInAndBurstsNearTheCentre) {
  // In state 100 the doll's position comes from speed, used as a radius around the origin, and
  // from baseAngle advanced by auxValue each step. The spawn point is therefore overwritten on the
  // first step.
  Enemy& doll = Spawn(S3_DOLL, {-1000.0f, -1000.0f});
  doll.state = 100;
  doll.speed = 350.0f;
  doll.baseAngle = 0.0f;
  doll.auxValue = 0.01f;
  doll.side = 1;
  Steps();
  // After one step the radius is 350 - 0.25 = 349.75 and the angle is 0 + 0.01.
  EXPECT_NEAR(doll.pos.x, 349.75f * std::cos(0.01f), 1e-2f);
  EXPECT_NEAR(doll.pos.y, 349.75f * std::sin(0.01f), 1e-2f);
  ASSERT_NE(ZoneOf(doll.id), nullptr);
  EXPECT_FLOAT_EQ(ZoneOf(doll.id)->shape.radius, 12.0f);
  std::vector<int> fired;
  int frames = 1;
  // The 2000 cap only ends the loop if the doll never bursts.
  while (CountCode(S3_DOLL) == 1 && frames < 2000) {
    const int frame = doll.stateFrame;
    const size_t before = gEnemyBullets.Count();
    Steps();
    if (gEnemyBullets.Count() > before) fired.push_back(frame);
    ++frames;
  }
  // 350 down to 70 by 0.25 a frame.
  EXPECT_EQ(frames, 1120);
  // It fires on every 100th state frame from 100 to 1100, eleven volleys in all.
  EXPECT_EQ(fired, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100}));
  EXPECT_EQ(BulletsOf(1200), 11 * BulletsPerVolley(1205));
  EXPECT_EQ(EffectsOf(EFFECT_BLAST), 1);
  EXPECT_EQ(EffectsOf(EFFECT_RING_SMALL), 1);
}

TEST_F(Stage3BossWeaponsTest, AnAppearingDollFadesInInSmokeThenHomesAndFires) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& doll = Spawn(S3_DOLL, {100.0f, -200.0f});
  // The code is switched after spawning, so the doll takes the appearing behaviour while keeping a
  // normal doll's spawn setup. It starts invisible and cannot be hit.
  doll.code = S3_APPEARING_DOLL;
  doll.alpha = 0.0f;
  doll.hittable = 0;
  doll.baseAngle = 0.0f;
  Steps();
  Steps();
  // The two steps reach frame 1, which puts out five smoke puffs.
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE), 5) << "five puffs at frame 1";
  int frames = 2;
  while (doll.state == 0 && frames < 100) {
    Steps();
    ++frames;
  }
  // The fade-in takes about 50 frames. It ends with the doll hittable, at full alpha, firing one
  // 1210 volley.
  EXPECT_GE(frames, 49);
  EXPECT_LE(frames, 51);
  EXPECT_EQ(doll.hittable, 1);
  EXPECT_FLOAT_EQ(doll.alpha, 1.0f);
  EXPECT_EQ(BulletsOf(1210), BulletsPerVolley(1210));
  // Its turn grows with its speed: after two frames it has barely turned,
  // after a hundred it heads for the heroine.
  Steps();
  Steps();
  // Two steps after the fade, the heading has moved only 0.003 radians from 0.
  EXPECT_NEAR(doll.baseAngle, 0.003f, 1e-5f);
  for (int i = 0; i < 98; ++i) Steps();
  EXPECT_NEAR(doll.baseAngle, AngleToPlayer(&doll.pos), 0.05f);
  int volleys = 0;
  int lived = 0;
  while (CountCode(S3_APPEARING_DOLL) == 1 && lived < 1100) {
    const size_t before = gEnemyBullets.Count();
    Steps();
    volleys += gEnemyBullets.Count() > before ? 1 : 0;
    ++lived;
  }
  // The doll is removed at frame 1000 of its state. About 100 frames of that state passed before
  // this loop, so the loop sees 900.
  EXPECT_EQ(lived, 1000 - 101 + 1);
  EXPECT_EQ(volleys, 4) << "frames 200 .. 500 (the first at 100 came before)";
}

// ---- cages -------------------------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, ATopCageCatchesRbitsOnItsWayDownAndLetsThemGoLater) {
  // Every unit is switched off first, so only the three placed below can be caught.
  for (RbitUnit& unit : gPlayer.units) unit.active = 0;
  // Unit 0 is in formation and unit 2 is flying near the cage's path. Unit 1, at x = 200, is too
  // far to the side.
  PlaceRbit(0, {0.0f, 120.0f}, RBIT_IN_FORMATION);
  PlaceRbit(1, {200.0f, 120.0f}, RBIT_FLYING);
  PlaceRbit(2, {30.0f, 100.0f}, RBIT_FLYING);
  Enemy& cage = Spawn(S3_CAGE, {0.0f, -400.0f});
  Steps();
  Steps();
  // The cage's tether laser, code 1300, appears at frame 1.
  EXPECT_EQ(LasersOf(1300), 1) << "its tether at frame 1";
  int frames = 2;
  while (cage.state == 0 && frames < 200) {
    Steps();
    ++frames;
  }
  // The cage descends until at least y = 200, then enters state 10, becomes hittable and fires one
  // 1350 volley.
  EXPECT_GE(cage.pos.y, 200.0f);
  EXPECT_EQ(cage.state, 10);
  EXPECT_EQ(cage.hittable, 1);
  EXPECT_EQ(gPlayer.units[0].state, RBIT_CAPTURED);
  EXPECT_EQ(gPlayer.units[0].captorId, cage.id);
  EXPECT_EQ(gPlayer.units[2].state, RBIT_CAPTURED);
  EXPECT_EQ(gPlayer.units[1].state, RBIT_FLYING) << "out of its reach";
  // Eleven small smoke puffs appear by the time the cage stops.
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 11);
  EXPECT_EQ(BulletsOf(1350), BulletsPerVolley(1350));

  // Unit 3 copies captured unit 2 but names another captor. The release therefore frees only units
  // whose captorId is this cage's id, and unit 3 stays captured.
  gPlayer.units[3] = gPlayer.units[2];
  gPlayer.units[3].captorId = 999;  // held by another cage
  for (int i = 0; i < 500; ++i) Steps();
  EXPECT_EQ(cage.state, 90);
  EXPECT_EQ(gPlayer.units[0].state, RBIT_FLYING);
  EXPECT_EQ(gPlayer.units[2].state, RBIT_FLYING);
  EXPECT_EQ(gPlayer.units[3].state, RBIT_CAPTURED);

  // It rises away, still hurting on contact, and goes above -400.
  Steps();
  Steps();
  const HitZone* zone = ZoneOf(cage.id);
  ASSERT_NE(zone, nullptr);
  // While rising, the cage hurts through a zone worth 5 with half width 80, centred 20 below the
  // cage.
  EXPECT_EQ(zone->value, 5);
  EXPECT_FLOAT_EQ(zone->shape.halfWidth, 80.0f);
  EXPECT_NEAR(zone->pos.y, cage.pos.y + 20.0f, 1e-3f);
  int rising = 0;
  while (CountCode(S3_CAGE) == 1 && rising < 200) {
    Steps();
    ++rising;
  }
  // It is removed in under 200 frames once it rises above -400.
  EXPECT_LT(rising, 200);
}

TEST_F(Stage3BossWeaponsTest, ASideCageComesInFromItsSideAndNeverHurtsByContact) {
  struct Case {
    // `side` selects the behaviour, `from` is the x it spawns at, and `angle` is its heading and
    // the angle expected for its laser.
    uint8_t side;
    float from;
    float angle;
  };
  // Side 0 starts at the left edge heading 0, and side 1 starts at the right edge heading pi.
  for (const Case& c : {Case{0, -350.0f, 0.0f}, Case{1, 350.0f, MATH_PI_F}}) {
    gEnemies.clear();
    gLasers.clear();
    gEnemyBullets.Clear();
    UseDifficulty(DIFFICULTY_SUPER);
    Enemy& cage = Spawn(S3_CAGE, {c.from, 0.0f});
    cage.code = S3_SIDE_CAGE;
    cage.side = c.side;
    cage.angle = c.angle;
    int frames = 0;
    bool zone = false;
    while (cage.state == 0 && frames < 200) {
      Steps();
      // No hit zone is seen during any frame of the approach.
      zone = zone || ZoneOf(cage.id) != nullptr;
      ++frames;
    }
    EXPECT_FALSE(zone);
    ASSERT_EQ(gLasers.size(), 1u);
    EXPECT_FLOAT_EQ(gLasers.front().angle, c.angle);
    EXPECT_EQ(cage.state, 10);
    // The cage crosses most of the field: side 0 stops at x >= 160 and side 1 at x <= -160, with y
    // kept at 0.
    if (c.side == 0) {
      EXPECT_GE(cage.pos.x, 160.0f);
    } else {
      EXPECT_LE(cage.pos.x, -160.0f);
    }
    EXPECT_FLOAT_EQ(cage.pos.y, 0.0f);
    EXPECT_EQ(BulletsOf(1350), BulletsPerVolley(1350));
    for (int i = 0; i < 500; ++i) Steps();
    int leaving = 0;
    // After the 500-frame hold it leaves and is gone within 300 frames.
    while (CountCode(S3_SIDE_CAGE) == 1 && leaving < 300) {
      Steps();
      ++leaving;
    }
    EXPECT_LT(leaving, 300) << "back out on its own side";
  }
}

// ---- lion --------------------------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, TheLionWalksInAndRoarsDownFireballsByDifficulty) {
  struct Case {
    int difficulty;
    int fireballs;
  };
  // Fireballs sent in one 300-frame roar: 17, 21, 26 and 34 from Easy to Super.
  for (const Case& c : {Case{DIFFICULTY_EASY, 17}, Case{DIFFICULTY_NORMAL, 21}, Case{DIFFICULTY_HARD, 26},
                        Case{DIFFICULTY_SUPER, 34}}) {
    gEnemies.clear();
    UseDifficulty(c.difficulty);
    Enemy& lion = Spawn(S3_LION, {450.0f, -50.0f});
    Enemy* upper = FindEnemyById(lion.childIds[1]);
    // Walking in from x = 450 takes 300 frames. The upper part stays unhittable until the roar,
    // state 100, begins on the next step.
    for (int i = 0; i < 300; ++i) Steps();
    EXPECT_EQ(lion.state, 0);
    EXPECT_NEAR(lion.pos.x, 0.0f, 1e-2f);
    EXPECT_EQ(upper->hittable, 0);
    Steps();
    EXPECT_EQ(lion.state, 100);
    EXPECT_EQ(upper->hittable, 1);
    int sent = 0;
    for (int i = 0; i < 300; ++i) {
      // Summing the enemy id counter counts every enemy created, even ones already removed before
      // the window ends.
      const int counter = gStage.enemyIdCounter;
      Steps();
      sent += gStage.enemyIdCounter - counter;
    }
    EXPECT_EQ(sent, c.fireballs) << c.difficulty;
    EXPECT_EQ(lion.state, 110);
  }
}

// The fireball's x is drawn before its speed.
TEST_F(Stage3BossWeaponsTest, AFireballsPlaceAndSpeedAreDrawnInOrder) {
  Enemy& lion = Spawn(S3_LION, {0.0f, -50.0f});
  lion.state = 100;
  lion.stateFrame = 50;
  // Reseeding with 99 before the lion's update replays the same draws: first x from 480, then
  // speed from 15.
  SeedRandom(99);
  const int x = RandomInt(480);
  const int speed = RandomInt(15);
  SeedRandom(99);
  Stage3UpdateEnemy(&lion);
  const Enemy& fireball = gEnemies.back();
  ASSERT_EQ(fireball.code, S3_FIREBALL);
  // The draw of x maps 0..479 onto -240..239. Speed is r / 5 + 3, so a draw of 10 gives 5.0, and
  // the fireball falls straight down from -350.
  EXPECT_FLOAT_EQ(fireball.pos.x, static_cast<float>(x) - 240.0f);
  EXPECT_FLOAT_EQ(fireball.pos.y, -350.0f);
  EXPECT_FLOAT_EQ(fireball.speed, static_cast<float>(speed) / 5.0f + 3.0f);
  EXPECT_FLOAT_EQ(fireball.baseAngle, MATH_PI_F / 2.0f);
}

TEST_F(Stage3BossWeaponsTest, TheLionWalksWithinTheRingAndFiresItsLasersTowardTheFarSide) {
  Enemy& lion = Spawn(S3_LION, {170.0f, -50.0f});
  lion.state = 110;
  // In state 110 the lion walks for 200 frames. From x = 170 it ends between 20 and 140, then
  // enters the laser state 200.
  for (int i = 0; i < 201; ++i) Steps();
  EXPECT_EQ(lion.state, 200);
  EXPECT_GE(lion.pos.x, 170.0f - 150.0f - 1e-3f);
  EXPECT_LE(lion.pos.x, 170.0f - 30.0f + 1e-3f);
  for (int i = 0; i < 10; ++i) Steps();
  // From the right half it fires two 2000 lasers at pi/2 - 0.5. From the left half it fires 2005
  // lasers at pi/2 + 0.5.
  EXPECT_EQ(LasersOf(2000), 2) << "from the right half";
  EXPECT_NEAR(gLasers.front().angle, MATH_PI_F / 2.0f - 0.5f, 1e-3f);
  for (int i = 0; i < 240; ++i) Steps();
  // The laser state lasts until 240 more steps have passed, when it moves to state 210.
  EXPECT_EQ(lion.state, 210);

  // Near the edge the walk is cut at the ring's edge.
  gEnemies.clear();
  gLasers.clear();
  Enemy& left = Spawn(S3_LION, {-170.0f, -50.0f});
  left.state = 210;
  // State 210 is also a 200-frame walk and ends in state 100.
  for (int i = 0; i < 201; ++i) Steps();
  EXPECT_EQ(left.state, 100);
  EXPECT_LE(left.pos.x, 180.0f + 1e-3f);
  left.state = 200;
  left.stateFrame = 0;
  // The lion is placed at x = -10 so that it fires from the left half.
  left.pos.x = -10.0f;
  for (int i = 0; i < 11; ++i) Steps();
  EXPECT_EQ(LasersOf(2005), 2);
  EXPECT_NEAR(gLasers.front().angle, MATH_PI_F / 2.0f + 0.5f, 1e-3f);
}

TEST_F(Stage3BossWeaponsTest, TheLionsUpperPartShakesWhileItRoarsAndSitsAboveIt) {
  Enemy& lion = Spawn(S3_LION, {0.0f, 0.0f});
  Enemy* upper = FindEnemyById(lion.childIds[1]);
  lion.state = 100;
  lion.stateFrame = 60;
  bool shook = false;
  for (int i = 0; i < 20; ++i) {
    Steps();
    // At rest the upper part is mounted at offset (115, 0), and during the roar that offset moves.
    shook = shook || upper->mount.x != 115.0f || upper->mount.y != 0.0f;
  }
  EXPECT_TRUE(shook);
  // At roar frame 251 the offset returns to (115, 0).
  lion.stateFrame = 251;
  Steps();
  EXPECT_FLOAT_EQ(upper->mount.x, 115.0f);
  EXPECT_FLOAT_EQ(upper->mount.y, 0.0f);
}

TEST_F(Stage3BossWeaponsTest, TheLionFadesAwayWithItsPartsWhenTheBossIsDown) {
  Enemy& lion = Spawn(S3_LION, {0.0f, 0.0f});
  const int lionId = lion.id;
  Enemy* body = FindEnemyById(lion.childIds[0]);
  Enemy* upper = FindEnemyById(lion.childIds[1]);
  // State 900 is the fade-out: one fast linework effect at its start and a smoke puff every fifth
  // frame.
  lion.state = 900;
  for (int i = 0; i < 11; ++i) Steps();
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE), 3) << "frames 0, 5 and 10";
  // The body's alpha follows the lion's. The upper part loses 0.005 a step: 1 - 11 * 0.005 =
  // 0.945.
  EXPECT_NEAR(body->alpha, lion.alpha, 1e-6f);
  EXPECT_NEAR(upper->alpha, 1.0f - 11 * 0.005f, 1e-4f);
  EXPECT_GT(lion.angle, -MATH_PI_F / 2.0f);
  int frames = 11;
  while (FindEnemyById(lionId) != nullptr && frames < 400) {
    Steps();
    ++frames;
  }
  // At 0.005 a step, alpha drops below 0 after about 200 frames, and then the lion is removed.
  EXPECT_GE(frames, 200) << "gone once its alpha is below 0";
  EXPECT_LE(frames, 201);
  // Its body and upper part are gone one step after the lion.
  Steps();
  EXPECT_EQ(CountCode(S3_LION_BODY), 0);
  EXPECT_EQ(CountCode(S3_LION_UPPER), 0);
}

// ---- fireballs and chairs ----------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, AFireballDripsFlamesAndBurstsLowOnlyOnSuper) {
  struct Case {
    int difficulty;
    float lastY;  // the last height it was seen at
    int blasts;
  };
  // Normal lets the fireball leave near y = 350 without a blast. Super bursts it near y = 300 in
  // one large blast.
  for (const Case& c : {Case{DIFFICULTY_NORMAL, 350.0f, 0}, Case{DIFFICULTY_SUPER, 300.0f, 1}}) {
    gEnemies.clear();
    gMissiles.clear();
    gEffects.Clear();
    UseDifficulty(c.difficulty);
    Enemy& fireball = Spawn(S3_FIREBALL, {0.0f, 200.0f});
    fireball.baseAngle = MATH_PI_F / 2.0f;
    fireball.speed = 4.0f;
    Steps();
    // A flame missile is dripped at age 0. The fireball hurts through a radius-20 zone worth 5.
    EXPECT_EQ(gMissiles.size(), 1u) << "a flame at age 0";
    ASSERT_NE(ZoneOf(fireball.id), nullptr);
    EXPECT_FLOAT_EQ(ZoneOf(fireball.id)->shape.radius, 20.0f);
    EXPECT_EQ(ZoneOf(fireball.id)->value, 5);
    float lastY = 0.0f;
    while (CountCode(S3_FIREBALL) == 1) {
      lastY = fireball.pos.y;
      Steps();
    }
    EXPECT_LE(lastY, c.lastY) << c.difficulty;
    // At speed 4 the last height seen lies within one step, 4 units, below the limit.
    EXPECT_GT(lastY, c.lastY - 4.0f) << c.difficulty;
    EXPECT_EQ(EffectsOf(EFFECT_BLAST_LARGE), c.blasts) << c.difficulty;
  }
}

TEST_F(Stage3BossWeaponsTest, AChairTumblesUpAndFallsOutFiringOnce) {
  UseDifficulty(DIFFICULTY_SUPER);
  Enemy& chair = Spawn(S3_CHAIR, {0.0f, 360.0f});
  chair.speed = -6.0f;
  // auxValue is added to x each step, and speed gains 0.05 before y moves. So the first step goes
  // to x = 1 and y = 360 + (-6 + 0.05) = 354.05.
  chair.auxValue = 1.0f;
  chair.state = 7;
  std::vector<int> fired;
  int frames = 0;
  while (CountCode(S3_CHAIR) == 1 && frames < 1000) {
    const int frame = chair.stateFrame;
    const size_t before = gEnemyBullets.Count();
    Steps();
    if (gEnemyBullets.Count() > before) fired.push_back(frame);
    if (frames == 0) {
      EXPECT_FLOAT_EQ(chair.pos.x, 1.0f);
      EXPECT_FLOAT_EQ(chair.pos.y, 360.0f - 5.95f);
      ASSERT_NE(ZoneOf(chair.id), nullptr);
      EXPECT_FLOAT_EQ(ZoneOf(chair.id)->shape.radius, 16.0f);
    }
    ++frames;
  }
  // It fires exactly once, at state frame 10, and leaves the field in 200 to 1000 frames.
  EXPECT_EQ(fired, std::vector<int>{10});
  EXPECT_GT(frames, 200);
  EXPECT_LT(frames, 1000);
}

// ---- destroy -----------------------------------------------------------------------

TEST_F(Stage3BossWeaponsTest, EachWeaponGoesWithItsOwnBurst) {
  struct Case {
    int code;
    int effect;
    int count;
  };
  // The cage has two rows because its destruction gives eight large explosions and one linework.
  // The lion's row checks that it gives no ring.
  const Case kCases[] = {
      {S3_SWORD, EFFECT_RING, 1},    {S3_DOLL, EFFECT_RING, 1},     {S3_CAGE, EFFECT_EXPLOSION_LARGE, 8},
      {S3_CAGE, EFFECT_LINEWORK, 1}, {S3_FIREBALL, EFFECT_RING, 1}, {S3_CHAIR, EFFECT_RING, 1},
      {S3_LION, EFFECT_RING, 0},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEffects.Clear();
    Enemy& e = Spawn(c.code, {0.0f, 0.0f});
    // Destroying a weapon returns true for every code listed here.
    EXPECT_TRUE(Stage3DestroyEnemy(&e, DESTROY_KILLED)) << c.code;
    EXPECT_EQ(EffectsOf(c.effect), c.count) << c.code;
  }
}

}  // namespace
