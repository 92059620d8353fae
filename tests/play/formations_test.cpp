// The formation table, the Rbit operations every formation shares, the
// formation state rules that a single flight does not show, the catapult
// shot and the hand-over of the final formation.
#include <cwchar>
#include <string>

#include "archive/archive_test_support.h"
#include "formations_fixture.h"
#include "support/bmp_writer.h"

namespace {

// Expected angles are worked out in the same float pi that the code under test uses.
constexpr float kPi = MATH_PI_F;

// ---- the table -------------------------------------------------------------------

TEST_F(FormationsTest, TheTableDefinesIds1To31And49WithTheirCallbacks) {
  // Walks every row of the table, including the undefined ones. Only ids 1 to 31 and
  // FORMATION_FINAL should be defined, and only those should have callbacks.
  for (int id = 0; id < FORMATION_ROW_COUNT; ++id) {
    const bool defined = (id >= 1 && id <= 31) || id == FORMATION_FINAL;
    EXPECT_EQ(gFormations[id].defined, defined ? 1 : 0) << id;
    EXPECT_EQ(gRbitUpdateTable[id] != nullptr, defined) << id;
    EXPECT_EQ(gRbitDrawTable[id] != nullptr, defined) << id;
    EXPECT_EQ(gFormations[id].traits & 1, 0) << "bit 1 is set in no row";
  }
  // The four formations without Rbits share the empty update and the no-draw callback. Their fire
  // period of 9999 is never reached by a stage frame multiple in a normal run.
  for (int id : {FORMATION_UNARMED, FORMATION_FAMILIAR, FORMATION_COMET, FORMATION_SATELLITE}) {
    EXPECT_EQ(gRbitUpdateTable[id], &UpdateFormationEmpty) << id;
    EXPECT_EQ(gRbitDrawTable[id], &DrawNoRbits) << id;
    EXPECT_EQ(gFormations[id].firePeriod, 9999);
  }
  EXPECT_EQ(gRbitDrawTable[FORMATION_CATAPULT], &DrawCatapultRbits);
  EXPECT_EQ(gRbitDrawTable[FORMATION_FINAL], &DrawFinalRbits);
  EXPECT_EQ(gRbitUpdateTable[FORMATION_FINAL], &UpdateFormationFinal);
  EXPECT_EQ(gRbitDrawTable[FORMATION_WIPER], &DrawRbits);
  EXPECT_EQ(gRbitUpdateTable[FORMATION_3WAY], &UpdateFormationThreeWay);
  // An id just below or just past the table comes back as a row marked undefined.
  EXPECT_EQ(FormationRow(-1).defined, 0);
  EXPECT_EQ(FormationRow(FORMATION_ROW_COUNT).defined, 0);
}

// Mirrors the fields of a Formation row that the next test compares.
struct RowCase {
  int id;
  const wchar_t* name;
  const wchar_t* form;
  const wchar_t* caption;
  int price;
  float heroine;
  float rbit;
  int mainShot;
  int period;
  int kind;
  float falloff;
  int stars;
  int traits;
};

TEST_F(FormationsTest, RowsCarryTheirNamesPicturesAndValues) {
  // A sample of rows. The names are compared exactly with EXPECT_STREQ, so the trailing spaces in
  // rows 26, 27 and 28 are part of the expected names.
  const RowCase cases[] = {
      {1, L"フロント", L".\\model\\FORM\\form_front.bmp", L".\\model\\FORM\\caption_front.bmp", 0, 5.75f, 6.75f, 1, 11,
       3, 0.02f, 0, 50},
      {4, L"ファイア", L".\\model\\FORM\\form_fire.bmp", L".\\model\\FORM\\caption_fire.bmp", 0, 3.6f, 6.75f, 1, 13, 3,
       0.03f, 1, 522},
      {8, L"３ウェイ", L".\\model\\FORM\\form_3way.bmp", L".\\model\\FORM\\caption_3way.bmp", 800, 5.75f, 6.75f, 1, 10,
       3, 0.0f, 0, 12},
      {16, L"カタパルト", L".\\model\\FORM\\form_catapult.bmp", L".\\model\\FORM\\caption_catapult.bmp", 2000, 4.0f,
       6.75f, 1, 26, 0, 0.04f, 2, 584},
      {17, L"ブリンガー", L".\\model\\FORM\\form_bringer.bmp", L".\\model\\FORM\\caption_bringer.bmp", 1500, 4.0f,
       6.75f, 0, 5, 11, 0.06f, 2, 704},
      {21, L"すっぴん", L".\\model\\FORM\\form_unarmed.bmp", L".\\model\\FORM\\caption_unarmed.bmp", 100, 7.5f, 6.75f,
       1, 9999, 0, 0.0f, 3, 0},
      {26, L"ファミリア ", L".\\model\\FORM\\form_unarmed.bmp", L".\\model\\FORM\\caption_noentry.bmp", 1500, 5.75f,
       6.75f, 1, 9999, 0, 0.0f, 0, 0},
      {27, L"チャイルド ", L".\\model\\FORM\\form_child.bmp", L".\\model\\FORM\\caption_child.bmp", 1500, 5.75f, 7.5f,
       1, 12, 3, 0.05f, 0, 320},
      {28, L"チェーンソー ", L".\\model\\FORM\\form_chainsaw.bmp", L".\\model\\FORM\\caption_chainsaw.bmp", 1500, 4.0f,
       6.75f, 0, 2, 5, 0.02f, 1, 1728},
      {49, L"ファイナル", L".\\model\\FORM\\form_unarmed.bmp", L".\\model\\FORM\\caption_noentry.bmp", 9999, 5.75f,
       6.75f, 0, 10, 13, 0.0f, 0, 0},
  };
  // Each check carries the row id, so a failure names the row.
  for (const RowCase& c : cases) {
    const Formation& row = gFormations[c.id];
    EXPECT_STREQ(row.name, c.name) << c.id;
    EXPECT_STREQ(row.formPicture, c.form) << c.id;
    EXPECT_STREQ(row.captionPicture, c.caption) << c.id;
    EXPECT_EQ(row.price, c.price) << c.id;
    // The float fields use EXPECT_FLOAT_EQ, which allows a few ULPs of rounding.
    EXPECT_FLOAT_EQ(row.heroineSpeed, c.heroine) << c.id;
    EXPECT_FLOAT_EQ(row.rbitSpeed, c.rbit) << c.id;
    EXPECT_EQ(row.mainShot, c.mainShot) << c.id;
    EXPECT_EQ(row.firePeriod, c.period) << c.id;
    EXPECT_EQ(row.shotKind, c.kind) << c.id;
    EXPECT_FLOAT_EQ(row.damageFalloff, c.falloff) << c.id;
    EXPECT_EQ(row.extraKillStars, c.stars) << c.id;
    EXPECT_EQ(row.traits, c.traits) << c.id;
  }
}

TEST_F(FormationsTest, FormationPicturesReloadIntoTheGivenHandlesAndReportFailures) {
  archive_test::TempFolder folder;
  // The two pictures differ in width (24 and 32), so the width reported for a handle shows which
  // file is behind it.
  folder.WriteFile("model/FORM/form_wall.bmp", MakeBmp(24, 8, 24, 0x102030, 0x102030));
  folder.WriteFile("model/FORM/caption_wall.bmp", MakeBmp(32, 8, 24, 0x102030, 0x102030));
  // Makes the temporary folder the working folder, so the relative model paths in the table
  // resolve into it.
  archive_test::WorkingFolderScope scope(folder.path());
  int form = -1;
  int caption = -1;
  EXPECT_TRUE(LoadFormationPictures(FORMATION_WALL, &form, &caption));
  ASSERT_NE(form, -1);
  ASSERT_NE(caption, -1);
  // The number of live textures after the first load, used as the baseline.
  const int textures = Headless().LiveTextures();
  // Loading again into the same handles leaves the count unchanged, which shows the old textures
  // are released when the new ones come in.
  EXPECT_TRUE(LoadFormationPictures(FORMATION_WALL, &form, &caption));
  EXPECT_EQ(Headless().LiveTextures(), textures) << "the first pictures were released";
  int width = 0;
  int height = 0;
  GetImageSize(caption, &width, &height);
  EXPECT_EQ(width, 32);
  // A null form pointer is skipped, and the call still reports success for the caption.
  EXPECT_TRUE(LoadFormationPictures(FORMATION_WALL, nullptr, &caption)) << "a null handle is skipped";
  // A formation whose pictures are missing: the old picture is still released.
  EXPECT_FALSE(LoadFormationPictures(FORMATION_FRONT, &form, nullptr));
  // On failure the form handle is set to -1, and one texture fewer is live: the old form picture
  // was released. The caption was passed as null, so it is untouched.
  EXPECT_EQ(form, -1);
  EXPECT_EQ(Headless().LiveTextures(), textures - 1);
  // The caption handle still holds a texture, so it is released here.
  DeleteHandle(caption);
}

// ---- shared Rbit operations ------------------------------------------------------

TEST_F(FormationsTest, AFlyingUnitCountsAsArrivedWithin20OfItsTargetAndIsNotSnapped) {
  gPlayer.currentFormation = FORMATION_CHILD;  // Rbit speed 7.5
  RbitUnit unit = {};
  unit.state = RBIT_FLYING;
  unit.x = 0.0f;
  unit.y = 0.0f;
  const Point target = {0.0f, -30.0f};
  // A unit moves toward its target by the formation's Rbit speed and aims along its path. From (0,
  // 0) toward (0, -30) at 7.5 it reaches y -7.5 and aims at -pi/2. With 22.5 still left, which is
  // over 20, it keeps flying. The second move leaves 15, so it counts as arrived, but it stays at
  // y -15 and is not snapped onto -30.
  MoveRbitToSlot(&unit, &gPlayer, &target);
  EXPECT_FLOAT_EQ(unit.y, -7.5f);
  EXPECT_NEAR(unit.x, 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(unit.aimAngle, -kPi / 2);
  EXPECT_EQ(unit.state, RBIT_FLYING) << "22.5 away";
  MoveRbitToSlot(&unit, &gPlayer, &target);
  EXPECT_FLOAT_EQ(unit.y, -15.0f);
  EXPECT_EQ(unit.state, RBIT_IN_FORMATION) << "15 away";
}

TEST_F(FormationsTest, ACapturedUnitCirclesItsCaptorAndFliesBackWhenItIsGone) {
  Enemy captor = {};
  captor.id = 123;
  captor.pos = {50.0f, -40.0f};
  gEnemies.push_back(captor);
  RbitUnit unit = {};
  unit.state = RBIT_CAPTURED;
  unit.captorId = 123;
  unit.aimAngle = 1.0f;
  struct Case {
    int style;
    int frame;
    float radius;
    int places;
  };
  // Each style has its own radius and number of places around the captor. Index 3 sits at theta =
  // 3 / places x 2 pi; for Maniac that is pi/2, giving (50, -12). The stage frame differs between
  // cases but does not enter the expected position.
  for (const Case& c :
       {Case{STYLE_MANIAC, 0, 28.0f, 12}, Case{STYLE_ORTHODOX, 8, 30.0f, 10}, Case{STYLE_DEFENSIVE, 17, 28.0f, 10}}) {
    gPlayer.style = c.style;
    gStage.stageFrame = c.frame;
    MoveCapturedRbit(&unit, &gPlayer, 3);
    const float theta = 3.0f / static_cast<float>(c.places) * 2.0f * kPi;
    EXPECT_NEAR(unit.x, 50.0f + c.radius * std::cos(theta), 1e-4) << c.style;
    EXPECT_NEAR(unit.y, -40.0f + c.radius * std::sin(theta), 1e-4) << c.style;
    EXPECT_EQ(unit.state, RBIT_CAPTURED);
    // A captured unit keeps its aim.
    EXPECT_FLOAT_EQ(unit.aimAngle, 1.0f);
  }
  // Once the captor is gone from gEnemies, the next call turns the unit back to flying without
  // moving it in that call.
  gEnemies.clear();
  const float x = unit.x;
  MoveCapturedRbit(&unit, &gPlayer, 3);
  EXPECT_EQ(unit.state, RBIT_FLYING);
  EXPECT_EQ(unit.x, x);
}

TEST_F(FormationsTest, CapturedUnitsStayCountedButNeitherFlyNorFire) {
  Enemy captor = {};
  captor.id = 150;
  captor.pos = {0.0f, -100.0f};
  gEnemies.push_back(captor);
  FlyFormation(FORMATION_FRONT, 6);
  // Thirty steps let the six units fly in before one of them is captured.
  for (int i = 0; i < 30; ++i) StepPlayer(kShot);
  gPlayer.units[2].state = RBIT_CAPTURED;
  gPlayer.units[2].captorId = 150;
  gPlayerShots.Clear();
  gStage.stageFrame = 33;  // a volley frame of Front
  StepPlayer(kShot);
  // Six units with one of them captured give a volley of five.
  EXPECT_EQ(RbitShots().size(), 5u);
  // Unit 2 circles its captor at radius 28 among ten places, at theta = 2/10 x 2 pi.
  EXPECT_NEAR(gPlayer.units[2].y, -100.0f + 28.0f * std::sin(2.0f / 10.0f * 2.0f * kPi), 1e-3);
  gEnemies.clear();
  StepPlayer(kShot);
  EXPECT_EQ(gPlayer.units[2].state, RBIT_FLYING) << "the captor is gone: it flies back";
}

TEST_F(FormationsTest, NewUnitsEnterBelowTheFieldRightForAnEvenCountLeftForAnOdd) {
  gPlayer.rbitCount = 6;
  gPlayer.units[6].aimAngle = 0.5f;
  gStage.cameraX = 100.0f;
  // AddRbit activates the slot at index rbitCount (units[6] here) and raises the count to 7.
  AddRbit(&gPlayer, gPlayer.units);
  EXPECT_EQ(gPlayer.rbitCount, 7);
  EXPECT_EQ(gPlayer.units[6].active, 1);
  EXPECT_EQ(gPlayer.units[6].state, RBIT_FLYING);
  // An odd count enters at x -200 and the next, even one at x +200. Both sit at y 320, and the
  // camera offset of 100 does not shift them.
  EXPECT_FLOAT_EQ(gPlayer.units[6].x, -200.0f) << "the seventh from the left, camera or not";
  EXPECT_FLOAT_EQ(gPlayer.units[6].y, 320.0f);
  // The new unit keeps whatever aim its slot already had.
  EXPECT_FLOAT_EQ(gPlayer.units[6].aimAngle, 0.5f);
  AddRbit(&gPlayer, gPlayer.units);
  EXPECT_FLOAT_EQ(gPlayer.units[7].x, 200.0f);
  gPlayer.rbitCount = RBIT_UNIT_COUNT;
  AddRbit(&gPlayer, gPlayer.units);
  // At RBIT_UNIT_COUNT, AddRbit changes nothing.
  EXPECT_EQ(gPlayer.rbitCount, RBIT_UNIT_COUNT) << "never past the twelve units";
  // Puts the camera back to 0.
  gStage.cameraX = 0.0f;
}

struct ReinforcementCase {
  int difficulty;
  int style;
  int count;
  // The difficulty, style and current unit count select the threshold. Orthodox is refused at 10
  // units and Maniac at 12.
  int threshold;  // stars needed; 0: refused whatever the stars
};

TEST_F(FormationsTest, ReinforcementAddsTwoUnitsForTheDifficultysStarThreshold) {
  const ReinforcementCase cases[] = {
      {DIFFICULTY_EASY, STYLE_ORTHODOX, 6, 80},   {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 6, 120},
      {DIFFICULTY_HARD, STYLE_ORTHODOX, 6, 160},  {DIFFICULTY_SUPER, STYLE_ORTHODOX, 6, 220},
      {DIFFICULTY_EASY, STYLE_ORTHODOX, 8, 100},  {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 8, 150},
      {DIFFICULTY_HARD, STYLE_ORTHODOX, 8, 200},  {DIFFICULTY_SUPER, STYLE_ORTHODOX, 8, 280},
      {DIFFICULTY_NORMAL, STYLE_ORTHODOX, 10, 0}, {DIFFICULTY_NORMAL, STYLE_MANIAC, 10, 180},
      {DIFFICULTY_NORMAL, STYLE_MANIAC, 12, 0},
  };
  for (const ReinforcementCase& c : cases) {
    gRun.difficulty = c.difficulty;
    gPlayer.style = c.style;
    gPlayer.formationIds[0] = FORMATION_FRONT;
    gPlayer.x = -10.0f;
    // Refused rows get 1000 stars, far above any listed threshold, to show that the stars alone do
    // not decide.
    const int enough = c.threshold > 0 ? c.threshold : 1000;
    gPlayer.rbitCount = c.count;
    // One star below the threshold leaves the count unchanged.
    gPlayer.starsSinceRbitGain = enough - 1;
    // The balloons are cleared so that the count below sees only this row's balloon.
    gBalloons.Clear();
    UpdateRbitReinforcement(&gPlayer, gPlayer.units);
    EXPECT_EQ(gPlayer.rbitCount, c.count) << c.difficulty << " " << c.count << ": one star short";
    gPlayer.starsSinceRbitGain = enough;
    UpdateRbitReinforcement(&gPlayer, gPlayer.units);
    if (c.threshold == 0) {
      EXPECT_EQ(gPlayer.rbitCount, c.count) << "at the style's maximum";
      EXPECT_EQ(gPlayer.starsSinceRbitGain, enough) << "the stars keep counting";
      continue;
    }
    EXPECT_EQ(gPlayer.rbitCount, c.count + 2) << c.difficulty << " " << c.count;
    // A reinforcement adds two units, resets the star counter to 0 and shows one Rbit balloon.
    EXPECT_EQ(gPlayer.starsSinceRbitGain, 0);
    ASSERT_EQ(gBalloons.Count(), 1u);
    EXPECT_EQ(gBalloons[0].kind, BALLOON_RBITS);
  }
  // With the unarmed formation in the first formation slot, even 5000 stars bring no units.
  gPlayer.formationIds[0] = FORMATION_UNARMED;
  gPlayer.rbitCount = 6;
  gPlayer.starsSinceRbitGain = 5000;
  UpdateRbitReinforcement(&gPlayer, gPlayer.units);
  EXPECT_EQ(gPlayer.rbitCount, 6) << "no reinforcement in the unarmed run";
}

// ---- the common fire rule ---------------------------------------------------------

TEST_F(FormationsTest, UnitsFireWhileTheFireTimerRunsButNotInAConversationOrWithFireOff) {
  // Forty steps let the units take their places and get the fire timer running.
  FlyFormation(FORMATION_RIA, 6);  // every 9 frames
  for (int i = 0; i < 40; ++i) StepPlayer(kShot);
  // Sets the stage frame, steps once with `word` and returns how many Rbit shots that step
  // produced.
  auto volleyAt = [](int frame, ActionMask word) {
    gStage.stageFrame = frame;
    gPlayerShots.Clear();
    StepPlayer(word);
    return RbitShots().size();
  };
  // Frame 45 is a multiple of Ria's 9 and fires; frame 46 is not and stays silent.
  EXPECT_EQ(volleyAt(45, kShot), 6u);
  EXPECT_EQ(volleyAt(46, kShot), 0u);
  EXPECT_EQ(volleyAt(54, 0), 6u) << "the fire timer still runs after the release";
  gPlayer.fireTimer = 1;
  // Frame 63 is a multiple of 9, but a timer at 1 runs out within this step, so no volley.
  EXPECT_EQ(volleyAt(63, 0), 0u) << "the fire timer ran out in this frame's step";
  // A conversation blocks the volley at frame 72, and so does fire turned off at frame 81.
  gConversationActive = 1;
  EXPECT_EQ(volleyAt(72, kShot), 0u);
  gConversationActive = 0;
  gStage.fireEnabled = 0;
  EXPECT_EQ(volleyAt(81, kShot), 0u);
  gStage.fireEnabled = 1;
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = HYPER_GAUGE_MAX;
  // In the hyper the same volley fires, with hyper Rbit shots.
  EXPECT_EQ(volleyAt(90, kShot), 6u);
  EXPECT_EQ(RbitShots()[0].kind, SHOT_RBIT_HYPER);
}

TEST_F(FormationsTest, AUnitArrivingInAFrameSitsOnItsTargetAndFiresInThatFrame) {
  // Unit 0 starts 25 below its target at (-20, 100), and frame 26 is a multiple of Wall's 13. Unit
  // 1 is still at the heroine's point, flying.
  FlyFormation(FORMATION_WALL, 2);  // every 13 frames; targets (-20, 100) and (20, 100)
  gPlayer.units[0].x = -20.0f;
  gPlayer.units[0].y = 125.0f;
  gStage.stageFrame = 26;
  StepPlayer(kShot);
  // Arriving in this step, the unit ends the step on its target and fires from there in the same
  // step.
  EXPECT_EQ(gPlayer.units[0].state, RBIT_IN_FORMATION);
  EXPECT_FLOAT_EQ(gPlayer.units[0].y, 100.0f);
  const std::vector<PlayerShot> shots = RbitShots();
  ASSERT_EQ(shots.size(), 1u) << "only the arrived unit; the other still flies";
  EXPECT_FLOAT_EQ(shots[0].pos.x, -20.0f);
}

TEST_F(FormationsTest, FormationsWithoutRbitsHideThemAndSwitchingBackFliesThemIn) {
  FlyFormation(FORMATION_FRONT, 6);
  for (int i = 0; i < 30; ++i) StepPlayer(kShot);
  const RbitUnit before = gPlayer.units[4];
  // Switching straight to Comet, a formation without Rbits, then moving right while firing for ten
  // steps.
  gPlayer.currentFormation = FORMATION_COMET;
  gPlayerShots.Clear();
  for (int i = 0; i < 10; ++i) StepPlayer(kShot | kRight);
  // Every unit is hidden, but the count and the stored position and state of unit 4 are kept. The
  // ring centre follows the heroine, and no Rbit shot is made.
  for (const RbitUnit& unit : gPlayer.units) EXPECT_EQ(unit.active, 0);
  EXPECT_EQ(gPlayer.rbitCount, 6);
  EXPECT_EQ(gPlayer.units[4].x, before.x);
  EXPECT_EQ(gPlayer.units[4].state, before.state);
  EXPECT_FLOAT_EQ(gPlayer.formationCentreX, gPlayer.x);
  EXPECT_TRUE(RbitShots().empty());
  gPlayer.formationIds[0] = FORMATION_RIA;
  // With the direct change mode, the formation A key switches to the Ria set in slot 0.
  gPlayer.changeMode = FORMATION_CHANGE_DIRECT;
  StepPlayer(ACTION_BIT_FORMATION_A);
  EXPECT_EQ(gPlayer.units[4].active, 1);
  EXPECT_EQ(gPlayer.units[4].state, RBIT_FLYING);
  // Unit 4 reappears flying and has moved 6.75 from where it was hidden.
  EXPECT_NEAR(std::hypot(gPlayer.units[4].x - before.x, gPlayer.units[4].y - before.y), 6.75f, 1e-3)
      << "from where it was";
}

TEST_F(FormationsTest, WhileTheHeroineIsDownEveryUnitIsInactive) {
  FlyFormation(FORMATION_FRONT, 6);
  gPlayer.state = PLAYER_DOWN;
  // One step with the heroine down is enough to deactivate every unit.
  StepPlayer(0);
  for (const RbitUnit& unit : gPlayer.units) EXPECT_EQ(unit.active, 0);
}

// ---- formation state rules --------------------------------------------------------

TEST_F(FormationsTest, SwordAndBringerPointUpAfterASwitchAndTurnOnlyOnceBothKeysAreHeld) {
  for (int id : {FORMATION_SWORD, FORMATION_BRINGER}) {
    FlyFormation(id, 6);
    // A fresh switch's -pi/2 becomes 3 pi/2, the same direction inside [0, 2 pi).
    StepPlayer(0);
    EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2, 1e-5) << id;
    // Right only turns from the second frame it is held, by pi/30 (6 degrees). Pressing left adds
    // nothing in its first frame, while the held right still turns. Once both are held, they
    // cancel.
    StepPlayer(kShot | kRight);
    EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2, 1e-5) << "pressed, not yet held";
    StepPlayer(kShot | kRight);
    EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2 + kPi / 30, 1e-5) << "6 degrees a frame";
    StepPlayer(kShot | kRight | kLeft);
    EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2 + 2 * kPi / 30, 1e-5) << "left only pressed";
    StepPlayer(kShot | kRight | kLeft);
    EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2 + 2 * kPi / 30, 1e-5) << "both held cancel";
    // Thirty more frames add 180 degrees: 3 pi/2 + 2 pi/30 + pi wraps down to pi/2 + 2 pi/30.
    for (int i = 0; i < 30; ++i) StepPlayer(kShot | kRight);
    EXPECT_NEAR(gPlayer.formationAngle, kPi / 2 + 2 * kPi / 30, 1e-4) << "wrapped past 2 pi";
    StepPlayer(kRight);
    StepPlayer(kRight);
    EXPECT_NEAR(gPlayer.formationAngle, kPi / 2 + 2 * kPi / 30, 1e-4) << "no turning without the shot";
  }
}

// Bringer's fire period is 5. A slot fires when the stage frame + 2 x slot is a multiple of 5, but
// only in a frame in which the formation turns.
TEST_F(FormationsTest, BringerFiresOnlyInFramesInWhichItTurnsStaggeredBySlot) {
  FlyFormation(FORMATION_BRINGER, 6);
  // Marked in formation so that no unit has to fly in before it can fire.
  for (RbitUnit& unit : gPlayer.units) unit.state = RBIT_IN_FORMATION;
  // The slots that fired in one step, found by their positions.
  auto firingSlots = [](ActionMask word) {
    gPlayerShots.Clear();
    StepPlayer(word);
    std::vector<int> slots;
    for (const PlayerShot& shot : RbitShots()) {
      EXPECT_EQ(shot.kind, SHOT_RBIT) << "bringer shots are stored as Rbit shots";
      for (int slot = 0; slot < 6; ++slot) {
        if (shot.pos.x == gPlayer.units[slot].x && shot.pos.y == gPlayer.units[slot].y) slots.push_back(slot);
      }
    }
    return slots;
  };
  gStage.stageFrame = 48;
  EXPECT_TRUE(firingSlots(kShot | kLeft).empty()) << "frame 48: pressed, not turning yet";
  EXPECT_EQ(firingSlots(kShot | kLeft), std::vector<int>({3})) << "frame 49: 49 + 2 x 3 = 55";
  EXPECT_EQ(firingSlots(kShot | kLeft), std::vector<int>({0, 5})) << "frame 50";
  // At frame 51, slot 2 gives 51 + 4 = 55, but without left held there is no turn, so it does not
  // fire.
  EXPECT_TRUE(firingSlots(kShot).empty()) << "frame 51, not turning: slot 2 stays silent";
}

TEST_F(FormationsTest, ShieldKeepsItsTiltWhileFiringAndSpringsBackWhenReleased) {
  FlyFormation(FORMATION_SHIELD, 6);
  // The first step turns a fresh switch's -pi/2 into 0.
  StepPlayer(kShot);
  EXPECT_EQ(gPlayer.formationAngle, 0.0f) << "a fresh switch's -pi/2 turns into 0";
  // Down tilts the formation to -pi/4. Up while firing keeps that tilt. Up without the shot gives
  // pi/4, and no input brings it back to 0.
  StepPlayer(kDown);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, -kPi / 4);
  StepPlayer(kShot | kUp);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, -kPi / 4) << "kept while firing";
  StepPlayer(kUp);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, kPi / 4);
  StepPlayer(0);
  EXPECT_EQ(gPlayer.formationAngle, 0.0f);
}

TEST_F(FormationsTest, ScissorsCloseAtOnceFromASwitchButOpenFromStraightUp) {
  FlyFormation(FORMATION_SCISSORS, 6);
  // From a fresh switch, up closes the scissors at once to 0.
  StepPlayer(kUp);
  EXPECT_EQ(gPlayer.formationAngle, 0.0f);
  FlyFormation(FORMATION_SCISSORS, 6);
  // Down opens them by 0.1 a frame from -pi/2. After 41 frames that would be about 2.53, which is
  // capped at 1.5.
  StepPlayer(kDown);
  EXPECT_NEAR(gPlayer.formationAngle, -kPi / 2 + 0.1f, 1e-5);
  for (int i = 0; i < 40; ++i) StepPlayer(kDown);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, 1.5f);
  StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, 1.5f) << "within [0, 1.5] it stays";
}

TEST_F(FormationsTest, UmbrellaParasolAndChainsawKeepTheirAimWhileFiring) {
  for (int id : {FORMATION_UMBRELLA, FORMATION_PARASOL, FORMATION_CHAINSAW}) {
    FlyFormation(id, 6);
    // Up and right aim the formation at 3 pi/4. While firing the aim stays, even with down and
    // left held. Without the shot, left alone gives 0 and right alone gives -pi.
    StepPlayer(kUp | kRight);
    EXPECT_FLOAT_EQ(gPlayer.formationAngle, 3 * kPi / 4) << id;
    StepPlayer(kShot | kDown | kLeft);
    EXPECT_FLOAT_EQ(gPlayer.formationAngle, 3 * kPi / 4) << "strafing";
    StepPlayer(kLeft);
    EXPECT_FLOAT_EQ(gPlayer.formationAngle, 0.0f);
    StepPlayer(kRight);
    EXPECT_FLOAT_EQ(gPlayer.formationAngle, -kPi);
  }
}

TEST_F(FormationsTest, HaloWidensTo72ThenTo180InSlowModeAndShrinksBackIn36Frames) {
  FlyFormation(FORMATION_HALO, 6);
  // The radius grows by 3 a frame from 0: 24 frames give 72, which then holds.
  for (int i = 0; i < 24; ++i) StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 72.0f);
  StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 72.0f);
  // Slow mode goes on from 72 by 3 a frame: 36 frames give 180. The next two slow frames give 177
  // and then 180 again.
  for (int i = 0; i < 36; ++i) StepPlayer(kSlow);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 180.0f);
  StepPlayer(kSlow);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 177.0f);
  StepPlayer(kSlow);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 180.0f);
  // Released, it shrinks by 3 a frame: 180 - 35 x 3 = 75, and one more frame reaches 72.
  for (int i = 0; i < 35; ++i) StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 75.0f);
  StepPlayer(0);
  EXPECT_FLOAT_EQ(gPlayer.formationRadius, 72.0f);
}

// ---- the catapult -----------------------------------------------------------------

TEST_F(FormationsTest, CatapultShotLeavesTheRingsCentreOnThePlayersFrameEvenWithFireOff) {
  // Each case pairs a style and the hyper with the expected shot kind, damage and shape radius.
  struct Case {
    int style;
    int hyper;
    int kind;
    int damage;
    float radius;
  };
  const Case cases[] = {
      {STYLE_ORTHODOX, 0, SHOT_CATAPULT, 16, 24.0f},         {STYLE_ORTHODOX, 1, SHOT_CATAPULT_HYPER, 20, 29.0f},
      {STYLE_AGGRESSIVE, 1, SHOT_CATAPULT_HYPER, 26, 29.0f}, {STYLE_DEFENSIVE, 1, SHOT_CATAPULT_HYPER, 17, 29.0f},
      {STYLE_MANIAC, 0, SHOT_CATAPULT, 16, 24.0f},
  };
  for (const Case& c : cases) {
    FlyFormation(FORMATION_CATAPULT, 6);
    gPlayer.style = c.style;
    gPlayer.hyper = static_cast<uint8_t>(c.hyper);
    gPlayer.hyperGauge = c.hyper ? HYPER_GAUGE_MAX : 0.0f;
    gPlayer.formationCentreX = -30.0f;
    gPlayer.formationCentreY = 50.0f;
    // 52 is a multiple of Catapult's fire period of 26, taken from the player's own frame.
    gPlayer.frame = 52;
    gStage.stageFrame = 7;  // not a multiple of 26: only the player's frame counts
    // Fire is turned off and a conversation is active during this step, yet the catapult shot
    // still fires.
    gStage.fireEnabled = 0;
    gConversationActive = 1;
    gPlayerShots.Clear();
    StepPlayer(kShot);
    // Both are restored right after the step, so the second step below runs with fire allowed.
    gConversationActive = 0;
    gStage.fireEnabled = 1;
    const std::vector<PlayerShot> shots = RbitShots();
    ASSERT_EQ(shots.size(), 1u) << c.style;
    const PlayerShot& shot = shots[0];
    EXPECT_EQ(shot.kind, c.kind);
    EXPECT_EQ(shot.damage, c.damage) << c.style << " " << c.hyper;
    EXPECT_FLOAT_EQ(shot.shape.radius, c.radius);
    EXPECT_EQ(shot.shape.halfWidth, gShotKinds[c.kind].shape.halfWidth);
    EXPECT_EQ(shot.alive, 1);
    EXPECT_EQ(shot.age, 0);
    EXPECT_FLOAT_EQ(shot.pos.x, -30.0f) << "from the ring's centre, not the heroine";
    EXPECT_FLOAT_EQ(shot.pos.y, 50.0f);
    // The shot leaves along the formation angle, which a fresh switch turns into 3 pi/2.
    EXPECT_NEAR(shot.angle, 3 * kPi / 2, 1e-5);
    gPlayerShots.Clear();
    StepPlayer(kShot);
    EXPECT_TRUE(RbitShots().empty()) << "the units themselves never fire";
  }
  FlyFormation(FORMATION_CATAPULT, 6);
  // The player's frame is on a multiple of 26 and the fire timer is running, but no shot button is
  // held.
  gPlayer.frame = 26;
  gPlayer.fireTimer = 20;
  StepPlayer(0);
  EXPECT_TRUE(RbitShots().empty()) << "only while the shot button is down";
}

TEST_F(FormationsTest, CatapultTurnsOnlyInSlowModeAndStaysWhereItWasFormed) {
  FlyFormation(FORMATION_CATAPULT, 6);
  // Right without slow mode does not turn the catapult.
  StepPlayer(kRight);
  StepPlayer(kRight);
  EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2, 1e-5);
  // With slow mode, right turns it by 2 pi/180 (2 degrees) in its first frame. There is no
  // press-then-hold wait here, unlike Sword.
  StepPlayer(kSlow | kRight);
  EXPECT_NEAR(gPlayer.formationAngle, 3 * kPi / 2 + 2 * kPi / 180, 1e-5);
  // The ring centre stays at 0 while the heroine herself moved right.
  EXPECT_FLOAT_EQ(gPlayer.formationCentreX, 0.0f);
  EXPECT_GT(gPlayer.x, 0.0f);
}

// ---- the final formation ----------------------------------------------------------

TEST_F(FormationsTest, TheFinalFormationTakesAllTwelveUnitsAndEndsTheHyper) {
  FlyFormation(FORMATION_FRONT, 6);
  // A captured unit and a running hyper before the switch.
  gPlayer.units[3].state = RBIT_CAPTURED;
  gPlayer.hyper = 1;
  gPlayer.hyperGauge = 300.0f;
  gPlayer.x = 40.0f;
  gPlayer.formationAngle = 1.0f;
  gPlayer.formationRadius = 10.0f;
  EnterFinalFormation(&gPlayer);
  // The final formation ends the hyper and fills all twelve slots with flying units, including the
  // one that was captured. The ring is re-centred on the heroine, aims straight up and has radius
  // 0.
  EXPECT_EQ(gPlayer.hyper, 0);
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FINAL);
  EXPECT_EQ(gPlayer.slot, FORMATION_SLOT_FINAL);
  EXPECT_EQ(gPlayer.rbitCount, 12);
  EXPECT_FLOAT_EQ(gPlayer.formationCentreX, 40.0f);
  EXPECT_FLOAT_EQ(gPlayer.formationAngle, -kPi / 2);
  EXPECT_EQ(gPlayer.formationRadius, 0.0f);
  for (const RbitUnit& unit : gPlayer.units) {
    EXPECT_EQ(unit.active, 1);
    EXPECT_EQ(unit.state, RBIT_FLYING);
  }
  FlyFormation(FORMATION_FRONT, 6);
  // A heroine who is down is refused: her formation and count stay as they were.
  gPlayer.state = PLAYER_DOWN;
  EnterFinalFormation(&gPlayer);
  EXPECT_EQ(gPlayer.currentFormation, FORMATION_FRONT) << "a heroine who is down keeps her formation";
  EXPECT_EQ(gPlayer.rbitCount, 6);
}

}  // namespace
