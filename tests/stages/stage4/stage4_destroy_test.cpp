// Stage 4's destroy entry: the burst, flash, shake and sound of each kind
// of enemy and whether it pays and leaves; the turret and the mid-boss parts
// that stay as wrecks (and leave quietly unpaid with their group); the gunship
// counting its guns; the hammer that asks to stay; and the boss's form chain.
#include <cmath>
#include <vector>

#include "app/config.h"
#include "app/sound.h"
#include "play/effects.h"
#include "play/enemy_bullets.h"
#include "play/enemy_types.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "stage4_fixture.h"
#include "stages/stage4/stage4_sounds.h"

namespace {

class Stage4DestroyTest : public Stage4StartedTest {
 protected:
  static constexpr int kSounds[] = {SE_ENEMY_DESTROY, SE_EXPLOSION, SE_BANG, SE_S4_BOMB};

  void SetUp() override {
    Stage4StartedTest::SetUp();
    // The first clear runs after the base set-up, so anything the stage start left in the effects,
    // stars or flags does not count against a case.
    gConfig.motionBlur = 1;  // the flash shows only with the blur on
    ClearTraces();
  }
  void TearDown() override {
    // Reset the four handles and cooldowns, so the armed sounds do not carry into tests outside
    // this fixture.
    for (int id : kSounds) {
      gSeHandles[id] = -1;
      gSeCooldown[id] = 0;
    }
    Stage4StartedTest::TearDown();
  }

  // The field's effects, stars and flags emptied, and the sounds armed with
  // stand-in handles so that a played one shows as a closed gate.
  static void ClearTraces() {
    gEffects.Clear();
    gStars.Clear();
    gScreenFlash = ScreenFlash{};
    gScreenShake = ScreenShake{};
    // Both boss flags go back to 0, so each case's kill and break flags come from that case's
    // destroy call alone.
    gBossKilled = 0;
    gBossFormBroken = 0;
    for (int id : kSounds) {
      // Each sound gets its own handle and an open gate (ready 1, no cooldown); a play closes the
      // gate, which Played reads back.
      gSeHandles[id] = 1000 + id;
      gSeReady[id] = 1;
      gSeCooldown[id] = 0;
    }
  }

  // A play is read only from the ready gate dropping to 0; whether a cooldown was set is checked
  // on its own in the tests.
  static bool Played(int id) { return gSeReady[id] == 0; }

  static int Sparkles() {
    int count = 0;
    // The sparkle kinds are the inclusive range from EFFECT_SPARKLE_FIRST to EFFECT_SPARKLE_LAST.
    for (const Effect& e : gEffects) count += e.type >= EFFECT_SPARKLE_FIRST && e.type <= EFFECT_SPARKLE_LAST ? 1 : 0;
    return count;
  }

  // The pointers point into gEffects and hold only until it changes; every caller reads them
  // before the next destroy or clear.
  static std::vector<const Effect*> EffectsOfType(int type) {
    std::vector<const Effect*> found;
    for (const Effect& e : gEffects) {
      if (e.type == type) found.push_back(&e);
    }
    return found;
  }

  // A zeroed small bullet tagged with an owner id, so the turret test can tell which bullets a
  // kill removes by their owner.
  static void AddBulletOf(int owner) {
    EnemyBullet bullet = {};
    bullet.type = BULLET_SMALL;
    bullet.ownerId = owner;
    gEnemyBullets.PushBack(bullet);
  }
};

TEST_F(Stage4DestroyTest, EachKindShowsItsBurstAndPaysItsKill) {
  struct Case {
    const char* what;
    int code;
    int sparkles;
    int puffType;  // 0: none
    int ring;      // 0: none
    bool linework;
    bool flashAndShake;
    int sound;     // -1: none
    int cooldown;  // the sound's cooldown (0: played without one)
  };
  // The kinds fall into groups: small kills with 5 sparkles, 5 puffs, a ring and the explosion
  // sound; large kills with 8 of each, a large ring, linework, flash, shake and the bang; minion
  // kills with 5 sparkles, a ring and a sound with cooldown 3; and a last group that shows and
  // plays nothing.
  const Case kCases[] = {
      {"diving gunship", S4_DIVING_GUNSHIP, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"side crosser", S4_SIDE_CROSSER, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"swooper", S4_SWOOPER, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"late drifter", S4_LATE_DRIFTER, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"falling bomb", S4_FALLING_BOMB, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"jet", S4_JET, 5, EFFECT_EXPLOSION, EFFECT_RING, false, false, SE_EXPLOSION, 0},
      {"laser gunship", S4_LASER_GUNSHIP, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, true, SE_BANG, 0},
      {"carrier", S4_CARRIER, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, true, SE_BANG, 0},
      {"gunship", S4_GUNSHIP, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, true, SE_BANG, 0},
      {"big dice", S4_BIG_DICE, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, true, SE_BANG, 0},
      {"roulette", S4_ROULETTE, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, true, SE_BANG, 0},
      {"mid-boss dart", S4_MIDBOSS_DART, 0, 0, EFFECT_RING, false, false, SE_S4_BOMB, 3},
      {"dice", S4_DICE, 5, 0, EFFECT_RING, false, false, SE_ENEMY_DESTROY, 3},
      {"boss dart", S4_BOSS_DART, 5, 0, EFFECT_RING, false, false, SE_ENEMY_DESTROY, 3},
      {"roulette ball", S4_ROULETTE_BALL, 5, 0, EFFECT_RING, false, false, SE_ENEMY_DESTROY, 3},
      {"trump", S4_TRUMP, 5, 0, EFFECT_RING, false, false, SE_ENEMY_DESTROY, 3},
      {"shield", S4_SHIELD, 8, EFFECT_EXPLOSION_LARGE, EFFECT_RING_LARGE, true, false, SE_EXPLOSION, 0},
      {"drifter", S4_DRIFTER, 0, 0, 0, false, false, -1, 0},
      {"fly-over", S4_SPAWN_FLY_OVER, 0, 0, 0, false, false, -1, 0},
      {"card", S4_CARD, 0, 0, 0, false, false, -1, 0},
      {"mid-boss root", S4_MIDBOSS, 0, 0, 0, false, false, -1, 0},
      {"figure anchor", S4_FIGURE, 0, 0, 0, false, false, -1, 0},
  };
  for (const Case& c : kCases) {
    // The field and all traces are emptied for every case, so each count belongs to one kind
    // alone.
    gEnemies.clear();
    ClearTraces();
    Enemy& e = Spawn(c.code, {0.0f, -100.0f});
    // Stars are expected only when the type table gives the kind burst rings or circle stars; for
    // other kinds the star count is not checked.
    const bool paysStars = gEnemyTypes[e.type].burstRings > 0 || gEnemyTypes[e.type].circleStars > 0;
    // Every kind in this table asks to be erased once killed.
    EXPECT_TRUE(Stage4DestroyEnemy(&e, DESTROY_KILLED)) << c.what;
    EXPECT_EQ(Sparkles(), c.sparkles) << c.what;
    // The puff count follows from the puff kind: 5 small, 8 large, none otherwise; the shield, for
    // one, expects 8 large puffs.
    const int puffs = c.puffType == EFFECT_EXPLOSION ? 5 : c.puffType == EFFECT_EXPLOSION_LARGE ? 8 : 0;
    // The two puff kinds are summed, so a puff of the wrong kind is caught as well as a missing
    // one.
    EXPECT_EQ(EffectsOf(EFFECT_EXPLOSION) + EffectsOf(EFFECT_EXPLOSION_LARGE), puffs) << c.what;
    if (c.puffType != 0) {
      EXPECT_EQ(EffectsOf(c.puffType), puffs) << c.what;
    }
    EXPECT_EQ(EffectsOf(EFFECT_RING) + EffectsOf(EFFECT_RING_LARGE), c.ring != 0 ? 1 : 0) << c.what;
    if (c.ring != 0) {
      EXPECT_EQ(EffectsOf(c.ring), 1) << c.what;
    }
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), c.linework ? 1 : 0) << c.what;
    EXPECT_EQ(gScreenFlash.active == 1, c.flashAndShake) << c.what;
    EXPECT_EQ(gScreenShake.active == 1, c.flashAndShake) << c.what;
    // All four sounds are checked each time: only the case's sound may be played, and only that
    // one may carry the case's cooldown, e.g. 3 on SE_ENEMY_DESTROY for a dice.
    for (int id : kSounds) {
      EXPECT_EQ(Played(id), id == c.sound) << c.what << " sound " << id;
      EXPECT_EQ(gSeCooldown[id], id == c.sound ? c.cooldown : 0) << c.what << " sound " << id;
    }
    if (paysStars) {
      EXPECT_GT(gStars.Count(), 0u) << c.what;
    }
    // A kind with neither sparkles nor a ring must leave no effect of any type.
    if (c.sparkles == 0 && c.ring == 0) {
      EXPECT_EQ(gEffects.Count(), 0u) << c.what;
    }
  }
}

// The burst's five small puffs fall within 30 of the enemy, five frames apart;
// the large burst's eight within 80, three frames apart.
TEST_F(Stage4DestroyTest, PuffsSpreadAroundTheEnemyAndStartInTurn) {
  // spread bounds each axis apart (a square, not a circle) and step is the frames between two
  // puffs' starts.
  struct Case {
    int code;
    int type;
    float spread;
    int step;
  };
  for (const Case& c :
       {Case{S4_JET, EFFECT_EXPLOSION, 30.0f, 5}, Case{S4_LASER_GUNSHIP, EFFECT_EXPLOSION_LARGE, 80.0f, 3}}) {
    gEnemies.clear();
    ClearTraces();
    Enemy& e = Spawn(c.code, {40.0f, -100.0f});
    Stage4DestroyEnemy(&e, DESTROY_KILLED);
    const std::vector<const Effect*> puffs = EffectsOfType(c.type);
    for (size_t k = 0; k < puffs.size(); ++k) {
      // The k-th puff's timer is -step·k, so the third large puff (k = 2) waits 6 frames; this
      // relies on the puffs being stored in the order they were made.
      EXPECT_EQ(puffs[k]->timer, -c.step * static_cast<int>(k)) << c.code;
      EXPECT_LE(std::fabs(puffs[k]->pos.x - 40.0f), c.spread) << c.code;
      EXPECT_LE(std::fabs(puffs[k]->pos.y + 100.0f), c.spread) << c.code;
    }
  }
}

// A shot turret stays as a wreck and its bullets turn into stars; taken
// with its carrier it leaves unpaid.
TEST_F(Stage4DestroyTest, AShotTurretStaysWreckedAndItsBulletsBecomeStars) {
  // The carrier's spawn puts its turret right after it, at index 1.
  Stage4SpawnEnemy(S4_CARRIER);
  Enemy& turret = gEnemies[1];
  turret.pos = {0.0f, -100.0f};
  AddBulletOf(turret.id);
  AddBulletOf(turret.id);
  // A bullet of the carrier itself, kept to show that only the turret's own bullets are taken.
  AddBulletOf(gEnemies[0].id);
  // false: the turret is kept in the field as a wreck.
  EXPECT_FALSE(Stage4DestroyEnemy(&turret, DESTROY_KILLED));
  EXPECT_EQ(turret.state, S4_WRECKED);
  EXPECT_EQ(turret.hittable, 0);
  EXPECT_EQ(gEnemyBullets.Count(), 1u) << "only the carrier's bullet stays";
  int small = 0;
  for (const Star& s : gStars) small += s.kind == STAR_SMALL ? 1 : 0;
  EXPECT_EQ(small, 2);
  EXPECT_GT(gStars.Count(), 2u) << "and the kill pays its own stars";
  EXPECT_EQ(Sparkles(), 5);
  EXPECT_EQ(EffectsOf(EFFECT_RING), 1);
  // The turret's puffs lie within 20 of it, closer than the 30 of a jet's burst.
  for (const Effect* puff : EffectsOfType(EFFECT_EXPLOSION)) {
    EXPECT_LE(std::fabs(puff->pos.x), 20.0f);
    EXPECT_LE(std::fabs(puff->pos.y + 100.0f), 20.0f);
  }
  // The bang plays though the burst is a small one.
  EXPECT_TRUE(Played(SE_BANG));
  EXPECT_FALSE(Played(SE_EXPLOSION));

  ClearTraces();
  // With the hyper on, only the last star is checked; the state goes back to 100 so the turret is
  // no longer in its wrecked state when it is killed again.
  gPlayer.hyper = 1;
  AddBulletOf(turret.id);
  turret.state = 100;
  EXPECT_FALSE(Stage4DestroyEnemy(&turret, DESTROY_KILLED));
  EXPECT_EQ(gStars[gStars.Count() - 1].kind, STAR_BIG) << "the bullets turn into big stars while the hyper runs";
  gPlayer.hyper = 0;

  ClearTraces();
  turret.state = 100;
  // Taken with its parent, the turret is erased, keeps its state and pays nothing, while its burst
  // still shows.
  EXPECT_TRUE(Stage4DestroyEnemy(&turret, DESTROY_WITH_PARENT));
  EXPECT_EQ(turret.state, 100);
  EXPECT_EQ(gStars.Count(), 0u);
  EXPECT_EQ(Sparkles(), 5) << "the burst still shows";
}

// The ship's subState holds its gun count, set to 3 here; each gun at index 1 is killed and
// erased, so the next gun moves into index 1 and the count drops 2, 1, 0.
TEST_F(Stage4DestroyTest, EachShotGunLowersItsShipsCountOfGuns) {
  Stage4SpawnEnemy(S4_GUNSHIP);
  gEnemies[0].subState = 3;
  const int shipId = gEnemies[0].id;
  for (int left = 2; left >= 0; --left) {
    Enemy& gun = gEnemies[1];
    EXPECT_TRUE(Stage4DestroyEnemy(&gun, DESTROY_KILLED));
    EraseEnemyAt(1);
    EXPECT_EQ(WithId(shipId).subState, left);
  }
  // 3 guns × 5 sparkles: the traces are never cleared inside the loop, so the bursts add up.
  EXPECT_EQ(Sparkles(), 15);
  // A gun whose ship is gone only skips the count.
  Enemy orphan = MakeEnemyRecord(NextEnemyId(), S4_ROW_GUNSHIP_GUN, S4_GUNSHIP_GUN, 1);
  orphan.parentId = 424242;
  EXPECT_TRUE(Stage4DestroyEnemy(&orphan, DESTROY_KILLED));
  EXPECT_EQ(WithId(shipId).subState, 0);
}

// Shot, every part of the mid-boss but the root stays as a wreck with 999
// hit points; the core's kill ends the fight, a pod's its phase.
TEST_F(Stage4DestroyTest, MidBossPartsStayAsWrecksAndRaiseTheirFlags) {
  // large picks the burst size; killed and broken are the values gBossKilled and gBossFormBroken
  // must hold after a kill.
  struct Case {
    const char* what;
    int code;
    bool large;
    uint8_t killed;
    uint8_t broken;
  };
  const Case kCases[] = {
      {"core", S4_MIDBOSS_CORE, true, 1, 0},
      {"left pod", S4_MIDBOSS_LEFT_POD, true, 0, 1},
      {"right pod", S4_MIDBOSS_RIGHT_POD, true, 0, 1},
      {"lower left", S4_MIDBOSS_LOWER_LEFT, true, 0, 0},
      {"lower right", S4_MIDBOSS_LOWER_RIGHT, true, 0, 0},
      {"left outer gun", S4_MIDBOSS_LEFT_OUTER_GUN, false, 0, 0},
      {"left inner gun", S4_MIDBOSS_LEFT_INNER_GUN, false, 0, 0},
      {"right outer gun", S4_MIDBOSS_RIGHT_OUTER_GUN, false, 0, 0},
      {"right inner gun", S4_MIDBOSS_RIGHT_INNER_GUN, false, 0, 0},
  };
  for (const Case& c : kCases) {
    for (DestroyCause cause : {DESTROY_KILLED, DESTROY_WITH_PARENT}) {
      gEnemies.clear();
      // A new mid-boss for each part and cause, with the traces cleared after the spawn, so
      // nothing from the spawn is counted.
      Stage4SpawnEnemy(S4_MIDBOSS);
      ClearTraces();
      Enemy* part = RecordsOf(c.code).front();
      part->pos = {0.0f, -100.0f};
      // The part is set live, hittable and at 0 hp, so every change the destroy makes shows.
      part->state = 100;
      part->hittable = 1;
      part->hp = 0;
      const bool erased = Stage4DestroyEnemy(part, cause);
      const bool killed = cause == DESTROY_KILLED;
      // A kill keeps the part (false); going with its parent erases it (true).
      EXPECT_EQ(erased, !killed) << c.what << " cause " << cause;
      EXPECT_EQ(part->state, killed ? S4_WRECKED : 100) << c.what;
      EXPECT_EQ(part->hittable, killed ? 0 : 1) << c.what;
      EXPECT_EQ(part->hp, killed ? 999 : 0) << c.what;
      EXPECT_EQ(gBossKilled, killed ? c.killed : 0) << c.what;
      EXPECT_EQ(gBossFormBroken, killed ? c.broken : 0) << c.what;
      // The burst, ring, shake and sound are checked for both causes; only the stars depend on the
      // cause being a kill.
      EXPECT_EQ(gStars.Count() > 0, killed) << c.what << ": paid only when shot";
      EXPECT_EQ(Sparkles(), c.large ? 8 : 5) << c.what;
      EXPECT_EQ(EffectsOf(EFFECT_RING_LARGE), c.large ? 1 : 0) << c.what;
      EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), c.large ? 1 : 0) << c.what;
      EXPECT_EQ(gScreenShake.active == 1, c.large) << c.what;
      EXPECT_TRUE(Played(c.large ? SE_BANG : SE_EXPLOSION)) << c.what;
    }
  }
}

// The large puffs of the mid-boss's body parts spread wider than high.
TEST_F(Stage4DestroyTest, MidBossBodyPuffsSpread100By60) {
  // The puffs fall at random, so 20 rounds are run; any one puff beyond 60 across shows the spread
  // is wider than it is high.
  bool wide = false;
  for (int round = 0; round < 20; ++round) {
    gEnemies.clear();
    Stage4SpawnEnemy(S4_MIDBOSS);
    ClearTraces();
    // The core is the record with ENEMY_ID_BOSS.
    Enemy* core = FindEnemyById(ENEMY_ID_BOSS);
    core->pos = {0.0f, 0.0f};
    Stage4DestroyEnemy(core, DESTROY_KILLED);
    const std::vector<const Effect*> puffs = EffectsOfType(EFFECT_EXPLOSION_LARGE);
    ASSERT_EQ(puffs.size(), 8u);
    for (size_t k = 0; k < puffs.size(); ++k) {
      EXPECT_EQ(puffs[k]->timer, -3 * static_cast<int>(k));
      EXPECT_LE(std::fabs(puffs[k]->pos.x), 100.0f);
      EXPECT_LE(std::fabs(puffs[k]->pos.y), 60.0f);
      wide = wide || std::fabs(puffs[k]->pos.x) > 60.0f;
    }
  }
  EXPECT_TRUE(wide) << "some puffs lie beyond 60 across";
}

// A hammer is never paid for: it turns aside, out of reach, and asks to stay.
TEST_F(Stage4DestroyTest, AHammerAsksToStayAsideUnpaid) {
  // A hammer made live and hittable at 0 hp, with stateFrame 37 so its reset to 0 shows.
  Enemy& hammer = Spawn(S4_HAMMER, {0.0f, 100.0f});
  hammer.state = 100;
  hammer.stateFrame = 37;
  hammer.hittable = 1;
  hammer.hp = 0;
  EXPECT_FALSE(Stage4DestroyEnemy(&hammer, DESTROY_KILLED));
  EXPECT_EQ(hammer.hp, 9999);
  EXPECT_EQ(hammer.state, 200);
  EXPECT_EQ(hammer.stateFrame, 0);
  EXPECT_EQ(hammer.hittable, 0);
  EXPECT_EQ(gEffects.Count(), 0u);
  EXPECT_EQ(gStars.Count(), 0u);
  EXPECT_FALSE(gScreenShake.active);
}

// Every form but the last is re-coded into the next and stays, armoured and
// out of reach; the entry breaks like the first form. The last form dies.
TEST_F(Stage4DestroyTest, TheBossBreaksThroughItsFormsThenDies) {
  struct Case {
    int code;
    int next;
    int hp;
  };
  // The entry breaks into the second form like the first does, and only the third's break gives
  // the last form 9000 hp.
  const Case kChain[] = {
      {S4_BOSS, S4_BOSS_SECOND, 7000},
      {S4_BOSS_FIRST, S4_BOSS_SECOND, 7000},
      {S4_BOSS_SECOND, S4_BOSS_THIRD, 7000},
      {S4_BOSS_THIRD, S4_BOSS_LAST, 9000},
  };
  for (const Case& c : kChain) {
    gEnemies.clear();
    ClearTraces();
    Enemy& boss = Spawn(S4_BOSS, {20.0f, -150.0f});
    // The code is written after the spawn, so every form goes through the same record.
    boss.code = c.code;
    // State, frame, sub-state and age are made non-zero to show which are reset (the first three)
    // and which runs on (the age).
    boss.state = 203;
    boss.stateFrame = 57;
    boss.subState = 5;
    boss.age = 1234;
    boss.hittable = 1;
    boss.armoured = 0;
    boss.hp = 0;
    EXPECT_FALSE(Stage4DestroyEnemy(&boss, DESTROY_KILLED)) << c.code;
    EXPECT_EQ(boss.code, c.next) << c.code;
    EXPECT_EQ(boss.hp, c.hp) << c.code;
    EXPECT_EQ(boss.maxHp, c.hp) << c.code;
    EXPECT_EQ(boss.state, 0) << c.code;
    EXPECT_EQ(boss.stateFrame, 0) << c.code;
    EXPECT_EQ(boss.subState, 0) << c.code;
    EXPECT_EQ(boss.age, 1234) << c.code << ": the age runs on";
    EXPECT_EQ(boss.hittable, 0) << c.code;
    EXPECT_EQ(boss.armoured, 1) << c.code;
    EXPECT_FLOAT_EQ(boss.pos.x, 20.0f) << c.code;
    EXPECT_EQ(gBossFormBroken, 1) << c.code;
    EXPECT_EQ(gBossKilled, 0) << c.code;
    // A broken form pays no stars of its own.
    EXPECT_EQ(gStars.Count(), 0u) << c.code << ": the bonus comes from the timeline";
    EXPECT_EQ(gScreenFlash.active, 1) << c.code;
    EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD) << c.code;
    EXPECT_EQ(gScreenFlash.holdFrames, 30) << c.code;
    EXPECT_EQ(gScreenShake.active, 1) << c.code;
    EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1) << c.code;
    EXPECT_TRUE(Played(SE_BANG)) << c.code;
  }
  gEnemies.clear();
  ClearTraces();
  Enemy& boss = Spawn(S4_BOSS, {0.0f, -150.0f});
  boss.code = S4_BOSS_LAST;
  // The link is set beforehand so that its clearing at the last form's death shows.
  gBossLinkActive = 1;
  EXPECT_TRUE(Stage4DestroyEnemy(&boss, DESTROY_KILLED));
  EXPECT_EQ(gBossKilled, 1);
  EXPECT_EQ(gBossFormBroken, 0);
  EXPECT_GT(gStars.Count(), 0u);
  EXPECT_EQ(gBossLinkActive, 0) << "the boss link ends with the boss";
  EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
  EXPECT_EQ(gScreenFlash.blendMode, BLEND_ADD);
}

}  // namespace
