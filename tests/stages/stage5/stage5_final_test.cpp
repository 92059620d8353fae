// Stage 5's final form: the flight to the middle, the four talks and the
// cut-ins between them, the hand-over of the final formation, the start of
// the fight with its music and sunrise; its attack by difficulty (the rain,
// the sprays, the carrier volleys, the moves and the armour); the carriers'
// zigzag and their mines; and the talks and cut-ins played through the
// in-game scene into the fight.
#include <cmath>
#include <vector>

#include "app/sound.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "stage5_fixture.h"
#include "stages/enemy_state.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/stage5/stage5_weapons.h"

namespace {

class Stage5FinalTest : public Stage5StartedTest {
 protected:
  void SetUp() override {
    Stage5StartedTest::SetUp();
    gRunSettings.skipDialogue = 1;
    gEnemies.clear();
  }
  void TearDown() override {
    for (uint8_t& active : gCutinActive) active = 0;
    Stage5StartedTest::TearDown();
  }

  // The third form just re-coded by its destroy handler: state 0, not
  // hittable, still flying the third form's leg.
  static Enemy& FinalForm(Point at = {0.0f, -200.0f}) {
    Enemy boss = MakeEnemyRecord(ENEMY_ID_BOSS, S5_ROW_BOSS, S5_BOSS_FINAL, 1);
    boss.hp = boss.maxHp = 12000;
    boss.hittable = 0;
    boss.pos = at;
    InsertEnemyAtFront(boss);
    return gEnemies[0];
  }

  static Enemy& FinalFormIn(int state, int stateFrame) {
    Enemy& boss = FinalForm();
    boss.state = state;
    boss.stateFrame = stateFrame;
    return boss;
  }

  static Enemy* Boss() { return FindEnemyById(ENEMY_ID_BOSS); }

  static int BulletsOfBoss() { return BulletsOfOwner(ENEMY_ID_BOSS); }

  static int ActiveCutin() {
    for (int id = 0; id < CutinCount(); ++id) {
      if (gCutinActive[id]) return id;
    }
    return -1;
  }
  static void ForgetCutins() {
    for (uint8_t& active : gCutinActive) active = 0;
    gCutinRunning = 0;
  }
};

// ---- the flight, the talks and the hand-over ----------------------------------------

// The first frame moves on the third form's leg; then 200 frames to (0, -150).
TEST_F(Stage5FinalTest, TheFormFliesToTheMiddleIn200FramesAndThenTalks) {
  Enemy& boss = FinalForm({100.0f, -50.0f});
  boss.speed = 2.0f;
  boss.baseAngle = 0.0f;
  Steps();
  EXPECT_FLOAT_EQ(boss.pos.x, 102.0f) << "the re-code frame keeps the old leg";
  Steps(199);
  EXPECT_EQ(boss.state, 0);
  Steps();
  EXPECT_EQ(boss.state, 10);
  EXPECT_EQ(boss.stateFrame, 1) << "the new state is first seen with stateFrame 1";
  EXPECT_NEAR(boss.pos.x, 0.0f, 1e-2f);
  EXPECT_NEAR(boss.pos.y, -150.0f, 1e-2f);
  EXPECT_EQ(BulletsOfBoss(), 0);
  EXPECT_EQ(boss.hittable, 0);
  EXPECT_EQ(EffectsOf(EFFECT_WING_LEFT_B), 0) << "no wings before the second talk";
}

// With the talks skipped each state passes on its first frame and starts
// its cut-in: 5 after the first talk, 7 after the second, 6 after the third.
TEST_F(Stage5FinalTest, SkippedTalksStillRunTheThreeCutInsInTheirOrder) {
  Enemy& boss = FinalFormIn(10, 1);
  std::vector<int> cutins;
  std::vector<int> states;
  for (int i = 0; i < 4; ++i) {
    Steps();
    cutins.push_back(ActiveCutin());
    states.push_back(boss.state);
    ForgetCutins();
  }
  EXPECT_EQ(cutins, (std::vector<int>{CUTIN_FINAL_FIRST, CUTIN_FINAL_SECOND, CUTIN_FINAL_THIRD, -1}));
  EXPECT_EQ(states, (std::vector<int>{20, 30, 40, 100}));
}

// A talk holds its state until it ends; then the cut-in and the next talk.
TEST_F(Stage5FinalTest, ARunningTalkHoldsItsStateUntilItEnds) {
  Enemy& boss = FinalFormIn(20, 1);
  gConversationActive = 1;
  Steps(30);
  EXPECT_EQ(boss.state, 20);
  EXPECT_EQ(ActiveCutin(), -1);
  gConversationActive = 0;
  Steps();
  EXPECT_EQ(boss.state, 30);
  EXPECT_EQ(ActiveCutin(), CUTIN_FINAL_SECOND);
}

// The last talk's first frame ends the hyper and hands over the final
// formation with all twelve Rbits, before the talk is read.
TEST_F(Stage5FinalTest, TheLastTalkHandsTheHeroineTheFinalFormationAsItBegins) {
  gPlayer.x = 40.0f;
  gPlayer.y = 120.0f;
  gPlayer.rbitCount = 3;
  gPlayer.hyper = 1;
  for (RbitUnit& unit : gPlayer.units) unit.active = 0;
  Enemy& boss = FinalFormIn(40, 1);
  gConversationActive = 1;
  Steps();
  EXPECT_EQ(boss.state, 40) << "the talk still runs";
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FINAL);
  EXPECT_EQ(gPlayer.slot, FORMATION_SLOT_FINAL);
  EXPECT_FLOAT_EQ(gPlayer.formationCentreX, 40.0f);
  EXPECT_FLOAT_EQ(gPlayer.formationCentreY, 120.0f);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, -MATH_PI_F / 2.0f);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 0.0f);
  EXPECT_EQ(gPlayer.rbitCount, 12);
  for (const RbitUnit& unit : gPlayer.units) {
    EXPECT_EQ(unit.active, 1);
    EXPECT_EQ(unit.state, RBIT_FLYING);
  }
  const int formation = gPlayer.currentFormation;
  Steps(5);
  EXPECT_EQ(gPlayer.currentFormation, formation) << "handed over once";
}

TEST_F(Stage5FinalTest, AHeroineWhoIsDownKeepsHerFormationButTheFightBeginsAllTheSame) {
  gPlayer.state = PLAYER_DOWN;
  const int formation = gPlayer.currentFormation;
  const int slot = gPlayer.slot;
  Enemy& boss = FinalFormIn(40, 1);
  Steps();
  EXPECT_EQ(gPlayer.currentFormation, formation);
  EXPECT_EQ(gPlayer.slot, slot);
  EXPECT_EQ(boss.state, 100);
}

TEST_F(Stage5FinalTest, AfterTheTalksTheFormFightsArmouredToItsOwnMusicAsTheSunRises) {
  Enemy& boss = FinalFormIn(40, 1);
  boss.angle = 0.3f;
  boss.subState = 7;
  gStage5Background.phase = 300;
  Steps();
  EXPECT_EQ(boss.state, 100);
  EXPECT_EQ(boss.stateFrame, 1);
  EXPECT_EQ(boss.hittable, 1);
  EXPECT_EQ(boss.armoured, 1);
  EXPECT_EQ(boss.subState, 0);
  EXPECT_FLOAT_EQ(boss.angle, MATH_PI_F / 2.0f);
  EXPECT_EQ(gBgm.requested, BGM_FINAL_BOSS);
  EXPECT_EQ(gBgm.loop, 1);
  EXPECT_EQ(gStage5Background.phase, 400);
}

// From the second talk on the wings flap on every even age, attached to the form.
TEST_F(Stage5FinalTest, TheWingsFlapOnEveryEvenFrameFromTheSecondTalkOn) {
  struct Case {
    int state;
    int age;
    int wings;
  };
  for (const Case& c : {Case{10, 24, 0}, Case{20, 25, 0}, Case{20, 24, 2}, Case{200, 50, 2}}) {
    gEffects.Clear();
    gEnemies.clear();
    Enemy& boss = FinalFormIn(c.state, 0);
    boss.age = c.age;
    gConversationActive = 1;
    UpdateStage5FinalForm(&boss);
    gConversationActive = 0;
    ASSERT_EQ(EffectsOf(EFFECT_WING_LEFT_B) + EffectsOf(EFFECT_WING_RIGHT_B), c.wings) << c.state << " " << c.age;
    if (c.wings == 0) continue;
    const float p = std::sin(static_cast<float>(c.age % 100) / 100.0f * MATH_TWO_PI_F) + 1.0f;
    const float r = 16.0f * p + 24.0f;
    const float left = p * MATH_PI_F / 4.0f + 3.0f * MATH_PI_F / 4.0f;
    for (const Effect& wing : gEffects) {
      if (wing.type != EFFECT_WING_LEFT_B) continue;
      EXPECT_NEAR(wing.heading, left, 1e-5f);
      EXPECT_NEAR(wing.pos.x, r * std::cos(left), 1e-3f) << "an offset from the form, not a field position";
      EXPECT_NEAR(wing.pos.y, r * std::sin(left) + 10.0f, 1e-3f);
    }
  }
}

// ---- the attack ------------------------------------------------------------------

// The rain starts after some moves and quickens with them, down to a floor.
TEST_F(Stage5FinalTest, TheRainStartsLaterAndStaysSlowerOnEasierDifficulties) {
  struct Case {
    int difficulty;
    int moves;
    int interval;  // 0: no rain yet
    int shots;
  };
  const Case kCases[] = {
      {DIFFICULTY_SUPER, 1, 0, 0},   {DIFFICULTY_SUPER, 2, 10, 2},  {DIFFICULTY_SUPER, 21, 1, 2},
      {DIFFICULTY_HARD, 3, 0, 0},    {DIFFICULTY_HARD, 4, 10, 1},   {DIFFICULTY_HARD, 30, 1, 1},
      {DIFFICULTY_NORMAL, 4, 0, 0},  {DIFFICULTY_NORMAL, 5, 10, 1}, {DIFFICULTY_NORMAL, 7, 9, 1},
      {DIFFICULTY_NORMAL, 40, 2, 1}, {DIFFICULTY_EASY, 5, 10, 1},   {DIFFICULTY_EASY, 8, 9, 1},
      {DIFFICULTY_EASY, 40, 3, 1},
  };
  for (const Case& c : kCases) {
    gRun.difficulty = c.difficulty;
    gEnemyBullets.Clear();
    gEnemies.clear();
    Enemy& boss = FinalFormIn(100, 70);
    boss.subState = c.moves;
    const int fireAge = c.interval == 0 ? 60 : 6 * c.interval;
    boss.age = fireAge;
    Stage5UpdateFinalBoss(&boss);
    const int volley = c.interval == 0 ? 0 : static_cast<int>(gEnemyBullets.Count()) / c.shots;
    if (c.interval == 0) {
      EXPECT_EQ(gEnemyBullets.Count(), 0u) << c.difficulty << " after " << c.moves << " moves";
      continue;
    }
    ASSERT_GT(volley, 0);
    EXPECT_EQ(static_cast<int>(gEnemyBullets.Count()), volley * c.shots);
    EXPECT_EQ(gEnemyBullets[0].ownerId, ENEMY_ID_BOSS);
    if (c.interval == 1) continue;
    gEnemyBullets.Clear();
    boss.age = fireAge + 1;
    Stage5UpdateFinalBoss(&boss);
    EXPECT_EQ(gEnemyBullets.Count(), 0u) << c.difficulty << " between firings";
    boss.age = fireAge + c.interval;
    Stage5UpdateFinalBoss(&boss);
    EXPECT_EQ(static_cast<int>(gEnemyBullets.Count()), volley * c.shots);
  }
}

// While standing, sparks scatter on the frames 1 to 50 but every third; the
// angle of each spark is drawn before its picture.
TEST_F(Stage5FinalTest, StandingTheFormGathersSparksAndTheIce) {
  Enemy& boss = FinalFormIn(100, 1);
  boss.pos = {30.0f, -120.0f};
  SeedRandom(9);
  std::vector<std::pair<float, int>> expected;
  for (int frame = 1; frame <= 50; ++frame) {
    if (frame % 3 == 2) continue;
    const float a = static_cast<float>(RandomInt(36)) / 36.0f * MATH_TWO_PI_F;
    expected.push_back({a, RandomInt(16) % 4});
  }
  SeedRandom(9);
  for (int frame = 1; frame <= 59; ++frame) {
    boss.stateFrame = frame;
    Stage5UpdateFinalBoss(&boss);
  }
  std::vector<std::pair<float, int>> sparks;
  int ice = 0;
  for (const Effect& e : gEffects) {
    if (e.type == EFFECT_EMIT_FAR) sparks.push_back({e.heading, e.variant});
    if (e.type == EFFECT_ICE) {
      ++ice;
      EXPECT_EQ(e.layer, 0);
      EXPECT_FLOAT_EQ(e.pos.x, 30.0f);
    }
  }
  EXPECT_EQ(ice, 1);
  EXPECT_EQ(sparks, expected);
  EXPECT_EQ(sparks.size(), 33u);
}

// The volley at frame 60 is aimed by the facing, spread by difficulty and by
// the moves made; Super adds two wide carriers.
TEST_F(Stage5FinalTest, TheCarrierVolleySpreadsByDifficultyAndMove) {
  const float kSpread[DIFFICULTY_COUNT][4] = {
      {0.2f, 0.3f, 0.3f, 0.4f}, {0.15f, 0.25f, 0.25f, 0.35f}, {0.1f, 0.2f, 0.2f, 0.3f}, {0.075f, 0.15f, 0.15f, 0.25f}};
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    for (int moves = 0; moves < 4; ++moves) {
      gRun.difficulty = difficulty;
      gEnemies.clear();
      gEffects.Clear();
      Enemy& boss = FinalFormIn(100, 60);
      boss.pos = {-20.0f, -100.0f};
      boss.angle = 1.2f;
      boss.subState = moves;
      Stage5UpdateFinalBoss(&boss);
      const float g = kSpread[difficulty][moves];
      std::vector<std::pair<float, int>> want = {{1.2f - g, 0}, {1.2f + g, 1}};
      if (difficulty == DIFFICULTY_SUPER) {
        want.push_back({1.2f - 5.0f * g, 0});
        want.push_back({1.2f + 5.0f * g, 1});
      }
      const std::vector<const Enemy*> carriers = OfCode(S5_MINE_CARRIER);
      ASSERT_EQ(carriers.size(), want.size()) << difficulty;
      for (size_t i = 0; i < carriers.size(); ++i) {
        const Enemy& c = *carriers[i];
        EXPECT_NEAR(c.baseAngle, want[i].first, 1e-6f) << difficulty << " " << moves << " " << i;
        EXPECT_FLOAT_EQ(c.angle, c.baseAngle);
        EXPECT_EQ(c.side, want[i].second);
        EXPECT_FLOAT_EQ(c.speed, 5.0f);
        EXPECT_FLOAT_EQ(c.pos.x, -20.0f);
        EXPECT_FLOAT_EQ(c.pos.y, -100.0f);
        EXPECT_EQ(c.hittable, 0);
      }
      EXPECT_EQ(EffectsOf(EFFECT_LINEWORK), 1);
      EXPECT_EQ(EffectsOf(EFFECT_LINEWORK_FAST), 1);
    }
  }
}

// Each move is 10 frames shorter down to 50; the facing leans to the side
// it goes to, further on harder difficulties.
TEST_F(Stage5FinalTest, EachMoveGoesToItsPlaceFacingByDifficultyAndEndsThere) {
  struct Case {
    int difficulty;
    int moves;
    Point target;
    float facing;
    int frames;
  };
  const float kHalf = MATH_PI_F / 2.0f;
  const Case kCases[] = {
      {DIFFICULTY_NORMAL, 0, {-160, -150}, kHalf - 0.5f, 200},
      {DIFFICULTY_EASY, 1, {160, -150}, kHalf + 0.5f, 190},
      {DIFFICULTY_HARD, 4, {-160, -150}, kHalf - 0.75f, 160},
      {DIFFICULTY_SUPER, 5, {160, -150}, kHalf + 0.95f, 150},
      {DIFFICULTY_SUPER, 6, {0, -50}, kHalf, 140},
      {DIFFICULTY_HARD, 7, {0, -200}, kHalf, 130},
      {DIFFICULTY_NORMAL, 15, {0, -200}, kHalf, 50},
      {DIFFICULTY_NORMAL, 40, {-160, -150}, kHalf - 0.5f, 50},
  };
  for (const Case& c : kCases) {
    gRun.difficulty = c.difficulty;
    gEnemies.clear();
    Enemy& boss = FinalFormIn(100, 100);
    boss.pos = {10.0f, -120.0f};
    boss.subState = c.moves;
    boss.hittable = 0;
    boss.armoured = 0;
    Stage5UpdateFinalBoss(&boss);
    EXPECT_EQ(boss.state, 200);
    EXPECT_EQ(boss.stateFrame, 200 - c.frames) << c.moves;
    boss.stateFrame += 1;  // as the enemy loop counts the frame
    EXPECT_EQ(boss.subState, c.moves + 1);
    EXPECT_EQ(boss.hittable, 1);
    EXPECT_FLOAT_EQ(boss.angle, c.facing) << c.difficulty << " " << c.moves;
    Steps(c.frames);
    EXPECT_EQ(boss.state, 100) << c.moves;
    EXPECT_NEAR(boss.pos.x, c.target.x, 0.05f) << c.moves;
    EXPECT_NEAR(boss.pos.y, c.target.y, 0.05f) << c.moves;
  }
}

TEST_F(Stage5FinalTest, TheArmourFallsAtTheEleventhMove) {
  Enemy& boss = FinalFormIn(100, 100);
  boss.armoured = 1;
  boss.subState = 9;
  Stage5UpdateFinalBoss(&boss);
  EXPECT_EQ(boss.armoured, 1) << "the tenth move";
  ChangeState(&boss, 100);
  boss.stateFrame = 100;
  Stage5UpdateFinalBoss(&boss);
  EXPECT_EQ(boss.subState, 11);
  EXPECT_EQ(boss.armoured, 0);
}

// While it moves the form sprays from frame 10 to 190 of the move: its
// count by difficulty and frame parity, each with its angle drawn before
// its pattern. The reference replays the same draws and calls.
TEST_F(Stage5FinalTest, MovingTheFormSpraysByDifficultyAndFrameParity) {
  const int kSprays[DIFFICULTY_COUNT][2] = {{1, 0}, {1, 1}, {3, 2}, {3, 4}};
  for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
    for (int frame : {9, 10, 11, 190, 191}) {
      gRun.difficulty = difficulty;
      gEnemies.clear();
      gEnemyBullets.Clear();
      Enemy& boss = FinalFormIn(200, frame);
      boss.speed = 0.0f;
      SeedRandom(40 + frame);
      Stage5UpdateFinalBoss(&boss);
      const size_t sprayed = gEnemyBullets.Count();
      const int afterwards = RandomInt(1000000);

      const bool inWindow = frame >= 10 && frame <= 190;
      const int n = inWindow ? kSprays[difficulty][frame % 2] : 0;
      gEnemyBullets.Clear();
      SeedRandom(40 + frame);
      for (int i = 0; i < n; ++i) {
        const float a = static_cast<float>(RandomInt(720) % 360) / 360.0f * MATH_TWO_PI_F;
        const int pattern = 4000 + RandomInt(100) % 4;
        Stage5FireBulletPattern(pattern, &boss.pos, a, 0.0f, &boss);
      }
      EXPECT_EQ(sprayed, gEnemyBullets.Count()) << difficulty << " frame " << frame;
      EXPECT_EQ(afterwards, RandomInt(1000000)) << difficulty << " frame " << frame << ": the same draws";
      if (n == 0) {
        EXPECT_EQ(sprayed, 0u);
      } else {
        EXPECT_GT(sprayed, 0u);
      }
    }
  }
}

// ---- the carriers and their mines ---------------------------------------------------

// Every 20 frames (at 9, 29, ...) the carrier turns, one way and then the
// other, mirrored by its side, and drops a mine: its picture drawn, then its turn.
TEST_F(Stage5FinalTest, ACarrierZigzagsAndDropsAMineAtEveryTurn) {
  struct Case {
    uint8_t side;
    int stateFrame;
    float sign;  // of the turn added to the heading
  };
  const Case kCases[] = {{1, 9, 1.0f}, {0, 9, -1.0f}, {1, 29, -1.0f}, {0, 29, 1.0f}, {1, 49, 1.0f}};
  for (const Case& c : kCases) {
    gEnemies.clear();
    Enemy& carrier = Spawn(S5_MINE_CARRIER, {10.0f, 20.0f});
    carrier.baseAngle = 0.5f;
    carrier.speed = 5.0f;
    carrier.side = c.side;
    carrier.stateFrame = c.stateFrame;
    SeedRandom(3);
    const float turn = static_cast<float>(RandomInt(80)) / 200.0f + 0.55f;
    const int picture = RandomInt(100) % 5;
    const float angle = static_cast<float>(RandomInt(100)) / 100.0f * MATH_TWO_PI_F;
    SeedRandom(3);
    EXPECT_TRUE(UpdateStage5MineCarrier(&carrier));
    EXPECT_NEAR(carrier.baseAngle, 0.5f + c.sign * turn, 1e-6f) << int(c.side) << " " << c.stateFrame;
    const float movedX = 10.0f + 5.0f * std::cos(0.5f);
    EXPECT_NEAR(carrier.pos.x, movedX, 1e-4f) << "it moves before it turns";
    const std::vector<const Enemy*> mines = OfCode(S5_MINE);
    ASSERT_EQ(mines.size(), 1u);
    const Enemy& mine = *mines[0];
    EXPECT_NEAR(mine.pos.x, movedX, 1e-4f);
    EXPECT_EQ(mine.subState, picture);
    EXPECT_FLOAT_EQ(mine.angle, angle);
    EXPECT_EQ(mine.side, (c.stateFrame / 20) % 2);
    EXPECT_FLOAT_EQ(mine.scale, 0.0f);
    EXPECT_EQ(mine.hittable, 0);
  }
}

// A carrier off the field by more than 50 pixels leaves, but only between turns.
TEST_F(Stage5FinalTest, ACarrierLeavesTheFieldOnlyBetweenTurns) {
  Enemy& carrier = Spawn(S5_MINE_CARRIER, {0.0f, 401.0f});
  carrier.speed = 0.0f;
  carrier.stateFrame = 9;
  EXPECT_TRUE(UpdateStage5MineCarrier(&carrier));
  carrier.stateFrame = 10;
  EXPECT_FALSE(UpdateStage5MineCarrier(&carrier));
  carrier.pos = {0.0f, 400.0f};
  EXPECT_TRUE(UpdateStage5MineCarrier(&carrier)) << "50 pixels out is still on the field";
  EXPECT_TRUE(UpdateStage5MineCarrier(&carrier));
}

// A mine grows in ten frames, harms for 200, fades in 40 and is gone.
TEST_F(Stage5FinalTest, AMineGrowsHarmlessHarmsFor200FramesThenFadesAway) {
  Enemy& dropped = Spawn(S5_MINE, {50.0f, 60.0f});
  dropped.scale = 0.0f;
  dropped.angle = 0.4f;
  const int id = dropped.id;
  std::vector<int> zoneFrames;  // the steps on which it pushed its zone
  int removedAt = -1;
  for (int step = 1; step <= 300 && removedAt < 0; ++step) {
    Steps();
    const Enemy* mine = FindEnemyById(id);
    if (mine == nullptr) {
      removedAt = step;
      break;
    }
    for (size_t i = 0; i < gHitZones.Count(); ++i) {
      const HitZone& zone = gHitZones[i];
      if (zone.ownerId != id) continue;
      zoneFrames.push_back(step);
      EXPECT_FLOAT_EQ(zone.shape.radius, 40.0f);
      EXPECT_FLOAT_EQ(zone.angle, 0.4f);
      EXPECT_FLOAT_EQ(zone.pos.x, 50.0f);
    }
    if (step == 10) {
      EXPECT_EQ(mine->state, 100) << "the tenth growth step passes 1";
      EXPECT_FLOAT_EQ(mine->scale, 1.0f);
      EXPECT_EQ(mine->hittable, 1);
    }
  }
  ASSERT_FALSE(zoneFrames.empty());
  EXPECT_EQ(zoneFrames.front(), 11) << "the first zone comes the step after it has grown";
  EXPECT_EQ(zoneFrames.back(), 209) << "the last one the step before its stateFrame 200";
  EXPECT_EQ(zoneFrames.size(), 199u);
  EXPECT_GE(removedAt, 249);
  EXPECT_LE(removedAt, 250) << "40 fading steps, give or take the rounding of the fade";
}

// ---- through the in-game scene -----------------------------------------------------

// With the talks skipped, the scene freezes play for each cut-in in turn;
// the form is ready the step after the third one ends, and the timeline
// then opens the final fight.
TEST_F(Stage5FinalTest, TheSceneRunsTheCutInsOneAfterAnotherIntoTheFinalFight) {
  gSceneIndex = SCENE_GAME;
  gSceneInitRequest = 0;
  SetStageSection(SECTION_BOSS_TALK_2);
  gStage.chainInterval = 2;
  FinalFormIn(10, 0);
  std::vector<int> order;
  int frames = 0;
  for (; frames < 3000 && gStage.stageSection == SECTION_BOSS_TALK_2; ++frames) {
    RunFrame();
    const int cutin = gCutinRunning ? ActiveCutin() : -1;
    if (cutin >= 0 && (order.empty() || order.back() != cutin)) order.push_back(cutin);
  }
  EXPECT_EQ(order, (std::vector<int>{CUTIN_FINAL_FIRST, CUTIN_FINAL_SECOND, CUTIN_FINAL_THIRD}));
  ASSERT_EQ(gStage.stageSection, SECTION_SUB_BOSS) << "after " << frames << " frames";
  const Enemy* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_GE(boss->state, 100);
  EXPECT_EQ(gCutinRunning, 0);
  EXPECT_EQ(gStage.combatEnabled, 1);
  EXPECT_EQ(gStage.chainInterval, 2) << "kept from the boss fight";
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FINAL);
  EXPECT_EQ(gBgm.requested, BGM_FINAL_BOSS);
}

}  // namespace
