// Stage 5's destroy entry: the bursts, flashes, shakes and sounds of each
// kind, the kill reward, the mid-boss's and the boss's chains of forms, the
// mid-boss tip's field-clear handling, the ship's wrecks and the blocks that
// go dark when shot.
#include <cmath>
#include <vector>

#include "play/enemy_bullets.h"
#include "play/enemy_types.h"
#include "play/hit_zones.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "stage5_fixture.h"
#include "stages/stage5/stage5_weapons.h"

namespace {

// Motion blur is on because the flash needs it. The kill sounds are armed so that Played can
// report them, and every test starts from Quiet.
class Stage5DestroyTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gEnemies.clear();
    gConfig.motionBlur = 1;  // the flash shows only with the blur on
    ArmSounds();
    Quiet();
  }
  void TearDown() override { Stage5StartedTest::TearDown(); }

  // Nothing shown, sounded or paid yet.
  void Quiet() {
    gEffects.Clear();
    gStars.Clear();
    gEnemyBullets.Clear();
    gHitZones.Clear();
    gScreenFlash = ScreenFlash{};
    gScreenShake = ScreenShake{};
    // Each kill sound is made ready with no cooldown, so Played and gSeCooldown show only what the
    // destroy call did.
    for (int id : kKillSounds) {
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
  }

  static int Sparkles() {
    int count = 0;
    for (size_t i = 0; i < gEffects.Count(); ++i) {
      count += gEffects[i].type >= EFFECT_SPARKLE_FIRST && gEffects[i].type <= EFFECT_SPARKLE_LAST ? 1 : 0;
    }
    return count;
  }

  // The record of `row` with `code`, in the container at the point.
  static Enemy& Place(int row, int code, Point at = {0.0f, -100.0f}) {
    Enemy e = MakeEnemyRecord(NextEnemyId(), row, code, 1);
    e.pos = at;
    // AppendEnemy returns the new record's index, which is used to hand back the record held in
    // the container.
    return gEnemies[static_cast<size_t>(AppendEnemy(e))];
  }

  // Pattern 100 is fired straight along +y from the point, with `owner` as the owner. This gives
  // enemies bullets that a destroy call may clear.
  static void FireAt(Enemy* owner, Point at) { Stage5FireBulletPattern(100, &at, MATH_PI_F / 2.0f, 0.0f, owner); }
};

TEST_F(Stage5DestroyTest, EachKindShowsItsBurstSoundsAndPaysItsKill) {
  struct Case {
    const char* what;
    int row;
    int code;
    int sparkles;
    int ring;       // 0: none
    int burstType;  // 0: none
    int bursts;
    bool linework;
    bool flash;
    bool shake;
    int sound;     // -1: none
    int cooldown;  // the sound's cooldown after it (0: played without one)
    bool paid;
  };
  // A cooldown of 3 means the sound was played with a 3-frame cooldown. The sweeper and the mine
  // carrier show nothing and pay nothing. The mid-boss segment and the boss entry pay but show
  // nothing.
  const Case kCases[] = {
      {"fighter", 123, 100, 3, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"orbiting fighter", 123, 110, 3, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"gunner", 124, 150, 3, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"satellite", 124, 180, 3, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"carrier", 125, 300, 8, EFFECT_RING_LARGE, EFFECT_EXPLOSION_LARGE, 8, true, false, true, SE_BANG, 0, true},
      {"carrier satellite", 126, 350, 3, EFFECT_RING, 0, 0, false, false, false, SE_ENEMY_DESTROY, 3, true},
      {"bumper", 134, 602, 0, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"heavy craft", 136, 400, 5, EFFECT_RING_LARGE, EFFECT_EXPLOSION, 5, true, false, false, SE_BANG, 0, true},
      {"side gun", 137, 410, 0, EFFECT_RING, EFFECT_EXPLOSION, 3, false, false, false, SE_EXPLOSION, 0, true},
      {"ship head", 138, 710, 8, EFFECT_RING_LARGE, EFFECT_EXPLOSION_LARGE, 8, true, true, true, SE_BANG, 0, true},
      {"orbiter", 144, 2200, 5, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 3, true},
      {"projectile", 147, 2220, 5, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 3, true},
      {"stake", 148, 2300, 3, EFFECT_RING_SMALL, 0, 0, false, false, false, SE_ENEMY_DESTROY, 3, true},
      {"launcher", 149, 2350, 5, EFFECT_RING, 0, 0, false, false, false, SE_EXPLOSION, 3, true},
      {"mine", 152, 2600, 5, EFFECT_RING_LARGE, 0, 0, false, false, false, SE_EXPLOSION, 0, true},
      {"mid-boss segment", 128, 910, 0, 0, 0, 0, false, false, false, -1, 0, true},
      {"sweeper", 151, 2500, 0, 0, 0, 0, false, false, false, -1, 0, false},
      {"mine carrier", 153, 2700, 0, 0, 0, 0, false, false, false, -1, 0, false},
      {"boss entry", 141, 1000, 0, 0, 0, 0, false, false, false, -1, 0, true},
  };
  for (const Case& c : kCases) {
    gEnemies.clear();
    Quiet();
    Enemy& e = Place(c.row, c.code);
    // True is expected for each of these kinds. The tests below get false where the record lives
    // on as a new form, a wreck or a dark block.
    EXPECT_TRUE(Stage5DestroyEnemy(&e, DESTROY_KILLED)) << c.what;
    EXPECT_EQ(Sparkles(), c.sparkles) << c.what;
    EXPECT_EQ(EffectsOf(EFFECT_RING) + EffectsOf(EFFECT_RING_SMALL) + EffectsOf(EFFECT_RING_LARGE), c.ring ? 1 : 0)
        << c.what;
    if (c.ring != 0) {
      EXPECT_EQ(EffectsOf(c.ring), 1) << c.what;
    }
    EXPECT_EQ(EffectsOf(EFFECT_EXPLOSION) + EffectsOf(EFFECT_EXPLOSION_LARGE), c.bursts) << c.what;
    if (c.burstType != 0) {
      EXPECT_EQ(EffectsOf(c.burstType), c.bursts) << c.what;
    }
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK) == 1, c.linework) << c.what;
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 0) << c.what;
    // Of these kinds only the ship head flashes, and it uses alpha blending.
    EXPECT_EQ(gScreenFlash.active == 1, c.flash) << c.what;
    if (c.flash) {
      EXPECT_EQ(gScreenFlash.blendMode, BLEND_ALPHA) << c.what;
    }
    EXPECT_EQ(gScreenShake.active == 1, c.shake) << c.what;
    for (int id : kKillSounds) EXPECT_EQ(Played(id), id == c.sound) << c.what << " sound " << id;
    if (c.sound >= 0) {
      EXPECT_EQ(gSeCooldown[c.sound], c.cooldown) << c.what;
    }
    // A kill counts as paid when any star appears.
    EXPECT_EQ(gStars.Count() > 0, c.paid) << c.what;
  }
}

TEST_F(Stage5DestroyTest, TheCarrierShakesLightlyAndTheShipHard) {
  Enemy& carrier = Place(125, 300);
  Stage5DestroyEnemy(&carrier, DESTROY_KILLED);
  // The carrier holds a shake of amplitude 5 for 10 frames. The ship head shakes at amplitude 10
  // and holds its flash for 10 frames.
  EXPECT_EQ(gScreenShake.holdFrames, 10);
  EXPECT_EQ(gScreenShake.amplitude, 5);
  Quiet();
  Enemy& head = Place(138, 710);
  Stage5DestroyEnemy(&head, DESTROY_KILLED);
  EXPECT_EQ(gScreenShake.amplitude, 10);
  EXPECT_EQ(gScreenFlash.holdFrames, 10);
}

TEST_F(Stage5DestroyTest, SparklesComeBeforeTheExplosionsWhichStartInTurn) {
  Enemy& carrier = Place(125, 300, {10.0f, -20.0f});
  Stage5DestroyEnemy(&carrier, DESTROY_KILLED);
  // 18 effects: 8 sparkles, 8 large explosions, a large ring and linework, in that order.
  ASSERT_EQ(gEffects.Count(), 18u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_GE(gEffects[k].type, EFFECT_SPARKLE_FIRST) << k;
    EXPECT_LE(gEffects[k].type, EFFECT_SPARKLE_LAST) << k;
  }
  for (size_t k = 8; k < 16; ++k) {
    EXPECT_EQ(gEffects[k].type, EFFECT_EXPLOSION_LARGE) << k;
    EXPECT_LE(std::fabs(gEffects[k].pos.x - 10.0f), 80.0f) << k;
    EXPECT_LE(std::fabs(gEffects[k].pos.y + 20.0f), 80.0f) << k;
    // Their timers start at 0, −3, −6, … −21, so the explosions begin 3 frames apart and all lie
    // within 80 of the carrier.
    EXPECT_EQ(gEffects[k].timer, -3 * static_cast<int>(k - 8)) << k;
  }
  EXPECT_EQ(gEffects[16].type, EFFECT_RING_LARGE);
  EXPECT_EQ(gEffects[17].type, EFFECT_LINEWORK);
}

TEST_F(Stage5DestroyTest, AMineTakesTheBulletsAroundItWithIt) {
  Enemy& mine = Place(152, 2600, {0.0f, 0.0f});
  Enemy shooter = MakeEnemyRecord(999, 123, 100, 1);
  // A volley 30 from the mine and another 200 away. Only the near one is expected to go with the
  // mine.
  FireAt(&shooter, {30.0f, 0.0f});
  FireAt(&shooter, {200.0f, 0.0f});
  const int near = BulletsOfOwner(999);
  ASSERT_GT(near, 0);
  const size_t before = gEnemyBullets.Count();
  Stage5DestroyEnemy(&mine, DESTROY_KILLED);
  EXPECT_LT(gEnemyBullets.Count(), before);
  for (const EnemyBullet& b : gEnemyBullets) EXPECT_GT(b.pos.x, 100.0f) << "only the far volley is left";
}

// ---- the mid-boss ----------------------------------------------------------------

TEST_F(Stage5DestroyTest, TheMidBossComesBackRagingWithSixThousandThenDies) {
  Stage5SpawnEnemy(900);
  Enemy& head = gEnemies[0];
  head.state = 200;
  head.stateFrame = 150;
  head.subState = 2;
  head.hittable = 1;
  head.hp = 0;
  // The first kill returns false. The record becomes the raging form with 6000 hit points, its
  // states and hittable flag reset, and the form-break flag set.
  EXPECT_FALSE(Stage5DestroyEnemy(&head, DESTROY_KILLED));
  EXPECT_EQ(head.code, S5_MID_BOSS_RAGING);
  EXPECT_EQ(head.hp, 6000);
  EXPECT_EQ(head.maxHp, 6000);
  EXPECT_EQ(head.state, 0);
  EXPECT_EQ(head.stateFrame, 0);
  EXPECT_EQ(head.subState, 0);
  EXPECT_EQ(head.hittable, 0);
  EXPECT_EQ(gBossFormBroken, 1);
  EXPECT_EQ(gBossKilled, 0);
  EXPECT_EQ(gStars.Count(), 0u) << "a form break pays nothing here";
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD);
  EXPECT_EQ(gScreenShake.amplitude, 20);
  EXPECT_TRUE(Played(SE_BANG));

  Quiet();
  gBossLinkActive = 1;
  // The raging form's kill is the real one. It returns true, pays stars and clears the link flag.
  EXPECT_TRUE(Stage5DestroyEnemy(&head, DESTROY_KILLED));
  EXPECT_EQ(gBossKilled, 1);
  EXPECT_EQ(gBossLinkActive, 0) << "the kill of id 11 ends the link";
  EXPECT_GT(gStars.Count(), 0u);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD);
}

// The clear at the form break reaches the tip first with cause 0: no reward,
// its hit points back, every bullet and hit zone a star, the chain hung still.
TEST_F(Stage5DestroyTest, TheMidBossTipClearedWithTheFieldTurnsEveryBulletIntoStars) {
  Stage5SpawnEnemy(900);
  Enemy& tip = gEnemies[5];
  tip.hp = 3;
  // Pieces 1 to 5 are the chain ending at the tip. They are made active and free so that the clear
  // can be seen hanging them still.
  for (size_t k = 1; k < 6; ++k) {
    gEnemies[k].state = 7;
    gEnemies[k].hittable = 1;
    gEnemies[k].partMode = PART_FREE;
  }
  Enemy shooter = MakeEnemyRecord(999, 123, 100, 1);
  FireAt(&shooter, {0.0f, 0.0f});
  const size_t bullets = gEnemyBullets.Count();
  const HitShape circle = {0.0f, 0.0f, 30.0f};
  const Point zoneAt = {50.0f, 50.0f};
  const int owner = 999;
  // A hit zone of radius 30 owned by 999, so the clear has one zone to turn into a star as well as
  // the bullets.
  SpawnHitZone(&zoneAt, &circle, 0.0f, &owner, 0);
  ASSERT_GT(bullets, 0u);

  EXPECT_FALSE(Stage5DestroyEnemy(&tip, DESTROY_KILLED));
  EXPECT_EQ(tip.hp, 500);
  EXPECT_EQ(gEnemyBullets.Count(), 0u);
  EXPECT_EQ(gHitZones.Count(), 0u);
  EXPECT_EQ(gStars.Count(), bullets + 1) << "stars for the bullets and the zone, none for the tip";
  for (const Star& s : gStars) EXPECT_EQ(s.kind, STAR_SMALL);
  for (size_t k = 1; k < 6; ++k) {
    EXPECT_EQ(gEnemies[k].partMode, 9) << k;
    EXPECT_EQ(gEnemies[k].state, 0) << k;
    EXPECT_EQ(gEnemies[k].hittable, 0) << k;
  }
  EXPECT_EQ(Sparkles(), 5);
  EXPECT_EQ(EffectsOf(EFFECT_EXPLOSION_LARGE), 5);
  EXPECT_EQ(EffectsOf(EFFECT_RING), 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ALPHA);
  EXPECT_EQ(gScreenShake.amplitude, 10);

  // With its parent gone it just leaves, paying no stars.
  Quiet();
  // Destroyed with its parent, it returns true and pays nothing, but still shows its 5 sparkles.
  EXPECT_TRUE(Stage5DestroyEnemy(&tip, DESTROY_WITH_PARENT));
  EXPECT_EQ(gStars.Count(), 0u);
  EXPECT_EQ(Sparkles(), 5);
}

TEST_F(Stage5DestroyTest, UnderHyperTheTipsStarsAreBig) {
  Stage5SpawnEnemy(900);
  Enemy shooter = MakeEnemyRecord(999, 123, 100, 1);
  FireAt(&shooter, {0.0f, 0.0f});
  gPlayer.hyper = 1;
  Stage5DestroyEnemy(&gEnemies[5], DESTROY_KILLED);
  // Hyper is turned off again before the checks, so a failed check can't leave it on for later
  // tests.
  gPlayer.hyper = 0;
  ASSERT_GT(gStars.Count(), 0u);
  for (const Star& s : gStars) EXPECT_EQ(s.kind, STAR_BIG);
}

// ---- the boss ----------------------------------------------------------------------

TEST_F(Stage5DestroyTest, TheBossBreaksThroughItsFormsToTheFinalOneAndDies) {
  struct Step {
    int code;
    int nextCode;
    int hp;
    bool broken;
  };
  // The 1100 and 1200 forms break into the next form. 1400 goes on to 1900 as the final form,
  // setting the killed flag instead of the broken one.
  const Step kSteps[] = {{1100, 1200, 12000, true}, {1200, 1400, 8000, true}, {1400, 1900, 12000, false}};
  Stage5SpawnEnemy(1000);
  Enemy& boss = gEnemies[0];
  boss.age = 777;
  for (const Step& s : kSteps) {
    Quiet();
    gBossFormBroken = 0;
    gBossKilled = 0;
    boss.code = s.code;
    boss.state = 300;
    boss.stateFrame = 42;
    boss.subState = 5;
    boss.hittable = 1;
    boss.armoured = 1;
    boss.hp = -3;
    // A hit-point count below zero still gives the new form its full amount.
    EXPECT_FALSE(Stage5DestroyEnemy(&boss, DESTROY_KILLED)) << s.code;
    EXPECT_EQ(boss.code, s.nextCode);
    EXPECT_EQ(boss.hp, s.hp) << s.code;
    EXPECT_EQ(boss.maxHp, s.hp) << s.code;
    EXPECT_EQ(boss.state, 0) << s.code;
    EXPECT_EQ(boss.stateFrame, 0) << s.code;
    EXPECT_EQ(boss.subState, 0) << s.code;
    EXPECT_EQ(boss.hittable, 0) << s.code;
    EXPECT_EQ(boss.armoured, 1) << "the armour is left to the next form";
    EXPECT_EQ(boss.age, 777) << "the age runs on";
    EXPECT_EQ(gBossFormBroken == 1, s.broken) << s.code;
    EXPECT_EQ(gBossKilled == 1, !s.broken) << s.code;
    EXPECT_EQ(gStars.Count(), 0u) << s.code;
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1) << s.code;
    EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD) << s.code;
    EXPECT_EQ(gScreenShake.amplitude, 20) << s.code;
    EXPECT_TRUE(Played(SE_BANG)) << s.code;
  }
  Quiet();
  gBossKilled = 0;
  gBossLinkActive = 1;
  EXPECT_TRUE(Stage5DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(gBossKilled, 1);
  EXPECT_EQ(gBossLinkActive, 0);
  EXPECT_GT(gStars.Count(), 0u);
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
}

// ---- the ship ----------------------------------------------------------------------

TEST_F(Stage5DestroyTest, AShotShipPieceStaysAsAWreckAndTheHeadLosesAPiece) {
  // The spawn returns the head's index. The tail is at index 0 and the second segment at 1, the
  // tail first in the container.
  const int headIndex = Stage5SpawnEnemy(700);
  Enemy& tail = gEnemies[0];
  Enemy& second = gEnemies[1];
  Enemy& head = gEnemies[static_cast<size_t>(headIndex)];
  second.state = 100;
  second.stateFrame = 30;
  tail.hittable = 1;
  FireAt(&tail, {0.0f, 0.0f});
  const int tailBullets = BulletsOfOwner(tail.id);
  ASSERT_GT(tailBullets, 0);

  // The shot tail becomes a wreck with its link cleared. Its bullets turn into stars, along with
  // its reward.
  EXPECT_FALSE(Stage5DestroyEnemy(&tail, DESTROY_KILLED));
  EXPECT_EQ(tail.state, S5_SHIP_WRECK);
  EXPECT_EQ(tail.hittable, 0);
  EXPECT_EQ(tail.linkId, 0);
  EXPECT_EQ(second.state, 200) << "the piece ahead starts to break off";
  EXPECT_EQ(second.stateFrame, 0);
  EXPECT_EQ(head.subState, 3);
  EXPECT_EQ(head.speed, -5.0f);
  EXPECT_EQ(BulletsOfOwner(tail.id), 0);
  EXPECT_GT(gStars.Count(), static_cast<size_t>(tailBullets)) << "its bullets as stars and its reward";
  EXPECT_EQ(Sparkles(), 8);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ALPHA);
  EXPECT_TRUE(Played(SE_BANG));

  // A field clear catches the wreck: all of it once more, but nothing ahead is found.
  Quiet();
  // The wreck's link is 0, so the second segment is left in its state. The head's subState still
  // drops, from 3 to 2.
  second.state = 123;
  EXPECT_FALSE(Stage5DestroyEnemy(&tail, DESTROY_KILLED));
  EXPECT_EQ(second.state, 123);
  EXPECT_EQ(head.subState, 2);
  EXPECT_EQ(Sparkles(), 8);
  EXPECT_GT(gStars.Count(), 0u) << "the reward a second time";
}

TEST_F(Stage5DestroyTest, AShipPieceWithoutItsParentLeavesAndAMissingHeadIsSkipped) {
  const int headIndex = Stage5SpawnEnemy(700);
  Enemy& first = gEnemies[2];
  // A piece that goes with its parent returns true and pays nothing. The head's subState comes out
  // as 4.
  EXPECT_TRUE(Stage5DestroyEnemy(&first, DESTROY_WITH_PARENT));
  EXPECT_EQ(gEnemies[static_cast<size_t>(headIndex)].subState, 4);
  EXPECT_EQ(gStars.Count(), 0u);

  gEnemies.clear();
  Enemy& lonely = Place(139, 720);
  // Neither the link nor the group key matches any record, so no head is found. The piece still
  // becomes a wreck.
  lonely.linkId = 4242;
  lonely.groupKey = 4242;
  EXPECT_FALSE(Stage5DestroyEnemy(&lonely, DESTROY_KILLED));
  EXPECT_EQ(lonely.state, S5_SHIP_WRECK);
}

// ---- the blocks ----------------------------------------------------------------------

TEST_F(Stage5DestroyTest, AnIdleBlockVanishesAndALitOneGoesDarkAgain) {
  // In states 0, 50 and 100 a block is removed with no effect and no stars.
  for (int state : {0, 50, 100}) {
    Quiet();
    Enemy& idle = Place(150, 2400);
    idle.state = state;
    EXPECT_TRUE(Stage5DestroyEnemy(&idle, DESTROY_KILLED)) << state;
    EXPECT_EQ(gEffects.Count(), 0u) << state;
    EXPECT_EQ(gStars.Count(), 0u) << state;
  }

  Quiet();
  Enemy& lit = Place(150, 2450);
  lit.state = 200;
  lit.hittable = 1;
  lit.hp = -20;
  FireAt(&lit, {0.0f, 0.0f});
  // A lit block in state 200 returns false and goes back to state 100, unhittable, with 100 hit
  // points. Its bullets are turned into stars.
  EXPECT_FALSE(Stage5DestroyEnemy(&lit, DESTROY_KILLED));
  EXPECT_EQ(lit.state, 100);
  EXPECT_EQ(lit.hittable, 0);
  EXPECT_EQ(lit.hp, 100);
  EXPECT_EQ(BulletsOfOwner(lit.id), 0);
  EXPECT_GT(gStars.Count(), 0u);
  EXPECT_EQ(Sparkles(), 3);
  EXPECT_EQ(EffectsOf(EFFECT_RING), 1);
  EXPECT_TRUE(Played(SE_ENEMY_DESTROY));
  EXPECT_EQ(gSeCooldown[SE_ENEMY_DESTROY], 3);

  Quiet();
  lit.state = 200;
  // A block destroyed with its parent returns true without stars, but still shows its 3 sparkles.
  EXPECT_TRUE(Stage5DestroyEnemy(&lit, DESTROY_WITH_PARENT));
  EXPECT_EQ(gStars.Count(), 0u);
  EXPECT_EQ(Sparkles(), 3);
}

}  // namespace
