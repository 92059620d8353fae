/*
 * Tests the field clear, the boss bonus, the test stage's timeline and its enemies against the
 * shared play globals. The fixture starts a stage before each test, then empties the destroy log.
 * Tick drives the timeline one game step at a time. KeepingDestroy stands in for a stage's destroy
 * function so a test can see which records a clear hands to it. The table-driven tests reset every
 * pool or flag they read before each case, since the globals carry over from one case to the next.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "../play/play_core_fixture.h"
#include "play/stage_definition.h"
#include "stages/stage1/stage1_sounds.h"

namespace {

// Codes handed to KeepingDestroy, in call order. SetUp clears it after StartStage, so nothing done
// by the stage start is counted.
std::vector<int> gDestroyed;

class TimelineTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    StartStage();
    gDestroyed.clear();
  }

  // A set, so letters sharing a row count once: one row at 0, or two rows at -35 and 35, as the
  // bonus cases expect.
  static std::set<float> WordRows() {
    std::set<float> rows;
    for (const WordLetter& letter : gWordLetters) rows.insert(letter.y);
    return rows;
  }

  // Runs the timeline as the game step does: the call, then the frame count.
  static bool Tick() {
    const bool over = TestStageTimeline();
    // The counts advance after the call, so a section entered inside the call first sees section
    // frame 1 on the next Tick.
    gSectionFrame += 1;
    gStageFrame += 1;
    return over;
  }
};

// Keeps a boss form (false) and, for code 7, spawns a record at the front.
bool KeepingDestroy(Enemy* e, DestroyCause cause) {
  gDestroyed.push_back(e->code);
  // The walk of the clear has already passed the front, so this record (code 70) is neither
  // destroyed nor logged and stays, as the expected codes {70, 2, 4} show.
  if (e->code == 7) InsertEnemyAtFront(MakeEnemyRecord(NextEnemyId(), 3, 70, 1));
  AwardEnemyKill(e, cause);
  return false;
}

// ---- the field clear --------------------------------------------------------------

TEST_F(TimelineTest, ClearingEnemiesErasesAllButTheBossRecordsWhateverTheDestroyAnswers) {
  // The stage's destroy function is swapped for KeepingDestroy, so the test sees what the clear
  // passes to it.
  EditStageDefinition(0)->destroyEnemy = KeepingDestroy;
  AppendEnemy(MakeEnemyRecord(101, 11, 1, 1));
  AppendEnemy(MakeEnemyRecord(ENEMY_ID_BOSS, 5, 2, 1));
  AppendEnemy(MakeEnemyRecord(102, 11, 7, 1));
  AppendEnemy(MakeEnemyRecord(ENEMY_ID_BOSS, 3, 4, 1));  // a boss part with the boss id
  AppendEnemy(MakeEnemyRecord(103, 11, 5, 1));
  ClearField(CLEAR_ENEMIES);
  std::vector<int> codes;
  for (const Enemy& e : gEnemies) codes.push_back(e.code);
  // The record spawned at the front during the clear lies behind the walk and stays.
  EXPECT_EQ(codes, (std::vector<int>{70, 2, 4}));
  // Only the non-boss records reach the destroy function, in list order. Both boss-id records
  // (codes 2 and 4) are skipped.
  EXPECT_EQ(gDestroyed, (std::vector<int>{1, 7, 5}));
  EXPECT_EQ(StarKinds().size(), 9u) << "three kills of row 11, three stars each";
}

// The flags and the hyper and formation before the clear, then the size each pool must have after
// it. Each pool holds one item before the clear, so 0 means cleared and 1 kept. The last field is
// the kind every star must have.
struct ClearCase {
  int flags;
  uint8_t hyper;
  int formation;
  size_t bullets;
  size_t zones;
  size_t missiles;
  size_t lasers;
  size_t trails;
  int starKind;
};

TEST_F(TimelineTest, EachFlagClearsItsPoolAndCancelsIntoTheRightStar) {
  // Hyper or the final formation turns a cancelled bullet into a big star. Going by the expected
  // sizes, flags 30 leave the trail, and flags 22 leave the laser and the trail.
  const ClearCase cases[] = {
      {CLEAR_ALL, 0, FORMATION_FRONT, 0, 0, 0, 0, 0, STAR_SMALL},
      {CLEAR_ALL, 1, FORMATION_FRONT, 0, 0, 0, 0, 0, STAR_BIG},
      {CLEAR_ALL, 0, FORMATION_FINAL, 0, 0, 0, 0, 0, STAR_BIG},
      {30, 0, FORMATION_FRONT, 0, 0, 0, 0, 1, STAR_SMALL},
      {22, 0, FORMATION_FRONT, 0, 0, 0, 1, 1, STAR_SMALL},
      {CLEAR_LASERS | CLEAR_TRAILS, 0, FORMATION_FRONT, 1, 1, 1, 0, 0, 0},
  };
  for (const ClearCase& c : cases) {
    gStars.Clear();
    gEnemyBullets.Clear();
    EnemyBullet bullet = {};
    bullet.type = BULLET_SMALL;
    gEnemyBullets.PushBack(bullet);
    const HitShape shape = {0, 0, 10};
    const Point at = {0, 0};
    const int owner = 300;
    gHitZones.Clear();
    // One zone, so the zone count starts at 1 like the other pools.
    SpawnHitZone(&at, &shape, 0, &owner, 0);
    gMissiles.assign(1, Missile{});
    gLasers.assign(1, Laser{});
    gBulletTrails.assign(1, BulletTrail{});
    gPlayer.hyper = c.hyper;
    gPlayer.currentFormation = c.formation;
    ClearField(c.flags);
    EXPECT_EQ(gEnemyBullets.Count(), c.bullets) << c.flags;
    EXPECT_EQ(gHitZones.Count(), c.zones) << c.flags;
    EXPECT_EQ(gMissiles.size(), c.missiles) << c.flags;
    EXPECT_EQ(gLasers.size(), c.lasers) << c.flags;
    EXPECT_EQ(gBulletTrails.size(), c.trails) << c.flags;
    // Where the bullet survives no star is made, so the loop checks nothing and the 0 kind is
    // never compared.
    for (int kind : StarKinds()) EXPECT_EQ(kind, c.starKind) << c.flags;
  }
}

// ---- the boss bonus ------------------------------------------------------------------

struct BonusCase {
  // Example from the table: a break alone pays 50000, or 100000 with hyper. A kill pays 150000, or
  // 300000 with hyper. Without hyper the count of bosses without hyper goes to 1 and the word
  // shows on one row.
  uint8_t broken;
  uint8_t killed;
  uint8_t hyper;
  bool result;
  int bonus;
  int withoutHyper;
  std::set<float> rows;
};

TEST_F(TimelineTest, TheBossBonusPaysByBreakOrKillAndHyper) {
  const std::vector<BonusCase> cases = {
      {0, 0, 0, false, 0, 0, {}},
      {1, 0, 0, true, 50000, 1, {0.0f}},
      {1, 0, 1, true, 100000, 0, {-35.0f, 35.0f}},
      {0, 1, 0, true, 150000, 1, {0.0f}},
      {0, 1, 1, true, 300000, 0, {-35.0f, 35.0f}},
      {1, 1, 0, true, 150000, 1, {0.0f}},  // a kill wins over a break
  };
  for (const BonusCase& c : cases) {
    gWordLetters.clear();
    gPlayer.bonusScore = 0;
    gPlayer.bossesWithoutHyper = 0;
    gPlayer.hyper = c.hyper;
    gBossFormBroken = c.broken;
    gBossKilled = c.killed;
    EXPECT_EQ(CheckBossDefeat(), c.result);
    EXPECT_EQ(gPlayer.bonusScore, c.bonus);
    EXPECT_EQ(gPlayer.bossesWithoutHyper, c.withoutHyper);
    EXPECT_EQ(WordRows(), c.rows);
    EXPECT_EQ(gBossFormBroken, c.broken) << "the caller clears the flags";
  }
}

// ---- the test stage's timeline ---------------------------------------------------------

TEST_F(TimelineTest, TheTestStageWalksItsSectionsInOrder) {
  std::vector<int> path = {gStageSection};
  std::vector<int> firstFrames;
  // 230 steps carry the timeline from the intro through section 2 and the talk into the boss
  // fight.
  for (int i = 0; i < 230; ++i) {
    Tick();
    if (gStageSection != path.back()) {
      path.push_back(gStageSection);
      // Read after Tick's increment, so this is the first frame the new section saw.
      firstFrames.push_back(gSectionFrame);
    }
  }
  EXPECT_EQ(path, (std::vector<int>{SECTION_INTRO, 2, SECTION_BOSS_TALK, SECTION_BOSS_FIGHT}));
  for (int frame : firstFrames) EXPECT_EQ(frame, 1) << "a section entered by the timeline never sees frame 0";
  // Wave: the arms enemy at frame 50, then the chick and the boss at the front.
  ASSERT_EQ(gEnemies.size(), 8u);
  // The front holds the record spawned last: the companion from section 15, then the boss, the
  // chick and the arms enemy. The arms enemy's four parts make up the count of eight.
  EXPECT_EQ(gEnemies[0].code, 1100);
  EXPECT_FLOAT_EQ(gEnemies[0].pos.y, -100.0f);
  EXPECT_EQ(gEnemies[1].id, ENEMY_ID_BOSS);
  EXPECT_FLOAT_EQ(gEnemies[1].pos.y, -400.0f);
  EXPECT_EQ(gEnemies[2].code, 200);
  EXPECT_FLOAT_EQ(gEnemies[2].pos.y, -200.0f);
  EXPECT_EQ(gEnemies[3].code, 100);
  EXPECT_FLOAT_EQ(gEnemies[3].pos.y, -200.0f);
  EXPECT_EQ(gBossLinkActive, 1);
  EXPECT_EQ(gCombatEnabled, 1);
  EXPECT_EQ(gPauseEnabled, 1);
  EXPECT_EQ(gBgm.requested, BGM_BOSS1);
  EXPECT_EQ(gBgm.loop, 1);
}

TEST_F(TimelineTest, TheChicksPlaceIsTheFirstRandomNumberOfItsFrame) {
  SetStageSection(2);
  gSectionFrame = 100;
  SeedRandom(0);
  Tick();
  SeedRandom(0);
  // Reseeding with 0 and drawing once repeats the timeline's first draw of that frame, so the
  // chick's x must equal this value.
  const float x = static_cast<float>(RandomInt(300) - 150);
  EXPECT_FLOAT_EQ(FindEnemyByType(6)->pos.x, x);
  // The frame that spawns the chick and the boss turns combat and pausing off, and the talk turns
  // them on again.
  EXPECT_EQ(gCombatEnabled, 0);
  EXPECT_EQ(gPauseEnabled, 0);
}

TEST_F(TimelineTest, TheBossTalkWaitsForTheConversation) {
  SetStageSection(SECTION_BOSS_TALK);
  gConversationActive = 1;
  // While a conversation runs the section does not move, whatever its frame.
  Tick();
  EXPECT_EQ(gStageSection, SECTION_BOSS_TALK);
  gConversationActive = 0;
  Tick();
  EXPECT_EQ(gStageSection, SECTION_BOSS_FIGHT);
}

TEST_F(TimelineTest, AFallenBossFormClearsTheFieldAndTheBossesDeathEndsTheFight) {
  SetStageSection(SECTION_BOSS_FIGHT);
  gBossLinkActive = 1;
  AppendEnemy(MakeEnemyRecord(ENEMY_ID_BOSS, 5, 1000, 1));
  AppendEnemy(MakeEnemyRecord(101, 6, 200, 1));
  EnemyBullet bullet = {};
  bullet.type = BULLET_SMALL;
  gEnemyBullets.PushBack(bullet);
  Tick();
  EXPECT_EQ(gEnemies.size(), 2u) << "nothing happens without a break or a kill";
  gBossKilled = 1;
  // A kill clears the non-boss record and the bullet but keeps the boss record.
  Tick();
  EXPECT_EQ(gEnemies.size(), 1u);
  EXPECT_TRUE(gEnemyBullets.Empty());
  EXPECT_EQ(gStageSection, SECTION_BOSS_FIGHT) << "the boss itself still lives";
  EXPECT_EQ(gBossKilled, 1) << "the test stage leaves the kill flag set";
  // The fight ends only when the boss link drops. Then player movement, combat and pausing are all
  // switched off and the music stops.
  gBossLinkActive = 0;
  Tick();
  EXPECT_EQ(gStageSection, SECTION_BOSS_DOWN);
  EXPECT_EQ(gPlayerMoveEnabled + gCombatEnabled + gPauseEnabled, 0);
  EXPECT_EQ(gBgm.requested, BGM_NONE);
}

TEST_F(TimelineTest, AfterTheBossTheStarsAreAwaitedThenTheResultEndsTheStageOnce) {
  SetStageSection(SECTION_BOSS_DOWN);
  gStars.PushBack(Star{});
  // 150 steps pass the 100-frame wait of the next test, but a star still out holds the section.
  for (int i = 0; i < 150; ++i) Tick();
  EXPECT_EQ(gStageSection, SECTION_BOSS_DOWN) << "stars are still out";
  gStars.Clear();
  Tick();
  EXPECT_EQ(gStageSection, SECTION_RESULT);
  EXPECT_EQ(gEndReason, END_STAGE_CLEAR);
  EXPECT_EQ(gResultScreen.active, 1);
  EXPECT_EQ(gBgm.requested, BGM_STAGE_CLEAR);
  EXPECT_EQ(gBgm.loop, 0);
  // Tick returns false while the result screen is up, true once on the step after it closes, then
  // false again from SECTION_NONE.
  EXPECT_FALSE(Tick());
  gResultScreen.active = 0;
  EXPECT_TRUE(Tick());
  EXPECT_EQ(gStageSection, SECTION_NONE);
  EXPECT_FALSE(Tick());
}

TEST_F(TimelineTest, TheBossDownSectionWaits100FramesEvenWithoutStars) {
  SetStageSection(SECTION_BOSS_DOWN);
  // 100 steps leave the section waiting, and the 101st moves it on.
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(gStageSection, SECTION_BOSS_DOWN);
  Tick();
  EXPECT_EQ(gStageSection, SECTION_RESULT);
}

TEST_F(TimelineTest, AfterAGameOverTheStageEndsAtSectionFrame201Once) {
  SetStageSection(SECTION_GAME_OVER);
  gEndReason = END_GAME_OVER;
  int calls = 0;
  while (!Tick()) ++calls;
  EXPECT_EQ(calls, 201);
  EXPECT_FALSE(Tick());
  EXPECT_EQ(gResultScreen.active, 0) << "no tally after a game over in the test stage";
}

// ---- the test stage's enemies ------------------------------------------------------------

TEST_F(TimelineTest, TheArmsEnemyCirclesFiresItsLaserAndItsArmsFire) {
  const int first = TestStageSpawnEnemy(100);
  gEnemies[first].pos = {0, -200};
  // Only the stage frame is advanced here. The laser comes at state frame 1, and both arms fire at
  // state frames 3, 7 and 11, making 6 bullets.
  for (int i = 0; i < 12; ++i) {
    UpdateEnemies();
    gStageFrame += 1;
  }
  EXPECT_EQ(gLasers.size(), 1u) << "at state frame 1";
  EXPECT_EQ(gLasers.front().code, 10);
  EXPECT_EQ(gLasers.front().ownerId, gEnemies[first].id);
  EXPECT_EQ(gEnemyBullets.Count(), 6u) << "both arms at state frames 3, 7 and 11";
  EXPECT_NEAR(gEnemies[first].pos.x, 12.0f, 0.1f);  // about one pixel a frame, turning slowly
}

TEST_F(TimelineTest, TheChickFacesTheHeroineWhenShesFarToOneSide) {
  TestStageSpawnEnemy(200);
  Enemy& chick = gEnemies[0];
  const float xs[] = {150, -150, 50};
  // Going by the expected angles, the chick faces -pi when the heroine is at 150, pi at -150, and
  // 0 at 50.
  const float angles[] = {-MATH_PI_F, MATH_PI_F, 0};
  for (int i = 0; i < 3; ++i) {
    gPlayer.x = xs[i];
    TestStageUpdateEnemy(&chick);
    EXPECT_FLOAT_EQ(chick.angle, angles[i]);
  }
}

TEST_F(TimelineTest, TheBossDescendsAndFiresRingsOf72) {
  TestStageSpawnEnemy(1000);
  Enemy& boss = gEnemies[0];
  boss.pos = {0, -400};
  // 300 updates take the boss from -400 to -250 with no bullet, half a unit an update. The next
  // update fires a ring of 72.
  for (int i = 0; i < 300; ++i) {
    TestStageUpdateEnemy(&boss);
    boss.stateFrame += 1;
  }
  EXPECT_TRUE(gEnemyBullets.Empty());
  EXPECT_FLOAT_EQ(boss.pos.y, -250.0f);
  TestStageUpdateEnemy(&boss);
  EXPECT_EQ(gEnemyBullets.Count(), 72u);
  for (int i = 0; i < 400; ++i) TestStageUpdateEnemy(&boss);
  EXPECT_FLOAT_EQ(boss.pos.y, -150.0f);
}

TEST_F(TimelineTest, TheDestroyFunctionShowsItsEffectsAndPaysTheKill) {
  TestStageSpawnEnemy(200);
  SeedRandom(0);
  EXPECT_TRUE(TestStageDestroyEnemy(&gEnemies[0], DESTROY_KILLED));
  // Five sparkles, five explosions and, last, one ring.
  ASSERT_EQ(gEffects.Count(), 11u);
  int sparkle = 0;
  int explosion = 0;
  for (const Effect& e : gEffects) {
    if (e.type >= EFFECT_SPARKLE_FIRST && e.type <= EFFECT_SPARKLE_LAST) {
      // 2 pi i / 5 less up to 0.3
      const float base = MATH_TWO_PI_F * static_cast<float>(sparkle++) / 5.0f;
      EXPECT_LE(e.heading, base + 1e-5f);
      EXPECT_GE(e.heading, base - 0.3f - 1e-5f);
    } else if (e.type == EFFECT_EXPLOSION) {
      // Explosion timers go 0, -5, -10 and on, so each explosion starts five frames after the one
      // before.
      EXPECT_EQ(e.timer, -5 * explosion++);
    }
  }
  EXPECT_EQ(sparkle, 5);
  EXPECT_EQ(explosion, 5);
  EXPECT_EQ(gEffects[10].type, EFFECT_RING);
  EXPECT_EQ(StarKinds(), (std::vector<int>{STAR_BURST}));
  // Destroying the companion (code 1100) sets the kill flag and starts a screen shake.
  TestStageSpawnEnemy(1100);
  gBossKilled = 0;
  TestStageDestroyEnemy(&gEnemies[0], DESTROY_KILLED);
  EXPECT_EQ(gBossKilled, 1);
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gScreenFlash.active, 0) << "no flash without motion blur";
}

}  // namespace
