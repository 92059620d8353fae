// Stage 5's ordinary waves: how fighters and gunners come in, wait and back
// away with their shots by difficulty, the orbiting and homing kinds, the
// satellites of the mid-boss and of the carriers, the carriers leaving, and
// the heavy craft with its beam and its side guns.
#include <cmath>
#include <utility>
#include <vector>

#include "play/enemy_bullets.h"
#include "play/field.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5_weapons.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"

namespace {

// A quarter turn. With y growing down the field, a heading of kHalfPi moves a record toward the
// player at y 250.
constexpr float kHalfPi = MATH_PI_F / 2.0f;

// One bullet as fired: where from, which way, how fast.
struct Fired {
  // Only the pattern id, origin, move angle and speed of each bullet are kept, so that ExpectSame
  // can compare a volley field by field and in push order.
  int pattern;
  float x, y, angle, speed;
};

// Fixture for the ordinary waves. Each test starts from an empty field with the player at (0,
// 250), and compares what a record pushes against single calls of the same pattern made in the
// test.
class Stage5OrdinaryTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    // Clean runs after the base SetUp, so nothing put on the field by starting the stage is
    // counted as fired.
    Clean();
  }
  // Empties every list a handler pushes to and resets the player's place. Aims taken with
  // AngleToPlayer are then the same from run to run, and counts of pushed shots start from zero.
  static void Clean() {
    gEnemies.clear();
    gEnemyBullets.Clear();
    gBulletTrails.clear();
    gLasers.clear();
    gEffects.Clear();
    gPlayer.x = 0.0f;
    gPlayer.y = 250.0f;
  }
  static void OnDifficulty(int difficulty) {
    // StartOn comes first and Clean after, so the field is empty again whatever the restart put on
    // it.
    StartOn(difficulty);
    Clean();
  }

  // The bullets pushed from index `first` on (by `ownerId` only, when given).
  static std::vector<Fired> BulletsFrom(size_t first, int ownerId = 0) {
    std::vector<Fired> out;
    for (size_t i = first; i < gEnemyBullets.Count(); ++i) {
      const EnemyBullet& b = gEnemyBullets[i];
      // An ownerId of 0 means no filter, so this helper cannot pick out owner 0 by itself.
      if (ownerId != 0 && b.ownerId != ownerId) continue;
      out.push_back({b.patternId, b.origin.x, b.origin.y, b.moveAngle, b.speed});
    }
    return out;
  }

  // What one call of the pattern pushes (taken off the field again).
  static std::vector<Fired> Volley(int pattern, Point at, float angle, float param = 0.0f) {
    const size_t before = gEnemyBullets.Count();
    // A probe record with its own id fires the pattern. Its bullets can then be taken off again by
    // that id, leaving the field as it was for the caller's own counts.
    Enemy probe = MakeEnemyRecord(987654, S5_ROW_FIGHTER, 0, 1);
    // `at` is a by-value copy, so the pattern gets a pointer to a local and the caller's point is
    // left alone.
    Stage5FireBulletPattern(pattern, &at, angle, param, &probe);
    std::vector<Fired> out = BulletsFrom(before);
    gEnemyBullets.RemoveIf([](const EnemyBullet& b) { return b.ownerId == 987654; });
    return out;
  }
  // The angle + offset half comes first and the angle - offset half second. ExpectSame compares by
  // index, so a handler that pushed the halves the other way round would fail.
  static std::vector<Fired> Pair(int pattern, Point at, float angle, float offset) {
    std::vector<Fired> out = Volley(pattern, at, angle + offset);
    for (const Fired& f : Volley(pattern, at, angle - offset)) out.push_back(f);
    return out;
  }

  static void ExpectSame(const std::vector<Fired>& got, const std::vector<Fired>& want, const char* what, int frame) {
    // ASSERT on the size first, so the loop below never indexes past the shorter list. Places are
    // checked to 1e-3 and angles and speeds to 1e-5.
    ASSERT_EQ(got.size(), want.size()) << what << " at frame " << frame;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].pattern, want[i].pattern) << what << " at frame " << frame;
      EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " at frame " << frame;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " at frame " << frame;
      EXPECT_NEAR(got[i].angle, want[i].angle, 1e-5) << what << " at frame " << frame;
      EXPECT_NEAR(got[i].speed, want[i].speed, 1e-5) << what << " at frame " << frame;
    }
  }

  // Updates until the record with `id` is gone or `frames` have run; for every
  // update that fired, the (state, stateFrame) it ran in and the bullets and
  // trails it pushed.
  struct Shot {
    int state;
    int frame;
    std::vector<Fired> bullets;
    size_t trails;
  };
  static std::vector<Shot> Run(int id, int frames) {
    std::vector<Shot> shots;
    for (int i = 0; i < frames; ++i) {
      const Enemy* e = FindEnemyById(id);
      if (e == nullptr) break;
      // State and stateFrame are read before the update, because the update can advance them or
      // switch the state; a shot is reported under the frame it ran in.
      const int state = e->state;
      const int frame = e->stateFrame;
      const size_t bullets = gEnemyBullets.Count();
      const size_t trails = gBulletTrails.size();
      UpdateEnemies();
      // An update counts as a shot if it pushed either bullets or trails. Trails are kept only as
      // a count.
      if (gEnemyBullets.Count() > bullets || gBulletTrails.size() > trails) {
        shots.push_back({state, frame, BulletsFrom(bullets), gBulletTrails.size() - trails});
      }
    }
    return shots;
  }
  static std::vector<std::pair<int, int>> Frames(const std::vector<Shot>& shots) {
    std::vector<std::pair<int, int>> out;
    for (const Shot& s : shots) out.emplace_back(s.state, s.frame);
    return out;
  }

  // A fighter-like record coming straight down, without sway.
  static Enemy& Incoming(int code) {
    // Starts at (0, -200), heading straight down at 4 px per update.
    Enemy& e = Spawn(code, {0.0f, -200.0f});
    e.baseAngle = kHalfPi;
    e.speed = 4.0f;
    return e;
  }
};

using Frames2 = std::vector<std::pair<int, int>>;

// Frames are (state, stateFrame) pairs. On easy the fighter trails at frame 60 of its entry and
// frame 100 of its wait; harder levels add shots. Every firing update adds exactly one trail of
// kind 100 and no bullets.
TEST_F(Stage5OrdinaryTest, FighterTrailsComeAtTheFramesOfItsDifficulty) {
  const Frames2 kWant[DIFFICULTY_COUNT] = {
      {{0, 60}, {100, 100}},
      {{0, 50}, {100, 100}},
      {{0, 40}, {100, 100}, {100, 200}},
      {{0, 40}, {0, 70}, {100, 70}, {100, 140}},
  };
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const int id = Incoming(S5_FIGHTER).id;
    // Up to 1000 updates; Run stops as soon as the fighter is removed.
    const std::vector<Shot> shots = Run(id, 1000);
    EXPECT_EQ(Frames(shots), kWant[d]) << "difficulty " << d;
    for (const Shot& s : shots) {
      EXPECT_EQ(s.trails, 1u);
      EXPECT_TRUE(s.bullets.empty());
    }
    ASSERT_FALSE(gBulletTrails.empty());
    EXPECT_EQ(gBulletTrails.front().kind, 100);
    EXPECT_EQ(gBulletTrails.front().ownerId, id);
  }
}

// Each gunner volley must equal a pattern-100 pair around the aim at the player. On the harder
// levels the offset of the entry volleys changes: hard fires 0.55 at frame 40, then 0.95 at frame
// 70.
TEST_F(Stage5OrdinaryTest, GunnerPairsAroundTheAimByDifficulty) {
  struct Want {
    int state;
    int frame;
    float offset;
  };
  const std::vector<Want> kWant[DIFFICULTY_COUNT] = {
      {{0, 70, 0.75f}},
      {{0, 60, 0.75f}, {100, 100, 0.75f}},
      {{0, 40, 0.55f}, {0, 70, 0.95f}, {100, 100, 0.75f}, {100, 200, 0.75f}},
      {{0, 30, 0.5f}, {0, 50, 0.75f}, {0, 70, 1.0f}, {100, 100, 0.75f}, {100, 150, 0.75f}, {100, 200, 0.75f}},
  };
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    gPlayer.x = 120.0f;  // off to one side, so that the two halves of a pair differ
    const int id = Incoming(S5_GUNNER).id;
    std::vector<Shot> shots;
    for (int i = 0; i < 1000 && FindEnemyById(id) != nullptr; ++i) {
      // One update at a time, so the gunner's place right after its firing update can be used to
      // build the expected pair.
      std::vector<Shot> one = Run(id, 1);
      if (one.empty()) continue;
      const Enemy* e = FindEnemyById(id);  // no sway: it fired from where it is now
      ASSERT_NE(e, nullptr);
      // ASSERT before indexing kWant, so an extra volley fails the test instead of reading past
      // the table.
      ASSERT_LT(shots.size(), kWant[d].size()) << "difficulty " << d;
      const Want& w = kWant[d][shots.size()];
      EXPECT_EQ(one[0].state, w.state) << "difficulty " << d;
      EXPECT_EQ(one[0].frame, w.frame) << "difficulty " << d;
      ExpectSame(one[0].bullets, Pair(100, e->pos, AngleToPlayer(&e->pos), w.offset), "gunner pair", w.frame);
      shots.push_back(one[0]);
    }
    EXPECT_EQ(shots.size(), kWant[d].size()) << "difficulty " << d;
  }
}

// Speed is multiplied by 0.95 on each entry update: 4 becomes 3.8 and y goes from -200 to -196.2.
// With auxValue 2 at age 25 the sideways offset is exactly 2, to the right on side 1 and to the
// left on side 0.
TEST_F(Stage5OrdinaryTest, FighterSlowsInWaitsSwaysBySideAndBacksAwayUntilRemoved) {
  for (uint8_t side : {0, 1}) {
    Clean();
    Enemy& e = Incoming(S5_FIGHTER);
    const int id = e.id;
    e.auxValue = 2.0f;
    e.side = side;
    e.age = 25;  // the sway's peak
    UpdateEnemies();
    EXPECT_FLOAT_EQ(e.speed, 4.0f * 0.95f);
    EXPECT_FLOAT_EQ(e.pos.y, -200.0f + 4.0f * 0.95f);
    EXPECT_NEAR(e.pos.x, side == 1 ? 2.0f : -2.0f, 1e-5) << "side " << int(side);
    while (e.state == 0) UpdateEnemies();
    EXPECT_EQ(e.stateFrame, 1) << "the state changed on its frame 75";
    const Point waiting = e.pos;
    e.auxValue = 0.0f;
    while (e.state == 100) UpdateEnemies();
    EXPECT_FLOAT_EQ(e.pos.y, waiting.y) << "no movement while waiting";
    EXPECT_FLOAT_EQ(e.speed, 3.0f);
    // The update at its frame 150 of backing away removes it.
    int updates = 0;
    // The 200 guard turns a fighter that never leaves into a failure instead of an endless loop.
    while (FindEnemyById(id) != nullptr) {
      ASSERT_LT(updates, 200);
      UpdateEnemies();
      ++updates;
    }
    EXPECT_EQ(updates, 150);
  }
}

// Starting directly in state 200 at speed 3, the fighter first goes further down. Its speed keeps
// falling past zero, so it ends above where it started.
TEST_F(Stage5OrdinaryTest, FighterBacksAwayPastWhereItStopped) {
  Enemy& e = Incoming(S5_FIGHTER);
  const int id = e.id;
  e.state = 200;
  e.speed = 3.0f;
  const float start = e.pos.y;
  float furthest = start;
  float last = start;
  while (FindEnemyById(id) != nullptr) {
    last = e.pos.y;
    // fmax keeps the largest y, the lowest point the fighter reached on the field.
    furthest = std::fmax(furthest, e.pos.y);
    UpdateEnemies();
  }
  EXPECT_GT(furthest, start);
  EXPECT_LT(last, start) << "below zero speed it moves back up";
}

// The position is pivot + speed × (cos, sin) of baseAngle, so speed acts as the radius. The turn
// rate eases by 0.95 per update for 50 updates. First step: 0.1 becomes 0.095, the angle becomes
// 1.095 and x = 50 + 350·cos(1.095).
TEST_F(Stage5OrdinaryTest, OrbitingKindsCircleTheirCentreAndLeaveAfter500Frames) {
  Enemy& e = Spawn(S5_FIGHTER, {0.0f, 0.0f});
  const int id = e.id;
  e.code = S5_ORBITING_FIGHTER;
  e.speed = 350.0f;
  e.auxValue = 0.1f;
  e.pivot = {50.0f, -400.0f};
  e.baseAngle = 1.0f;
  UpdateEnemies();
  const float turn = 0.1f * 0.95f;
  EXPECT_FLOAT_EQ(e.auxValue, turn);
  EXPECT_FLOAT_EQ(e.baseAngle, 1.0f + turn);
  EXPECT_NEAR(e.pos.x, 50.0f + 350.0f * std::cos(1.0f + turn), 1e-3);
  EXPECT_NEAR(e.pos.y, -400.0f + 350.0f * std::sin(1.0f + turn), 1e-3);
  for (int i = 1; i < 50; ++i) UpdateEnemies();
  const float eased = e.auxValue;
  UpdateEnemies();
  EXPECT_FLOAT_EQ(e.auxValue, eased) << "the turn rate eases off only over the first 50 frames";
  // 51 updates have run by now; the record must be gone after the 501st.
  int updates = 51;
  while (FindEnemyById(id) != nullptr) {
    UpdateEnemies();
    ++updates;
  }
  EXPECT_EQ(updates, 501);
}

// An orbiting record fires when frame % period equals that difficulty's frame, for frames 0 to
// 499. For example, the hard fighter fires at 20, 80, 140 and so on.
TEST_F(Stage5OrdinaryTest, OrbitingKindsFireOnlyInsideTheBoxByDifficulty) {
  struct Case {
    int code;
    int period[DIFFICULTY_COUNT];
    int frame[DIFFICULTY_COUNT];
  };
  const Case kCases[] = {
      {S5_ORBITING_FIGHTER, {80, 70, 60, 50}, {0, 0, 20, 10}},
      {S5_ORBITING_GUNNER, {70, 60, 50, 40}, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
      OnDifficulty(d);
      // Spawned as a plain fighter or gunner, then re-coded so the orbit handler takes over. Its
      // pivot is left as the spawn gives it; only the far pivot further down is required to stay
      // silent.
      Enemy& e = Spawn(c.code == S5_ORBITING_FIGHTER ? S5_FIGHTER : S5_GUNNER, {0.0f, 0.0f});
      e.code = c.code;
      e.speed = 100.0f;
      e.auxValue = 0.01f;
      const std::vector<Shot> shots = Run(e.id, 600);
      std::vector<int> want;
      for (int f = 0; f < 500; ++f) {
        if (f % c.period[d] == c.frame[d]) want.push_back(f);
      }
      std::vector<int> got;
      for (const Shot& s : shots) got.push_back(s.frame);
      EXPECT_EQ(got, want) << c.code << " difficulty " << d;
      if (c.code == S5_ORBITING_GUNNER) {
        // Pair is used here only for its size; the gunner's bullet places are not compared.
        for (const Shot& s : shots) EXPECT_EQ(s.bullets.size(), Pair(100, {0, 0}, 0.0f, 0.75f).size());
      }
      // Outside the box (the centre far above the field) it never fires.
      Clean();
      Enemy& away = Spawn(c.code == S5_ORBITING_FIGHTER ? S5_FIGHTER : S5_GUNNER, {0.0f, 0.0f});
      away.code = c.code;
      away.speed = 100.0f;
      away.pivot = {0.0f, -600.0f};
      EXPECT_TRUE(Run(away.id, 600).empty()) << c.code << " difficulty " << d;
    }
  }
}

// The fade lasts 50 or 51 updates, during which the fighter is never hittable. The switch gives it
// alpha 1, speed 0, auxValue 1 and a heading straight at the player. Its trails then come at
// frames 120 and 190.
TEST_F(Stage5OrdinaryTest, HomingFighterFadesInThenHomesAndTrails) {
  Enemy& e = Spawn(S5_FIGHTER, {-100.0f, -100.0f});
  const int id = e.id;
  e.code = S5_HOMING_FIGHTER;
  e.alpha = 0.0f;
  e.hittable = 0;
  int fade = 0;
  while (e.state == 0) {
    ASSERT_EQ(e.hittable, 0);
    UpdateEnemies();
    ++fade;
  }
  EXPECT_GE(fade, 50);
  EXPECT_LE(fade, 51);
  EXPECT_FLOAT_EQ(e.alpha, 1.0f);
  EXPECT_EQ(e.hittable, 1);
  EXPECT_FLOAT_EQ(e.speed, 0.0f);
  EXPECT_FLOAT_EQ(e.auxValue, 1.0f);
  EXPECT_FLOAT_EQ(e.baseAngle, AngleToPlayer(&e.pos));
  // Its turn is bounded by a tenth of its speed.
  gPlayer.x = 250.0f;
  gPlayer.y = -100.0f;
  const float before = e.baseAngle;
  UpdateEnemies();
  EXPECT_FLOAT_EQ(e.speed, 0.01f);
  EXPECT_NEAR(std::fabs(e.baseAngle - before), 0.001f, 1e-6);
  const std::vector<Shot> shots = Run(id, 2000);
  ASSERT_GE(shots.size(), 2u);
  EXPECT_EQ(shots[0].frame, 120);
  EXPECT_EQ(shots[1].frame, 190);
  EXPECT_EQ(FindEnemyById(id), nullptr) << "it leaves the field";
}

// An owner for the mid-boss's satellites.
// (no behaviour of its own, so that it holds still)
Enemy& PlaceOwner(Point at, uint8_t side) {
  // The owner takes ENEMY_ID_BOSS, the id that the mid-boss's satellites link to, and appends a
  // record directly instead of spawning one.
  Enemy owner = MakeEnemyRecord(ENEMY_ID_BOSS, S5_ROW_MID_BOSS, 0, 1);
  owner.pos = at;
  owner.side = side;
  return gEnemies[static_cast<size_t>(AppendEnemy(owner))];
}

Enemy& PlaceSatellite(int row, int code, int ownerId, float radius, float heading) {
  // The satellite starts already in state 100, unseen and unhittable. Only the mid-boss kind is
  // armoured. linkId names its owner; speed holds its orbit radius and baseAngle its heading.
  Enemy s = MakeEnemyRecord(NextEnemyId(), row, code, 1);
  s.state = 100;
  s.alpha = 0.0f;
  s.hittable = 0;
  s.armoured = code == S5_SATELLITE ? 1 : 0;
  s.linkId = ownerId;
  s.speed = radius;
  s.baseAngle = heading;
  return gEnemies[static_cast<size_t>(AppendEnemy(s))];
}

// At age 75 one update turns the heading from 0.5 to 0.55 on side 1 or 0.45 on side 0. alpha rises
// by 0.02 per update. layer is 1 while the heading is at least 0 and 0 otherwise.
TEST_F(Stage5OrdinaryTest, MidBossSatelliteOrbitsFadesInAndSpiralsOut) {
  for (uint8_t side : {0, 1}) {
    Clean();
    const Enemy& owner = PlaceOwner({0.0f, -100.0f}, side);
    Enemy& s = PlaceSatellite(S5_ROW_GUNNER, S5_SATELLITE, owner.id, 60.0f, 0.5f);
    s.age = 75;  // the orbit step's peak
    const int id = s.id;
    UpdateEnemies();
    const float heading = side != 0 ? 0.55f : 0.45f;
    EXPECT_NEAR(s.baseAngle, heading, 1e-6);
    EXPECT_EQ(s.layer, 1);
    EXPECT_NEAR(s.pos.x, 0.0f, 1e-4) << "placed before it fades in: radius 0";
    EXPECT_FLOAT_EQ(s.alpha, 0.02f);
    const float h2 = s.baseAngle;
    UpdateEnemies();
    // The place uses the radius scaled by 0.02, the alpha before this update's fade step, and half
    // of that on y. For example, 60 × 0.02 = 1.2 px out along x.
    EXPECT_NEAR(s.pos.x - 60.0f * 0.02f * std::cos(s.baseAngle), 0.0f, 1e-4);
    EXPECT_NEAR(s.pos.y, -100.0f + 60.0f * 0.02f * std::sin(s.baseAngle) * 0.5f, 1e-4);
    (void)h2;
    int hittableFrom = -1, unarmouredFrom = -1, widensFrom = -1;
    float radius = s.speed;
    while (FindEnemyById(id) != nullptr && s.stateFrame < 1000) {
      const int frame = s.stateFrame;
      UpdateEnemies();
      if (FindEnemyById(id) == nullptr) {
        EXPECT_GE(frame, 160);
        break;
      }
      if (s.hittable && hittableFrom < 0) hittableFrom = frame;
      if (!s.armoured && unarmouredFrom < 0) unarmouredFrom = frame;
      if (s.speed > radius && widensFrom < 0) widensFrom = frame;
      radius = s.speed;
      EXPECT_EQ(s.layer, s.baseAngle >= 0.0f ? 1 : 0);
    }
    // Measured in its stateFrame: it can be hit from frame 50, its radius grows from frame 80, its
    // armour is gone from frame 120, and it is removed no earlier than frame 160.
    EXPECT_EQ(hittableFrom, 50);
    EXPECT_EQ(widensFrom, 80);
    EXPECT_EQ(unarmouredFrom, 120);
    EXPECT_EQ(FindEnemyById(id), nullptr) << "it spirals off the field";
  }
}

// Volleys are pattern-150 pairs around the satellite's heading, on frames that are multiples of
// the period. The first comes no earlier than frame 50, when it becomes hittable, and within one
// period after that.
TEST_F(Stage5OrdinaryTest, MidBossSatelliteFiresOutwardPairsWhileHittable) {
  const int kPeriod[DIFFICULTY_COUNT] = {15, 10, 8, 6};
  const float kOffset[DIFFICULTY_COUNT] = {0.75f, 0.75f, 0.65f, 0.55f};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    const Enemy& owner = PlaceOwner({0.0f, -100.0f}, 1);
    Enemy& s = PlaceSatellite(S5_ROW_GUNNER, S5_SATELLITE, owner.id, 60.0f, 0.5f);
    const int id = s.id;
    std::vector<int> frames;
    for (int i = 0; i < 100; ++i) {
      const int frame = s.stateFrame;
      const size_t before = gEnemyBullets.Count();
      UpdateEnemies();
      if (gEnemyBullets.Count() == before) continue;
      frames.push_back(frame);
      ExpectSame(BulletsFrom(before), Pair(150, s.pos, s.baseAngle, kOffset[d]), "satellite pair", frame);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_GE(frames.front(), 50) << "not before it can be hit";
    EXPECT_LT(frames.front(), 50 + kPeriod[d]);
    for (int f : frames) EXPECT_EQ(f % kPeriod[d], 0) << "difficulty " << d;
    (void)id;
  }
}

TEST_F(Stage5OrdinaryTest, MidBossSatelliteWithoutOwnerStaysInertUntilCleared) {
  // Owner id 4242 is not on the field. The satellite goes to state 200 and then, for 300 updates,
  // neither moves nor fires, and stays in the list.
  Enemy& s = PlaceSatellite(S5_ROW_GUNNER, S5_SATELLITE, 4242, 60.0f, 0.5f);
  s.pos = {30.0f, 40.0f};
  s.hittable = 1;
  UpdateEnemies();
  EXPECT_EQ(s.state, 200);
  for (int i = 0; i < 300; ++i) UpdateEnemies();
  EXPECT_EQ(gEnemies.size(), 1u);
  EXPECT_FLOAT_EQ(s.pos.x, 30.0f);
  EXPECT_FLOAT_EQ(s.pos.y, 40.0f);
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
}

// The carrier's speed is multiplied by 0.95 per update (10 becomes 9.5) but never drops below 0.5.
// Its armour lasts through frame 200. From frame 600 its speed falls by 0.1 per update until it is
// removed, and each of its satellites bursts with one small ring and one blast.
TEST_F(Stage5OrdinaryTest, CarrierSinksSwaysShedsArmourAndLeavesWithItsSatellitesBursting) {
  Enemy& c = Spawn(S5_CARRIER, {0.0f, -300.0f});
  const int id = c.id;
  c.speed = 10.0f;
  c.auxValue = 2.0f;
  c.armoured = 1;
  c.age = 25;
  std::vector<int> satellites;
  for (int j = 0; j < 8; ++j) {
    satellites.push_back(PlaceSatellite(S5_ROW_CARRIER_SATELLITE, S5_CARRIER_SATELLITE, id, 100.0f,
                                        MATH_TWO_PI_F * static_cast<float>(j) / 8.0f)
                             .id);
  }
  // A record linked to another id, to show that the burst reaches only records linked to this
  // carrier.
  Enemy other = MakeEnemyRecord(NextEnemyId(), S5_ROW_FIGHTER, 0, 1);
  other.linkId = 777;
  AppendEnemy(other);
  UpdateEnemies();
  EXPECT_FLOAT_EQ(c.speed, 9.5f);
  EXPECT_FLOAT_EQ(c.pos.y, -300.0f + 9.5f);
  EXPECT_NEAR(c.pos.x, 2.0f, 1e-5);
  while (c.stateFrame <= 200) {
    EXPECT_EQ(c.armoured, 1);
    UpdateEnemies();
  }
  EXPECT_EQ(c.armoured, 0);
  EXPECT_FLOAT_EQ(c.speed, 0.5f) << "it never slows below 0.5";
  while (c.stateFrame < 600) UpdateEnemies();
  const float sinking = c.speed;
  UpdateEnemies();
  EXPECT_FLOAT_EQ(c.speed, sinking - 0.1f);
  while (FindEnemyById(id) != nullptr) {
    ASSERT_LT(c.stateFrame, 2000);
    UpdateEnemies();
  }
  // The satellites were told on the carrier's last update: each bursts on its next.
  for (int sid : satellites) EXPECT_EQ(FindEnemyById(sid), nullptr) << "burst on the same pass, after the carrier";
  EXPECT_EQ(EffectsOf(EFFECT_RING_SMALL), 8);
  EXPECT_EQ(EffectsOf(EFFECT_BLAST_5), 8);
  EXPECT_NE(FindEnemyById(other.id), nullptr);
}

TEST_F(Stage5OrdinaryTest, CarrierSatelliteBurstsExactly100FramesAfterItsCarrierIsGone) {
  const Enemy& carrier = Spawn(S5_CARRIER, {0.0f, -100.0f});
  const int carrierId = carrier.id;
  Enemy& s = PlaceSatellite(S5_ROW_CARRIER_SATELLITE, S5_CARRIER_SATELLITE, carrierId, 100.0f, 1.0f);
  const int id = s.id;
  for (int i = 0; i < 10; ++i) UpdateEnemies();
  // The carrier is erased directly, so the satellite finds its link gone on its next update.
  EraseEnemyAt(FindEnemyIndexById(carrierId));
  UpdateEnemies();
  ASSERT_EQ(s.state, 200);
  // Its place and heading after noticing are what the final pattern-360 volley is expected to use.
  const Point at = s.pos;
  const float heading = s.baseAngle;
  int updates = 1;
  while (FindEnemyById(id) != nullptr) {
    ASSERT_LT(updates, 300);
    UpdateEnemies();
    ++updates;
  }
  EXPECT_EQ(updates, 101) << "one to notice, then the burst on its frame 100";
  // The whole bullet list is compared with one volley, so nothing else may have fired in the 10
  // updates before the carrier was erased.
  ExpectSame(BulletsFrom(0), Volley(360, at, heading), "last ring", 100);
  EXPECT_EQ(EffectsOf(EFFECT_RING_SMALL), 1);
  EXPECT_EQ(EffectsOf(EFFECT_BLAST_5), 1);
}

TEST_F(Stage5OrdinaryTest, CarrierSatelliteFadesInAndFiresInItsWindowByDifficulty) {
  // Shots come where frame % 300 is from kFrom to kTo and frame % kEvery is 0, from frame 150 on.
  // On normal that gives 150, 155, ..., 200, then 450, ..., 500. The satellite does not fade
  // before frame 100 and can be hit from frame 150.
  const int kFrom[DIFFICULTY_COUNT] = {150, 150, 100, 50};
  const int kTo[DIFFICULTY_COUNT] = {200, 200, 250, 200};
  const int kEvery[DIFFICULTY_COUNT] = {8, 5, 5, 4};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    Enemy& carrier = Spawn(S5_CARRIER, {0.0f, -100.0f});
    carrier.state = 1;  // held still
    carrier.side = 1;
    Enemy& s = PlaceSatellite(S5_ROW_CARRIER_SATELLITE, S5_CARRIER_SATELLITE, carrier.id, 100.0f, 0.0f);
    std::vector<int> frames;
    for (int i = 0; i < 600; ++i) {
      const int frame = s.stateFrame;
      const size_t before = gEnemyBullets.Count();
      UpdateEnemies();
      if (frame == 99) {
        EXPECT_FLOAT_EQ(s.alpha, 0.0f) << "no fade before frame 100";
      }
      if (frame == 149) {
        EXPECT_EQ(s.hittable, 0);
      }
      if (frame == 150) {
        EXPECT_EQ(s.hittable, 1);
      }
      if (gEnemyBullets.Count() == before) continue;
      frames.push_back(frame);
      ExpectSame(BulletsFrom(before), Volley(350, s.pos, s.baseAngle), "satellite shot", frame);
    }
    std::vector<int> want;
    for (int f = 150; f < 600; ++f) {
      if (f % 300 >= kFrom[d] && f % 300 <= kTo[d] && f % kEvery[d] == 0) want.push_back(f);
    }
    EXPECT_EQ(frames, want) << "difficulty " << d;
  }
}

// The craft beams at stateFrames 10 and 310, each time a laser of code 400 plus a pattern-400
// volley straight down. It leaves state 0 at its frame 50. In state 100 its armour goes at frame
// 100, and it turns 0.0025 per update over frames 200 to 300 inclusive (101 updates). It comes to
// a stop and is removed 75 updates after reaching state 200.
TEST_F(Stage5OrdinaryTest, HeavyCraftFiresItsBeamTwiceTurnsBetweenAndBacksAway) {
  Enemy& craft = Spawn(S5_HEAVY_CRAFT, {0.0f, -300.0f});
  const int id = craft.id;
  craft.baseAngle = kHalfPi;
  craft.speed = 5.0f;
  gPlayer.x = 200.0f;
  std::vector<int> beams;
  std::vector<int> turning;
  while (FindEnemyById(id) != nullptr && craft.state != 200) {
    const int state = craft.state;
    const int frame = craft.stateFrame;
    const size_t lasers = gLasers.size();
    const size_t bullets = gEnemyBullets.Count();
    const float angle = craft.angle;
    UpdateEnemies();
    if (state == 0 && frame == 50) {
      EXPECT_EQ(craft.state, 100);
    }
    if (gLasers.size() > lasers) {
      beams.push_back(frame);
      EXPECT_EQ(gLasers.back().code, 400);
      // Filtered by the craft's id, so shots from its side guns are not mixed into the beam
      // volley.
      ExpectSame(BulletsFrom(bullets, id), Volley(400, craft.pos, kHalfPi), "beam shot", frame);
    }
    if (state == 100 && craft.angle != angle) {
      turning.push_back(frame);
      EXPECT_NEAR(std::fabs(craft.angle - angle), 0.0025f, 1e-6);
    }
    if (state == 100 && frame == 99) {
      EXPECT_EQ(craft.armoured, 1);
    }
    if (state == 100 && frame == 100) {
      EXPECT_EQ(craft.armoured, 0);
    }
  }
  EXPECT_EQ(beams, std::vector<int>({10, 310}));
  ASSERT_EQ(turning.size(), 101u);
  EXPECT_EQ(turning.front(), 200);
  EXPECT_EQ(turning.back(), 300);
  EXPECT_FLOAT_EQ(craft.speed, 0.0f);
  int updates = 0;
  while (FindEnemyById(id) != nullptr) {
    UpdateEnemies();
    ++updates;
  }
  EXPECT_EQ(updates, 75);
}

// In each cycle the gun fires every 5 frames for 30 frames, seven shots in all. The pattern-410
// parameter grows with frame % cycle: it is divided by 10 below hard and multiplied by 0.125 from
// hard up. On normal, frame 190 has phase 10, so the parameter is 1.0.
TEST_F(Stage5OrdinaryTest, SideGunFiresSevenFasterShotsEachCycleAndIsHittableFrom200) {
  const int kCycle[DIFFICULTY_COUNT] = {200, 180, 180, 160};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    OnDifficulty(d);
    Enemy& craft = Spawn(S5_HEAVY_CRAFT, {0.0f, -100.0f});
    // With code 0 the craft runs no behaviour, so the gun's place stays fixed.
    craft.code = 0;  // held still
    // Index 1 relies on the spawn appending the gun right after the craft; the field was emptied
    // by OnDifficulty.
    Enemy& gun = gEnemies[1];
    ASSERT_EQ(gun.code, S5_SIDE_GUN);
    std::vector<int> frames;
    for (int i = 0; i < 400; ++i) {
      const int frame = gun.stateFrame;
      const Point at = gun.pos;
      const size_t before = gEnemyBullets.Count();
      UpdateEnemies();
      if (frame == 199) {
        EXPECT_EQ(gun.hittable, 0);
      }
      if (frame == 200) {
        EXPECT_EQ(gun.hittable, 1);
      }
      if (gEnemyBullets.Count() == before) continue;
      frames.push_back(frame);
      const float phase = static_cast<float>(frame % kCycle[d]);
      const float param = d >= DIFFICULTY_HARD ? phase * 0.125f : phase / 10.0f;
      ExpectSame(BulletsFrom(before, gun.id), Volley(410, at, AngleToPlayer(&at), param), "side gun", frame);
    }
    std::vector<int> want;
    for (int cycle = kCycle[d]; cycle < 400; cycle += kCycle[d]) {
      // Every cycle length is a multiple of 5, so each p from 0 to 30 in steps of 5 passes the
      // check, unless the frame would reach 400.
      for (int p = 0; p <= 30 && cycle + p < 400; p += 5) {
        if ((cycle + p) % 5 == 0) want.push_back(cycle + p);
      }
    }
    EXPECT_EQ(frames, want) << "difficulty " << d;
  }
}

}  // namespace
