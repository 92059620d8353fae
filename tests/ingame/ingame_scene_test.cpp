/*
 * Tests for the in-game scene: stage start, run start, stage exit, the per-frame step, the pause
 * menu and the ending, all driven through the globals shared with the play core fixture. Most
 * tests first set globals to values the code under test should change. They then call StartStage,
 * PrepareRunStart, SetUpLiveRun, ExitStage or RunFrame and check which globals were reset, carried
 * over or left alone. Input reaches the game through HoldKeys and PressKeys, and RunFrame advances
 * one frame. ShowFiles builds a temporary working folder holding a talk script and pictures, so
 * the talk and the ending load real handles. Tests that move gRun.stageIndex, the conquest saves,
 * the system data or a stage timeline put them back before they end.
 */
#include <string>
#include <vector>

#include "ingame/run_hash.h"
#include "platform/kit_handles.h"
#include "platform/paths.h"
#include "play/play_core_fixture.h"
#include "play/stage_definition.h"
#include "presentation/ending.h"
#include "presentation/side_portraits.h"
#include "records/save_files.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/stage5/stage5.h"
#include "support/bmp_writer.h"
#include "support/file_bytes.h"
#include "support/script_bytes.h"
#include "support/temp_folder.h"

namespace {

// Adds to the play core fixture a helper that picks an item from the pause menu.
class InGameSceneTest : public PlayCoreTest {
 protected:
  // Opens the pause menu, moves the cursor down `steps` times and accepts.
  static void ChoosePauseItem(int steps) {
    PressKeys(ACTION_BIT_PAUSE);
    for (int i = 0; i < steps; ++i) PressKeys(ACTION_BIT_DOWN);
    // Accept is held for exactly one RunFrame and released straight after, so only that frame sees
    // it and the choice is not accepted twice.
    HoldKeys(ACTION_BIT_ACCEPT);
    RunFrame();
    HoldKeys(0);
  }
};

// Every field below starts at a value that differs from the one StartStage should leave, so each
// expectation shows a real reset rather than an untouched default.
TEST_F(InGameSceneTest, StageStartResetsTheRunStateAndSeedsTheGenerator) {
  gStage.stageFrame = 99;
  gStage.endReason = END_QUIT;
  gStage.stageSection = SECTION_RESULT;
  gStage.sectionFrame = 12;
  gStage.cameraX = 5.0f;
  gStage.combatEnabled = gStage.pauseEnabled = gStage.fireEnabled = gStage.playerHittable = 0;
  gStage.chainInterval = 2;
  gStage.bossKilled = gStage.bossFormBroken = gStage.bossLinkActive = 1;
  gStage.linkDamageLevel = 4;
  gStage.linkDamageFactor = 9.0f;
  gStage.enemyIdCounter = 555;
  gPauseMenu.open = 1;
  gResultScreen.active = 1;
  gConquestSavePending = gReplaySavePending = 1;
  gScreenShake = ScreenShake{1, 0.5f, 3, 10, 4, -4};
  AppendEnemy(MakeEnemyRecord(300, 3, 1, 1));
  gMissiles.push_back(Missile{});
  gEnemyBullets.PushBack(EnemyBullet{});
  gPlayInput[INPUT_SHOT] = KEY_HELD;
  // The enemy, the enemy bullet, the missile and the held shot input were all added above, so this
  // one call shows which pools and inputs stage start clears and which it keeps.
  StartStage();
  EXPECT_EQ(gStage.stageFrame, 0);
  EXPECT_EQ(gStage.endReason, END_NONE);
  EXPECT_EQ(gStage.stageSection, SECTION_INTRO);
  EXPECT_EQ(gStage.sectionFrame, 0);
  EXPECT_EQ(gStage.cameraX, 0.0f);
  // The four flags are summed so that a single check covers all of them.
  EXPECT_EQ(gStage.combatEnabled + gStage.pauseEnabled + gStage.fireEnabled + gStage.playerHittable, 4);
  EXPECT_EQ(gStage.chainInterval, 1);
  EXPECT_EQ(gStage.bossKilled + gStage.bossFormBroken + gStage.bossLinkActive, 0);
  EXPECT_EQ(gStage.linkDamageLevel, 0);
  EXPECT_FLOAT_EQ(gStage.linkDamageFactor, 0.5f);
  // The enemy id counter restarts at 100, not at zero.
  EXPECT_EQ(gStage.enemyIdCounter, 100);
  EXPECT_EQ(gPauseMenu.open, 0);
  EXPECT_EQ(gResultScreen.active, 0);
  EXPECT_EQ(gConquestSavePending + gReplaySavePending, 0);
  EXPECT_EQ(gScreenShake.active, 0);
  EXPECT_EQ(gScreenShake.offsetX, 0);
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_TRUE(gEnemyBullets.Empty());
  EXPECT_EQ(gMissiles.size(), 1u) << "stage start leaves the missiles (stage exit empties them)";
  EXPECT_EQ(gPlayInput[INPUT_SHOT], KEY_RELEASED);
  EXPECT_EQ(gSceneInitRequest, 0);
  EXPECT_EQ(gFade.active, 1);
  EXPECT_EQ(gFade.type, FADE_IN);
  EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
  // Stage start fills in the stage definitions, so stage 0 runs the test timeline and stage 5 runs
  // its own.
  EXPECT_EQ(EditStageDefinition(0)->timeline, TestStageTimeline);
  EXPECT_EQ(EditStageDefinition(5)->timeline, Stage5Timeline);
  EXPECT_EQ(RandomInt(99), 11) << "the first number after SeedRandom(0)";
}

// A working folder of its own with a one-action talk and the pictures of the
// talk and the ending, so both start with real handles.
class ShowFiles {
 public:
  // The working folder in use is saved before anything changes, so the destructor can put it back.
  ShowFiles() : previous_(GetWorkingFolder()) {
    const std::string root = folder_.Path();
    // A shell mkdir -p builds the whole folder tree in one call, and the zero exit status is
    // checked so a failure shows up here rather than as a missing picture later.
    EXPECT_EQ(std::system(("mkdir -p '" + root + "/conv' '" + root + "/model/CONV' '" + root + "/model/MENU' '" +
                           root + "/model/ENDING'")
                              .c_str()),
              0);
    // Each picture the talk and the ending open is written as the same small 16 by 8 bitmap, so
    // loading it gives a real handle.
    for (const char* picture : {"model/CONV/a.bmp", "model/CONV/baloon1.bmp", "model/MENU/logo.bmp",
                                "model/ENDING/chara00.bmp", "model/ENDING/staff00.bmp"}) {
      WriteFileBytes(root + "/" + picture, MakeBmp(16, 8, 24, 0x808080, 0x808080));
    }
    // The talk script uses CRLF line ends and closes with [EOF]. It holds one act: a stand that
    // shows a.bmp, then a text.
    WriteFileBytes(root + "/conv/talk.txt",
                   ScriptBytes(L"<act>\r\n<stand>\r\nuid\t= 1\r\naction\t= 登場\r\nfile\t= a.bmp\r\n"
                               L"</stand>\r\n<text>\r\ntype\t= 通常\r\nturn\t= なし\r\nposX\t= 0\r\n"
                               L"posY\t= 0\r\nHello\r\n</act>\r\n[EOF]\r\n"));
    // The working folder is switched only after every file is written.
    SetWorkingFolder(folder_.WidePath());
  }
  // The destructor body runs before folder_ is destroyed, so the old working folder is back in
  // place before the temporary one goes away.
  ~ShowFiles() { SetWorkingFolder(previous_); }

  // Starts the talk and the ending; the pictures they hold, and the talk's font.
  static std::vector<int> StartTalkAndEnding(int* font) {
    StartConversation(L"talk.txt");
    StartEnding();
    std::vector<int> pictures;
    // Each portrait entry is read as a pair, and its second member is taken as the picture handle.
    for (const auto& portrait : gConversation.portraits) pictures.push_back(portrait.second);
    pictures.push_back(gConversation.balloonImages[0]);
    pictures.push_back(gEnding.logoPicture);
    pictures.push_back(gEnding.charaPictures[0]);
    pictures.push_back(gEnding.staffPictures[0]);
    *font = gConversation.font;
    return pictures;
  }

 private:
  // Declared before previous_, so it is built first and destroyed last.
  TempFolder folder_;
  std::wstring previous_;
};

// Whichever of the two runs first ends a talk or an ending still running and
// frees what it holds: one left would keep the next talk from starting, or
// take the place of the new stage's steps.
TEST_F(InGameSceneTest, StageStartAndStageExitEachEndATalkAndAnEndingAndFreeTheirPictures) {
  // Pairs a label with the call under test, so the same checks run once for StartStage and once
  // for ExitStage.
  struct Step {
    const char* label;
    void (*run)();
  };
  // One folder serves both passes; each pass starts a new talk and a new ending from it.
  const ShowFiles files;
  for (const Step& step : {Step{"stage start", StartStage}, Step{"stage exit", ExitStage}}) {
    SCOPED_TRACE(step.label);
    int font = -1;
    const std::vector<int> pictures = ShowFiles::StartTalkAndEnding(&font);
    ASSERT_EQ(gConversationActive, 1);
    ASSERT_EQ(gEndingActive, 1);
    ASSERT_EQ(pictures.size(), 5u);
    // GetImageSize returns 0 for a loaded handle; after the step the same call is expected to
    // return -1.
    for (int picture : pictures) ASSERT_EQ(GetImageSize(picture, nullptr, nullptr), 0) << "loaded";
    ASSERT_NE(FindHandle(font, HandleKind::Font), nullptr);
    step.run();
    EXPECT_EQ(gConversationActive, 0);
    EXPECT_EQ(gEndingActive, 0);
    for (int picture : pictures) EXPECT_EQ(GetImageSize(picture, nullptr, nullptr), -1) << "freed " << picture;
    EXPECT_EQ(FindHandle(font, HandleKind::Font), nullptr) << "the talk's font is freed";
    // ExitStage may switch the scene, so the game scene is set back before the next pass.
    gSceneIndex = SCENE_GAME;
  }
}

// The stage start puts back every screen effect, the presentation records and
// the heroine; a shake cut short keeps no offset, hold or fall. The flash's
// fade is left as it is: the next flash sets it before it is read.
TEST_F(InGameSceneTest, StageStartClearsTheScreenEffectsThePresentationAndTheHeroine) {
  gScreenShake = ScreenShake{1, 0.5f, 3, 10, 4, -4};
  gScreenFlash.active = 1;
  gScreenFlash.captured = 1;
  gScreenFlash.holdFrames = 0;
  gScreenFlash.fade = 0.4f;
  // Checked first so that the loop below really sets at least one cut-in.
  ASSERT_FALSE(gCutinActive.empty());
  for (uint8_t& active : gCutinActive) active = 1;
  gCutinRunning = 1;
  const Point centre = {0.0f, 0.0f};
  SpawnWord(&centre, WORD_WARNING);
  ASSERT_FALSE(gWordLetters.empty());
  for (SidePortrait& portrait : gSidePortraits) portrait.visible = 1;
  SpawnBalloon(BALLOON_EXTEND, &centre, 1);
  gPlayer.x = 120.0f;
  gPlayer.y = -40.0f;
  gPlayer.hyperGauge = 200.0f;
  gPlayer.lives = 9;
  // With gRun.stageIndex at 0, stage start takes the player's lives from slot 0's start lives, so
  // 3 is expected in place of the 9 set above.
  gReplayHeader.stages[0].startLives = 3;
  StartStage();
  EXPECT_EQ(gScreenShake.active, 0);
  EXPECT_FLOAT_EQ(gScreenShake.factor, 1.0f);
  EXPECT_EQ(gScreenShake.holdFrames, 0);
  EXPECT_EQ(gScreenShake.amplitude, 0);
  EXPECT_EQ(gScreenShake.offsetX, 0);
  EXPECT_EQ(gScreenShake.offsetY, 0);
  EXPECT_EQ(gScreenFlash.active, 0);
  EXPECT_EQ(gScreenFlash.captured, 0);
  EXPECT_FLOAT_EQ(gScreenFlash.fade, 0.4f) << "the next flash sets its fade";
  int width = 0, height = 0;
  EXPECT_EQ(GetImageSize(gScreenFlash.captureImage, &width, &height), 0);
  // Width and height are packed into one number so that a single comparison checks both: 500 by
  // 600 becomes 5000600.
  EXPECT_EQ(width * 10000 + height, 500 * 10000 + 600) << "a new blank capture of the field";
  for (uint8_t active : gCutinActive) EXPECT_EQ(active, 0);
  EXPECT_EQ(gCutinRunning, 0);
  EXPECT_TRUE(gWordLetters.empty());
  for (const SidePortrait& portrait : gSidePortraits) EXPECT_EQ(portrait.visible, 0);
  EXPECT_TRUE(gBalloons.Empty());
  EXPECT_FLOAT_EQ(gPlayer.x, PLAYER_START_X);
  EXPECT_FLOAT_EQ(gPlayer.y, PLAYER_START_Y);
  EXPECT_FLOAT_EQ(gPlayer.hyperGauge, 0.0f);
  EXPECT_EQ(gPlayer.lives, 3) << "the stage's start lives";
}

// Stage start sets the fourteen states of both blocks to released (1) and
// leaves the four auto-repeat counters as they stood.
TEST_F(InGameSceneTest, StageStartReleasesEveryActionAndLeavesTheRepeatCounters) {
  // Both input blocks are filled the same way: indices up to INPUT_PAUSE hold action states, and
  // those after them hold repeat counters.
  for (InputStates* states : {&gPlayInput, &gPlayUiInput}) {
    for (int i = 0; i <= INPUT_PAUSE; ++i) (*states)[i] = KEY_HELD;
    for (int i = INPUT_PAUSE + 1; i < INPUT_STATE_COUNT; ++i) (*states)[i] = 30;
  }
  StartStage();
  for (const InputStates* states : {&gPlayInput, &gPlayUiInput}) {
    for (int i = 0; i <= INPUT_PAUSE; ++i) EXPECT_EQ((*states)[i], KEY_RELEASED) << i;
    for (int i = INPUT_PAUSE + 1; i < INPUT_STATE_COUNT; ++i) EXPECT_EQ((*states)[i], 30) << i;
  }
  // Right still held: its counter of 30 is no step of the repeat (24, 32, ...),
  // so the new stage sees it held, not pressed again.
  UpdateInputStates(ACTION_BIT_RIGHT, &gPlayUiInput, 1);
  // The action at INPUT_RIGHT stays held rather than pressed, and index 14, the first counter
  // after the fourteen states, goes from 30 to 31.
  EXPECT_EQ(gPlayUiInput[INPUT_RIGHT], KEY_HELD);
  EXPECT_EQ(gPlayUiInput[14], 31);
}

// The first stage of a run fades the whole screen; any later stage fades only the field.
TEST_F(InGameSceneTest, TheRunsFirstStageFadesInOverTheWholeScreenLaterOnesOverTheField) {
  StartStage();
  EXPECT_EQ(gStage.fadeFieldOnly, 0);
  gRun.stageIndex = 1;
  StartStage();
  EXPECT_EQ(gStage.fadeFieldOnly, 1);
  gRun.stageIndex = 0;
}

// The test stage at index 0 requests no track, so the title request stays. Stage 1 requests its
// track and zeroes gBgm.current, so the track restarts even though it was already playing.
TEST_F(InGameSceneTest, StageMusicRestartsTheTrackAndTheTestStageRequestsNone) {
  gBgm.current = BGM_STAGE1;
  gBgm.requested = BGM_TITLE;
  StartStage();
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
  gRun.stageIndex = 1;
  StartStage();
  EXPECT_EQ(gBgm.requested, BGM_STAGE1);
  EXPECT_EQ(gBgm.current, 0);
  EXPECT_EQ(gBgm.loop, 1);
  gRun.stageIndex = 0;
}

// ---- run start -------------------------------------------------------------------

TEST_F(InGameSceneTest, AnArcadeRunStartsEverySlotFresh) {
  // Slot 3 is dirtied first so the loop below shows that every slot is cleared, not only the
  // first.
  gReplayInput[3].push_back(7);
  gReplayHeader.wordCounts[3] = 1;
  gReplayHeader.stages[3].score = 99;
  // The config's skip-dialogue setting is copied into both the run settings and the replay header.
  gConfig.skipDialogue = 1;
  SetUpLiveRun(1, STYLE_AGGRESSIVE, DIFFICULTY_HARD);
  EXPECT_EQ(gRun.stageIndex, 1);
  EXPECT_EQ(gRun.playMode, PLAY_LIVE);
  EXPECT_EQ(gRun.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(gRun.runGameMode, MODE_ARCADE);
  EXPECT_EQ(gRunSettings.skipDialogue, 1);
  EXPECT_EQ(gReplayHeader.skipDialogue, 1);
  EXPECT_EQ(gReplayHeader.valid, 1);
  EXPECT_EQ(gReplayHeader.version, 1300);
  EXPECT_EQ(gReplayHeader.style, STYLE_AGGRESSIVE);
  EXPECT_EQ(gReplayHeader.formations[2], FORMATION_FIRE);
  // Every slot gets the same fresh start record: no recorded words, 2 lives, 6 rbits and a score
  // of 0.
  for (int slot = 0; slot < STAGE_SLOT_COUNT; ++slot) {
    EXPECT_TRUE(gReplayInput[slot].empty());
    EXPECT_EQ(gReplayHeader.wordCounts[slot], 0);
    EXPECT_EQ(gReplayHeader.stages[slot].startLives, 2);
    EXPECT_EQ(gReplayHeader.stages[slot].startRbits, 6);
    EXPECT_EQ(gReplayHeader.stages[slot].score, 0);
  }
  gConfig.skipDialogue = 0;
}

TEST_F(InGameSceneTest, OneUnarmedSlotMakesTheWholeRunUnarmed) {
  // Setting only slot 1 to unarmed is enough; PrepareRunStart then writes unarmed into all three
  // formation slots.
  gRunSettings.formations[1] = FORMATION_UNARMED;
  PrepareRunStart();
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(gReplayHeader.formations[slot], FORMATION_UNARMED);
}

TEST_F(InGameSceneTest, AConquestRunTakesTheChosenSavesStageRecords) {
  // The conquest saves are copied here and put back at the end, because the test replaces them
  // with three blank saves.
  const std::vector<ConquestSave> saved = gConquestSaves;
  gConquestSaves.assign(3, ConquestSave{});
  gConquestSaves[2].stages[4].startLives = 5;
  gConquestSaves[2].stages[4].startRbits = 10;
  gRunSettings.mode = MODE_CONQUEST;
  gRunSettings.conquestSave = 2;
  gRunSettings.startStage = 4;
  PrepareRunStart();
  EXPECT_EQ(gRun.stageIndex, 4);
  EXPECT_EQ(gReplayHeader.stages[4].startLives, 5);
  EXPECT_EQ(gReplayHeader.stages[4].startRbits, 10);
  gRunSettings.conquestSave = 7;  // no such save: the run starts from the defaults
  PrepareRunStart();
  // The fallback gives the same 2 start lives as a fresh arcade run.
  EXPECT_EQ(gReplayHeader.stages[4].startLives, 2);
  gConquestSaves = saved;
}

// In replay mode PrepareRunStart copies the header's mode, difficulty, style, formation, control,
// slow, skip-dialogue and name back into the run, while the stage index comes from
// gRunSettings.startStage.
TEST_F(InGameSceneTest, AReplayRestoresTheRunFromItsHeader) {
  gReplayHeader.mode = MODE_CONQUEST;
  gReplayHeader.difficulty = DIFFICULTY_SUPER;
  gReplayHeader.style = STYLE_MANIAC;
  gReplayHeader.formations[0] = FORMATION_HALO;
  gReplayHeader.control = FORMATION_CHANGE_CYCLE;
  gReplayHeader.slow = 1;
  gReplayHeader.skipDialogue = 1;
  gReplayHeader.name[0] = 7;
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 2;
  PrepareRunStart();
  EXPECT_EQ(gRun.playMode, PLAY_REPLAY);
  EXPECT_EQ(gRun.stageIndex, 2);
  EXPECT_EQ(gRun.runGameMode, MODE_CONQUEST);
  EXPECT_EQ(gRun.difficulty, DIFFICULTY_SUPER);
  EXPECT_EQ(gRunSettings.style, STYLE_MANIAC);
  EXPECT_EQ(gRunSettings.formations[0], FORMATION_HALO);
  EXPECT_EQ(gRunSettings.control, FORMATION_CHANGE_CYCLE);
  EXPECT_EQ(gRunSettings.slow, 1);
  EXPECT_EQ(gRunSettings.skipDialogue, 1);
  EXPECT_EQ(gRunSettings.name[0], 7);
}

TEST_F(InGameSceneTest, ARunRecordFromADamagedFileIsMendedBeforeItIndexesTables) {
  // Every value here is out of range for its field, so the run start and stage start checks below
  // show how each one is brought back into range.
  gReplayHeader.style = 9;
  gReplayHeader.difficulty = -3;
  gReplayHeader.formations[0] = 48;
  gReplayHeader.control = 5;
  gReplayHeader.stages[1].startRbits = 40;
  gReplayHeader.stages[1].startExtendIndex = -2;
  gReplayHeader.stages[3].score = -1;  // would add 2^32 - 1 to the total of stage 4
  gReplayHeader.stages[4].previousStageScore = 2000000000;
  gRunSettings.playMode = PLAY_REPLAY;
  gRunSettings.startStage = 1;
  PrepareRunStart();
  // A negative stage score becomes 0, and an oversized previous score is capped at 999999999.
  EXPECT_EQ(gReplayHeader.stages[3].score, 0);
  EXPECT_EQ(gReplayHeader.stages[4].previousStageScore, 999999999);
  StartStage();
  // Stage start maps the bad style to orthodox, puts the formation inside 1 to 31, cuts 40 rbits
  // to 12 and raises the extend index from -2 to 0.
  EXPECT_EQ(gPlayer.style, STYLE_ORTHODOX);
  EXPECT_GE(gPlayer.currentFormation, 1);
  EXPECT_LE(gPlayer.currentFormation, 31);
  EXPECT_EQ(gPlayer.rbitCount, 12);
  EXPECT_EQ(gPlayer.extendIndex, 0);
  EXPECT_GE(gRun.difficulty, DIFFICULTY_EASY);
  for (int i = 0; i < 30; ++i) RunFrame();  // runs without touching memory it does not own
  gRun.stageIndex = 0;
}

// ---- stage exit ------------------------------------------------------------------

struct ExitCase {
  // One row of the exit table: the end reason and play mode given, the word count recorded for
  // stage slot 6, and the scene and stage index expected after ExitStage.
  int reason;
  int playMode;
  int nextWords;
  int scene;
  int stageAfter;
};

TEST_F(InGameSceneTest, StageExitSwitchesByTheEndReason) {
  // Clears move from stage 5 to 6, while game over and quit stay on 5. A retry goes back to stage
  // 1, the stage the run was set up with. A replayed stage clear goes on only when slot 6 has
  // recorded words (40 here); with 0 it returns to the menu.
  const ExitCase cases[] = {
      {END_ALL_CLEAR, PLAY_LIVE, 0, SCENE_MENU, 6},      {END_STAGE_CLEAR, PLAY_LIVE, 0, SCENE_GAME, 6},
      {END_STAGE_CLEAR, PLAY_REPLAY, 40, SCENE_GAME, 6}, {END_STAGE_CLEAR, PLAY_REPLAY, 0, SCENE_MENU, 6},
      {END_GAME_OVER, PLAY_LIVE, 0, SCENE_MENU, 5},      {END_QUIT, PLAY_LIVE, 0, SCENE_MENU, 5},
      {END_RETRY, PLAY_LIVE, 0, SCENE_GAME, 1},
  };
  for (const ExitCase& c : cases) {
    SetUpLiveRun(1, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    gRunSettings.playMode = c.playMode;
    gRun.stageIndex = 5;
    StartStage();
    // Only the replay rows read this count; it stands for the words recorded for the next stage.
    gReplayHeader.wordCounts[6] = c.nextWords;
    gStage.endReason = c.reason;
    gSceneIndex = SCENE_GAME;
    ExitStage();
    EXPECT_EQ(gSceneIndex, c.scene) << c.reason << " " << c.playMode;
    EXPECT_EQ(gRun.stageIndex, c.stageAfter) << c.reason << " " << c.playMode;
    EXPECT_EQ(gPrevSceneIndex, SCENE_GAME);
    // Every exit, whatever its reason, records the game scene as the previous scene and asks for a
    // scene init.
    EXPECT_EQ(gSceneInitRequest, 1);
  }
  gRun.stageIndex = 0;
}

TEST_F(InGameSceneTest, ALiveStageClearCarriesLivesRbitsAndScoresOver) {
  gRun.stageIndex = 1;
  StartStage();
  // Stage 1's score becomes stage 2's previous score, and the 77 and 9 already in slot 2 must be
  // cleared.
  gReplayHeader.stages[1].score = 4321;
  gReplayHeader.stages[2].score = 77;
  gReplayHeader.stages[2].maxChain = 9;
  gPlayer.lives = 5;
  gPlayer.rbitCount = 10;
  gPlayer.extendIndex = 3;
  gStage.endReason = END_STAGE_CLEAR;
  ExitStage();
  const StageStartState& next = gReplayHeader.stages[2];
  EXPECT_EQ(next.startLives, 5);
  EXPECT_EQ(next.startRbits, 10);
  EXPECT_EQ(next.startExtendIndex, 3);
  EXPECT_EQ(next.previousStageScore, 4321);
  EXPECT_EQ(next.score, 0);
  EXPECT_EQ(next.maxChain, 0);
  EXPECT_EQ(gRun.stageIndex, 2);
  // The next StartStage reads the carried lives, rbits and extend index back into the player.
  StartStage();
  EXPECT_EQ(gPlayer.lives, 5);
  EXPECT_EQ(gPlayer.rbitCount, 10);
  EXPECT_EQ(gPlayer.extendIndex, 3);
  gRun.stageIndex = 0;
}

TEST_F(InGameSceneTest, NoCarryOverInAReplayOrAfterAGameOver) {
  for (int playMode : {PLAY_LIVE, PLAY_REPLAY}) {
    gRunSettings.playMode = playMode;
    gRun.stageIndex = 1;
    StartStage();
    // Slot 2's start lives are set to 2 and the player's lives to 7; if anything were carried
    // over, the check below would see 7.
    gReplayHeader.stages[2].startLives = 2;
    gPlayer.lives = 7;
    gStage.endReason = playMode == PLAY_LIVE ? END_GAME_OVER : END_STAGE_CLEAR;
    ExitStage();
    EXPECT_EQ(gReplayHeader.stages[2].startLives, 2);
  }
  gRun.stageIndex = 0;
}

TEST_F(InGameSceneTest, StageExitEmptiesEveryPoolAndFreesTheCapture) {
  StartStage();
  gMissiles.push_back(Missile{});
  gLasers.push_back(Laser{});
  AppendEnemy(MakeEnemyRecord(300, 3, 1, 1));
  gStars.PushBack(Star{});
  const Point at = {0, 0};
  // Together with the missile, laser, enemy and star added above, this fills every pool stage exit
  // is expected to empty.
  SpawnWord(&at, WORD_WARNING);
  gStage.endReason = END_QUIT;
  ExitStage();
  EXPECT_TRUE(gMissiles.empty());
  EXPECT_TRUE(gLasers.empty());
  EXPECT_TRUE(gEnemies.empty());
  EXPECT_TRUE(gStars.Empty());
  EXPECT_TRUE(gWordLetters.empty());
  // The flash capture handle is freed and set to -1.
  EXPECT_EQ(gScreenFlash.captureImage, -1);
}

// ---- the frame ---------------------------------------------------------------------

TEST_F(InGameSceneTest, LiveWordsAreRecordedExceptInTheClosingSections) {
  RunFrame();  // stage start and the first step
  HoldKeys(ACTION_BIT_SHOT | ACTION_BIT_LEFT);
  RunFrame();
  // One word is recorded per frame, so two frames give two words.
  ASSERT_EQ(gReplayInput[0].size(), 2u);
  EXPECT_EQ(gReplayInput[0][1], ACTION_BIT_SHOT | ACTION_BIT_ACCEPT | ACTION_BIT_LEFT)
      << "the shot key is also the accept key";
  // In these sections no word is recorded, yet the stage frame still advances.
  for (int section : {SECTION_NONE, SECTION_RESULT, SECTION_GAME_OVER}) {
    gStage.stageSection = section;
    const int frame = gStage.stageFrame;
    RunFrame();
    EXPECT_EQ(gStage.stageFrame, frame + 1) << "the frame still advances";
  }
  EXPECT_EQ(gReplayInput[0].size(), 2u);
}

TEST_F(InGameSceneTest, AReplayPlaysItsWordsWhileThePauseKeyStaysLive) {
  gRunSettings.playMode = PLAY_REPLAY;
  PrepareRunStart();
  // Four recorded words: an empty one, then three lefts, with the count in the header to match.
  gReplayInput[0].assign({0, ACTION_BIT_LEFT, ACTION_BIT_LEFT, ACTION_BIT_LEFT});
  gReplayHeader.wordCounts[0] = 4;
  HoldKeys(ACTION_BIT_RIGHT);
  // Six frames go past the four recorded words, so the test also covers what happens after the
  // words run out.
  for (int i = 0; i < 6; ++i) RunFrame();
  EXPECT_FLOAT_EQ(gPlayer.x, -3 * 5.75f) << "three recorded lefts; live right is ignored, then words run out";
  EXPECT_EQ(gReplayInput[0].size(), 4u) << "nothing is recorded in a replay";
  // The pause key is read from live input even while a replay is playing.
  HoldKeys(ACTION_BIT_PAUSE);
  RunFrame();
  EXPECT_EQ(gPauseMenu.open, 1);
}

TEST_F(InGameSceneTest, ThePauseMenuFreezesTheGameStepButNotTheDraw) {
  RunFrame();
  EXPECT_EQ(gPauseMenu.open, 0);
  HoldKeys(ACTION_BIT_PAUSE);
  RunFrame();
  ASSERT_EQ(gPauseMenu.open, 1);
  const int frame = gStage.stageFrame;
  // The run state is hashed here so the ten paused frames below can be shown to change nothing in
  // it.
  const uint64_t hash = HashRunState();
  HoldKeys(0);
  // Draw calls are recorded from here on, to show that drawing goes on while the game step is
  // frozen.
  Headless().ClearRecorded();
  Headless().SetRecording(true);
  for (int i = 0; i < 10; ++i) RunFrame();
  EXPECT_EQ(gStage.stageFrame, frame);
  EXPECT_EQ(HashRunState(), hash);
  EXPECT_FALSE(Headless().Recorded().empty());
}

TEST_F(InGameSceneTest, PauseDoesNotOpenDuringAConversationOrWhenDisabled) {
  RunFrame();
  gStage.pauseEnabled = 0;
  HoldKeys(ACTION_BIT_PAUSE);
  RunFrame();
  EXPECT_EQ(gPauseMenu.open, 0);
  gStage.pauseEnabled = 1;
  // A frame with no keys comes between the two attempts, so the second pause is a fresh press.
  HoldKeys(0);
  RunFrame();
  gConversationActive = 1;
  HoldKeys(ACTION_BIT_PAUSE);
  RunFrame();
  gConversationActive = 0;
  EXPECT_EQ(gPauseMenu.open, 0);
}

TEST_F(InGameSceneTest, ExitFromThePauseMenuFadesTheWholeScreenAndReturnsToTheMenu) {
  // Stage 1 is not the first stage of a run, so the fade covers only the field until the menu's
  // exit changes it.
  gRun.stageIndex = 1;
  gRunSettings.startStage = 0;
  RunFrame();
  EXPECT_EQ(gStage.fadeFieldOnly, 1);
  // Two steps down is the exit item. It sets END_QUIT and switches the fade to the whole screen.
  ChoosePauseItem(2);
  EXPECT_EQ(gStage.endReason, END_QUIT);
  EXPECT_EQ(gStage.fadeFieldOnly, 0);
  int frames = 0;
  // The loop stops after 200 frames, so a scene that never switches fails the test rather than
  // hanging it.
  while (gSceneIndex == SCENE_GAME && frames < 200) {
    RunFrame();
    ++frames;
  }
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  EXPECT_GE(frames, 79);  // the 80-frame fade-out runs to its end first
  // Quitting leaves the stage index where it was.
  EXPECT_EQ(gRun.stageIndex, 1);
  gRun.stageIndex = 0;
}

TEST_F(InGameSceneTest, RetryFromThePauseMenuRestartsTheRunsFirstStage) {
  SetUpLiveRun(1, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  gRun.stageIndex = 3;
  RunFrame();
  // One step down is the retry item.
  ChoosePauseItem(1);
  EXPECT_EQ(gStage.endReason, END_RETRY);
  EXPECT_EQ(gStage.fadeFieldOnly, 1) << "a retry keeps the stage's fade coverage";
  // The loop runs until stage exit asks for a scene init, with the same 200-frame cap.
  for (int i = 0; i < 200 && gSceneInitRequest == 0; ++i) RunFrame();
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  // The retry returns to stage 1, the run's first stage as set by SetUpLiveRun, not to stage 3.
  EXPECT_EQ(gRun.stageIndex, 1);
  RunFrame();
  EXPECT_EQ(gStage.endReason, END_NONE);
  // After the restart, one frame leaves the end reason cleared and the stage frame at 1.
  EXPECT_EQ(gStage.stageFrame, 1);
  gRun.stageIndex = 0;
}

// ---- the ending ---------------------------------------------------------------

// A last stage that ends in an all clear on its first game step.
uint8_t gAllClearReported = 0;
// Returns true and sets the all-clear reason only on its first call after gAllClearReported is
// cleared; every later call returns false.
bool AllClearOnce() {
  if (gAllClearReported) return false;
  gAllClearReported = 1;
  gStage.endReason = END_ALL_CLEAR;
  return true;
}

TEST_F(InGameSceneTest, AnAllClearRunsTheEndingInLivePlayOnlyAndThenLeavesForTheMenu) {
  // The system data is copied here and put back at the end, because the loop marks trophies and
  // clears the maniac unlock.
  const SystemData savedSystemData = gSystemData;
  for (int playMode : {PLAY_LIVE, PLAY_REPLAY}) {
    SetUpLiveRun(5, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    gRun.stageIndex = 5;
    StartStage();
    gRun.playMode = playMode;
    // This clear completes the three style clears: the ending shows the notice.
    for (int trophy : {2, 3, 4}) gSystemData.trophyEarned[trophy][DIFFICULTY_NORMAL] = 1;
    gSystemData.maniacUnlocked = 0;
    bool (*const stageFive)() = EditStageDefinition(5)->timeline;
    EditStageDefinition(5)->timeline = AllClearOnce;
    gAllClearReported = 0;
    RunFrame();
    EditStageDefinition(5)->timeline = stageFive;
    EXPECT_EQ(gEndingActive, playMode == PLAY_LIVE ? 1 : 0) << playMode;
    // A replay gets no ending and goes straight into the fade-out.
    const bool fadingOut = gFade.active == 1 && gFade.type == FADE_OUT;
    EXPECT_EQ(fadingOut, playMode != PLAY_LIVE) << playMode;
    if (playMode == PLAY_LIVE) {
      const int32_t stageFrame = gStage.stageFrame;
      RunFrame();
      // Without the speed-up keys the ending advances one step per frame.
      EXPECT_EQ(gEnding.stateFrames, 1);
      HoldKeys(ACTION_BIT_SLOW | ACTION_BIT_FORMATION_CYCLE);
      RunFrame();
      EXPECT_EQ(gEnding.stateFrames, 4) << "the held speed-up keys run three steps a frame";
      EXPECT_EQ(gStage.stageFrame, stageFrame) << "play stays frozen";
      for (int i = 0; i < 10; ++i) RunFrame();
      // Ten more frames at the faster speed bring the ending to its roll.
      ASSERT_EQ(gEnding.state, ENDING_ROLL);
      HoldKeys(ACTION_BIT_SLOW | ACTION_BIT_FORMATION_CYCLE | ACTION_BIT_ACCEPT);
      RunFrame();
      EXPECT_EQ(gEnding.state, ENDING_MESSAGE) << "the skip stops at the unlock notice";
      HoldKeys(0);
      // Keys are released for one frame before accept is pressed again, so the press is seen as
      // new; it moves the message on to the fade-out.
      RunFrame();
      PressKeys(ACTION_BIT_ACCEPT);
      EXPECT_EQ(gEnding.state, ENDING_FADE_OUT);
    }
    int frames = 0;
    while (gSceneIndex == SCENE_GAME && frames < 200) {
      RunFrame();
      ++frames;
    }
    EXPECT_EQ(gSceneIndex, SCENE_MENU) << playMode;
    EXPECT_EQ(gEndingActive, 0) << playMode;
    // The all clear leaves the stage index at 6 in both modes.
    EXPECT_EQ(gRun.stageIndex, 6) << playMode;
    if (playMode == PLAY_LIVE) {
      EXPECT_EQ(gBgm.requested, BGM_NONE) << "the ending stops its music";
    }
    HoldKeys(0);
    // The scene is set back to the game scene so the next play mode starts from the same place.
    gSceneIndex = SCENE_GAME;
  }
  gSystemData = savedSystemData;
  gRun.stageIndex = 0;
}

}  // namespace
