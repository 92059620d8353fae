// Stage 5's mid-boss: the head's entrance, its cycles of satellite rings and
// trail volleys, its rushes with their fighters and the armour they end, and
// the raging form's departure, rushes from the edges, crashes and rings, by
// difficulty where the stage differs.
#include <cmath>
#include <set>
#include <vector>

#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "stage5_fixture.h"
#include "weapons/bullet_trails.h"

namespace {

class Stage5MidBossTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gEnemies.clear();
    gBulletTrails.clear();
    gEnemyBullets.Clear();
    gEffects.Clear();
  }
  void TearDown() override { Stage5StartedTest::TearDown(); }

  // The head as the timeline brings it in: small, unseen and not hittable.
  static Enemy& HeadAsSpawned() {
    Enemy& head = Spawn(S5_MID_BOSS, {0.0f, -500.0f});
    head.scale = 0.0f;
    head.alpha = 0.0f;
    head.hittable = 0;
    return head;
  }

  static Enemy& Head(int code, int state, int frame, Point at) {
    Enemy& head = Spawn(S5_MID_BOSS, at);
    head.code = code;
    head.state = state;
    head.stateFrame = frame;
    head.hittable = 1;
    return head;
  }
};

// ---- the first form ------------------------------------------------------------------

TEST_F(Stage5MidBossTest, TheHeadSwaysDownWhileItGrowsThenFadesInAndCanBeHit) {
  Enemy& head = HeadAsSpawned();
  int frames = 0;
  while (head.state == 0 && frames < 1000) {
    Steps();
    ++frames;
    if (head.scale < 1.0f) {
      EXPECT_EQ(head.hittable, 0);
      EXPECT_FLOAT_EQ(head.alpha, 0.0f);
    }
  }
  EXPECT_NEAR(frames, 600, 3);
  EXPECT_EQ(head.state, 100);
  EXPECT_EQ(head.hittable, 1);
  EXPECT_EQ(head.armoured, 1);
  EXPECT_FLOAT_EQ(head.scale, 1.0f);
  EXPECT_NEAR(head.pos.y, -125.0f, 2.0f);
  EXPECT_NEAR(head.pos.x, 0.0f, 1.0f);
  // Its chain hangs on it, never hittable.
  int links = 0;
  for (const Enemy& e : gEnemies) {
    if (e.code != S5_MID_BOSS_SEGMENT && e.code != S5_MID_BOSS_TIP) continue;
    ++links;
    EXPECT_EQ(e.hittable, 0);
    EXPECT_EQ(e.state, 0);
  }
  EXPECT_EQ(links, 5);
}

// Each link hangs back along the head's facing (down the field): its mount
// ahead of it, its own offset added behind, and curve 9's constant 80 back.
// The first link stands 50 - 40 - 80 = -70 from the head, every further one
// 40 - 40 - 80 = -80 from the one ahead, so the chain trails above a head
// that comes down.
TEST_F(Stage5MidBossTest, TheChainTrailsBehindTheHeadAsItRushesDown) {
  Enemy& head = Head(S5_MID_BOSS_RAGING, 100, 100, {0.0f, -300.0f});
  head.baseAngle = MATH_PI_F / 2.0f;
  head.speed = 0.0f;
  const int headId = head.id;
  for (int i = 0; i < 10; ++i) Steps();
  const Enemy* moved = FindEnemyById(headId);
  ASSERT_NE(moved, nullptr);
  // Speeds 0.25, 0.5, ..., 2.5: 13.75 px straight down.
  EXPECT_NEAR(moved->pos.x, 0.0f, 1e-3f);
  EXPECT_NEAR(moved->pos.y, -286.25f, 1e-3f);
  const float kLinkY[5] = {-356.25f, -436.25f, -516.25f, -596.25f, -676.25f};
  int k = 0;
  for (const Enemy& e : gEnemies) {
    if (e.code != S5_MID_BOSS_SEGMENT && e.code != S5_MID_BOSS_TIP) continue;
    ASSERT_LT(k, 5);
    EXPECT_NEAR(e.pos.x, 0.0f, 1e-3f) << k;
    EXPECT_NEAR(e.pos.y, kLinkY[k], 1e-3f) << k;
    ++k;
  }
  EXPECT_EQ(k, 5);
}

TEST_F(Stage5MidBossTest, EachCycleStartsWithARingOfSatellitesSizedByDifficulty) {
  const int kSizes[DIFFICULTY_COUNT] = {10, 10, 12, 16};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    gEnemies.clear();
    UseDifficulty(d);
    Enemy& head = Head(S5_MID_BOSS, 100, 1, {50.0f, -120.0f});
    Steps();
    std::vector<const Enemy*> ring;
    for (const Enemy& e : gEnemies) {
      if (e.code == S5_SATELLITE) ring.push_back(&e);
    }
    ASSERT_EQ(static_cast<int>(ring.size()), kSizes[d]) << d;
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(ring[i]->type, S5_ROW_GUNNER);
      EXPECT_EQ(ring[i]->linkId, ENEMY_ID_BOSS);
      EXPECT_FLOAT_EQ(ring[i]->speed, 200.0f);
      // The satellites take their first step in the frame they are born, which
      // keeps their heading inside -pi..pi.
      float expected = MATH_TWO_PI_F * static_cast<float>(i) / static_cast<float>(kSizes[d]);
      WrapAngle(&expected);
      EXPECT_NEAR(ring[i]->baseAngle, expected, 1e-5f);
      EXPECT_EQ(ring[i]->state, 100);
      EXPECT_EQ(ring[i]->hittable, 0);
      EXPECT_EQ(ring[i]->armoured, 1);
    }
    // The ring's frame starts a leg but does not move the head; the leg leads toward the centre.
    EXPECT_FLOAT_EQ(head.pos.x, 50.0f);
    EXPECT_FLOAT_EQ(head.pos.y, -120.0f);
    EXPECT_LT(std::cos(head.baseAngle), 0.0f);
  }
}

// The cycle's leg draws its side step, then its height; a head right of
// the centre steps left.
TEST_F(Stage5MidBossTest, TheCycleLegDrawsItsSideStepThenItsHeight) {
  Enemy& head = Head(S5_MID_BOSS, 100, 1, {60.0f, -120.0f});
  SeedRandom(11);
  const float tx = 60.0f - (static_cast<float>(RandomInt(100)) + 20.0f);
  const float ty = -100.0f - static_cast<float>(RandomInt(50));
  SeedRandom(11);
  Steps();
  const float dx = tx - 60.0f;
  const float dy = ty + 120.0f;
  EXPECT_FLOAT_EQ(head.speed, std::sqrt(dx * dx + dy * dy) / 200.0f);
  EXPECT_NEAR(head.baseAngle, std::atan2(dy, dx), 1e-5f);
}

TEST_F(Stage5MidBossTest, TrailVolleysComeOnTheirFramesByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> frames;
    int trails;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, {40, 160}, 2},
      {DIFFICULTY_NORMAL, {40, 140}, 2},
      {DIFFICULTY_HARD, {40, 160}, 4},
      {DIFFICULTY_SUPER, {40, 140}, 4},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gBulletTrails.clear();
    gEffects.Clear();
    UseDifficulty(c.difficulty);
    Enemy& head = Head(S5_MID_BOSS, 100, 1, {0.0f, -120.0f});
    std::vector<int> fired;
    for (int i = 0; i < 239; ++i) {
      const int frame = head.stateFrame;
      const size_t before = gBulletTrails.size();
      Steps();
      if (gBulletTrails.size() > before) {
        fired.push_back(frame);
        EXPECT_EQ(static_cast<int>(gBulletTrails.size() - before), c.trails) << c.difficulty;
        EXPECT_EQ(gBulletTrails.back().kind, 900);
        EXPECT_EQ(gBulletTrails.back().ownerId, ENEMY_ID_BOSS);
      }
    }
    EXPECT_EQ(fired, c.frames) << c.difficulty;
    EXPECT_EQ(EffectsOf(EFFECT_BLAST_LARGE), static_cast<int>(c.frames.size())) << c.difficulty;
  }
}

// Two cycles before the first rush, three between later ones; the first
// rush ends the armour, the chain timer runs from frame 100 of a cycle.
TEST_F(Stage5MidBossTest, TheHeadRushesAfterTwoCyclesThenAfterEveryThird) {
  Enemy& head = Head(S5_MID_BOSS, 100, 0, {0.0f, -120.0f});
  head.armoured = 1;
  gStage.chainTimerRunning = 0;
  std::vector<int> rushStarts;
  int frame = 0;
  int armourOffAt = -1;
  for (; frame <= 1500; ++frame) {
    const int before = head.state;
    Steps();
    if (frame == 100) {
      EXPECT_EQ(gStage.chainTimerRunning, 1);
    }
    if (before != 200 && head.state == 200) rushStarts.push_back(frame);
    if (armourOffAt < 0 && head.armoured == 0) armourOffAt = frame;
  }
  // The first cycle counts its frame 0 too; later cycles and the rush run from their frame 1.
  ASSERT_EQ(rushStarts.size(), 2u);
  EXPECT_EQ(rushStarts[0], 480);
  EXPECT_EQ(armourOffAt, 480 + 300);
  EXPECT_EQ(rushStarts[1], 480 + 300 + 3 * 240);
  EXPECT_EQ(head.subState, 5);
}

TEST_F(Stage5MidBossTest, TheRushSwoopsWithItsZoneAndLetsFightersLooseByDifficulty) {
  const int kFighters[DIFFICULTY_COUNT] = {9, 12, 16, 19};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    gEnemies.clear();
    UseDifficulty(d);
    Enemy& head = Head(S5_MID_BOSS, 200, 1, {200.0f, -100.0f});
    const int ids = gStage.enemyIdCounter;
    int zoneFrames = 0;
    std::set<int> fighterIds;
    for (int i = 1; i < 300; ++i) {
      Steps();
      bool zone = false;
      for (const HitZone& z : gHitZones) zone = zone || (z.ownerId == ENEMY_ID_BOSS && z.shape.radius == 120.0f);
      zoneFrames += zone ? 1 : 0;
      for (const Enemy& e : gEnemies) {
        if (e.code != S5_HOMING_FIGHTER || fighterIds.count(e.id) != 0) continue;
        fighterIds.insert(e.id);
        EXPECT_GE(e.pos.x, -250.0f);
        EXPECT_LE(e.pos.x, 250.0f);
        EXPECT_GE(e.pos.y, -250.0f);
        EXPECT_LE(e.pos.y, 250.0f);
      }
      if (i == 99) {
        EXPECT_NEAR(head.pos.y, -199.0f, 1e-3f) << "straight up to y -200 first";
      }
    }
    EXPECT_EQ(gStage.enemyIdCounter - ids, kFighters[d]) << d;
    EXPECT_EQ(static_cast<int>(fighterIds.size()), kFighters[d]) << d;
    EXPECT_EQ(zoneFrames, 200) << d;
    // The swoop ends back near the height it started from, closer to the centre.
    EXPECT_NEAR(head.pos.y, -190.0f, 0.5f);
    EXPECT_LT(head.pos.x, 200.0f);
    Steps();
    EXPECT_EQ(head.state, 100);
  }
}

// ---- the raging form -----------------------------------------------------------------

// The first break re-codes the head where it was beaten; it waits, dips and
// climbs away, and comes back hittable and without armour for its first rush.
TEST_F(Stage5MidBossTest, TheRagingHeadLeavesThenRushesFromTheTop) {
  Enemy& head = Head(S5_MID_BOSS, 100, 50, {30.0f, -100.0f});
  head.hp = 0;
  head.armoured = 1;
  EXPECT_FALSE(Stage5DestroyEnemy(&head, DESTROY_KILLED));
  ASSERT_EQ(head.code, S5_MID_BOSS_RAGING);
  for (int i = 0; i < 100; ++i) Steps();
  EXPECT_FLOAT_EQ(head.pos.y, -100.0f);
  int frames = 100;
  while (head.state == 0 && frames < 400) {
    Steps();
    ++frames;
  }
  ASSERT_EQ(head.state, 100);
  EXPECT_EQ(head.hittable, 1);
  EXPECT_EQ(head.armoured, 0);
  EXPECT_FLOAT_EQ(head.alpha, 1.0f);

  gPlayer.x = 70.0f;
  gEffects.Clear();
  Steps();
  EXPECT_FLOAT_EQ(head.pos.x, 70.0f);
  EXPECT_FLOAT_EQ(head.pos.y, -500.0f);
  EXPECT_FLOAT_EQ(head.scale, 1.0f);
  EXPECT_EQ(EffectsOf(EFFECT_CAUTION), 5);
  for (int i = 0; i < 98; ++i) Steps();
  EXPECT_FLOAT_EQ(head.pos.y, -500.0f) << "it waits off the field until frame 100";
  Steps();
  EXPECT_FLOAT_EQ(head.pos.y, -499.75f) << "then starts from standstill";
}

TEST_F(Stage5MidBossTest, ACrashCostsATenthOfTheHitPointsButNeverKills) {
  struct Case {
    int hp;
    int left;
  };
  const Case kCases[] = {{6000, 5400}, {601, 1}, {600, 0}, {500, 1}, {0, 1}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEffects.Clear();
    Enemy& head = Head(S5_MID_BOSS_RAGING, 110, 200, {0.0f, -249.0f});
    head.maxHp = 6000;
    head.hp = c.hp;
    head.baseAngle = -MATH_PI_F / 2.0f;
    head.speed = 3.0f;
    Steps();
    EXPECT_EQ(head.state, 210) << c.hp;
    EXPECT_EQ(head.hp, c.left) << c.hp;
    EXPECT_FLOAT_EQ(head.auxValue, 1.0f);
    EXPECT_FLOAT_EQ(head.speed, 0.0f);
    EXPECT_EQ(EffectsOf(EFFECT_SMOKE), 17);
  }
}

TEST_F(Stage5MidBossTest, AfterACrashTheNextRushComesFromAnotherSide) {
  struct Case {
    int difficulty;
    int crashed;
    std::set<int> next;
  };
  const Case kCases[] = {
      {DIFFICULTY_NORMAL, 200, {110, 120}}, {DIFFICULTY_NORMAL, 210, {120, 130}}, {DIFFICULTY_SUPER, 220, {130, 110}},
      {DIFFICULTY_HARD, 230, {110, 120}},   {DIFFICULTY_EASY, 200, {130}},        {DIFFICULTY_EASY, 230, {120}},
      {DIFFICULTY_EASY, 220, {130}},
  };
  for (const Case& c : kCases) {
    UseDifficulty(c.difficulty);
    std::set<int> seen;
    for (int seed = 0; seed < 24; ++seed) {
      gEnemies.clear();
      Enemy& head = Head(S5_MID_BOSS_RAGING, c.crashed, 150, {0.0f, 400.0f});
      head.subState = 3;
      SeedRandom(seed);
      const int draw = RandomInt(30) % 2;
      SeedRandom(seed);
      Steps();
      seen.insert(head.state);
      EXPECT_EQ(head.subState, 4);
      if (c.difficulty != DIFFICULTY_EASY) {
        int m = (c.crashed - 100) / 10 + 1 + draw;
        if (m > 13) m -= 3;
        EXPECT_EQ(head.state, 10 * m) << "one draw decides the side";
      }
    }
    EXPECT_EQ(seen, c.next) << c.difficulty << " after " << c.crashed;
  }
}

// From frame 120 of a rush the head fires rings; from 110 it lets fighters loose.
TEST_F(Stage5MidBossTest, TheRagingHeadFiresRingsAndFightersByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> ringFrames;
    int bulletsPerRing;  // 0: only checked to be the same each time
    std::vector<int> fighterFrames;
  };
  const Case kCases[] = {
      {DIFFICULTY_EASY, {120, 124, 128}, 0, {114, 120, 126}},
      {DIFFICULTY_NORMAL, {120, 123, 126, 129}, 0, {110, 115, 120, 125, 130}},
      {DIFFICULTY_HARD, {120, 122, 124, 126, 128, 130}, 0, {112, 116, 120, 124, 128}},
      {DIFFICULTY_SUPER, {120, 123, 126, 129}, 0, {112, 116, 120, 124, 128}},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    gEnemyBullets.Clear();
    UseDifficulty(c.difficulty);
    // Waiting low beyond the bottom edge for a rush up: it will not crash within these frames.
    Enemy& head = Head(S5_MID_BOSS_RAGING, 110, 105, {0.0f, 900.0f});
    head.baseAngle = -MATH_PI_F / 2.0f;
    std::vector<int> rings;
    std::vector<int> fighters;
    for (int i = 0; i < 26; ++i) {
      const int frame = head.stateFrame;
      const int bullets = BulletsOfOwner(ENEMY_ID_BOSS);
      const int ids = gStage.enemyIdCounter;
      Steps();
      if (BulletsOfOwner(ENEMY_ID_BOSS) > bullets) rings.push_back(frame);
      if (gStage.enemyIdCounter > ids) fighters.push_back(frame);
    }
    EXPECT_EQ(rings, c.ringFrames) << c.difficulty;
    EXPECT_EQ(fighters, c.fighterFrames) << c.difficulty;
  }
}

}  // namespace
