/*
 * Tests player shots against enemies and missiles, and the heroine's own hit test, by running
 * CollideShotsWithEnemies, CollideShotsWithMissiles and CheckPlayerHit on pools that each test
 * fills by hand. The fixture swaps stage 0's enemy and missile destroy functions for recorders,
 * and puts the saved ones back in TearDown. The recorders count their calls, and the enemy
 * recorder can refill a killed record as a new boss form instead of letting it be erased. The
 * expected numbers come from shots of known damage, for example 8 for the main shot and 16 for the
 * contact box.
 */
#include "ingame/collisions.h"
#include "play/pools_fixture.h"
#include "play/stage_definition.h"
#include "stages/timeline.h"

namespace {

// A stage destroy function that the tests control: it counts its calls,
// optionally re-codes the record as a new boss form, and answers `erase`.
struct DestroyLog {
  // Number of destroy calls since SetUp.
  int calls = 0;
  int lastId = 0;
  // The answer TestDestroy gives when newFormHp is 0. True lets the record be erased.
  bool erase = true;
  // When above 0, the destroy refills hp to this value, adds 1 to code and returns false, so the
  // record stays.
  int newFormHp = 0;
};
// Reset in each SetUp, so the counts are per test.
DestroyLog gDestroyLog;

bool TestDestroy(Enemy* enemy, DestroyCause) {
  gDestroyLog.calls += 1;
  gDestroyLog.lastId = enemy->id;
  if (gDestroyLog.newFormHp > 0) {
    enemy->hp = gDestroyLog.newFormHp;
    enemy->code += 1;
    return false;
  }
  return gDestroyLog.erase;
}

struct MissileLog {
  int calls = 0;
};
MissileLog gMissileLog;

// Always asks for the missile to be erased.
bool TestDestroyMissile(Missile*, int) {
  gMissileLog.calls += 1;
  return true;
}

class CollisionsTest : public PoolsTest {
 protected:
  // The real functions are saved before they are replaced. TearDown restores them, so later tests
  // see the real stage 0.
  void SetUp() override {
    PoolsTest::SetUp();
    savedDestroy_ = EditStageDefinition(0)->destroyEnemy;
    savedMissileDestroy_ = EditStageDefinition(0)->destroyMissile;
    EditStageDefinition(0)->destroyEnemy = TestDestroy;
    EditStageDefinition(0)->destroyMissile = TestDestroyMissile;
    gDestroyLog = DestroyLog{};
    gMissileLog = MissileLog{};
  }
  void TearDown() override {
    EditStageDefinition(0)->destroyEnemy = savedDestroy_;
    EditStageDefinition(0)->destroyMissile = savedMissileDestroy_;
    PoolsTest::TearDown();
  }
  // Fires at angle -π/2 from the given point. The shot starts inside any enemy or missile placed
  // at that point.
  static void Shoot(int kind, Point at) { SpawnPlayerShot(kind, &at, -MATH_PI_F / 2, 0); }

  EnemyDestroyFunction savedDestroy_ = nullptr;
  MissileDestroyFunction savedMissileDestroy_ = nullptr;
};

TEST_F(CollisionsTest, ArmourTakesAThirdOfTheDamage) {
  struct Case {
    int kind;
    uint8_t armoured;
    int loss;
  };
  // The damage is 8 for the main shot and 22 for the hyper Rbit shot. Armour takes a third,
  // rounded down: 8/3 gives 2 and 22/3 gives 7.
  const Case cases[] = {{SHOT_MAIN, 1, 2}, {SHOT_MAIN, 0, 8}, {SHOT_RBIT_HYPER, 1, 7}, {SHOT_RBIT_HYPER, 0, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " armoured " << int(c.armoured));
    gEnemies.clear();
    gPlayerShots.Clear();
    Enemy enemy = MakeEnemy(101, {0, 0}, 100);
    enemy.armoured = c.armoured;
    gEnemies.push_back(enemy);
    // Held at 0 in every case, so the cases differ only in kind and armour.
    gPlayer.rbitCount = 0;
    Shoot(c.kind, {0, 0});
    CollideShotsWithEnemies();
    EXPECT_EQ(gEnemies[0].hp, 100 - c.loss);
    EXPECT_EQ(gEnemies[0].hitFlash, 100);
    // Neither kind pierces, so the shot is used up by its hit.
    EXPECT_TRUE(gPlayerShots.Empty());
  }
}

// The part keeps its 50 hp. The armoured boss loses 4, a third of the hyper main shot's damage.
// The part's flash of 40 is raised to 100, and one hyper hit effect is made.
TEST_F(CollisionsTest, ABossPartPassesItsDamageToTheBossAndBothFlash) {
  Enemy boss = MakeEnemy(ENEMY_ID_BOSS, {0, -200}, 1000);
  boss.armoured = 1;
  boss.hitFlash = 150;  // a flash above 100 is left alone
  Enemy part = MakeEnemy(102, {0, 0}, 50);
  part.bossPart = 1;
  part.hitFlash = 40;
  gEnemies.push_back(boss);
  gEnemies.push_back(part);
  Shoot(SHOT_MAIN_HYPER, {0, 0});
  CollideShotsWithEnemies();
  EXPECT_EQ(gEnemies[0].hp, 1000 - 4);
  EXPECT_EQ(gEnemies[0].hitFlash, 150);
  EXPECT_EQ(gEnemies[1].hp, 50);
  EXPECT_EQ(gEnemies[1].hitFlash, 100);
  EXPECT_EQ(EffectTypes(), (std::vector<int>{EFFECT_SHOT_HIT_HYPER}));
}

// The first two shots take enemy 101 from 10 to 2 to -6. The third shot finds it dead and
// survives. Only 101's bullet and hit zone are removed, and the record 102 and its bullet stay.
TEST_F(CollisionsTest, AKillCallsDestroyOnceAndTurnsTheEnemysFireIntoStars) {
  gEnemies.push_back(MakeEnemy(101, {0, 0}, 10));
  gEnemies.push_back(MakeEnemy(102, {100, 0}, 10));
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {0, 100}, 101));
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {0, 100}, 102));
  const HitShape zone = {0, 0, 5};
  const int owner = 101;
  const Point zoneAt = {50, 50};
  SpawnHitZone(&zoneAt, &zone, 0, &owner, 0);
  Shoot(SHOT_MAIN, {0, 0});  // 8
  Shoot(SHOT_MAIN, {0, 0});  // 8: brings it to -6
  Shoot(SHOT_MAIN, {0, 0});  // not tested: the enemy is at 0 or below
  CollideShotsWithEnemies();
  EXPECT_EQ(gDestroyLog.calls, 1);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].id, 102);
  EXPECT_EQ(gPlayerShots.Count(), 1u);
  ASSERT_EQ(gEnemyBullets.Count(), 1u);
  EXPECT_EQ(gEnemyBullets[0].ownerId, 102);
  EXPECT_TRUE(gHitZones.Empty());
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_SMALL, STAR_SMALL}));
}

// Variant 0 is hyper on the front formation. Variant 1 is no hyper with the final formation. Each
// kill gives one big star.
TEST_F(CollisionsTest, KillsInHyperOrWithTheFinalFormationMakeBigStars) {
  for (int variant = 0; variant < 2; ++variant) {
    gEnemies.clear();
    gStars.Clear();
    gPlayer.hyper = variant == 0 ? 1 : 0;
    gPlayer.currentFormation = variant == 1 ? FORMATION_FINAL : FORMATION_FRONT;
    gEnemies.push_back(MakeEnemy(101, {0, 0}, 1));
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {0, 100}, 101));
    Shoot(SHOT_MAIN, {0, 0});
    CollideShotsWithEnemies();
    EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_BIG})) << variant;
  }
}

// The contact box overlaps 101 and 102 but not 103, at x 200. It takes 16 from each: 101 drops to
// 84, and 102, with 10 hp, dies and is erased. The box survives, and no hit effect is made.
TEST_F(CollisionsTest, APiercingContactBoxHitsEveryOverlappingEnemy) {
  gEnemies.push_back(MakeEnemy(101, {-5, 0}, 100));
  gEnemies.push_back(MakeEnemy(102, {5, 0}, 10));
  gEnemies.push_back(MakeEnemy(103, {200, 0}, 100));
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {0, 100}, 102));
  Shoot(SHOT_CONTACT, {0, 0});  // 16
  CollideShotsWithEnemies();
  ASSERT_EQ(gEnemies.size(), 2u);
  EXPECT_EQ(gEnemies[0].hp, 84);
  EXPECT_EQ(gEnemies[1].hp, 100);
  EXPECT_EQ(gPlayerShots.Count(), 1u);
  EXPECT_TRUE(gEffects.Empty());
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_SMALL}));
}

// The first shot takes the boss from 8 to 0. The destroy refills it to 100 and keeps the record.
// The other two shots then hit the new form: 100 - 16 = 84.
TEST_F(CollisionsTest, ABossFormThatRecodesItselfTakesTheRemainingShots) {
  gDestroyLog.newFormHp = 100;
  gEnemies.push_back(MakeEnemy(ENEMY_ID_BOSS, {0, 0}, 8));
  Shoot(SHOT_MAIN, {0, 0});
  Shoot(SHOT_MAIN, {0, 0});
  Shoot(SHOT_MAIN, {0, 0});
  CollideShotsWithEnemies();
  EXPECT_EQ(gDestroyLog.calls, 1);
  ASSERT_EQ(gEnemies.size(), 1u);
  EXPECT_EQ(gEnemies[0].hp, 84);
  EXPECT_TRUE(gPlayerShots.Empty());
}

TEST_F(CollisionsTest, UnhittableEnemiesAndDeadShotsAreSkipped) {
  Enemy ghost = MakeEnemy(101, {0, 0}, 10);
  ghost.hittable = 0;
  gEnemies.push_back(ghost);
  gEnemies.push_back(MakeEnemy(102, {0, 0}, 10));
  Shoot(SHOT_CONTACT, {0, 0});
  // Clearing alive here means the shot is never tested, so neither enemy is hit.
  gPlayerShots[0].alive = 0;
  CollideShotsWithEnemies();
  EXPECT_EQ(gEnemies[0].hp, 10);
  EXPECT_EQ(gEnemies[1].hp, 10);
}

// Inserting at the front moves every existing record one place back. The test checks that the
// killed record is still the one erased.
bool DestroyAndSpawnAtFront(Enemy*, DestroyCause) {
  Enemy spawned = {};
  spawned.id = 150;
  InsertEnemyAtFront(spawned);
  return true;
}

// The first shot kills 102, with 1 hp, while 150 is inserted at the front. The second shot goes to
// 103: 100 - 8 = 92.
TEST_F(CollisionsTest, ADestroyThatSpawnsAtTheFrontStillErasesTheKilledRecord) {
  EditStageDefinition(0)->destroyEnemy = DestroyAndSpawnAtFront;
  gEnemies.push_back(MakeEnemy(101, {300, 0}, 10));
  gEnemies.push_back(MakeEnemy(102, {0, 0}, 1));
  gEnemies.push_back(MakeEnemy(103, {0, 0}, 100));
  Shoot(SHOT_MAIN, {0, 0});
  Shoot(SHOT_MAIN, {0, 0});
  CollideShotsWithEnemies();
  std::vector<int> ids;
  for (const Enemy& e : gEnemies) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int>{150, 101, 103}));
  EXPECT_EQ(gEnemies[2].hp, 92);  // the second shot went on to the next record
}

// Missile 1 takes 8 and then 8 and is destroyed once. The unhittable missile is skipped. The
// contact box takes 16 from the missile at y 5 and stays alive. Only the two main shots make hit
// effects.
TEST_F(CollisionsTest, ShotsBringDownMissilesThatAreHittable) {
  Missile missile = {};
  missile.type = 1;
  missile.hp = 10;
  missile.hittable = 1;
  missile.shotShape = {0, 0, 10};
  missile.pos = {0, 0};
  gMissiles.push_back(missile);
  missile.hittable = 0;
  gMissiles.push_back(missile);
  missile.hittable = 1;
  missile.hp = 100;
  missile.pos = {0, 5};
  gMissiles.push_back(missile);
  Shoot(SHOT_MAIN, {0, 0});
  Shoot(SHOT_MAIN, {0, 0});
  Shoot(SHOT_CONTACT, {0, 0});
  CollideShotsWithMissiles();
  EXPECT_EQ(gMissileLog.calls, 1);
  ASSERT_EQ(gMissiles.size(), 2u);
  EXPECT_EQ(gMissiles.front().hp, 10);  // unhittable: untouched
  EXPECT_EQ(gMissiles.back().hp, 100 - 16);
  EXPECT_EQ(gPlayerShots.Count(), 1u);  // the contact box pierces
  EXPECT_EQ(EffectTypes(), (std::vector<int>{EFFECT_SHOT_HIT, EFFECT_SHOT_HIT}));
}

// ---- the heroine's hit test ------------------------------------------------------

TEST_F(CollisionsTest, AMissCostsALifeTwoRbitsAndTheChain) {
  struct Case {
    int difficulty;
    int formation;
    int rbits;
    int rbitsAfter;
  };
  // On Easy, 6 and 5 Rbits fall to 4 while 4 stays. On Normal, 3 falls to 2 and 12 to 10. The
  // unarmed and final formations keep all they have.
  const Case cases[] = {
      {DIFFICULTY_EASY, FORMATION_FRONT, 6, 4},     {DIFFICULTY_EASY, FORMATION_FRONT, 4, 4},
      {DIFFICULTY_EASY, FORMATION_FRONT, 5, 4},     {DIFFICULTY_NORMAL, FORMATION_FRONT, 3, 2},
      {DIFFICULTY_NORMAL, FORMATION_FRONT, 12, 10}, {DIFFICULTY_SUPER, FORMATION_UNARMED, 6, 6},
      {DIFFICULTY_HARD, FORMATION_FINAL, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " rbits " << c.rbits);
    EmptyEverything();
    gDifficulty = c.difficulty;
    gPlayer.lives = 2;
    gPlayer.invincibility = 0;
    gPlayer.misses = 0;
    gPlayer.chainTimer = 100;
    gPlayer.starsSinceRbitGain = 30;
    gPlayer.currentFormation = c.formation;
    gPlayer.rbitCount = c.rbits;
    // The first rbits units are active, to match the count.
    for (int i = 0; i < RBIT_UNIT_COUNT; ++i) gPlayer.units[i].active = i < c.rbits ? 1 : 0;
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {gPlayer.x + 6, gPlayer.y}));
    gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {-200, -200}));
    CheckPlayerHit();
    EXPECT_EQ(gPlayer.lives, 1);
    EXPECT_EQ(gPlayer.misses, 1);
    // The invincibility after a miss is 360 frames on Easy and 300 otherwise.
    EXPECT_EQ(gPlayer.invincibility, c.difficulty == DIFFICULTY_EASY ? 360 : 300);
    EXPECT_EQ(gPlayer.chainTimer, 0);
    EXPECT_EQ(gPlayer.starsSinceRbitGain, 0);
    EXPECT_EQ(gPlayer.rbitCount, c.rbitsAfter);
    for (int i = 0; i < RBIT_UNIT_COUNT; ++i) {
      if (i >= c.rbitsAfter && i < c.rbits) {
        EXPECT_EQ(gPlayer.units[i].active, 0) << i;
      }
    }
    EXPECT_TRUE(gEnemyBullets.Empty());
    EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_DECOR, STAR_DECOR}));
    ASSERT_EQ(gEffects.Count(), 9u);  // the sphere, then eight sparkles
    EXPECT_EQ(gEffects[0].type, EFFECT_SPHERE);
    EXPECT_EQ(gEffects[0].variant, 0);
    for (size_t i = 1; i < 9; ++i) {
      EXPECT_GE(gEffects[i].type, EFFECT_SPARKLE_FIRST);
      EXPECT_LE(gEffects[i].type, EFFECT_SPARKLE_LAST);
    }
    ASSERT_EQ(gBalloons.Count(), 1u);
    EXPECT_EQ(gBalloons[0].kind, BALLOON_HIT);
    // Going from 2 lives to 1 does not end the run.
    EXPECT_EQ(gEndReason, END_NONE);
  }
}

// Seed 1, after the shake's two draws: each sparkle k draws its angle's step
// (RandomInt(30)), then its type (RandomInt(100)), then the effect its rate
// and size. The angle is k/8 of a turn less a hundredth per step.
TEST_F(CollisionsTest, AMissesSparklesDrawAngleThenTypeInTurn) {
  struct Sparkle {
    float angle;
    int type;
    float rate;
    float scale;
  };
  // Expected values for seed 1. For example, sparkle 1 is a quarter turn of 0.7853982 less 0.25,
  // which is 25 steps. Sparkle 0 is 0 less one step, which is -0.01.
  const Sparkle kSparkles[8] = {
      {-0.01f, 19, 4.6f, 0.92f},     {0.5353982f, 22, 3.5f, 0.75f}, {1.4307963f, 21, 3.9f, 0.98f},
      {2.0561945f, 21, 4.3f, 0.80f}, {2.9915927f, 21, 3.3f, 0.85f}, {3.7469908f, 22, 3.9f, 0.79f},
      {4.7023890f, 22, 3.5f, 0.77f}, {5.4477871f, 23, 3.6f, 0.96f},
  };
  EmptyEverything();
  gPlayer.invincibility = 0;
  gPlayer.lives = 2;
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {gPlayer.x, gPlayer.y}));
  // Seeded just before the hit, so every draw is fixed. Effect 0 is the sphere, so the sparkles
  // start at index 1.
  SeedRandom(1);
  CheckPlayerHit();
  ASSERT_EQ(gEffects.Count(), 9u);
  for (size_t k = 0; k < 8; ++k) {
    const Effect& e = gEffects[k + 1];
    EXPECT_NEAR(e.angle, kSparkles[k].angle, 1e-5f) << k;
    EXPECT_EQ(e.type, kSparkles[k].type) << k;
    EXPECT_NEAR(e.rate, kSparkles[k].rate, 1e-5f) << k;
    EXPECT_NEAR(e.scale, kSparkles[k].scale, 1e-5f) << k;
  }
}

// The balloon stands 50 above her and 75 toward the centre. A heroine at x 0 counts as left, so
// her balloon goes to +75.
TEST_F(CollisionsTest, TheBalloonOfAHitStandsTowardTheFieldsCentre) {
  for (float x : {50.0f, 0.0f, -50.0f}) {
    EmptyEverything();
    gPlayer.invincibility = 0;
    gPlayer.x = x;
    gEnemyBullets.PushBack(MakeBullet(BULLET_LARGE, COLOR_R, {x, gPlayer.y}));
    CheckPlayerHit();
    ASSERT_EQ(gBalloons.Count(), 1u);
    EXPECT_EQ(gBalloons[0].pos.x, x > 0 ? x - 75 : x + 75) << x;
    EXPECT_EQ(gBalloons[0].pos.y, gPlayer.y - 50);
  }
}

// The hit comes from the zone of radius 30 placed 30 to her right. The far bullet does not touch
// her.
TEST_F(CollisionsTest, AHitInHyperBreaksTheHyperInsteadOfALife) {
  gDifficulty = DIFFICULTY_EASY;
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = 300;
  gPlayer.chainTimer = 180;
  gPlayer.rbitCount = 8;
  const HitShape shape = {0, 0, 30};
  const int owner = 101;
  const Point at = {gPlayer.x + 30, gPlayer.y};
  SpawnHitZone(&at, &shape, 0, &owner, 0);
  gEnemyBullets.PushBack(MakeBullet(BULLET_SMALL, COLOR_R, {-200, 0}));
  CheckPlayerHit();
  EXPECT_EQ(gPlayer.lives, 2);
  // On Easy the invincibility is set to -360 frames, and it stays negative. The second
  // CheckPlayerHit below finds her invincible.
  EXPECT_EQ(gPlayer.invincibility, -360);
  EXPECT_EQ(gPlayer.hyperBreaks, 1);
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gPlayer.hyperGauge, 0);
  EXPECT_EQ(gPlayer.chainTimer, 0);
  EXPECT_EQ(gPlayer.rbitCount, 8);
  EXPECT_TRUE(gEnemyBullets.Empty());
  EXPECT_EQ(gHitZones.Count(), 1u);  // zones are not cancelled by a hit
  EXPECT_EQ(EffectTypes(), (std::vector<int>{EFFECT_SPHERE}));
  EXPECT_EQ(gEffects[0].variant, 7);
  EXPECT_EQ(gScreenShake.active, 1);
  // Invincible (negative too) until the counter is back at 0.
  CheckPlayerHit();
  EXPECT_EQ(gPlayer.hyperBreaks, 1);
  EXPECT_EQ(gPlayer.lives, 2);
}

// Hits come from a bar that lies flat, or from a missile whose hittable flag is set, where
// playerShape is used. A missile is never removed by the hit. A heroine who is already down is not
// hit.
TEST_F(CollisionsTest, TheHeroineIsHitByTurnedBarsHittableMissilesAndZones) {
  auto reset = [this]() {
    EmptyEverything();
    gPlayer.invincibility = 0;
    gPlayer.lives = 2;
  };
  // A bar standing upright beside her misses; lying flat it reaches her.
  for (float angle : {MATH_PI_F / 2, 0.0f}) {
    reset();
    EnemyBullet bar = MakeBullet(BULLET_BAR, COLOR_R, {gPlayer.x + 10, gPlayer.y});
    bar.displayAngle = angle;
    gEnemyBullets.PushBack(bar);
    CheckPlayerHit();
    EXPECT_EQ(gPlayer.lives, angle == 0.0f ? 1 : 2);
  }
  for (uint8_t hittable : {uint8_t(0), uint8_t(1)}) {
    reset();
    Missile missile = {};
    missile.hittable = hittable;
    missile.playerShape = {0, 0, 10};
    missile.pos = {gPlayer.x, gPlayer.y + 5};
    gMissiles.push_back(missile);
    CheckPlayerHit();
    EXPECT_EQ(gPlayer.lives, hittable ? 1 : 2);
    EXPECT_EQ(gMissiles.size(), 1u);
  }
  reset();
  gPlayer.state = PLAYER_DOWN;
  gEnemyBullets.PushBack(MakeBullet(BULLET_LARGE, COLOR_R, {gPlayer.x, gPlayer.y}));
  CheckPlayerHit();
  EXPECT_EQ(gPlayer.lives, 2);
}

// With no lives left, the hit sends the stage to game over in the same call. The section frame is
// reset, and pause, movement and combat are switched off. The game-over music is requested once,
// and the words are spawned.
TEST_F(CollisionsTest, TheLastLifeLostEndsTheRunInTheSameFrame) {
  gPlayer.lives = 0;
  gEnemyBullets.PushBack(MakeBullet(BULLET_LARGE, COLOR_R, {gPlayer.x, gPlayer.y}));
  gSectionFrame = 77;
  CheckPlayerHit();
  EXPECT_EQ(gPlayer.lives, 0);
  EXPECT_EQ(gPlayer.state, PLAYER_DOWN);
  EXPECT_EQ(gSectionFrame, 0);
  EXPECT_EQ(gStageSection, SECTION_GAME_OVER);
  EXPECT_EQ(gPauseEnabled, 0);
  EXPECT_EQ(gPlayerMoveEnabled, 0);
  EXPECT_EQ(gCombatEnabled, 0);
  EXPECT_EQ(gEndReason, END_GAME_OVER);
  EXPECT_EQ(gBgm.requested, BGM_GAME_OVER);
  EXPECT_EQ(gBgm.loop, 0);
  EXPECT_FALSE(gWordLetters.empty());
}

}  // namespace
