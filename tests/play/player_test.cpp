/*
 * Drives the heroine one frame at a time through StepPlayer with action words, and checks
 * movement, slow mode, the trail, hyper, the main shot, formation switching, the timers, score,
 * extends, Rbit reinforcement and the stage start. SetUp starts the stage and feeds an empty word,
 * so a test's first press counts as fresh. Hold repeats a word for several frames; Tap adds a
 * release frame, which the next press needs because hyper and formation buttons act only on a
 * fresh press. Tests that change gRun.stageIndex set it back to 0 before they end, because later
 * tests run at the test stage.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "play_core_fixture.h"
#include "stages/stage_registry.h"

namespace {

// Short names for the action bits; a word is any OR of them.
constexpr ActionMask kUp = ACTION_BIT_UP;
constexpr ActionMask kDown = ACTION_BIT_DOWN;
constexpr ActionMask kLeft = ACTION_BIT_LEFT;
constexpr ActionMask kRight = ACTION_BIT_RIGHT;
constexpr ActionMask kShot = ACTION_BIT_SHOT;
constexpr ActionMask kHyper = ACTION_BIT_HYPER;
constexpr ActionMask kSlow = ACTION_BIT_SLOW;
constexpr ActionMask kCycle = ACTION_BIT_FORMATION_CYCLE;
constexpr ActionMask kA = ACTION_BIT_FORMATION_A;
constexpr ActionMask kB = ACTION_BIT_FORMATION_B;
constexpr ActionMask kC = ACTION_BIT_FORMATION_C;

class PlayerTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    StartStage();
    // Starts the play input from an empty word, so the first word a test feeds reads as a new
    // press.
    SetPlayWord(0);
  }

  // Runs the heroine with the word for `frames` frames.
  static void Hold(ActionMask word, int frames) {
    for (int i = 0; i < frames; ++i) StepPlayer(word);
  }

  // Presses the word for one frame, then releases it for one.
  static void Tap(ActionMask word) {
    // The release step is what lets the next Tap count as a fresh press.
    StepPlayer(word);
    StepPlayer(0);
  }
};

// ---- movement and slow mode -------------------------------------------------------

struct MoveCase {
  ActionMask word;
  float dx;
  float dy;
};

// Diagonals move the full speed on each axis, with no scaling down; up with down cancels out; slow
// halves the speed, 5.75 / 2 = 2.875. Each case starts at the origin with the slow counter at
// zero, and the trailing empty step releases the keys.
TEST_F(PlayerTest, EachDirectionMovesByTheFormationSpeedAndDiagonalsByItOnBothAxes) {
  const float v = 5.75f;  // formation Front
  const MoveCase cases[] = {
      {kUp, 0, -v},          {kDown, 0, v},          {kLeft, -v, 0},      {kRight, v, 0},
      {kUp | kLeft, -v, -v}, {kDown | kRight, v, v}, {kUp | kDown, 0, 0}, {kUp | kSlow, 0, -v / 2},
  };
  for (const MoveCase& c : cases) {
    gPlayer.x = 0;
    gPlayer.y = 0;
    gPlayer.slowCounter = 0;
    StepPlayer(c.word);
    EXPECT_FLOAT_EQ(gPlayer.x, c.dx) << c.word;
    EXPECT_FLOAT_EQ(gPlayer.y, c.dy) << c.word;
    EXPECT_EQ(gPlayer.moving, c.dx != 0 || c.dy != 0 ? 1 : 0);
    StepPlayer(0);
  }
}

// 200 frames at 5.75 is far more than the distance to any edge, so she stops at the limits. x
// stays within ±250 of cameraX: with the camera at 40 the right edge is 290. y stays within ±300
// whatever the camera.
TEST_F(PlayerTest, TheHeroineStaysInsideTheFieldAroundTheCamera) {
  Hold(kUp | kLeft, 200);
  EXPECT_FLOAT_EQ(gPlayer.x, -250.0f);
  EXPECT_FLOAT_EQ(gPlayer.y, -300.0f);
  gStage.cameraX = 40.0f;
  Hold(kDown | kRight, 200);
  EXPECT_FLOAT_EQ(gPlayer.x, 290.0f);
  EXPECT_FLOAT_EQ(gPlayer.y, 300.0f);
}

// With auto-slow on, 23 frames of shot are not enough, the 24th frame turns slow mode on, and a
// single frame without the shot ends it.
TEST_F(PlayerTest, AutoSlowStartsOnThe24thShotFrameAndEndsWithOneFrameWithout) {
  gPlayer.autoSlow = 1;
  Hold(kShot, 23);
  EXPECT_FALSE(IsSlowMode(&gPlayer));
  StepPlayer(kShot);
  EXPECT_TRUE(IsSlowMode(&gPlayer));
  StepPlayer(0);
  EXPECT_FALSE(IsSlowMode(&gPlayer));
}

// The slow button slows at once. Ten more shot frames keep slow mode, with the counter at 34 after
// the eleventh frame. Once auto-slow is off, a shot-only frame ends slow mode.
TEST_F(PlayerTest, TheSlowButtonSlowsAtOnceAndTheShotKeepsItAfterward) {
  gPlayer.autoSlow = 1;
  StepPlayer(kSlow | kShot);
  EXPECT_TRUE(IsSlowMode(&gPlayer));
  Hold(kShot, 10);
  EXPECT_TRUE(IsSlowMode(&gPlayer));
  EXPECT_EQ(gPlayer.slowCounter, 34);
  gPlayer.autoSlow = 0;
  StepPlayer(kShot);
  EXPECT_FALSE(IsSlowMode(&gPlayer));
}

TEST_F(PlayerTest, WithoutAutoSlowTheShotNeverSlows) {
  Hold(kShot, 100);
  EXPECT_FALSE(IsSlowMode(&gPlayer));
  EXPECT_EQ(gPlayer.slowCounter, 0);
}

// The blend rises by 0.1 a frame: 0.1 after the first slow frame, 1 on the tenth, held at exactly
// 1 after that. Ten frames without slow bring it back to 0.
TEST_F(PlayerTest, TheSlowBlendGrowsOverTenFramesAndShrinksTheSame) {
  std::vector<float> blend;
  for (int i = 0; i < 12; ++i) {
    StepPlayer(kSlow);
    blend.push_back(gPlayer.slowBlend);
  }
  EXPECT_NEAR(blend[0], 0.1f, 1e-6);
  EXPECT_NEAR(blend[9], 1.0f, 1e-5);
  EXPECT_EQ(blend[11], 1.0f);
  Hold(0, 10);
  EXPECT_NEAR(gPlayer.slowBlend, 0.0f, 1e-5);
}

// ---- the trail ---------------------------------------------------------------------

TEST_F(PlayerTest, TheTrailRecordsOnlyMovesAndTravelsRigidlyInSlowMode) {
  // Standing still writes nothing, so the index stays 0. Each moving frame moves the index one
  // lower and stores her position from before the move: x 0 at LENGTH-1, then 5.75 at LENGTH-2. A
  // slow move adds no entry but shifts the stored entries by the move itself, 5.75 / 2 down.
  Hold(0, 5);
  EXPECT_EQ(gPlayer.trailIndex, 0);
  StepPlayer(kRight);
  EXPECT_EQ(gPlayer.trailIndex, PLAYER_TRAIL_LENGTH - 1);
  EXPECT_FLOAT_EQ(gPlayer.trail[PLAYER_TRAIL_LENGTH - 1].x, 0.0f);
  StepPlayer(kRight);
  EXPECT_EQ(gPlayer.trailIndex, PLAYER_TRAIL_LENGTH - 2);
  EXPECT_FLOAT_EQ(gPlayer.trail[PLAYER_TRAIL_LENGTH - 2].x, 5.75f);
  const TrailEntry before = gPlayer.trail[10];
  StepPlayer(kSlow | kDown);
  EXPECT_EQ(gPlayer.trailIndex, PLAYER_TRAIL_LENGTH - 2);
  EXPECT_FLOAT_EQ(gPlayer.trail[10].x, before.x);
  EXPECT_FLOAT_EQ(gPlayer.trail[10].y, before.y + 5.75f / 2);
}

// ---- hyper ---------------------------------------------------------------------

struct HyperCase {
  int style;
  float radiusAt240;
  float radiusAt360;
  int framesFrom240;
};

// For each style, the radius is read once at gauge 360 without hyper, then at 240 on the start
// frame. The frame count runs from that start until hyper ends, with the gauge ending at exactly
// 0: 240 for Orthodox and Maniac, 185 for Aggressive, 343 for Defensive. The 1000-frame cap only
// stops the loop if hyper never ends.
TEST_F(PlayerTest, HyperRadiusAndLengthFollowTheStyle) {
  const HyperCase cases[] = {
      {STYLE_ORTHODOX, 160, 280, 240},
      {STYLE_AGGRESSIVE, 120, 216, 185},
      {STYLE_DEFENSIVE, 240, 420, 343},
      {STYLE_MANIAC, 160, 280, 240},
  };
  for (const HyperCase& c : cases) {
    gPlayer.style = c.style;
    gPlayer.hyper = 0;
    gPlayer.hyperGauge = 360.0f;
    StepPlayer(0);
    EXPECT_FLOAT_EQ(gPlayer.hyperRadius, c.radiusAt360) << c.style;
    gPlayer.hyperGauge = 240.0f;
    StepPlayer(kHyper);
    ASSERT_EQ(gPlayer.hyper, 1) << c.style;
    EXPECT_FLOAT_EQ(gPlayer.hyperRadius, c.radiusAt240) << c.style;
    int frames = 0;
    while (gPlayer.hyper && frames < 1000) {
      StepPlayer(0);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesFrom240) << c.style;
    EXPECT_EQ(gPlayer.hyperGauge, 0.0f);
  }
}

// Hyper needs three things: a gauge of at least 240 (239.9 fails), a press after a frame without
// the button, and no conversation. The empty steps between the attempts make each later press
// fresh again.
TEST_F(PlayerTest, HyperNeedsAFullReadyGaugeAFreshPressAndNoConversation) {
  gPlayer.hyperGauge = 239.9f;
  StepPlayer(kHyper);
  EXPECT_EQ(gPlayer.hyper, 0);
  gPlayer.hyperGauge = 240.0f;
  StepPlayer(kHyper);  // still held: not a fresh press
  EXPECT_EQ(gPlayer.hyper, 0);
  StepPlayer(0);
  gConversationActive = 1;
  StepPlayer(kHyper);
  gConversationActive = 0;
  EXPECT_EQ(gPlayer.hyper, 0);
  StepPlayer(0);
  StepPlayer(kHyper);
  EXPECT_EQ(gPlayer.hyper, 1);
  EXPECT_EQ(gPlayer.hyperCount, 1);
  EXPECT_EQ(gPlayer.chainTimer, 0) << "the chain timer is held full from the next frame";
  StepPlayer(0);
  EXPECT_EQ(gPlayer.chainTimer, CHAIN_TIMER_FULL);
}

// The near bullet is 150 from her, inside the Orthodox radius of 160 at gauge 240, so it is
// cancelled; the far one is 200 away and stays. The two stars of the circle are attracted, the
// cancelled bullet leaves a big star, and one hyper balloon appears.
TEST_F(PlayerTest, HyperStartCancelsBulletsInItsRadiusAndCallsEveryStar) {
  EnemyBullet near = {};
  near.type = BULLET_SMALL;
  near.pos = {gPlayer.x + 150.0f, gPlayer.y};
  EnemyBullet far = near;
  far.pos = {gPlayer.x, gPlayer.y - 200.0f};
  gEnemyBullets.PushBack(near);
  gEnemyBullets.PushBack(far);
  SpawnStarCircle(&far.pos, 2, 0);
  gPlayer.hyperGauge = 240.0f;
  StepPlayer(kHyper);
  EXPECT_EQ(gEnemyBullets.Count(), 1u);
  EXPECT_FLOAT_EQ(gEnemyBullets[0].pos.y, far.pos.y);
  // The stars on the field fly to her; the cancelled bullet's star comes after.
  ASSERT_EQ(gStars.Count(), 3u);
  EXPECT_EQ(gStars[0].attracted, 1);
  EXPECT_EQ(gStars[1].attracted, 1);
  EXPECT_EQ(gStars[2].kind, STAR_BIG);
  EXPECT_EQ(gBalloons.Count(), 1u);
  EXPECT_EQ(gBalloons[0].kind, BALLOON_HYPER);
}

// The bullet trails sit above the field: the hyper reaches them through the
// cancel the stages layer installs, right after the bullets and hit zones.
TEST_F(PlayerTest, HyperStartCancelsTheBulletTrailsThroughTheInstalledCancel) {
  // Statics, so that the capture-free callback can write to them.
  static std::vector<std::pair<Point, float>> cancels;
  static size_t bulletsLeft;
  static size_t balloonsBefore;
  cancels.clear();
  InstallHyperTrailCancel([](Point centre, float radius) {
    // Records the call and the bullet and balloon counts at that moment, which shows the order:
    // bullets are cancelled before the call, and the balloon is added after it.
    cancels.push_back({centre, radius});
    bulletsLeft = gEnemyBullets.Count();
    balloonsBefore = gBalloons.Count();
  });
  EnemyBullet near = {};
  near.type = BULLET_SMALL;
  near.pos = {gPlayer.x, gPlayer.y - 20.0f};
  gEnemyBullets.PushBack(near);
  gPlayer.hyperGauge = 240.0f;
  StepPlayer(kHyper);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_FLOAT_EQ(cancels[0].first.x, gPlayer.x);
  EXPECT_FLOAT_EQ(cancels[0].first.y, gPlayer.y);
  EXPECT_FLOAT_EQ(cancels[0].second, gPlayer.hyperRadius);
  EXPECT_EQ(bulletsLeft, 0u) << "the bullets go first";
  EXPECT_EQ(balloonsBefore, 0u) << "the balloon comes after";
  EXPECT_EQ(gBalloons.Count(), 1u);

  // With no cancel installed, hyper still starts and the old callback is not called. The empty
  // step makes the next press fresh.
  InstallHyperTrailCancel(nullptr);  // none installed: the hyper still starts
  gPlayer.hyper = 0;
  gPlayer.hyperGauge = 240.0f;
  StepPlayer(0);
  StepPlayer(kHyper);
  EXPECT_EQ(gPlayer.hyper, 1);
  EXPECT_EQ(cancels.size(), 1u);
  // Puts the stages layer's installs back for the tests that follow.
  InstallStages();
}

// Without a running hyper, EndHyper adds no effect. With one, it clears the flag and the gauge and
// adds two effects.
TEST_F(PlayerTest, EndHyperStopsARunningHyperWithItsFlashOnly) {
  EndHyper(&gPlayer);
  EXPECT_TRUE(gEffects.Empty());
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = 300.0f;
  EndHyper(&gPlayer);
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gPlayer.hyperGauge, 0.0f);
  EXPECT_EQ(gEffects.Count(), 2u);
}

// On Easy the gauge reaches 10 after 60 frames, one unit every 6 frames, and stops at 240. With
// frame set to 0 the next step adds, and 239.5 lands on 240, not above it. On Hard the gauge does
// not grow on its own at all.
TEST_F(PlayerTest, OnEasyTheGaugeCreepsToTheReadyLevelOnly) {
  gRun.difficulty = DIFFICULTY_EASY;
  Hold(0, 60);
  EXPECT_FLOAT_EQ(gPlayer.hyperGauge, 10.0f);
  Hold(0, 2000);
  EXPECT_FLOAT_EQ(gPlayer.hyperGauge, 240.0f);
  gPlayer.hyperGauge = 239.5f;
  gPlayer.frame = 0;
  StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.hyperGauge, 240.0f);
  gRun.difficulty = DIFFICULTY_HARD;
  gPlayer.hyperGauge = 0.0f;
  Hold(0, 60);
  EXPECT_EQ(gPlayer.hyperGauge, 0.0f);
}

// The ready glow reaches 1 within 30 frames while the gauge is at or above 240. The aura alpha is
// still 0 on the hyper start frame and reaches 0.5 five frames later, 0.1 a frame. Dropping the
// gauge to 100 takes the glow to 0 in one step.
TEST_F(PlayerTest, TheReadyGlowAndAuraAlphaRiseOnlyWhileTheirStateHolds) {
  gPlayer.hyperGauge = 250.0f;
  Hold(0, 30);
  EXPECT_FLOAT_EQ(gPlayer.readyGlow, 1.0f);
  StepPlayer(kHyper);
  EXPECT_EQ(gPlayer.auraAlpha, 0.0f) << "the alpha step comes before the start";
  Hold(0, 5);
  EXPECT_NEAR(gPlayer.auraAlpha, 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(gPlayer.readyGlow, 1.0f) << "the gauge is still above the ready level";
  gPlayer.hyperGauge = 100.0f;
  StepPlayer(0);
  EXPECT_EQ(gPlayer.readyGlow, 0.0f);
}

// ---- shots -------------------------------------------------------------------------

// The heroine's own shots (the Rbits fire theirs into the same pool).
size_t MainShots(int kind = SHOT_MAIN) {
  // Counts the shots of one kind in the shared pool.
  size_t count = 0;
  for (const PlayerShot& shot : gPlayerShots) count += shot.kind == kind ? 1 : 0;
  return count;
}

// Seven volleys of four make 28.
TEST_F(PlayerTest, TheMainShotFiresFourEveryFifthFrameAndGoesOn31FramesAfterRelease) {
  StepPlayer(kShot);
  EXPECT_EQ(MainShots(), 4u);
  Hold(0, 40);
  EXPECT_EQ(MainShots(), 28u);  // volleys at frames 0, 5, ..., 30
}

// The two middle shots sway by w = sin((frame mod 50) / 50) x pi/16: the sine
// of the plain number, not of a turn, so frame 25 gives sin(0.5) x pi/16.
// The volley comes in the order: +w, -w from her position, then straight
// from 8 to her right and 8 to her left.
TEST_F(PlayerTest, TheMainShotSwaysByTheSineOfThePlainFrameFraction) {
  struct Case {
    int frame;
    float sway;
  };
  // The sway is sin((frame mod 50) / 50) × π/16. At frame 25: sin(0.5) = 0.47943, and × 0.19635
  // gives 0.094135. At frame 40: sin(0.8) = 0.71736, giving 0.140853.
  const Case kCases[] = {{0, 0.0f}, {25, 0.0941350f}, {40, 0.1408525f}};
  for (const Case& c : kCases) {
    gPlayerShots.Clear();
    gPlayer.frame = c.frame;
    // Stage frame 0 makes this step a firing frame; gPlayer.frame alone sets the sway.
    gStage.stageFrame = 0;
    gPlayer.x = 10.0f;
    gPlayer.y = 100.0f;
    StepPlayer(kShot);
    std::vector<const PlayerShot*> shots;
    for (const PlayerShot& shot : gPlayerShots) {
      if (shot.kind == SHOT_MAIN) shots.push_back(&shot);
    }
    ASSERT_EQ(shots.size(), 4u) << c.frame;
    // Straight up as a float, since up is negative y.
    const float kUpward = -1.5707964f;
    const float kAngles[4] = {kUpward + c.sway, kUpward - c.sway, kUpward, kUpward};
    // The two straight shots sit 8 to either side of her x of 10.
    const float kXs[4] = {10.0f, 10.0f, 18.0f, 2.0f};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(shots[i]->angle, kAngles[i], 1e-6f) << c.frame << " shot " << i;
      EXPECT_FLOAT_EQ(shots[i]->pos.x, kXs[i]) << c.frame << " shot " << i;
      EXPECT_FLOAT_EQ(shots[i]->pos.y, 100.0f) << c.frame << " shot " << i;
    }
    StepPlayer(0);
  }
}

TEST_F(PlayerTest, NoMainShotForManiacFormationsWithoutItOrWhileFireIsOff) {
  struct Case {
    int style;
    int formation;
    uint8_t fire;
  };
  // Three cases, each with no main shot: a Maniac style, the Sword formation, and the stage's fire
  // switched off.
  const Case cases[] = {
      {STYLE_MANIAC, FORMATION_FRONT, 1}, {STYLE_ORTHODOX, FORMATION_SWORD, 1}, {STYLE_ORTHODOX, FORMATION_FRONT, 0}};
  for (const Case& c : cases) {
    gPlayerShots.Clear();
    gPlayer.style = c.style;
    gPlayer.currentFormation = c.formation;
    gStage.fireEnabled = c.fire;
    Hold(kShot, 20);
    EXPECT_EQ(MainShots(), 0u) << c.style << " " << c.formation;
  }
}

TEST_F(PlayerTest, InHyperTheMainShotTakesItsHyperKind) {
  gPlayer.hyperGauge = 300.0f;
  StepPlayer(kShot | kHyper);  // the volley of this frame leaves before the hyper starts
  EXPECT_EQ(MainShots(SHOT_MAIN), 4u);
  Hold(kShot, 5);
  EXPECT_EQ(MainShots(SHOT_MAIN_HYPER), 4u);
}

// ---- formations ----------------------------------------------------------------------

struct SwitchCase {
  int mode;
  ActionMask word;
  int slot;
};

// The slot indexes Front, Ria, Fire. Cycle mode takes only the cycle button, and direct mode only
// the letter buttons. With two letters held the later one in A, B, C order wins: A with B gives 1,
// and A or B with C gives 2. In both mode, cycle and then A ends on slot 0.
TEST_F(PlayerTest, FormationButtonsFollowTheChangeMode) {
  const SwitchCase cases[] = {
      {FORMATION_CHANGE_CYCLE, kCycle, 1},     {FORMATION_CHANGE_CYCLE, kC, 0},
      {FORMATION_CHANGE_DIRECT, kCycle, 0},    {FORMATION_CHANGE_DIRECT, kC, 2},
      {FORMATION_CHANGE_DIRECT, kA | kC, 2},   {FORMATION_CHANGE_DIRECT, kB | kC, 2},
      {FORMATION_CHANGE_DIRECT, kA | kB, 1},   {FORMATION_CHANGE_BOTH, kCycle, 1},
      {FORMATION_CHANGE_BOTH, kCycle | kA, 0},  // the direct switch comes last
  };
  const int ids[] = {FORMATION_FRONT, FORMATION_RIA, FORMATION_FIRE};
  for (const SwitchCase& c : cases) {
    gPlayer.changeMode = c.mode;
    gPlayer.slot = 0;
    gPlayer.currentFormation = FORMATION_FRONT;
    Tap(c.word);
    EXPECT_EQ(gPlayer.slot, c.slot) << c.mode << " " << c.word;
    EXPECT_EQ(gPlayer.currentFormation, ids[c.slot]);
  }
}

// Choosing the slot she already has keeps slot 0 and sends every unit that is not captured flying,
// inactive unit 11 included. It also centres the formation on her x and points it straight up.
TEST_F(PlayerTest, ChoosingTheCurrentSlotCallsEveryFreeRbitBack) {
  gPlayer.changeMode = FORMATION_CHANGE_DIRECT;
  gPlayer.units[0].state = RBIT_CAPTURED;
  gPlayer.units[11].active = 0;
  gPlayer.x = 30.0f;
  SetPlayWord(kA);  // the control alone: the formation's own update would move the units on
  ControlPlayer(&gPlayer, 0);
  EXPECT_EQ(gPlayer.slot, 0);
  EXPECT_EQ(gPlayer.units[0].state, RBIT_CAPTURED);
  EXPECT_EQ(gPlayer.units[1].state, RBIT_FLYING);
  EXPECT_EQ(gPlayer.units[11].state, RBIT_FLYING);  // inactive units too
  EXPECT_FLOAT_EQ(gPlayer.formationCentreX, 30.0f);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, -MATH_PI_F / 2);
}

// Each Tap tries a switch or hyper; none of them changes slot, formation or hyper while the final
// formation is held.
TEST_F(PlayerTest, WithTheFinalFormationNoSwitchAndNoHyperWorks) {
  gPlayer.slot = FORMATION_SLOT_FINAL;
  gPlayer.currentFormation = FORMATION_FINAL;
  gPlayer.hyperGauge = 300.0f;
  for (ActionMask word : {kCycle, kA, kB, kC, kHyper}) Tap(word);
  EXPECT_EQ(gPlayer.slot, FORMATION_SLOT_FINAL);
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FINAL);
  EXPECT_EQ(gPlayer.hyper, 0);
  int wings = 0;
  for (const Effect& e : gEffects) wings += e.type == EFFECT_WING_LEFT || e.type == EFFECT_WING_RIGHT;
  EXPECT_GT(wings, 0) << "the final formation's wings follow her";
}

// ---- timers, score and extends --------------------------------------------------------

TEST_F(PlayerTest, TheChainTimerFallsByTheIntervalAndBreaksTheChainAtZero) {
  // With interval 2, four frames lower the timer by 2, from 4 to 2. While chainTimerRunning is 0
  // it does not move. With interval 1 it goes from 2 to 1 and the chain is kept, then to 0 and the
  // chain breaks.
  gPlayer.chain = 12;
  gPlayer.chainTimer = 4;
  gStage.chainInterval = 2;
  gStage.stageFrame = 0;
  Hold(0, 4);
  EXPECT_EQ(gPlayer.chainTimer, 2);
  gStage.chainTimerRunning = 0;
  Hold(0, 4);
  EXPECT_EQ(gPlayer.chainTimer, 2);
  gStage.chainTimerRunning = 1;
  gStage.chainInterval = 1;
  Hold(0, 1);
  EXPECT_EQ(gPlayer.chain, 12);
  Hold(0, 1);
  EXPECT_EQ(gPlayer.chain, 0);
}

// Positive values count down and stop at 0: 3 becomes 0 within 5 frames. Negative values count up:
// -3 becomes -1 after 2 frames.
TEST_F(PlayerTest, InvincibilityCountsTowardZeroFromEitherSide) {
  gPlayer.invincibility = 3;
  Hold(0, 5);
  EXPECT_EQ(gPlayer.invincibility, 0);
  gPlayer.invincibility = -3;
  Hold(0, 2);
  EXPECT_EQ(gPlayer.invincibility, -1);
}

// Stage 0, the test stage, is left out and the current stage counts through stageScore: 10 + 20 +
// 5 = 35. The 1000 and 400 are not added.
TEST_F(PlayerTest, TheTotalScoreAddsEarlierStagesButNeverTheTestStage) {
  gRun.stageIndex = 3;
  gReplayHeader.stages[0].score = 1000;
  gReplayHeader.stages[1].score = 10;
  gReplayHeader.stages[2].score = 20;
  gReplayHeader.stages[3].score = 400;
  ResetStageState();  // the stage start takes the earlier stages' scores
  gPlayer.stageScore = 5;
  StepPlayer(0);
  EXPECT_EQ(gPlayer.totalScore, 35u);
  gRun.stageIndex = 0;
}

struct ExtendCase {
  int32_t score;
  int lives;
  int index;
  int livesAfter;
  int indexAfter;
  size_t balloons;
};

TEST_F(PlayerTest, ExtendsComeAtTheirThresholdsOneAFrame) {
  // Index 0 extends at 1,000,000 and index 1 at 2,500,000. A score of 30,000,000 still gives only
  // one extend per frame. With 9 lives the index advances but no life and no balloon are added.
  // Index 12 still extends, while at index 13 even the largest int32 gives nothing.
  const ExtendCase cases[] = {
      {999999, 2, 0, 2, 0, 0},  {1000000, 2, 0, 3, 1, 1},    {2500000, 2, 1, 3, 2, 1},      {30000000, 2, 0, 3, 1, 1},
      {1000000, 9, 0, 9, 1, 0}, {30000000, 2, 12, 3, 13, 1}, {2147483647, 2, 13, 2, 13, 0},
  };
  for (const ExtendCase& c : cases) {
    gBalloons.Clear();
    gPlayer.stageScore = c.score;
    gPlayer.lives = c.lives;
    gPlayer.extendIndex = c.index;
    StepPlayer(0);
    EXPECT_EQ(gPlayer.lives, c.livesAfter) << c.score;
    EXPECT_EQ(gPlayer.extendIndex, c.indexAfter) << c.score;
    EXPECT_EQ(gBalloons.Count(), c.balloons) << c.score;
  }
}

TEST_F(PlayerTest, NoExtendInTheResultSections) {
  // In both sections a 1,000,000 score leaves the extend index at 0.
  for (int section : {SECTION_NONE, SECTION_RESULT}) {
    gStage.stageSection = section;
    gPlayer.stageScore = 1000000;
    gPlayer.extendIndex = 0;
    StepPlayer(0);
    EXPECT_EQ(gPlayer.extendIndex, 0);
  }
}

// ---- Rbit reinforcement ----------------------------------------------------------------

struct ReinforceCase {
  int difficulty;
  int style;
  int count;
  int stars;
  int countAfter;
};

TEST_F(PlayerTest, StarsBuyTwoRbitsAtTheDifficultysThreshold) {
  // Starting at 6 Rbits, the star counts that buy two are Easy 80 (79 is too few), Normal 120,
  // Hard 160 and Super 220. At 8 Rbits, Normal gains at 150 while Super does not at 279. Orthodox
  // stops at 10 even with 999 stars, while Maniac goes from 10 to 12 at 180. The star counter
  // resets to 0 only when Rbits are gained.
  const ReinforceCase cases[] = {
      {DIFFICULTY_EASY, STYLE_ORTHODOX, 6, 80, 8},     {DIFFICULTY_EASY, STYLE_ORTHODOX, 6, 79, 6},
      {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 6, 120, 8},  {DIFFICULTY_HARD, STYLE_ORTHODOX, 6, 160, 8},
      {DIFFICULTY_SUPER, STYLE_ORTHODOX, 6, 220, 8},   {DIFFICULTY_SUPER, STYLE_ORTHODOX, 8, 279, 8},
      {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 8, 150, 10}, {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 10, 999, 10},
      {DIFFICULTY_NORMAL, STYLE_MANIAC, 10, 180, 12},
  };
  for (const ReinforceCase& c : cases) {
    gRun.difficulty = c.difficulty;
    gPlayer.style = c.style;
    gPlayer.rbitCount = c.count;
    // The active flags are made to match the count, so the new units go into the next free
    // entries.
    for (int i = 0; i < RBIT_UNIT_COUNT; ++i) gPlayer.units[i].active = i < c.count;
    gPlayer.starsSinceRbitGain = c.stars;
    UpdateRbitReinforcement(&gPlayer, gPlayer.units);
    EXPECT_EQ(gPlayer.rbitCount, c.countAfter) << c.difficulty << " " << c.count << " " << c.stars;
    EXPECT_EQ(gPlayer.starsSinceRbitGain, c.countAfter > c.count ? 0 : c.stars);
  }
}

TEST_F(PlayerTest, NewRbitsEnterFromBelowAlternatingSidesAndNeverPastTwelve) {
  // Each new unit takes the entry at the current count. The seventh enters at x -200 and the
  // eighth at x 200, both at y 320 and flying. At 12 no unit is added.
  gPlayer.rbitCount = 6;
  AddRbit(&gPlayer, gPlayer.units);
  AddRbit(&gPlayer, gPlayer.units);
  EXPECT_FLOAT_EQ(gPlayer.units[6].x, -200.0f);  // the seventh from the left
  EXPECT_FLOAT_EQ(gPlayer.units[7].x, 200.0f);
  EXPECT_FLOAT_EQ(gPlayer.units[7].y, 320.0f);
  EXPECT_EQ(gPlayer.units[7].state, RBIT_FLYING);
  gPlayer.rbitCount = 12;
  AddRbit(&gPlayer, gPlayer.units);
  EXPECT_EQ(gPlayer.rbitCount, 12);
}

TEST_F(PlayerTest, AnUnarmedRunIsNeverReinforced) {
  // With Unarmed as the first formation, 1000 stars still leave the six starting Rbits.
  gPlayer.formationIds[0] = FORMATION_UNARMED;
  gPlayer.starsSinceRbitGain = 1000;
  UpdateRbitReinforcement(&gPlayer, gPlayer.units);
  EXPECT_EQ(gPlayer.rbitCount, 6);
}

// ---- stage start -----------------------------------------------------------------------

TEST_F(PlayerTest, StageStartTakesTheRunsOptionsAndTheStagesStartRecord) {
  // Lives, Rbit count and extend index come from the stage's start record; style, auto-slow and
  // change mode come from the replay header. Slot 3 always holds the final formation, and the run
  // starts in Front. With 8 Rbits, units 0 to 7 are active, unit 8 is inactive but still in
  // formation, and the units start at y 160.
  gRun.stageIndex = 2;
  gReplayHeader.stages[2].startLives = 4;
  gReplayHeader.stages[2].startRbits = 8;
  gReplayHeader.stages[2].startExtendIndex = 3;
  gReplayHeader.style = STYLE_DEFENSIVE;
  gReplayHeader.slow = 1;
  gReplayHeader.control = FORMATION_CHANGE_CYCLE;
  InitPlayer(&gPlayer, 0, StagePlayerStart(gRun.stageIndex));
  EXPECT_EQ(gPlayer.lives, 4);
  EXPECT_EQ(gPlayer.rbitCount, 8);
  EXPECT_EQ(gPlayer.extendIndex, 3);
  EXPECT_EQ(gPlayer.style, STYLE_DEFENSIVE);
  EXPECT_EQ(gPlayer.autoSlow, 1);
  EXPECT_EQ(gPlayer.changeMode, FORMATION_CHANGE_CYCLE);
  EXPECT_EQ(gPlayer.formationIds[3], FORMATION_FINAL);
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FRONT);
  EXPECT_EQ(gPlayer.units[7].active, 1);
  EXPECT_EQ(gPlayer.units[8].active, 0);
  EXPECT_EQ(gPlayer.units[8].state, RBIT_IN_FORMATION);
  EXPECT_FLOAT_EQ(gPlayer.units[0].y, 160.0f);
  EXPECT_EQ(gPlayer.state, PLAYER_ACTIVE);
  gRun.stageIndex = 0;
}

}  // namespace
