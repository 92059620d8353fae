// Stage 4's waves one by one: how each kind moves at the frames that matter,
// when and where it fires on each difficulty, the re-codes the timeline
// makes, when each kind leaves by itself, and the order of its random draws.
#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "play/effects.h"
#include "play/hit_zones.h"
#include "play/screen_fx.h"
#include "stage4_fixture.h"
#include "stages/stage4/stage4_weapons.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Each case drives stage 4 enemies by calling UpdateEnemies through Step, then checks the frames
// and counts it expects for that kind and difficulty against what the update left behind. Volleys
// and MissileFrames read an enemy's stateFrame before each update and compare list sizes before
// and after it, so a record names the frame the behaviour acted on. All cases share the global
// enemy, bullet, missile, laser, effect and player state, which Restart or explicit clear calls
// reset between cases. Where a behaviour draws random numbers, the case seeds, draws the expected
// values itself, then reseeds so the enemy's own draws repeat them in the same order.
constexpr float kDown = MATH_PI_F / 2.0f;

// One volley as it came out: the frame the behaviour saw, the bullets' count
// and the first bullet's direction and spawn point.
struct Volley {
  int frame;
  int bullets;
  // Direction of the first matching bullet in radians; with no match the volley is dropped, so a
  // kept volley never carries the 0 placeholder.
  float angle;
  Point from;
};

// Fixture over the started stage; SetUp keeps the heroine at (0, 200), below enemies spawned near
// y = -100, so aimed volleys point downward and can be recomputed with atan2.
class Stage4OrdinaryTest : public Stage4StartedTest {
 protected:
  // The base setup runs first, then the heroine is placed, so the fixed position is not
  // overwritten by the base.
  void SetUp() override {
    Stage4StartedTest::SetUp();
    gPlayer.x = 0.0f;
    gPlayer.y = 200.0f;
  }

  // Lists are emptied after StartOn, so every count in the next case starts from zero whatever
  // StartOn or an earlier case left; the heroine is placed again for the same reason.
  static void Restart(int difficulty) {
    StartOn(difficulty);
    gEnemies.clear();
    gEnemyBullets.Clear();
    gMissiles.clear();
    gLasers.clear();
    gPlayer.x = 0.0f;
    gPlayer.y = 200.0f;
  }

  // One update of every enemy (no bullet moves, so counts and angles stay as fired).
  static void Step() { UpdateEnemies(); }

  // The frames first..last (both included) by `step`.
  static std::vector<int> Every(int first, int last, int step) {
    std::vector<int> frames;
    // Every(0, 80, 10) gives 0, 10, .., 80, which is nine frames; first greater than last gives an
    // empty list.
    for (int f = first; f <= last; f += step) frames.push_back(f);
    return frames;
  }
  static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    // The first list is taken by value and extended, so Join(Every(0, 60, 20), {200}) yields 0,
    // 20, 40, 60, 200 without touching either argument.
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // The frames (as the record saw them) on which pattern `id` came out, over `frames` updates.
  static std::vector<Volley> Volleys(const Enemy& e, int id, int frames) {
    // Works only while bullets are appended at the end and none are removed by the update; Step
    // moves no bullet, so the slice from the old count to the new one is exactly what the update
    // fired.
    std::vector<Volley> volleys;
    for (int i = 0; i < frames; ++i) {
      // Read before the update, because the update advances stateFrame and the record must name
      // the frame the behaviour saw.
      const int frame = e.stateFrame;
      const size_t before = gEnemyBullets.Count();
      Step();
      int count = 0;
      Volley v = {frame, 0, 0.0f, {}};
      for (size_t k = before; k < gEnemyBullets.Count(); ++k) {
        // Bullets of other patterns fired on the same update are ignored, so a kind with several
        // patterns is checked one pattern at a time.
        if (gEnemyBullets[k].patternId != id) continue;
        // The post-increment makes only the first matching bullet supply the angle and origin.
        if (count++ == 0) {
          v.angle = gEnemyBullets[k].moveAngle;
          v.from = gEnemyBullets[k].origin;
        }
      }
      v.bullets = count;
      // Updates that fired nothing of this pattern leave no entry, so FramesOf lists only firing
      // frames.
      if (count > 0) volleys.push_back(v);
    }
    return volleys;
  }
  static std::vector<int> FramesOf(const std::vector<Volley>& volleys) {
    std::vector<int> frames;
    for (const Volley& v : volleys) frames.push_back(v.frame);
    return frames;
  }

  // The bullets one volley of the pattern holds on the current difficulty.
  static int VolleySize(int id) {
    // Fires one pattern directly from the origin straight down, owned by a local record, and
    // counts what it added; the clear afterwards empties every enemy bullet, not only these, so
    // callers use it before firing or after reading the bullets they need.
    const size_t before = gEnemyBullets.Count();
    Enemy owner = MakeEnemyRecord(9999, 0, 0, 0);
    const Point at = {0.0f, 0.0f};
    Stage4FireBulletPattern(id, &at, kDown, 0.0f, &owner);
    const int size = static_cast<int>(gEnemyBullets.Count() - before);
    gEnemyBullets.Clear();
    return size;
  }

  // The frames on which missiles came out, and every missile's angle in order.
  static std::vector<int> MissileFrames(const Enemy& e, int frames, std::vector<float>* angles) {
    // Same before-and-after size check as Volleys, for missiles.
    std::vector<int> fired;
    for (int i = 0; i < frames; ++i) {
      const int frame = e.stateFrame;
      const size_t before = gMissiles.size();
      Step();
      if (gMissiles.size() > before) fired.push_back(frame);
    }
    // Collects every missile in the list, including any already there before the loop, so callers
    // clear gMissiles first.
    for (const Missile& m : gMissiles) angles->push_back(m.moveAngle);
    return fired;
  }

  static bool Alive(int id) { return FindEnemyById(id) != nullptr; }

  // The same direction, whole turns apart or not.
  static float TurnDifference(float a, float b) {
    // std::remainder by two pi returns a value between -pi and pi, so angles whole turns apart
    // compare as 0; done in double to keep the error small for large sweep angles.
    return static_cast<float>(std::remainder(static_cast<double>(a) - static_cast<double>(b), 6.283185307179586));
  }
};

// ---- the diver family ---------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, TheDiversFireAimedVolleysAndArmMissilesOnTheFramesOfTheirTable) {
  // One row per kind and difficulty: the volley frames seen in 220 updates, the missile launch
  // frames seen in 400 updates, and how many missiles one launch makes.
  struct Case {
    int code;
    int difficulty;
    std::vector<int> volleys;   // frames 0..219
    std::vector<int> missiles;  // frames 0..399
    size_t perLaunch;
  };
  // For example, the Super gunship row expects volleys on 0, 10, .., 80 and then 200 and 210, with
  // four missiles on each of frames 50, 150, 250 and 350; the Easy side crosser launches none.
  const Case kCases[] = {
      {S4_DIVING_GUNSHIP, DIFFICULTY_SUPER, Join(Every(0, 80, 10), {200, 210}), Every(50, 399, 100), 4},
      {S4_DIVING_GUNSHIP, DIFFICULTY_HARD, Join(Every(0, 60, 15), {210}), Every(50, 399, 80), 2},
      {S4_DIVING_GUNSHIP, DIFFICULTY_NORMAL, Join(Every(0, 60, 20), {200}), Every(50, 399, 100), 2},
      {S4_DIVING_GUNSHIP, DIFFICULTY_EASY, Join(Every(0, 40, 20), {200}), {50}, 2},
      {S4_STRAIGHT_DIVER, DIFFICULTY_SUPER, Join(Every(0, 60, 10), {200, 210}), Every(50, 399, 100), 4},
      {S4_STRAIGHT_DIVER, DIFFICULTY_HARD, Join(Every(0, 60, 15), {210}), Every(50, 399, 80), 2},
      {S4_STRAIGHT_DIVER, DIFFICULTY_NORMAL, Join(Every(0, 60, 20), {200}), Every(50, 399, 100), 2},
      {S4_STRAIGHT_DIVER, DIFFICULTY_EASY, Join(Every(0, 40, 20), {200}), {50}, 2},
      {S4_SIDE_CROSSER, DIFFICULTY_SUPER, Join(Every(0, 60, 10), {200, 210}), Every(50, 399, 100), 2},
      {S4_SIDE_CROSSER, DIFFICULTY_HARD, Join(Every(0, 60, 15), {210}), Every(50, 399, 100), 2},
      {S4_SIDE_CROSSER, DIFFICULTY_NORMAL, Join(Every(0, 60, 20), {200}), Every(50, 399, 120), 2},
      {S4_SIDE_CROSSER, DIFFICULTY_EASY, Join(Every(0, 40, 20), {200}), {}, 0},
  };
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    // Spawned as code 100 and re-coded where the timeline does; speed 0 holds it in place.
    Enemy& e = Spawn(c.code == S4_SIDE_CROSSER ? S4_SIDE_CROSSER : S4_DIVING_GUNSHIP, {0.0f, -100.0f});
    // The timeline's re-code is copied by hand, because the case spawns directly instead of
    // running the timeline.
    e.code = c.code;
    const int id = e.id;
    const std::vector<Volley> volleys = Volleys(e, 100, 220);
    EXPECT_EQ(FramesOf(volleys), c.volleys) << c.code << " on " << c.difficulty;
    // Every volley must be one whole pattern-100 volley on this difficulty, so no volley is split
    // across updates or truncated.
    for (const Volley& v : volleys) EXPECT_EQ(v.bullets, VolleySize(100)) << c.code << " frame " << v.frame;
    gMissiles.clear();
    // The missile scan restarts at frame 0 after the 220 volley updates; the enemy is reached
    // through its id in gEnemies.
    FindEnemyById(id)->stateFrame = 0;
    std::vector<float> angles;
    EXPECT_EQ(MissileFrames(*FindEnemyById(id), 400, &angles), c.missiles) << c.code << " on " << c.difficulty;
    // Total missiles equal launches times the per-launch count, e.g. 4 launches of 4 gives 16 on
    // Super.
    EXPECT_EQ(angles.size(), c.missiles.size() * c.perLaunch) << c.code << " on " << c.difficulty;
  }
}

TEST_F(Stage4OrdinaryTest, TheVolleyIsAimedAndTheMissilesFanOutFromTheHeadingInOrder) {
  struct Case {
    int code;
    int difficulty;
    float heading;
    std::vector<float> offsets;
  };
  // Offsets are relative to the heading and listed in firing order, e.g. the Super gunship's first
  // missile leaves at kDown + 0.45 and its last at kDown - 0.95.
  const Case kCases[] = {
      {S4_DIVING_GUNSHIP, DIFFICULTY_SUPER, kDown, {0.45f, -0.45f, 0.95f, -0.95f}},
      {S4_STRAIGHT_DIVER, DIFFICULTY_NORMAL, kDown, {0.5f, -0.5f}},
      {S4_SIDE_CROSSER, DIFFICULTY_SUPER, MATH_PI_F, {0.45f, -0.45f}},
      {S4_SIDE_CROSSER, DIFFICULTY_HARD, 0.0f, {0.5f, -0.5f}},
  };
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    // Moving the heroine off the x axis makes an aimed volley differ from the heading, so aiming
    // and heading cannot be confused.
    gPlayer.x = 120.0f;
    Enemy& e = Spawn(c.code == S4_SIDE_CROSSER ? S4_SIDE_CROSSER : S4_DIVING_GUNSHIP, {0.0f, -100.0f});
    e.code = c.code;
    e.baseAngle = c.heading;
    // Frame 50 is a launch frame in every row of the table above.
    e.stateFrame = 50;
    Step();
    std::vector<float> angles;
    for (const Missile& m : gMissiles) angles.push_back(m.moveAngle);
    ASSERT_EQ(angles.size(), c.offsets.size()) << c.code;
    for (size_t k = 0; k < angles.size(); ++k)
      EXPECT_NEAR(angles[k], c.heading + c.offsets[k], 1e-6f) << c.code << " #" << k;
    gEnemyBullets.Clear();
    e.stateFrame = 0;
    // The aim is computed from the position before the update, which is where the frame-0 volley
    // comes from.
    const Point at = e.pos;
    Step();
    ASSERT_GT(BulletsOf(100), 0) << c.code;
    const Point heroine = {gPlayer.x, gPlayer.y};
    const float aimed = std::atan2(heroine.y - at.y, heroine.x - at.x);
    // Index 0 is the first bullet of this update, since the bullets were cleared just before.
    EXPECT_NEAR(gEnemyBullets[0].moveAngle, aimed, 1e-5f) << c.code;
  }
}

TEST_F(Stage4OrdinaryTest, ADivingGunshipDropsHoversThenDivesTowardTheMiddleByARandomTurn) {
  for (float x : {150.0f, -150.0f}) {
    gEnemies.clear();
    Enemy& e = Spawn(S4_DIVING_GUNSHIP, {x, -350.0f});
    e.speed = 4.0f;
    // 51 updates cover frames 0..50 at 4 px each, taking it from -350 to -146.
    for (int i = 0; i < 51; ++i) Step();
    EXPECT_FLOAT_EQ(e.pos.y, -350.0f + 51 * 4.0f) << "it drops on frames 0..50";
    EXPECT_FLOAT_EQ(e.baseAngle, kDown);
    for (int i = 0; i < 49; ++i) Step();
    EXPECT_FLOAT_EQ(e.pos.y, -146.0f) << "and hovers on 51..99";
    EXPECT_FLOAT_EQ(e.pos.x, x);
    SeedRandom(3);
    // The turn is the draw divided by 30 and halved, matching how the behaviour scales its single
    // draw on frame 100.
    const float turn = static_cast<float>(RandomInt(30)) / 30.0f * 0.5f;
    // Reseeding makes the enemy's draw on frame 100 repeat the one just made.
    SeedRandom(3);
    Step();  // frame 100
    EXPECT_FLOAT_EQ(e.speed, 3.0f);
    // From x = 150 the angle grows past straight down, and cos of that angle is negative, so it
    // heads left toward the middle; from -150 it turns the other way.
    EXPECT_FLOAT_EQ(e.baseAngle, x > 0.0f ? kDown + turn : kDown - turn) << "turned toward the middle";
    // The new speed 3 and angle are used for the move on the same update, not the next one.
    EXPECT_NEAR(e.pos.x, x + 3.0f * std::cos(e.baseAngle), 1e-4f) << "and moves on the same frame";
    EXPECT_NEAR(e.pos.y, -146.0f + 3.0f * std::sin(e.baseAngle), 1e-4f);
  }
}

TEST_F(Stage4OrdinaryTest, EachDiverLeavesOnlyWhereItsCodeSays) {
  // A diving gunship off the field stays until frame 100, then leaves.
  Enemy& diving = Spawn(S4_DIVING_GUNSHIP, {400.0f, 0.0f});
  const int divingId = diving.id;
  // 100 updates run frames 0..99 and it is still present; the 101st, on frame 100, removes it.
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_TRUE(Alive(divingId));
  Step();
  EXPECT_FALSE(Alive(divingId));

  // A straight diver goes once below 350, whatever its frame.
  Enemy& straight = Spawn(S4_DIVING_GUNSHIP, {0.0f, 348.0f});
  straight.code = S4_STRAIGHT_DIVER;
  straight.speed = 2.0f;
  const int straightId = straight.id;
  // 348 + 2 puts it exactly at 350, which does not count as below; the next update reaches 352 and
  // removes it.
  Step();
  EXPECT_TRUE(Alive(straightId)) << "at 350 it stays";
  Step();
  EXPECT_FALSE(Alive(straightId));

  // A side crosser comes in from off the field and may leave only from frame 100.
  Enemy& crosser = Spawn(S4_SIDE_CROSSER, {-305.0f, 260.0f});
  // Moving away keeps it off the field for the whole case, so only the frame decides when it
  // leaves.
  crosser.speed = -1.5f;  // backing off the field
  const int crosserId = crosser.id;
  for (int i = 0; i < 100; ++i) Step();
  EXPECT_TRUE(Alive(crosserId));
  Step();
  EXPECT_FALSE(Alive(crosserId));
}

TEST_F(Stage4OrdinaryTest, DiversThatLeaveHoldTheirFireButTheSideCrosserStillFires) {
  struct Case {
    int code;
    bool fires;
  };
  for (const Case& c : {Case{S4_DIVING_GUNSHIP, false}, Case{S4_STRAIGHT_DIVER, false}, Case{S4_SIDE_CROSSER, true}}) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    // At 349 with speed 4 straight down, one update takes it to 353, past the limit, on a frame
    // that also fires, so the case shows whether firing happens before the removal.
    Enemy& e = Spawn(c.code == S4_SIDE_CROSSER ? S4_SIDE_CROSSER : S4_DIVING_GUNSHIP, {0.0f, 349.0f});
    e.code = c.code;
    e.speed = 4.0f;
    e.baseAngle = kDown;
    e.stateFrame = 200;  // a volley frame past 100
    const int id = e.id;
    Step();
    EXPECT_FALSE(Alive(id)) << c.code;
    EXPECT_EQ(BulletsOf(100) > 0, c.fires) << c.code;
  }
}

// ---- laser gunship ------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, TheLaserGunshipDescendsOpensItsBeamsSweepsAndSinksAway) {
  for (int difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_SUPER}) {
    Restart(difficulty);
    Enemy& e = Spawn(S4_LASER_GUNSHIP, {120.0f, -350.0f});
    // Starts in the descent state, armoured, as the case expects.
    e.state = 100;
    e.armoured = 1;
    const int id = e.id;
    // 101 updates at 2 px each bring it from -350 to -148 and into state 200, with no beam opened
    // yet.
    for (int i = 0; i < 101; ++i) Step();
    EXPECT_EQ(e.state, 200);
    EXPECT_FLOAT_EQ(e.pos.y, -350.0f + 101 * 2.0f);
    EXPECT_TRUE(gLasers.empty());
    EXPECT_EQ(e.armoured, 1);
    // The first update in state 200 drops the armour and opens the beams on the same update.
    Step();  // state 200, frame 1
    EXPECT_EQ(e.armoured, 0);
    struct Beam {
      float dx, dy, turn;
    };
    // Offsets from the gunship at its current position with turns from straight down; Super adds
    // an outer pair further out and turned further.
    std::vector<Beam> beams = {{-30.0f, 20.0f, 0.25f}, {30.0f, 20.0f, -0.25f}};
    if (difficulty == DIFFICULTY_SUPER) {
      beams.push_back({-36.0f, 24.0f, 0.75f});
      beams.push_back({36.0f, 24.0f, -0.75f});
    }
    ASSERT_EQ(gLasers.size(), beams.size());
    size_t k = 0;
    for (const Laser& laser : gLasers) {
      EXPECT_EQ(laser.code, 200);
      EXPECT_EQ(laser.ownerId, id);
      EXPECT_FLOAT_EQ(laser.pos.x, 120.0f + beams[k].dx) << k;
      EXPECT_FLOAT_EQ(laser.pos.y, e.pos.y + beams[k].dy) << k;
      EXPECT_FLOAT_EQ(laser.angle, kDown + beams[k].turn) << k;
      ++k;
    }
    // With the frame-1 update already done, 199 more reach the end of the sweep and state 300.
    for (int i = 0; i < 199; ++i) Step();
    EXPECT_EQ(e.state, 300) << "after frame 200 of the sweep";
    const float y = e.pos.y;
    Step();
    EXPECT_FLOAT_EQ(e.pos.y, y + 1.5f) << "it sinks";
    // Placed just above the limit, so the next 1.5 px sink takes it past and it is removed.
    e.pos.y = 349.0f;
    Step();
    EXPECT_FALSE(Alive(id));
  }
}

TEST_F(Stage4OrdinaryTest, TheLaserGunshipsSweepTurnsHalfARadianAVolleyOnTheFramesOfItsDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
    std::vector<float> angles;  // of the first and last volley
  };
  // Angles are offsets from straight down of the first and last volley; on Easy, 30 volleys on
  // frames 2..60 turning 0.5 each go from -0.25 to -0.25 + 29 × 0.5 = 14.25, which is why the
  // comparison is modulo whole turns.
  const Case kCases[] = {
      {DIFFICULTY_SUPER, Join(Every(1, 30, 1), Every(150, 180, 1)), {-0.25f, 14.25f}},
      {DIFFICULTY_HARD, Join(Every(1, 40, 1), {200}), {-0.25f, -0.75f}},
      {DIFFICULTY_NORMAL, Join(Every(2, 100, 2), {200}), {-0.25f, -0.75f}},
      {DIFFICULTY_EASY, Every(2, 60, 2), {-0.25f, 14.25f}},
  };
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    Enemy& e = Spawn(S4_LASER_GUNSHIP, {0.0f, -100.0f});
    // Starts directly in the sweep at frame 1, skipping the descent.
    e.state = 200;
    e.stateFrame = 1;
    const std::vector<Volley> volleys = Volleys(e, 200, 200);
    EXPECT_EQ(FramesOf(volleys), c.frames) << c.difficulty;
    ASSERT_FALSE(volleys.empty());
    // The first bullet of a volley leaves a quarter turn past the sweep's angle.
    EXPECT_NEAR(TurnDifference(volleys.front().angle, kDown + c.angles[0]), 0.0f, 1e-4f) << c.difficulty;
    EXPECT_NEAR(TurnDifference(volleys.back().angle, kDown + c.angles[1]), 0.0f, 1e-4f) << c.difficulty;
    // The 200 updates run past the end of the sweep on every difficulty.
    EXPECT_EQ(e.state, 300) << c.difficulty;
  }
}

// ---- swooper -------------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, ASwooperDropsSlowsClimbsAwayAndFacesTheHeroinesSide) {
  Enemy& e = Spawn(S4_SWOOPER, {-400.0f, -350.0f});
  e.speed = 5.0f;
  // auxValue is the sideways step: the first update moves x by 2.5 and y by the already slowed
  // speed, 5 × 0.99 = 4.95.
  e.auxValue = 2.5f;
  const int id = e.id;
  Step();
  EXPECT_FLOAT_EQ(e.speed, 4.95f);
  EXPECT_FLOAT_EQ(e.pos.x, -397.5f);
  EXPECT_FLOAT_EQ(e.pos.y, -345.05f);
  // x = -397.5 is left of the heroine at 0, giving side 1; past her at x = 10 it becomes 0.
  EXPECT_EQ(e.side, 1) << "left of the heroine";
  e.pos.x = 10.0f;
  Step();
  EXPECT_EQ(e.side, 0);
  // It climbs back above -350 but may leave only after frame 100.
  e.pos = {0.0f, -349.0f};
  e.speed = -5.0f;
  e.auxValue = 0.0f;
  e.stateFrame = 99;
  Step();
  EXPECT_TRUE(Alive(id)) << "frame 99 above -350";
  e.pos.y = -349.0f;
  Step();
  EXPECT_TRUE(Alive(id)) << "frame 100";
  e.pos.y = -349.0f;
  Step();
  EXPECT_FALSE(Alive(id)) << "frame 101";
}

TEST_F(Stage4OrdinaryTest, ASwooperFiresAimedVolleysFromItsFirstPeriodOn) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
  };
  // No row fires on frame 0: the first volley comes one period in, 40 frames on Super and 80 on
  // Easy.
  const Case kCases[] = {{DIFFICULTY_SUPER, {40, 80, 120, 160}},
                         {DIFFICULTY_HARD, {50, 100, 150}},
                         {DIFFICULTY_NORMAL, {50, 100, 150}},
                         {DIFFICULTY_EASY, {80, 160}}};
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    Enemy& e = Spawn(S4_SWOOPER, {0.0f, 0.0f});
    e.speed = 5.0f;  // it climbs back to about where it started
    EXPECT_EQ(FramesOf(Volleys(e, 400, 200)), c.frames) << c.difficulty;
  }
}

// ---- carrier and turret ----------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, TheCarrierBecomesATargetOnlyWhenItsTurretIsWreckedArmouredFor50Frames) {
  Enemy& carrier = Spawn(S4_CARRIER, {350.0f, -250.0f});
  // Moving left 0.75 px a frame, so after 120 updates it is at 350 - 90 = 260.
  carrier.speed = -0.75f;
  const int id = carrier.id;
  Enemy& turret = WithId(carrier.childIds[0]);
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_FLOAT_EQ(carrier.pos.x, 350.0f - 120 * 0.75f);
  EXPECT_EQ(carrier.hittable, 0);
  // The turret is wrecked by hand instead of by damage, so the carrier's reaction is checked
  // alone.
  turret.hittable = 0;
  turret.state = S4_WRECKED;
  Step();
  EXPECT_EQ(carrier.hittable, 1);
  EXPECT_EQ(carrier.armoured, 1);
  // The update that sees the wrecked turret restarts the carrier's frames, leaving stateFrame at 1
  // after it.
  EXPECT_EQ(carrier.stateFrame, 1) << "its frames start again";
  // Armour holds through frame 49 and drops on the update for frame 50.
  for (int i = 0; i < 49; ++i) Step();
  EXPECT_EQ(carrier.armoured, 1);
  Step();  // frame 50
  EXPECT_EQ(carrier.armoured, 0);
  EXPECT_TRUE(Alive(id));
}

TEST_F(Stage4OrdinaryTest, ACarrierOffTheFieldStaysUntilFrame300) {
  Enemy& carrier = Spawn(S4_CARRIER, {360.0f, -250.0f});
  carrier.speed = 0.0f;
  const int id = carrier.id;
  const int turretId = carrier.childIds[0];
  // At x = 360 with no speed it stays off the field; 301 updates leave it present and the 302nd
  // removes it with its turret.
  for (int i = 0; i < 301; ++i) Step();
  EXPECT_TRUE(Alive(id));
  Step();
  EXPECT_FALSE(Alive(id));
  EXPECT_FALSE(Alive(turretId)) << "its turret goes with it";
}

TEST_F(Stage4OrdinaryTest, TheCarrierFiresTwoMirroredStreamsFromItsSidesByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;  // of 0..299
  };
  // Each row lists the firing frames within 0..299, e.g. Normal fires every 5 frames from 150 to
  // 295.
  const Case kCases[] = {
      {DIFFICULTY_SUPER, Every(52, 248, 4)},
      {DIFFICULTY_HARD, Every(100, 245, 5)},
      {DIFFICULTY_NORMAL, Every(150, 295, 5)},
      {DIFFICULTY_EASY, Every(150, 290, 10)},
  };
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    Enemy& carrier = Spawn(S4_CARRIER, {0.0f, -100.0f});
    carrier.speed = 0.0f;
    const std::vector<Volley> volleys = Volleys(carrier, 500, 300);
    EXPECT_EQ(FramesOf(volleys), c.frames) << c.difficulty;
    // One update fires two whole pattern-500 volleys, one from each side.
    EXPECT_EQ(volleys.front().bullets, 2 * VolleySize(500)) << c.difficulty;
  }
  // Frame 170 on Normal: two volleys 2 rad either side of the aim, from 20 px either side.
  Restart(DIFFICULTY_NORMAL);
  Enemy& carrier = Spawn(S4_CARRIER, {0.0f, -100.0f});
  carrier.speed = 0.0f;
  // Frame 170 on Normal gives a spread of (170 - 150) / 10 = 2 rad, added for the first stream and
  // subtracted for the second.
  carrier.stateFrame = 170;
  const int pair = VolleySize(500);
  Step();
  ASSERT_EQ(BulletsOf(500), 2 * pair);
  EXPECT_NEAR(gEnemyBullets[0].moveAngle, kDown + 2.0f, 1e-5f);
  EXPECT_NEAR(gEnemyBullets[static_cast<size_t>(pair)].moveAngle, kDown - 2.0f, 1e-5f);
  // Aiming straight down, the first side is x - 20, the second x + 20 (each pair spread about it).
  const size_t second = static_cast<size_t>(pair);
  // Averaging the first and last origin of a volley gives its centre, whatever the spread of
  // origins within the volley.
  const float firstX = (gEnemyBullets[0].origin.x + gEnemyBullets[second - 1].origin.x) / 2.0f;
  const float secondX = (gEnemyBullets[second].origin.x + gEnemyBullets[2 * second - 1].origin.x) / 2.0f;
  EXPECT_NEAR(firstX, -20.0f, 1e-3f);
  EXPECT_NEAR(secondX, 20.0f, 1e-3f);
  // Frame 175: the spread is (175 - 150)/10 = 2.5 rad, the fraction kept.
  gEnemyBullets.Clear();
  carrier.stateFrame = 175;
  Step();
  ASSERT_EQ(BulletsOf(500), 2 * pair);
  EXPECT_NEAR(gEnemyBullets[0].moveAngle, kDown + 2.5f, 1e-5f);
  EXPECT_NEAR(gEnemyBullets[second].moveAngle, kDown - 2.5f, 1e-5f);
}

TEST_F(Stage4OrdinaryTest, TheTurretPointsToTheMiddleTurnsToTheHeroineAndLaunchesABomberWithSmoke) {
  // One carrier above the middle and one below; the turret's first angle points toward the middle,
  // straight down from above and straight up from below.
  for (float y : {-250.0f, 220.0f}) {
    gEnemies.clear();
    gMissiles.clear();
    Enemy& carrier = Spawn(S4_CARRIER, {100.0f, y});
    carrier.speed = 0.0f;
    Enemy& turret = WithId(carrier.childIds[0]);
    for (int i = 0; i < 5; ++i) Step();
    const float before = turret.angle;
    Step();  // frame 5
    // The sign of the angle difference picks the direction of the 0.01 turn; the difference is not
    // wrapped, so the case keeps the heroine where it needs no wrapping.
    const float middle = y > 0.0f ? -kDown : kDown;
    const float toHeroine = std::atan2(gPlayer.y - turret.pos.y, gPlayer.x - turret.pos.x);
    const float diff = toHeroine - middle;
    EXPECT_NEAR(turret.angle, middle + (diff > 0 ? 0.01f : -0.01f), 1e-5f)
        << "set, then turned 0.01 (was " << before << ")";
    // Runs frames 6..259; the launch comes only on frame 260.
    for (int i = 6; i < 260; ++i) Step();
    EXPECT_TRUE(gMissiles.empty()) << "no launch before frame 260";
    const int smokeBefore = EffectsOf(EFFECT_SMOKE_SMALL);
    const float angle = turret.angle;
    Step();  // frame 260
    ASSERT_EQ(gMissiles.size(), 1u);
    const Missile& m = gMissiles.front();
    EXPECT_EQ(m.patternId, 500);
    EXPECT_FLOAT_EQ(m.moveAngle, angle);
    // The bomber starts 60 px from the turret along the turret's angle, taken just before the
    // launching update.
    EXPECT_NEAR(m.pos.x, turret.pos.x + 60.0f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(m.pos.y, turret.pos.y + 60.0f * std::sin(angle), 1e-3f);
    // The launch frame adds eleven small smokes.
    EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL) - smokeBefore, 11);
  }
}

TEST_F(Stage4OrdinaryTest, AWreckedTurretSmokesEveryTenFramesAtARandomOffsetXDrawnFirst) {
  Enemy& carrier = Spawn(S4_CARRIER, {0.0f, 0.0f});
  carrier.speed = 0.0f;
  Enemy& turret = WithId(carrier.childIds[0]);
  Step();
  turret.hittable = 0;
  turret.state = S4_WRECKED;
  // With the carrier's first update done, frame 9 here makes the next update frame 10, the first
  // smoke frame, after one update at frame 9.
  turret.stateFrame = 9;
  Step();
  const int before = EffectsOf(EFFECT_SMOKE_SMALL);
  SeedRandom(11);
  // The x offset is drawn before the y offset, each RandomInt(60) - 30; the reseed below makes the
  // puff use these same two draws.
  const float dx = static_cast<float>(RandomInt(60) - 30);
  const float dy = static_cast<float>(RandomInt(60) - 30);
  SeedRandom(11);
  const Point at = turret.pos;
  Step();  // frame 10
  ASSERT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), before + 1);
  // The puff is the last effect added by the update.
  const Effect& puff = gEffects[gEffects.Count() - 1];
  EXPECT_FLOAT_EQ(puff.pos.x, at.x + dx);
  EXPECT_FLOAT_EQ(puff.pos.y, at.y + dy);
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), before + 1) << "none on frames 11..19";
  // A wrecked turret launches no bomber.
  EXPECT_TRUE(gMissiles.empty());
}

// ---- jet -----------------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, AJetFiresItsFanFrom50To399ByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;  // of 0..99
    int fan;
    float step;
  };
  // Each row gives the firing frames within 0..99, the bullets in one fan and the angle between
  // neighbours, e.g. Super fires five bullets 0.4 rad apart every 6 frames from 54.
  const Case kCases[] = {
      {DIFFICULTY_SUPER, {54, 60, 66, 72, 78}, 5, 0.4f},
      {DIFFICULTY_HARD, {54, 60, 66, 72, 78}, 3, 0.5f},
      {DIFFICULTY_NORMAL, {50, 60, 70}, 3, 0.5f},
      {DIFFICULTY_EASY, {50, 55, 60, 65, 70}, 3, 0.95f},
  };
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    Enemy& jet = Spawn(S4_JET, {0.0f, -100.0f});
    jet.angle = kDown;
    const std::vector<Volley> volleys = Volleys(jet, 600, 100);
    EXPECT_EQ(FramesOf(volleys), c.frames) << c.difficulty;
    ASSERT_FALSE(volleys.empty());
    EXPECT_EQ(volleys.front().bullets, c.fan) << c.difficulty;
    // The fan at the jet's angle: centre, then + and - each step.
    gEnemyBullets.Clear();
    // Frame 60 fires on every difficulty, so the fan is checked on the same frame for all four
    // rows.
    jet.stateFrame = 60;
    jet.angle = kDown;
    jet.pos = {0.0f, -100.0f};
    gPlayer.x = 0.0f;
    // The heroine is set straight below the jet.
    gPlayer.y = 300.0f;
    Step();
    ASSERT_EQ(static_cast<int>(gEnemyBullets.Count()), c.fan);
    EXPECT_NEAR(gEnemyBullets[0].moveAngle, kDown, 1e-5f);
    EXPECT_NEAR(gEnemyBullets[1].moveAngle, kDown + c.step, 1e-5f);
    EXPECT_NEAR(gEnemyBullets[2].moveAngle, kDown - c.step, 1e-5f);
    if (c.fan == 5) {
      EXPECT_NEAR(gEnemyBullets[3].moveAngle, kDown + 2 * c.step, 1e-5f);
      EXPECT_NEAR(gEnemyBullets[4].moveAngle, kDown - 2 * c.step, 1e-5f);
    }
  }
}

TEST_F(Stage4OrdinaryTest, AJetsBulletsGetFasterThroughEachFiftyFrames) {
  Restart(DIFFICULTY_NORMAL);
  Enemy& jet = Spawn(S4_JET, {0.0f, -100.0f});
  float speeds[2];
  int k = 0;
  for (int f : {50, 70}) {
    gEnemyBullets.Clear();
    // Frames 50 and 70 both fire on Normal; their bullet speeds differ by (70 mod 50) / 5 - (50
    // mod 50) / 5 = 4.
    jet.stateFrame = f;
    Step();
    ASSERT_GT(gEnemyBullets.Count(), 0u);
    speeds[k++] = gEnemyBullets[0].speed;
  }
  EXPECT_NEAR(speeds[1] - speeds[0], 20.0f / 5.0f, 1e-5f) << "the pattern's speed grows by (f mod 50) / 5";
  // Hard fires on frames 54 and 60: parameters 4/5 = 0.8 and 10/5 = 2, the fraction kept.
  Restart(DIFFICULTY_HARD);
  Enemy& hardJet = Spawn(S4_JET, {0.0f, -100.0f});
  for (int f : {54, 60}) {
    gEnemyBullets.Clear();
    hardJet.stateFrame = f;
    Step();
    ASSERT_GT(gEnemyBullets.Count(), 0u) << f;
    // Hard fires on 54 and 60, giving 0.8 and 2; the difference is 1.2 only if 4/5 is not
    // truncated to 0.
    speeds[f == 54 ? 0 : 1] = gEnemyBullets[0].speed;
  }
  EXPECT_NEAR(speeds[1] - speeds[0], 1.2f, 1e-5f);
}

TEST_F(Stage4OrdinaryTest, AJetSlowsTurnsToTheHeroineSurgesBacksOutAndLeavesAt500) {
  Enemy& jet = Spawn(S4_JET, {-300.0f, -350.0f});
  // Heading and facing both start at a quarter turn, down and to the right.
  jet.baseAngle = jet.angle = MATH_PI_F / 4.0f;
  jet.speed = 12.0f;
  const int id = jet.id;
  const Point start = jet.pos;
  Step();
  // Speed is cut by 5% before the move, and the move uses the reduced speed.
  EXPECT_FLOAT_EQ(jet.speed, 12.0f * 0.95f);
  const float w = 0.0f;  // age 0: no surge yet
  const float c = std::cos(MATH_PI_F / 4.0f);
  EXPECT_NEAR(jet.pos.x, start.x + (jet.speed + 2 * w) * c, 1e-4f);
  const float toHeroine = std::atan2(gPlayer.y - start.y, gPlayer.x - start.x);
  // The heroine at (0, 200) seen from (-300, -350) lies at atan2(550, 300), steeper than pi/4, so
  // the facing turns +0.015.
  EXPECT_NEAR(jet.angle, MATH_PI_F / 4.0f + (toHeroine > MATH_PI_F / 4.0f ? 0.015f : -0.015f), 1e-6f);
  // Age 25: the surge adds 2 px along the heading.
  jet.age = 25;
  jet.stateFrame = 200;
  jet.speed = 0.0f;
  const Point before = jet.pos;
  Step();
  EXPECT_NEAR(jet.pos.x - before.x, 2.0f * c, 1e-4f);
  EXPECT_NEAR(jet.pos.y - before.y, 2.0f * c, 1e-4f);
  // From frame 400 it backs out; at 500 it is gone.
  jet.stateFrame = 400;
  jet.speed = 1.0f;
  Step();
  // From frame 400 speed is cut by 10% an update, 1.0 to 0.9.
  EXPECT_FLOAT_EQ(jet.speed, 0.9f);
  jet.stateFrame = 499;
  Step();
  EXPECT_TRUE(Alive(id));
  Step();
  EXPECT_FALSE(Alive(id));
}

// ---- gunship and guns ----------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, TheGunshipHoldsItsGunsThenTurnsHittableAndFiresItsRotatingVolleys) {
  // Taken before the ship spawns, since VolleySize clears the bullet list.
  const int size = VolleySize(650);
  Enemy& ship = Spawn(S4_GUNSHIP, {-200.0f, -400.0f});
  // subState starts at 3 with the three guns; it reaches 0 once all three are destroyed.
  ship.subState = 3;
  ship.baseAngle = ship.angle = kDown;
  ship.speed = 0.4f;
  ship.state = 100;
  const int id = ship.id;
  Step();
  EXPECT_EQ(ship.hittable, 0) << "its guns shield it";
  EXPECT_FLOAT_EQ(ship.pos.y, -399.6f);
  for (int i = 0; i < 3; ++i) {
    Enemy& gun = WithId(ship.childIds[i]);
    // Each gun is passed through the stage's destroy handler as killed and then erased, as the
    // game would.
    EXPECT_TRUE(CallStageDestroy(&gun, DESTROY_KILLED));
    EraseEnemyAt(FindEnemyIndexById(gun.id));
  }
  EXPECT_EQ(ship.subState, 0);
  ship.pos = {0.0f, -100.0f};
  ship.stateFrame = 7;
  gEnemyBullets.Clear();
  Step();  // frame 7
  // With no guns left, the frame-7 update switches to state 200 and makes it hittable, and
  // stateFrame goes on to 8 instead of restarting.
  EXPECT_EQ(ship.state, 200);
  EXPECT_EQ(ship.hittable, 1);
  EXPECT_EQ(ship.stateFrame, 8) << "its frames run on";
  Step();
  Step();  // frame 9
  EXPECT_EQ(BulletsOf(650), 0) << "the rotating fire waits for frame 10";
  const int age = ship.age;
  const Point at = ship.pos;
  Step();  // frame 10
  ASSERT_EQ(BulletsOf(650), 4 * size);
  // The rotation phase comes from age modulo 200; the four volleys alternate +phi and -phi about
  // straight down.
  const float phi = MATH_TWO_PI_F * static_cast<float>(age % 200) / 200.0f;
  const float muzzles[4][2] = {{52.0f, -70.0f}, {52.0f, 70.0f}, {-92.0f, -36.0f}, {-92.0f, 36.0f}};
  for (int k = 0; k < 4; ++k) {
    const EnemyBullet& b = gEnemyBullets[static_cast<size_t>(k * size)];
    EXPECT_NEAR(TurnDifference(b.moveAngle, k % 2 == 0 ? kDown + phi : kDown - phi), 0.0f, 1e-4f) << k;
    // Turned by pi/2: the local (lx, ly) lands at (-ly, lx).
    EXPECT_NEAR(b.origin.x, at.x - muzzles[k][1], 1e-3f) << k;
    // Heading straight down turns local (lx, ly) into (-ly, lx); y also gains the 0.4 px moved
    // this update, e.g. muzzle (52, -70) fires from (at.x + 70, at.y + 0.4 + 52).
    EXPECT_NEAR(b.origin.y, at.y + 0.4f + muzzles[k][0], 1e-3f) << k;
  }
  EXPECT_TRUE(Alive(id));
}

TEST_F(Stage4OrdinaryTest, WhileItsGunsLiveTheGunshipFiresAimedVolleysFromItsFourMuzzles) {
  Enemy& ship = Spawn(S4_GUNSHIP, {0.0f, -100.0f});
  ship.subState = 3;
  ship.baseAngle = ship.angle = kDown;
  ship.state = 100;
  // With its guns alive it fires every 2 frames from 190 to 198 and again from 390 to 398 within
  // 400 updates.
  EXPECT_EQ(FramesOf(Volleys(ship, 650, 400)), Join(Every(190, 198, 2), Every(390, 398, 2)));
  gEnemyBullets.Clear();
  ship.stateFrame = 192;
  gPlayer.x = 150.0f;
  const float aimed = std::atan2(gPlayer.y - ship.pos.y, gPlayer.x - ship.pos.x);
  Step();
  ASSERT_GT(BulletsOf(650), 0);
  for (size_t k = 0; k < gEnemyBullets.Count(); ++k) {
    if (gEnemyBullets[k].patternId != 650) continue;
    EXPECT_NEAR(gEnemyBullets[k].moveAngle, aimed, 1e-5f) << k;
  }
}

TEST_F(Stage4OrdinaryTest, TheGunshipLeavesOffTheFieldBy70OnlyFromFrame200) {
  // 70 px beyond -360, so it is off the field from the start; 200 updates leave it present and the
  // 201st removes it with its guns.
  Enemy& ship = Spawn(S4_GUNSHIP, {0.0f, -430.0f});
  ship.subState = 3;
  ship.state = 100;
  const int id = ship.id;
  const int gunId = ship.childIds[0];
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_TRUE(Alive(id));
  Step();
  EXPECT_FALSE(Alive(id));
  EXPECT_FALSE(Alive(gunId)) << "its guns go with it";
}

TEST_F(Stage4OrdinaryTest, AGunTurnsToTheHeroineAndFiresInTheLastTenFramesOfEachHundredByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
  };
  const Case kCases[] = {{DIFFICULTY_SUPER, Every(90, 99, 1)},
                         {DIFFICULTY_HARD, Every(90, 98, 2)},
                         {DIFFICULTY_NORMAL, {90, 93, 96, 99}},
                         {DIFFICULTY_EASY, {90, 95}}};
  for (const Case& c : kCases) {
    Restart(c.difficulty);
    Enemy& ship = Spawn(S4_GUNSHIP, {0.0f, -100.0f});
    ship.subState = 3;
    ship.state = 100;
    Enemy& gun = WithId(ship.childIds[1]);
    // The second gun is checked: it fires in frames 90..99 at a spacing that depends on
    // difficulty.
    EXPECT_EQ(FramesOf(Volleys(gun, 660, 100)), c.frames) << c.difficulty;
  }
  Restart(DIFFICULTY_NORMAL);
  Enemy& ship = Spawn(S4_GUNSHIP, {0.0f, -100.0f});
  ship.subState = 3;
  ship.state = 100;
  Enemy& gun = WithId(ship.childIds[0]);
  Step();
  gPlayer.x = 300.0f;
  // With the heroine level with the gun and far to the right, one update turns the gun 0.015 rad,
  // in the negative direction from its current angle.
  gPlayer.y = gun.pos.y;
  const float before = gun.angle;
  Step();
  EXPECT_NEAR(gun.angle, before - 0.015f, 1e-6f) << "0.015 rad a frame toward her";
}

// ---- falling bomb ------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, AFallingBombSmokesSlowsAndBurstsAtFrame200WithoutReward) {
  Enemy& bomb = Spawn(S4_FALLING_BOMB, {50.0f, -360.0f});
  bomb.baseAngle = bomb.angle = kDown;
  bomb.speed = 6.0f;
  // Starts at frame 100, the first frame of the smoke window.
  bomb.stateFrame = 100;
  const int id = bomb.id;
  int smoke = 0;
  for (int i = 0; i < 21; ++i) {
    const int before = EffectsOf(EFFECT_SMOKE_SMALL);
    Step();
    smoke += EffectsOf(EFFECT_SMOKE_SMALL) - before;
  }
  // Smoke comes on every fourth age, 0 to 20, which is six puffs in the 21 updates of frames
  // 100..120.
  EXPECT_EQ(smoke, 6) << "on ages 0, 4, .., 20 of frames 100..120";
  const int before = EffectsOf(EFFECT_SMOKE_SMALL);
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), before) << "none after frame 120";
  // Slowing starts on frame 101, so the 24 updates for frames 101..124 each multiply speed by
  // 0.95.
  EXPECT_NEAR(bomb.speed, 6.0f * std::pow(0.95f, 24.0f), 1e-3f) << "slowed from frame 101";
  // Runs frames 125..199 so the next update is frame 200.
  for (int i = 125; i < 200; ++i) Step();
  EXPECT_TRUE(Alive(id));
  EXPECT_FALSE(gScreenShake.active);
  const int stars = static_cast<int>(gStars.Count());
  Step();  // frame 200
  EXPECT_FALSE(Alive(id));
  EXPECT_EQ(EffectsOf(EFFECT_BOMBER), 1);
  EXPECT_EQ(EffectsOf(EFFECT_RING_LARGE), 1);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), 1);
  EXPECT_TRUE(gScreenShake.active);
  // The burst adds effects and screen shake but no stars, unlike a kill with reward.
  EXPECT_EQ(static_cast<int>(gStars.Count()), stars);
}

// ---- dart ----------------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, ADartPassesBehindTheFieldThenComesBackFromItsSideDrawingYThenHeading) {
  for (uint8_t side : {0, 1}) {
    gEnemies.clear();
    // Three px inside the edge and moving outward at 6 px, so the first update takes it past 500
    // on its side.
    Enemy& dart = Spawn(S4_MIDBOSS_DART, {side == 0 ? -497.0f : 497.0f, -100.0f});
    dart.side = side;
    dart.baseAngle = side == 0 ? MATH_PI_F : 0.0f;
    dart.speed = 6.0f;
    const int id = dart.id;
    SeedRandom(5);
    // The new y is drawn first, then the spread of the return heading; the reseed below makes the
    // dart draw the same two values in that order.
    const float y = static_cast<float>(RandomInt(600) - 300);
    const float spread = static_cast<float>(RandomInt(20) - 10) / 10.0f * 0.1f;
    SeedRandom(5);
    Step();
    ASSERT_TRUE(Alive(id));
    EXPECT_EQ(dart.state, 100);
    EXPECT_EQ(dart.stateFrame, 1);
    EXPECT_FLOAT_EQ(dart.pos.x, side == 0 ? -500.0f : 500.0f);
    EXPECT_FLOAT_EQ(dart.pos.y, y);
    // Side 0 heads back to the right at the spread, side 1 to the left at pi plus the spread.
    EXPECT_FLOAT_EQ(dart.baseAngle, side == 0 ? spread : MATH_PI_F + spread) << "heading back over the field";
    EXPECT_FLOAT_EQ(dart.angle, dart.baseAngle);
    EXPECT_FLOAT_EQ(dart.speed, 5.0f);
    EXPECT_EQ(dart.hittable, 1);
    // Coming back it is hittable and moves to layer 1, with speed reset to 5.
    EXPECT_EQ(dart.layer, 1);
  }
}

TEST_F(Stage4OrdinaryTest, ADartOnItsRunHomesForAHundredFramesHurtsOnTouchAndLeavesAtTheFarSide) {
  gPlayer.x = 0.0f;
  gPlayer.y = 200.0f;
  Enemy& dart = Spawn(S4_MIDBOSS_DART, {-200.0f, 0.0f});
  dart.side = 0;
  dart.state = 100;
  dart.baseAngle = 0.0f;
  dart.speed = 5.0f;
  dart.hittable = 1;
  const int id = dart.id;
  ClearHitZones();
  Step();
  // Homing turns the heading by speed × 0.00075, 5 × 0.00075 = 0.00375 rad, toward the heroine
  // below.
  EXPECT_NEAR(dart.baseAngle, 5.0f * 0.00075f, 1e-7f) << "turned toward the heroine below";
  EXPECT_FLOAT_EQ(dart.angle, dart.baseAngle);
  ASSERT_EQ(gHitZones.Count(), 1u);
  EXPECT_EQ(gHitZones[0].ownerId, id);
  // On its run it adds one hit zone of radius 6 at its own position each update.
  EXPECT_FLOAT_EQ(gHitZones[0].shape.radius, 6.0f);
  EXPECT_FLOAT_EQ(gHitZones[0].pos.x, dart.pos.x);
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_SMALL), 1) << "smoke on age 0";
  // From frame 100 the heading stays fixed.
  dart.stateFrame = 100;
  const float heading = dart.baseAngle;
  Step();
  EXPECT_FLOAT_EQ(dart.baseAngle, heading) << "no more homing from frame 100";
  // Heading right from 499, it passes 500 on the next update and is removed.
  dart.pos.x = 499.0f;
  dart.baseAngle = 0.0f;
  Step();
  EXPECT_FALSE(Alive(id));
}

TEST_F(Stage4OrdinaryTest, ADartBehindTheFieldHurtsNobody) {
  // Left at state 0 and heading away, it is still behind the field.
  Enemy& dart = Spawn(S4_MIDBOSS_DART, {0.0f, 0.0f});
  dart.side = 0;
  dart.baseAngle = MATH_PI_F;
  dart.speed = 6.0f;
  ClearHitZones();
  Step();
  EXPECT_EQ(gHitZones.Count(), 0u);
  EXPECT_EQ(dart.hittable, 0);
}

// ---- drifters --------------------------------------------------------------------------

TEST_F(Stage4OrdinaryTest, DriftersSinkAndTheSlidingOnesSlideOnA400FrameCycle) {
  struct Case {
    int code;
    float sign;
  };
  for (const Case& c : {Case{S4_DRIFTER, 0.0f}, Case{S4_DRIFTER_SLIDING, 1.0f}, Case{S4_DRIFTER_SLIDING_BACK, -1.0f}}) {
    gEnemies.clear();
    Enemy& e = Spawn(S4_DRIFTER, {10.0f, -300.0f});
    e.code = c.code;
    // The slide is measured from the pivot's x of 10.
    e.pivot = {10.0f, 0.0f};
    e.speed = 0.5f;
    const int id = e.id;
    const struct {
      int frame;
      float slide;
    } kPoints[] = {{99, 0.0f}, {150, 25.0f}, {250, 50.0f}, {350, 25.0f}, {399, 0.5f}};
    for (const auto& p : kPoints) {
      while (e.stateFrame < p.frame) Step();
      Step();
      EXPECT_NEAR(e.pos.x, c.code == S4_DRIFTER ? 10.0f : 10.0f + c.sign * p.slide, 1e-4f) << c.code << " @" << p.frame;
      EXPECT_NEAR(e.pos.y, -300.0f + 0.4f * static_cast<float>(p.frame + 1), 1e-2f) << c.code;
    }
    // One more 0.4 px step takes it to 350.2, past the limit, and it is removed.
    e.pos.y = 349.8f;
    Step();
    EXPECT_FALSE(Alive(id)) << c.code;
  }
}

TEST_F(Stage4OrdinaryTest, ALateDrifterSlidesFrom500To563AndTurnsHittableAt600) {
  for (uint8_t side : {0, 1}) {
    gEnemies.clear();
    Enemy& e = Spawn(S4_LATE_DRIFTER, {0.0f, 0.0f});
    e.side = side;
    // After 600 updates the slide has ended 64 px to its side's direction, with no change in y,
    // and it is still not hittable; the 601st update makes it hittable.
    for (int i = 0; i < 600; ++i) Step();
    EXPECT_FLOAT_EQ(e.pos.x, side == 0 ? 64.0f : -64.0f);
    EXPECT_FLOAT_EQ(e.pos.y, 0.0f);
    EXPECT_EQ(e.hittable, 0);
    Step();
    EXPECT_EQ(e.hittable, 1);
  }
}

}  // namespace
