// Stage 1's boss: the entry, the armour and link levels of the first form's
// legs, the break chain of its three forms, the third form's talk, cut-in
// and giant chick, the second form's discs by difficulty, the giant chick's
// body on the ground and in the air, the boss's pictures, and the boss
// sections of the timeline (link kills, the kill, the field clear).
#include "platform/kit_handles.h"
#include "presentation/side_portraits.h"
#include "stage1_fixture.h"

namespace {

// The boss's talks skipped, so the tests need not pass them.
class Stage1BossTest : public Stage1StartedTest {
 protected:
  void SetUp() override {
    Stage1StartedTest::SetUp();
    gConfig.skipDialogue = 1;
    StartOn(DIFFICULTY_NORMAL);
  }

  // The boss entered as the end of section 4 does it, with the timeline in section 15.
  static Enemy* EnterBoss() {
    gEnemies.clear();
    EnterStage1Boss();
    return FindEnemyById(ENEMY_ID_BOSS);
  }

  // Game steps without input or collisions: enemies, bullets and the timeline.
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      ClearHitZones();
      UpdateEnemies();
      UpdateBullets();
      UpdateEffects();
      Stage1Timeline();
      gStage.stageFrame += 1;
      gStage.sectionFrame += 1;
    }
  }

  static Enemy* Boss() { return FindEnemyById(ENEMY_ID_BOSS); }
};

// With the talk skipped the boss still waits out its 200-frame entry before it can be hit.
TEST_F(Stage1BossTest, TheFirstFormWaitsOutItsEntryThenFightsArmoured) {
  Enemy* boss = EnterBoss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK);
  EXPECT_FLOAT_EQ(boss->pos.y, -400.0f);
  EXPECT_EQ(boss->hittable, 0);
  Steps(2);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
  EXPECT_EQ(gStage.bossLinkActive, 1);
  Steps(198);
  EXPECT_EQ(boss->hittable, 0);
  EXPECT_EQ(boss->hp, 5000);
  Steps(1);
  EXPECT_EQ(boss->state, 100);
  EXPECT_EQ(boss->hittable, 1);
  EXPECT_EQ(boss->armoured, 1);
  EXPECT_EQ(boss->hp, 8000);
  EXPECT_FLOAT_EQ(boss->pos.y, -400.0f + 201.0f);
}

// Armour until the third leg end; the link level rises at the 3rd, 5th ... leg end.
TEST_F(Stage1BossTest, TheFirstFormsLegEndsDropTheArmourAndRaiseTheLinkLevel) {
  Enemy* boss = EnterBoss();
  Steps(201);
  const int levelAtStart = gStage.linkDamageLevel;
  Steps(600);
  EXPECT_EQ(boss->subState, 2);
  EXPECT_EQ(boss->armoured, 1);
  EXPECT_EQ(gStage.chainTimerRunning, 1) << "from the second leg end";
  Steps(300);
  EXPECT_EQ(boss->subState, 3);
  EXPECT_EQ(boss->armoured, 0);
  EXPECT_EQ(gStage.linkDamageLevel, levelAtStart + 1);
  Steps(300);
  EXPECT_EQ(gStage.linkDamageLevel, levelAtStart + 1) << "not at the 4th";
  Steps(300);
  EXPECT_EQ(gStage.linkDamageLevel, levelAtStart + 2);
  int columns = 0;
  for (const Enemy& e : gEnemies) columns += e.code == S1_FALLING_CHICK ? 1 : 0;
  EXPECT_GT(columns, 0) << "chick columns were called down";
}

// Each beaten form is re-coded into the next and stays; the third dies.
TEST_F(Stage1BossTest, TheBreakChainRecodesTheFormsAndTheThirdDies) {
  Enemy* boss = EnterBoss();
  Steps(201);
  const Point at = {0.0f, 0.0f};
  SpawnEffect(EFFECT_SPAWN_COLUMNS, 7, MATH_PI_F / 2.0f, &at, 0, -1);
  EXPECT_FALSE(Stage1DestroyEnemy(boss, DESTROY_KILLED));
  EXPECT_EQ(boss->code, S1_BOSS_SECOND);
  EXPECT_EQ(boss->hp, 8000);
  EXPECT_EQ(boss->maxHp, 8000);
  EXPECT_EQ(boss->hittable, 0);
  EXPECT_EQ(boss->armoured, 1);
  EXPECT_EQ(boss->state, 0);
  EXPECT_EQ(gStage.bossFormBroken, 1);
  for (const Effect& e : gEffects) EXPECT_NE(e.type, EFFECT_SPAWN_COLUMNS) << "an undropped column never falls";
  gStage.bossFormBroken = 0;
  EXPECT_FALSE(Stage1DestroyEnemy(boss, DESTROY_KILLED));
  EXPECT_EQ(boss->code, S1_BOSS_THIRD);
  EXPECT_EQ(gStage.bossFormBroken, 1);
  gStage.bossLinkActive = 1;
  EXPECT_TRUE(Stage1DestroyEnemy(boss, DESTROY_KILLED));
  EXPECT_EQ(gStage.bossKilled, 1);
  EXPECT_EQ(gStage.bossLinkActive, 0) << "the boss's own death ends the link";
}

// The third form flies to its place, starts its own talk (section 16), then
// the cut-in at frame 19 and the giant chick at frame 20 of state 95.
TEST_F(Stage1BossTest, TheThirdFormsTalkCutinAndGiantChick) {
  Enemy* boss = EnterBoss();
  Steps(201);
  Stage1DestroyEnemy(boss, DESTROY_KILLED);
  Stage1DestroyEnemy(boss, DESTROY_KILLED);
  gStage.bossFormBroken = 0;
  Steps(200);
  EXPECT_EQ(boss->state, 0);
  ClearHitZones();
  UpdateEnemies();  // frame 200 of the flight: the talk
  EXPECT_EQ(boss->state, 90);
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_TALK_2);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_EQ(gStage.combatEnabled + gStage.pauseEnabled + gStage.fireEnabled, 0);
  EXPECT_NEAR(boss->pos.x, 0.0f, 1e-2f);
  EXPECT_NEAR(boss->pos.y, -200.0f, 1e-2f);
  Stage1Timeline();  // the talk was skipped: back to the fight at once
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
  EXPECT_EQ(gStage.combatEnabled, 1);
  Steps(1);
  EXPECT_EQ(boss->state, 95);
  Steps(19);
  EXPECT_EQ(gCutinRunning, 1);
  EXPECT_EQ(FindEnemyByType(S1_ROW_GIANT_ROOT), nullptr);
  gCutinRunning = 0;
  Steps(1);
  EXPECT_EQ(boss->state, 100);
  EXPECT_EQ(boss->hittable, 1);
  ASSERT_NE(FindEnemyByType(S1_ROW_GIANT_ROOT), nullptr);
  EXPECT_EQ(FindEnemyByType(S1_ROW_GIANT_BODY)->bossPart, 1);
}

// On Normal and Easy discs fly only in the legs of states 100 and 120; on
// Hard and Super in all four.
TEST_F(Stage1BossTest, TheSecondFormThrowsDiscsInTheLegsOfItsDifficulty) {
  for (int difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD}) {
    StartOn(difficulty);
    Enemy* boss = EnterBoss();
    Steps(201);
    Stage1DestroyEnemy(boss, DESTROY_KILLED);
    Steps(201);
    ASSERT_EQ(boss->state, 100);
    int discsIn110 = 0;
    int discsIn100 = 0;
    for (int i = 0; i < 600; ++i) {
      const int state = boss->state;
      Steps(1);
      // A disc thrown this step has already had its first update.
      int discs = 0;
      for (const Enemy& e : gEnemies) discs += e.code == S1_DISC && e.age == 1 ? 1 : 0;
      (state == 110 ? discsIn110 : discsIn100) += discs;
    }
    EXPECT_GT(discsIn100, 0) << difficulty;
    if (difficulty == DIFFICULTY_NORMAL) {
      EXPECT_EQ(discsIn110, 0);
    } else {
      EXPECT_GT(discsIn110, 0);
    }
  }
}

// The body is hittable only while it stands; an Easy landing shakes and smokes but fires nothing.
TEST_F(Stage1BossTest, TheGiantChicksBodyCanBeHitOnlyOnTheGround) {
  StartOn(DIFFICULTY_EASY);
  const int rootIndex = SpawnGiantChick();
  gEnemies[static_cast<size_t>(rootIndex)].pos = {0.0f, 0.0f};
  // Chicks scattered at the front shift the indexes: the records are found by id.
  const int rootId = gEnemies[static_cast<size_t>(rootIndex)].id;
  const int bodyId = gEnemies[static_cast<size_t>(rootIndex) + 2].id;
  Steps(100);
  EXPECT_EQ(FindEnemyById(bodyId)->hittable, 0) << "not during the arrival";
  Steps(1);  // the root's frame 100, read as 100 by the body: the first landing
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gEnemyBullets.Count(), 0u) << "pattern 2500 is empty on Easy";
  Steps(100);
  EXPECT_EQ(FindEnemyById(bodyId)->hittable, 0) << "the arrival is not over";
  Steps(101);  // into the first phase: in the air
  Enemy* body = FindEnemyById(bodyId);
  EXPECT_EQ(body->hittable, 0);
  EXPECT_EQ(body->state, 1);
  EXPECT_LT(body->mount.x, -100.0f);
  Steps(199);  // the root's frame 300 of the phase: landed
  EXPECT_EQ(FindEnemyById(bodyId)->hittable, 1);
  EXPECT_EQ(FindEnemyById(bodyId)->state, 0);
  EXPECT_NEAR(FindEnemyById(rootId)->pos.x, -150.0f, 1e-2f) << "on Easy it arrives";
}

TEST_F(Stage1BossTest, TheBossShowsThePictureOfItsFormStateAndLegFrame) {
  Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S1_ROW_BOSS, S1_BOSS, 1);
  std::vector<int> pictures;
  for (int i = 0; i < 9; ++i) pictures.push_back(CreateBlankImage(8, 8, 0));
  gEnemyImages[S1_ROW_BOSS] = pictures;
  struct Case {
    int code;
    int state;
    int stateFrame;
    int age;
    int picture;
    int mirror;
  };
  const Case kCases[] = {
      {S1_BOSS, 100, 150, 8, 4, 1},        {S1_BOSS, 100, 250, 8, 7, 1},        {S1_BOSS, 110, 10, 24, 4, 0},
      {S1_BOSS_SECOND, 130, 10, 16, 5, 1}, {S1_BOSS_SECOND, 120, 201, 0, 6, 0}, {S1_BOSS_THIRD, 95, 7, 0, 7, 0},
      {S1_BOSS_THIRD, 95, 30, 0, 8, 0},    {S1_BOSS_THIRD, 100, 250, 0, 3, 1},  {S1_BOSS, 0, 0, 16, 2, 0}};
  for (const Case& c : kCases) {
    boss.code = c.code;
    boss.state = c.state;
    boss.stateFrame = c.stateFrame;
    boss.age = c.age;
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    Stage1DrawEnemy(&boss);
    Headless().SetRecording(false);
    ASSERT_EQ(Headless().Recorded().size(), 1u);
    const RecordedDraw& draw = Headless().Recorded()[0];
    const int mirrored = draw.sprite.srcW < 0.0f ? 1 : 0;
    EXPECT_EQ(mirrored, c.mirror) << c.code << " " << c.state;
    HandleEntry* entry = FindAnyHandle(pictures[static_cast<size_t>(c.picture)]);
    EXPECT_EQ(draw.sprite.texture, entry->backendId) << c.code << " " << c.state << " " << c.stateFrame;
  }
  Headless().ClearRecorded();
  gEnemyImages[S1_ROW_BOSS].clear();
}

// During the fight kills of minions hurt the boss; the boss's death clears
// the field (the giant chick with it) and the stage goes on to the boss down.
TEST_F(Stage1BossTest, TheKillEndsTheFightAndClearsTheGiantChickAndEveryMinion) {
  Enemy* boss = EnterBoss();
  Steps(201);
  const int hp = boss->hp;
  Enemy& chicken = gEnemies[static_cast<size_t>(Stage1SpawnEnemy(S1_CHICKEN))];
  Stage1DestroyEnemy(&chicken, DESTROY_KILLED);
  EXPECT_EQ(boss->hp, hp - static_cast<int>(100 * gStage.linkDamageFactor) / 2) << "half while armoured";
  EraseEnemyAt(FindEnemyIndexById(chicken.id));
  Stage1DestroyEnemy(boss, DESTROY_KILLED);
  Stage1DestroyEnemy(boss, DESTROY_KILLED);
  gStage.bossFormBroken = 0;
  SpawnGiantChick();
  Stage1SpawnEnemy(S1_DISC);
  boss->hp = 0;
  KillBossByLinkDamage();
  Stage1Timeline();
  EXPECT_EQ(gStage.stageSection, SECTION_BOSS_DOWN);
  EXPECT_TRUE(gEnemies.empty()) << "the giant chick and the minions went with the field clear";
  EXPECT_EQ(gStage.playerMoveEnabled, 0);
  EXPECT_EQ(gSidePortraits[SIDE_PORTRAIT_RIGHT].state, PORTRAIT_FADE_OUT);
  EXPECT_EQ(gStage.bossKilled, 1) << "left set until the next stage start";
}

}  // namespace
