// Stage 5's bumpers and ship: bumpers drifting, bouncing off the side walls
// and off each other (with their head-on rings), and the four-piece ship: its
// pieces hanging on each other, their volleys and flames by difficulty, and
// the ship taken apart from the back.
#include <cmath>
#include <vector>

#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/hit_zones.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"
#include "weapons/missiles.h"

namespace {

// A heading of kHalfPi points along +y, the way a bumper drifts off the bottom of the field (see
// the test that moves one from y 349 and finds it gone).
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// Each test starts from a started stage 5 with no enemies, enemy bullets, missiles, hit zones or
// effects left, and with the player at (0, 250).
class Stage5BumperTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    Clean();
  }
  // It is static, so the case loops below can reset between cases without a new fixture.
  static void Clean() {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gMissiles.clear();
    gHitZones.Clear();
    gEffects.Clear();
    gPlayer.x = 0.0f;
    gPlayer.y = 250.0f;
  }
  // StartOn restarts the stage on that difficulty, so Clean has to run after it to take off
  // whatever the restart put on the field.
  static void OnDifficulty(int difficulty) {
    StartOn(difficulty);
    Clean();
  }

  // The heading goes into baseAngle, which is the angle the movement uses. armoured is set to 1 as
  // it is while a bumper is in its first 200 frames.
  static Enemy& Bumper(Point at, float heading, float speed = 2.0f) {
    Enemy& e = Spawn(S5_BUMPER, at);
    e.baseAngle = heading;
    e.speed = speed;
    e.armoured = 1;
    return e;
  }

  // An ownerId of 0 counts bullets of every owner, so a bullet whose owner is 0 can't be counted
  // on its own.
  static int BulletsOf(int patternId, int ownerId = 0) {
    int count = 0;
    for (size_t i = 0; i < gEnemyBullets.Count(); ++i) {
      const EnemyBullet& b = gEnemyBullets[i];
      count += b.patternId == patternId && (ownerId == 0 || b.ownerId == ownerId) ? 1 : 0;
    }
    return count;
  }
  // Bullets of one call of the pattern on this difficulty (taken off the field again).
  static int PerVolley(int patternId) {
    const size_t before = gEnemyBullets.Count();
    // The probe is never put into gEnemies. Its unusual id lets the bullets it fired be found and
    // removed again by owner.
    Enemy probe = MakeEnemyRecord(987654, S5_ROW_BUMPER, 0, 1);
    const Point at = {0.0f, 0.0f};
    Stage5FireBulletPattern(patternId, &at, 0.0f, 0.0f, &probe);
    // The count is how much the bullet list grew, so a test can compare a whole volley against a
    // multiple of this one call.
    const int pushed = static_cast<int>(gEnemyBullets.Count() - before);
    gEnemyBullets.RemoveIf([](const EnemyBullet& b) { return b.ownerId == 987654; });
    return pushed;
  }

  // The ship placed with its head at `at`: head, first segment, second segment, tail.
  struct Ship {
    int head, first, second, tail;
  };
  // Spawning S5_SHIP puts the other pieces in the container as well. The tail is found by its
  // code, and its linkId leads to the second segment, whose linkId leads to the first. If there is
  // more than one tail, the last one found is used.
  static Ship PlaceShip(Point at) {
    Enemy& head = Spawn(S5_SHIP, at);
    head.speed = 1.0f;
    Ship ship = {head.id, 0, 0, 0};
    for (const Enemy& e : gEnemies) {
      if (e.code == S5_SHIP_TAIL) ship.tail = e.id;
    }
    ship.second = FindEnemyById(ship.tail)->linkId;
    ship.first = FindEnemyById(ship.second)->linkId;
    return ship;
  }
  // The result is dereferenced without a check, so the id must still be on the field when this is
  // called.
  static Enemy& Of(int id) { return *FindEnemyById(id); }
};

TEST_F(Stage5BumperTest, BumperDriftsTurnsAndMirrorsAtTheSideWalls) {
  struct Case {
    float x;
    float heading;
    uint8_t side;
    float wallX;
  };
  // Each case starts one unit from a wall and heads into it. On the right: 249 + 2·cos 0.5 ≈
  // 250.76 passes 250, so x is held at the wall. The heading becomes −pi − 0.5, whose cosine has
  // the opposite sign and whose sine is the same.
  const Case kCases[] = {{249.0f, 0.5f, 1, 250.0f}, {-249.0f, MATH_PI_F - 0.5f, 0, -250.0f}};
  for (const Case& c : kCases) {
    Clean();
    Enemy& e = Bumper({c.x, 0.0f}, c.heading);
    e.side = c.side;
    // side 1 turns the angle up by 0.002 a frame and side 0 turns it down (the contact-zone test
    // sees 0.3 − 0.002). Each start therefore crosses ±pi on this frame and has to be wrapped.
    e.angle = c.side ? MATH_PI_F - 0.001f : -MATH_PI_F + 0.001f;  // about to pass ±pi
    UpdateEnemies();
    EXPECT_FLOAT_EQ(e.pos.x, c.wallX);
    EXPECT_FLOAT_EQ(e.baseAngle, -MATH_PI_F - c.heading);
    // The wall only stops x; y still gets the full step of 2·sin(heading).
    EXPECT_NEAR(e.pos.y, 2.0f * std::sin(c.heading), 1e-5);
    EXPECT_NEAR(e.angle, c.side ? -MATH_PI_F + 0.001f : MATH_PI_F - 0.001f, 1e-5) << "brought back by 2 pi";
    // The mirrored heading carries it back into the field.
    const float x = e.pos.x;
    UpdateEnemies();
    EXPECT_LT(std::fabs(e.pos.x), std::fabs(x));
  }
}

TEST_F(Stage5BumperTest, BumperHurtsOnContactLosesArmourAt200AndVanishesBelowTheField) {
  // With speed 0 it stays at y −300, so the contact zone can be checked where the bumper is. Its
  // radius is 30 and it takes the angle after this frame's turn.
  Enemy& e = Bumper({0.0f, -300.0f}, kHalfPi, 0.0f);
  const int id = e.id;
  e.angle = 0.3f;
  UpdateEnemies();
  ASSERT_EQ(gHitZones.Count(), 1u);
  const HitZone& zone = gHitZones[0];
  EXPECT_EQ(zone.ownerId, id);
  EXPECT_FLOAT_EQ(zone.shape.radius, 30.0f);
  EXPECT_FLOAT_EQ(zone.angle, 0.3f - 0.002f);
  EXPECT_FLOAT_EQ(zone.pos.y, -300.0f);
  // The armour holds while stateFrame is at most 199. The loop ends once the frame count reaches
  // 200, and the next update drops the armour.
  while (e.stateFrame <= 199) {
    EXPECT_EQ(e.armoured, 1);
    UpdateEnemies();
  }
  UpdateEnemies();
  EXPECT_EQ(e.armoured, 0) << "its frames keep counting through the re-arming";
  // From y 349, one step of 2 heading down takes it past the bottom. It is removed on that same
  // update, before it would lay down a contact zone.
  e.pos.y = 349.0f;
  e.speed = 2.0f;
  const size_t zones = gHitZones.Count();
  UpdateEnemies();
  EXPECT_EQ(FindEnemyById(id), nullptr);
  EXPECT_EQ(gHitZones.Count(), zones) << "no contact zone on the frame it leaves";
}

TEST_F(Stage5BumperTest, BouncedBumperIsReArmedOnlyOnItsNextTenthFrame) {
  Enemy& e = Bumper({0.0f, 0.0f}, kHalfPi, 0.0f);
  // State 99 is the state Stage5CollideBumpers leaves a bounced bumper in. Starting at frame 3,
  // the updates for frames 3 to 9 keep it there.
  e.stateFrame = 3;
  e.state = 99;
  for (int frame = 3; frame < 10; ++frame) {
    UpdateEnemies();
    EXPECT_EQ(e.state, 99) << frame;
  }
  UpdateEnemies();
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.stateFrame, 1) << "the re-arming restarts its frames at 0, then the frame ends";
}

// Bounced at frame 185, re-armed at 190 with its frames restarted: the armour
// lasts to the new frame 200, 390 frames after its spawn.
TEST_F(Stage5BumperTest, AReArmingBeforeFrame200PutsOffTheEndOfTheArmour) {
  Enemy& e = Bumper({0.0f, 0.0f}, kHalfPi, 0.0f);
  e.stateFrame = 185;
  e.state = 99;
  // Five updates from 185 bring it to 190, still bounced. The sixth update re-arms it and counts
  // the restarted frame once.
  for (int i = 0; i < 5; ++i) UpdateEnemies();
  EXPECT_EQ(e.stateFrame, 190);
  EXPECT_EQ(e.state, 99);
  UpdateEnemies();
  EXPECT_EQ(e.state, 0);
  EXPECT_EQ(e.stateFrame, 1);
  // 199 updates take the restarted count from 1 to 200. The armour is still on there and goes on
  // the update after.
  for (int i = 0; i < 199; ++i) UpdateEnemies();
  EXPECT_EQ(e.stateFrame, 200) << "an armed bumper's frames are not restarted on its tenth frames";
  EXPECT_EQ(e.armoured, 1);
  UpdateEnemies();
  EXPECT_EQ(e.armoured, 0);
}

TEST_F(Stage5BumperTest, OverlappingBumpersBounceApartAndFireOnlyWhenHeadOn) {
  struct Case {
    float headingA, headingB;
    bool rings;
  };
  // The cases expect rings only when the headings are far enough apart. The limit falls between
  // 1.0 and 1.3 radians. 3 against −3 counts as about 0.28 apart once wrapped, and 0.2 against pi
  // as about 2.94.
  const Case kCases[] = {{0.0f, 1.0f, false}, {0.0f, 1.3f, true}, {3.0f, -3.0f, false}, {0.2f, MATH_PI_F, true}};
  for (const Case& c : kCases) {
    Clean();
    // The rock sound's handle, readiness, cooldown and the volume are set so that the bounce can
    // start the sound. All of them are restored at the end of the case.
    const int handle = gSeHandles[SE_S5_ROCK];
    const uint8_t volume = gConfig.seVolume;
    gSeHandles[SE_S5_ROCK] = 1049;  // a stand-in that plays nothing
    gSeReady[SE_S5_ROCK] = 1;
    gSeCooldown[SE_S5_ROCK] = 0;
    gConfig.seVolume = 10;
    Enemy& a = Bumper({-20.0f, 0.0f}, c.headingA);
    Enemy& b = Bumper({20.0f, 10.0f}, c.headingB, 3.0f);
    a.angle = 0.4f;
    Stage5CollideBumpers();
    EXPECT_EQ(BulletsOf(600, a.id), c.rings ? PerVolley(600) : 0) << c.headingB;
    EXPECT_EQ(BulletsOf(600, b.id), c.rings ? PerVolley(600) : 0) << c.headingB;
    // The velocities change along the line of centres by 0.625 of their difference there.
    const float nx = 40.0f / std::sqrt(1700.0f), ny = 10.0f / std::sqrt(1700.0f);
    const float ax = 2.0f * std::cos(c.headingA), ay = 2.0f * std::sin(c.headingA);
    const float bx = 3.0f * std::cos(c.headingB), by = 3.0f * std::sin(c.headingB);
    // In the first case B's velocity is (1.62, 2.52) and A's is (2, 0). Their difference along n
    // is about 0.244, so k ≈ 0.153. A gains k·n and B loses it.
    const float k = 0.625f * ((bx - ax) * nx + (by - ay) * ny);
    EXPECT_NEAR(a.speed * std::cos(a.baseAngle), ax + k * nx, 1e-4);
    EXPECT_NEAR(a.speed * std::sin(a.baseAngle), ay + k * ny, 1e-4);
    EXPECT_NEAR(b.speed * std::cos(b.baseAngle), bx - k * nx, 1e-4);
    EXPECT_NEAR(b.speed * std::sin(b.baseAngle), by - k * ny, 1e-4);
    // Set apart about their midpoint to the mean of their radii (40) each way.
    EXPECT_NEAR(a.pos.x + b.pos.x, 0.0f, 1e-4);
    EXPECT_NEAR(a.pos.y + b.pos.y, 10.0f, 1e-4);
    EXPECT_NEAR(std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y), 80.0f, 1e-3);
    // The separation keeps A on the left, where it started.
    EXPECT_LT(a.pos.x, b.pos.x);
    EXPECT_EQ(a.state, 99);
    EXPECT_EQ(b.state, 99);
    EXPECT_EQ(gSeReady[SE_S5_ROCK], 0) << "the rock sound started";
    // The cooldown after the rock sound is 30 frames.
    EXPECT_EQ(gSeCooldown[SE_S5_ROCK], 30);
    gSeHandles[SE_S5_ROCK] = handle;
    gSeReady[SE_S5_ROCK] = 1;
    gSeCooldown[SE_S5_ROCK] = 0;
    gConfig.seVolume = volume;
  }
}

TEST_F(Stage5BumperTest, OneBumperBouncesOffTwoLaterOnesInOneCallButNotAgainUntilReArmed) {
  // In container order they are A, B, far, C. B and C are each 30 from A and overlap it. The far
  // one is well away from all of them.
  Enemy& a = Bumper({0.0f, 0.0f}, 0.0f);
  Enemy& b = Bumper({30.0f, 0.0f}, MATH_PI_F);
  Enemy& far = Bumper({200.0f, 200.0f}, 0.0f);
  Enemy& c = Bumper({-30.0f, 0.0f}, 0.0f);
  // A fighter overlapping A is put in directly to show that only bumpers take part.
  Enemy fighter = MakeEnemyRecord(NextEnemyId(), S5_ROW_FIGHTER, 0, 1);
  fighter.pos = {0.0f, 5.0f};
  AppendEnemy(fighter);
  const Point fighterAt = gEnemies.back().pos;
  Stage5CollideBumpers();
  EXPECT_EQ(a.state, 99);
  EXPECT_EQ(b.state, 99);
  EXPECT_EQ(c.state, 99) << "A was tested once, before its pass";
  EXPECT_EQ(far.state, 0);
  EXPECT_FLOAT_EQ(gEnemies.back().pos.x, fighterAt.x) << "only bumpers bounce";
  // Overlapping again while all three wait in state 99: nothing happens.
  a.pos = b.pos = c.pos = {0.0f, 0.0f};
  const float speed = a.speed;
  Stage5CollideBumpers();
  EXPECT_FLOAT_EQ(a.speed, speed);
  EXPECT_FLOAT_EQ(a.pos.x, 0.0f);
}

TEST_F(Stage5BumperTest, BumpersOnTheSameCentreStaySane) {
  // Two bumpers on one centre give no direction between them. The test only asks for finite values
  // and the usual 80 apart.
  Enemy& a = Bumper({10.0f, 10.0f}, 0.5f);
  Enemy& b = Bumper({10.0f, 10.0f}, 2.5f);
  Stage5CollideBumpers();
  for (const Enemy* e : {&a, &b}) {
    EXPECT_TRUE(std::isfinite(e->pos.x) && std::isfinite(e->pos.y));
    EXPECT_TRUE(std::isfinite(e->speed) && std::isfinite(e->baseAngle));
  }
  EXPECT_NEAR(std::hypot(a.pos.x - b.pos.x, a.pos.y - b.pos.y), 80.0f, 1e-3);
}

TEST_F(Stage5BumperTest, ShipPiecesHangBelowEachOtherAndTheHeadClimbsToItsLine) {
  const Ship ship = PlaceShip({0.0f, 500.0f});
  UpdateEnemies();
  const Enemy& head = Of(ship.head);
  // Each piece is updated before the one it follows (the tail comes first in
  // the container), so it hangs where its leader was a frame ago.
  EXPECT_FLOAT_EQ(Of(ship.first).pos.y, 500.0f + 200.0f);
  // The second segment hangs 115 below the first segment's y from before this update (0 here),
  // plus a bob of sin(2π·50/150) ≈ 0.87.
  EXPECT_NEAR(Of(ship.second).pos.y, 0.0f + 115.0f + std::sin(6.2831853f * 50.0f / 150.0f), 1e-4);
  for (int i = 0; i < 5; ++i) UpdateEnemies();
  EXPECT_NEAR(Of(ship.first).pos.y - head.pos.y, 200.0f, 3.0f);
  EXPECT_NEAR(Of(ship.second).pos.y - Of(ship.first).pos.y, 115.0f, 3.0f);
  EXPECT_NEAR(Of(ship.tail).pos.y - Of(ship.second).pos.y, 115.0f, 3.0f);
  EXPECT_NEAR(Of(ship.first).pos.x, 0.0f, 2.0f);
  // After long enough the head sits on its line of −100 per piece − 100, which is −500 for four
  // pieces.
  for (int i = 0; i < 1500; ++i) UpdateEnemies();
  EXPECT_NEAR(head.pos.y, -500.0f, 50.0f) << "climbs to -100 per piece - 100, then only bobs about it";
  const float line = head.pos.y;
  UpdateEnemies();
  const Enemy& first = Of(ship.first);
  // The bob has period 150 and amplitude 1 and is taken from the age before the update, so this
  // frame uses age − 1.
  const float phase = static_cast<float>(std::sin(6.283185307179586 * ((first.age - 1) % 150) / 150.0));
  EXPECT_NEAR(first.pos.y, line + 200.0f + phase, 1.0f);
}

TEST_F(Stage5BumperTest, SegmentsFireSidewaysVolleysByDifficultyWhileTheHeadClimbs) {
  struct Case {
    int lastPhase, period;
    float spread;
  };
  // Each row gives the last 20-frame slot that fires (of 15 in a 300-frame cycle), the frame
  // period of the shots, and the row spacing s.
  const Case kCases[DIFFICULTY_COUNT] = {{8, 8, 8.0f}, {10, 10, 10.0f}, {10, 8, 15.0f}, {10, 8, 15.0f}};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const Ship ship = PlaceShip({0.0f, 500.0f});
    Enemy& first = Of(ship.first);
    std::vector<int> got;
    std::vector<int> want;
    for (int i = 0; i < 400; ++i) {
      // Frame and age are read before the update because the shots on this update are credited to
      // the values it started with.
      const int frame = first.stateFrame;
      const int age = first.age;
      gEnemyBullets.Clear();
      UpdateEnemies();
      const int mine = BulletsOf(700, first.id);
      if (mine > 0) {
        got.push_back(frame);
        // Six calls of the pattern: three rows, each fired left and right.
        EXPECT_EQ(mine, 6 * PerVolley(700));
        // Three rows: level, s below and s above, fired left and right.
        float lowest = first.pos.y, highest = first.pos.y;
        int left = 0;
        for (size_t k = 0; k < gEnemyBullets.Count(); ++k) {
          const EnemyBullet& b = gEnemyBullets[k];
          if (b.ownerId != first.id) continue;
          lowest = std::fmin(lowest, b.origin.y);
          highest = std::fmax(highest, b.origin.y);
          left += std::cos(b.moveAngle) < 0.0f ? 1 : 0;
        }
        EXPECT_NEAR(highest - lowest, 2.0f * kCases[d].spread, 1e-3) << "difficulty " << d;
        EXPECT_EQ(left * 2, mine) << "half go left";
      }
      // Example on difficulty 0: slots 5 to 8 are ages 100 to 179 of each 300. Within them it
      // fires on stateFrames divisible by 8.
      const int phase = (age / 20) % 15;
      if (phase >= 5 && phase <= kCases[d].lastPhase && frame % kCases[d].period == 0) want.push_back(frame);
    }
    EXPECT_EQ(got, want) << "difficulty " << d;
    // With the head pushed back (speed below zero) they hold fire.
    Of(ship.head).speed = -5.0f;
    gEnemyBullets.Clear();
    for (int i = 0; i < 100; ++i) UpdateEnemies();
    EXPECT_EQ(BulletsOf(700), 0) << "difficulty " << d;
  }
}

TEST_F(Stage5BumperTest, TailDropsFlamesDrawingXThenYAndOpensAt600) {
  const Ship ship = PlaceShip({0.0f, 500.0f});
  Enemy& tail = Of(ship.tail);
  // The tail drops a flame on each even frame of its own count.
  UpdateEnemies();  // frame 0 of the tail: its first flame
  ASSERT_EQ(gMissiles.size(), 1u);
  SeedRandom(11);
  UpdateEnemies();  // frame 1: none
  EXPECT_EQ(gMissiles.size(), 1u);
  UpdateEnemies();  // frame 2
  ASSERT_EQ(gMissiles.size(), 2u);
  // The flame's offsets are drawn x first, then y. Reseeding and drawing them again in that order
  // gives the expected values. The position is taken from the tail after it moved.
  SeedRandom(11);
  const float dx = static_cast<float>(RandomInt(120) - 60);
  const float dy = static_cast<float>(RandomInt(120) + 120);
  const Missile& flame = gMissiles.back();
  EXPECT_FLOAT_EQ(flame.pos.x, tail.pos.x + dx);
  EXPECT_FLOAT_EQ(flame.pos.y, tail.pos.y + dy);
  EXPECT_EQ(flame.patternId, 700);
  EXPECT_EQ(flame.ownerId, tail.id);
  // The tail can't be hit until its frame count passes 600.
  while (tail.stateFrame < 600) {
    EXPECT_EQ(tail.hittable, 0);
    UpdateEnemies();
  }
  UpdateEnemies();
  EXPECT_EQ(tail.hittable, 1);
}

TEST_F(Stage5BumperTest, TheShipOpensFromTheBackOnePieceAtATime) {
  const Ship ship = PlaceShip({0.0f, 500.0f});
  for (int i = 0; i < 601; ++i) UpdateEnemies();
  ASSERT_EQ(Of(ship.tail).hittable, 1);
  // A shot tail stays on the field (the call returns false). It sets the head's subState to 3 and
  // its speed to −5, which pushes it back.
  ASSERT_TRUE(CallStageDestroy(&Of(ship.tail), DESTROY_KILLED) == false);
  EXPECT_EQ(Of(ship.head).subState, 3);
  EXPECT_FLOAT_EQ(Of(ship.head).speed, -5.0f);
  Enemy& second = Of(ship.second);
  ASSERT_EQ(second.state, 200);
  // The piece ahead starts breaking off in state 200. It can't be hit until its frame count passes
  // 200.
  while (second.stateFrame < 200) {
    EXPECT_EQ(second.hittable, 0);
    UpdateEnemies();
  }
  UpdateEnemies();
  EXPECT_EQ(second.hittable, 1) << "200 frames after the tail";
  EXPECT_FALSE(CallStageDestroy(&second, DESTROY_KILLED));
  Enemy& first = Of(ship.first);
  ASSERT_EQ(first.state, 200);
  // 201 updates take the first segment past frame 200.
  for (int i = 0; i <= 200; ++i) UpdateEnemies();
  EXPECT_EQ(first.hittable, 1);
  EXPECT_FALSE(CallStageDestroy(&first, DESTROY_KILLED));
  Enemy& head = Of(ship.head);
  ASSERT_EQ(head.state, 200);
  EXPECT_EQ(head.subState, 1);
  const int id = head.id;
  int updates = 0;
  // The update count is capped so that a head that never leaves fails the test instead of hanging
  // it.
  while (FindEnemyById(id) != nullptr) {
    ASSERT_LT(updates, 20000);
    if (head.stateFrame == 239) {
      EXPECT_EQ(head.hittable, 0);
    }
    if (head.stateFrame == 241) {
      EXPECT_EQ(head.hittable, 1) << "240 frames after the first segment";
    }
    UpdateEnemies();
    ++updates;
  }
  EXPECT_GT(updates, 241) << "it leaves upward and goes at y -550";
}

TEST_F(Stage5BumperTest, LeavingHeadFiresByDifficulty) {
  struct Case {
    int volleyFrom, volleyEvery;
    bool spiral;
    int dropEvery;
  };
  // Each row gives the first frame of each 200-frame cycle for the 710 volleys, their period,
  // whether the 720 spiral runs, and the period of the 730 drops (0 for none).
  const Case kCases[DIFFICULTY_COUNT] = {
      {100, 4, false, 0}, {100, 5, false, 0}, {50, 5, true, 100}, {100, 5, true, 70}};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const Ship ship = PlaceShip({0.0f, 2000.0f});  // far below: it stays until checked
    Enemy& head = Of(ship.head);
    head.state = 200;
    head.speed = -40.0f;  // sinking: it stays on the field the whole time
    std::vector<int> volley, spiral, drops;
    for (int i = 0; i < 700; ++i) {
      // The counts are taken before the update so that each shot is tied to the frame it was fired
      // on.
      const int frame = head.stateFrame;
      const int v = BulletsOf(710, head.id), s = BulletsOf(720, head.id), k = BulletsOf(730, head.id);
      UpdateEnemies();
      if (BulletsOf(710, head.id) > v) volley.push_back(frame);
      if (BulletsOf(720, head.id) > s) spiral.push_back(frame);
      if (BulletsOf(730, head.id) > k) drops.push_back(frame);
    }
    std::vector<int> wantVolley, wantSpiral, wantDrops;
    for (int f = 0; f < 700; ++f) {
      const int m = f % 200;
      // Example on difficulty 0: from frame 300 on, m = f mod 200 lies in 100 to 150 for frames
      // 300–350 and 500–550. Every fourth of those frames fires: 300, 304, …, 348.
      if (f >= 300 && m >= kCases[d].volleyFrom && m <= 150 && f % kCases[d].volleyEvery == 0) {
        wantVolley.push_back(f);
      }
      if (kCases[d].spiral && f >= 300 && f % 10 == 0) wantSpiral.push_back(f);
      // The drops start at frame 240, which is when the head becomes hittable in the break-up
      // test.
      if (kCases[d].dropEvery != 0 && f >= 240 && f % kCases[d].dropEvery == 0) wantDrops.push_back(f);
    }
    EXPECT_EQ(volley, wantVolley) << "difficulty " << d;
    EXPECT_EQ(spiral, wantSpiral) << "difficulty " << d;
    EXPECT_EQ(drops, wantDrops) << "difficulty " << d;
  }
}

TEST_F(Stage5BumperTest, HeadOutstayingItsTimeFliesOffAndLeavesItsPiecesBehindButNotItsWrecks) {
  const Ship ship = PlaceShip({0.0f, -500.0f});
  Enemy& head = Of(ship.head);
  // The next update takes the head to frame 3300, where it gives up the climb (state 100). The
  // update after that sets it flying off (state 900).
  head.stateFrame = 3299;
  Of(ship.tail).state = S5_SHIP_WRECK;   // a wreck keeps falling on its own
  Of(ship.tail).pos = {0.0f, -5000.0f};  // high enough to outlast the head
  UpdateEnemies();
  EXPECT_EQ(head.state, 100);
  UpdateEnemies();
  ASSERT_EQ(head.state, 900);
  const int id = head.id;
  float speed = head.speed;
  while (FindEnemyById(id) != nullptr) {
    ASSERT_GT(head.pos.y, -1000.0f);
    speed = head.speed;
    UpdateEnemies();
  }
  // Its speed just before leaving stays at or under 5, with a little slack for float error.
  EXPECT_LE(speed, 5.0f + 0.02f);
  // The segments outlive the head by one update. The wreck, in its own state, falls on regardless.
  EXPECT_NE(FindEnemyById(ship.first), nullptr) << "removed on its next update, not before";
  UpdateEnemies();
  EXPECT_EQ(FindEnemyById(ship.first), nullptr);
  EXPECT_EQ(FindEnemyById(ship.second), nullptr);
  EXPECT_NE(FindEnemyById(ship.tail), nullptr) << "the wreck goes on falling";
}

TEST_F(Stage5BumperTest, WreckFallsTurningSmokesEveryFifthFrameAndGoesBelowTheField) {
  const Ship ship = PlaceShip({0.0f, -500.0f});
  // With the tail gone, only the wreck draws from the random numbers.
  EraseEnemyAt(FindEnemyIndexById(ship.tail));  // its flames would draw first
  Enemy& wreck = Of(ship.second);
  wreck.state = S5_SHIP_WRECK;
  wreck.linkId = 0;
  wreck.pos = {10.0f, 0.0f};
  wreck.angle = 0.0f;
  SeedRandom(5);
  UpdateEnemies();  // frame 0: smoke
  // Each frame the wreck turns 0.01 and falls 0.1.
  EXPECT_FLOAT_EQ(wreck.angle, 0.01f);
  EXPECT_FLOAT_EQ(wreck.pos.y, 0.1f);
  ASSERT_EQ(EffectsOf(EFFECT_SMOKE_MEDIUM), 1);
  SeedRandom(5);
  const float dx = static_cast<float>(RandomInt(120) - 60);
  // The smoke lands at a random offset drawn x first, then y, with y pushed 30 further down.
  const float dy = static_cast<float>(RandomInt(80) - 40) + 30.0f;
  const Effect* smoke = nullptr;
  for (size_t i = 0; i < gEffects.Count(); ++i) {
    if (gEffects[i].type == EFFECT_SMOKE_MEDIUM) smoke = &gEffects[i];
  }
  ASSERT_NE(smoke, nullptr);
  EXPECT_FLOAT_EQ(smoke->pos.x, 10.0f + dx);
  EXPECT_FLOAT_EQ(smoke->pos.y, 0.1f + dy);
  // Frames 1 to 9 add only the smoke of frame 5, so smoke comes every fifth frame.
  for (int i = 1; i < 10; ++i) UpdateEnemies();
  EXPECT_EQ(EffectsOf(EFFECT_SMOKE_MEDIUM), 2);
  const int id = wreck.id;
  while (FindEnemyById(id) != nullptr) {
    ASSERT_LT(wreck.pos.y, 400.0f);
    UpdateEnemies();
  }
}

TEST_F(Stage5BumperTest, OnlySuperHeadFiresWhileClimbingAndOnlyAboveTheMiddle) {
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const Ship ship = PlaceShip({0.0f, -400.0f});
    Enemy& head = Of(ship.head);
    // From frame 300, the 200 frames checked cover one window, frames 300–350 (f mod 200 from 100
    // to 150).
    head.stateFrame = 300;
    std::vector<int> frames;
    for (int i = 0; i < 200; ++i) {
      const int frame = head.stateFrame;
      const int before = BulletsOf(710, head.id);
      UpdateEnemies();
      if (BulletsOf(710, head.id) > before) frames.push_back(frame);
    }
    std::vector<int> want;
    // Only the super difficulty fires while the head is still climbing. There the expected shots
    // are every fifth frame in that window.
    if (d == DIFFICULTY_SUPER) {
      for (int f = 300; f < 500; ++f) {
        if (f % 200 >= 100 && f % 200 <= 150 && f % 5 == 0) want.push_back(f);
      }
    }
    EXPECT_EQ(frames, want) << "difficulty " << d;
  }
  // Below the field's middle it holds fire.
  const Ship low = PlaceShip({0.0f, 100.0f});
  Enemy& head = Of(low.head);
  head.subState = -10;  // its line far below: it does not climb
  head.stateFrame = 400;
  for (int i = 0; i < 60; ++i) UpdateEnemies();
  EXPECT_EQ(BulletsOf(710, head.id), 0);
}

TEST_F(Stage5BumperTest, BurningPiecesDropFlamesBelowThemDrawingXThenY) {
  struct Case {
    int piece;  // 0 head, 1 first segment, 2 tail
    int state;
    int frame;  // an even frame on which it drops one
    int reach, depth;
    float below;
  };
  // Each row gives the state and frame that make the piece drop a flame, then the x reach (so x
  // runs over ±reach) and the y depth and offset below the piece.
  const Case kCases[] = {
      {0, 200, 240, 40, 100, 220.0f},
      {1, 200, 200, 40, 100, 140.0f},
      {2, 100, 10, 60, 120, 120.0f},
  };
  for (const Case& c : kCases) {
    Clean();
    const Ship ship = PlaceShip({0.0f, -300.0f});
    // Only the piece under test may draw: the pieces it hangs on hold still in state 100.
    if (c.piece != 2) EraseEnemyAt(FindEnemyIndexById(ship.tail));
    if (c.piece == 0) {
      EraseEnemyAt(FindEnemyIndexById(ship.second));
      EraseEnemyAt(FindEnemyIndexById(ship.first));
    }
    if (c.piece == 1) EraseEnemyAt(FindEnemyIndexById(ship.second));
    Enemy& e = Of(c.piece == 0 ? ship.head : c.piece == 1 ? ship.first : ship.tail);
    e.state = c.state;
    e.stateFrame = c.frame;
    // The same seed before the update and before the redraw makes the expected offsets match the
    // ones the piece drew.
    SeedRandom(23);
    UpdateEnemies();
    ASSERT_EQ(gMissiles.size(), 1u) << c.piece;
    SeedRandom(23);
    const float dx = static_cast<float>(RandomInt(2 * c.reach) - c.reach);
    const float dy = static_cast<float>(RandomInt(c.depth)) + c.below;
    const Point at = e.pos;  // each moves before it drops
    EXPECT_FLOAT_EQ(gMissiles.back().pos.x, at.x + dx) << c.piece;
    EXPECT_NEAR(gMissiles.back().pos.y, at.y + dy, 1e-3) << c.piece;
    EXPECT_EQ(gMissiles.back().ownerId, e.id);
    // The next frame is odd, so no flame is added.
    UpdateEnemies();
    EXPECT_EQ(gMissiles.size(), 1u) << "none on odd frames";
  }
}

TEST_F(Stage5BumperTest, BurningSegmentAndTailDropRingsOnHardAndSuperOnly) {
  // The period of the 730 rings per difficulty (0 for none): only hard and super drop them.
  const int kEvery[DIFFICULTY_COUNT] = {0, 0, 100, 70};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const Ship ship = PlaceShip({0.0f, -300.0f});
    // In state 1, sinking at −100, the head fires no sideways volleys, so only the segment's and
    // the tail's rings are counted.
    Of(ship.head).speed = -100.0f;  // no sideways volleys; it sinks out of the way
    Of(ship.head).state = 1;
    Of(ship.second).state = 200;
    std::vector<int> segment, tail;
    for (int i = 0; i < 400; ++i) {
      // Both lists are keyed on the tail's frame count. The expected lists assume the second
      // segment's count, started with it at spawn, keeps the same value.
      const int frame = Of(ship.tail).stateFrame;
      const int s = BulletsOf(730, ship.second), t = BulletsOf(730, ship.tail);
      UpdateEnemies();
      if (BulletsOf(730, ship.second) > s) segment.push_back(frame);
      if (BulletsOf(730, ship.tail) > t) tail.push_back(frame);
    }
    std::vector<int> wantSegment, wantTail;
    for (int f = 0; kEvery[d] != 0 && f < 400; f += kEvery[d]) {
      wantTail.push_back(f);
      // The segment's rings start at 240, while the tail's start at 0.
      if (f >= 240) wantSegment.push_back(f);
    }
    EXPECT_EQ(segment, wantSegment) << "difficulty " << d;
    EXPECT_EQ(tail, wantTail) << "difficulty " << d;
  }
}

TEST_F(Stage5BumperTest, EveryBumperCodeBehavesAlike) {
  for (int code = S5_BUMPER; code <= S5_BUMPER_LAST; ++code) {
    Clean();
    // A step of 2 at pi/3 moves it to (1, √3). Each code is expected to move the same way and lay
    // one contact zone.
    Enemy& e = Bumper({0.0f, 0.0f}, MATH_PI_F / 3.0f);
    e.code = code;
    UpdateEnemies();
    EXPECT_NEAR(e.pos.x, 1.0f, 1e-5) << code;
    EXPECT_NEAR(e.pos.y, std::sqrt(3.0f), 1e-5) << code;
    EXPECT_EQ(gHitZones.Count(), 1u) << code;
  }
}

}  // namespace
