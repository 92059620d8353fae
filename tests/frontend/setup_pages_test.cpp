// The run set-up: difficulty, setting slots, Conquest saves, name entry,
// settings, style, formations, delete and the Conquest stage choice.
#include <gtest/gtest.h>

#include <cstring>

#include "menu_fixture.h"
#include "records/result_screen.h"
#include "support/recorded_draws.h"
#include "support/stored_fields.h"

namespace {

// Cells of the letter grid.
constexpr int CELL_A = 0;
constexpr int CELL_B = 1;
constexpr int CELL_U = 20;
constexpr int CELL_Z = 25;
constexpr int CELL_DELETE = 58;
constexpr int CELL_END = 59;

class SetUpPagesTest : public MenuFixture {
 protected:
  // Main menu -> Arcade -> difficulty `d` accepted: the slot list.
  void ToSlotList(int difficulty) {
    ToMainMenu();
    Press(KEY_ACCEPT);
    for (int i = 0; i < difficulty; ++i) Press(KEY_DOWN);
    Press(KEY_ACCEPT);
  }
  void ToConquestSaves() {
    ToMainMenu();
    Press(KEY_RIGHT);
    Press(KEY_ACCEPT);
  }
  // A used slot at `index` with the given style and formations.
  void MakeUsedSlot(int index, int style, int a, int b, int c) {
    SettingSlot& slot = gSettingSlots.at(index);
    slot.used = 1;
    slot.valid = 1;
    slot.version = RECORD_VERSION;
    for (int i = 0; i < NAME_LENGTH; ++i) slot.name[i] = i;  // "ABCDEFG"
    slot.style = style;
    slot.slow = 1;
    slot.control = 2;
    slot.formations[0] = a;
    slot.formations[1] = b;
    slot.formations[2] = c;
  }
  void MakeUsedSave(int index, int stagesReached) {
    ConquestSave& save = gConquestSaves.at(index);
    save.used = 1;
    save.valid = 1;
    save.version = RECORD_VERSION;
    for (int i = 0; i < NAME_LENGTH; ++i) save.name[i] = 26 + i;  // digits
    save.style = STYLE_DEFENSIVE;
    save.control = 1;
    save.formations[0] = 1;
    save.formations[1] = 2;
    save.formations[2] = 4;
    save.difficulty = DIFFICULTY_HARD;
    save.stagesReached = stagesReached;
    ResetStageStartStates(save.stages);
  }
  std::vector<uint8_t> SlotFile() const { return ReadFileBytes(SavePath("game.slt")); }
  std::vector<uint8_t> SaveFile() const { return ReadFileBytes(SavePath("game.cnq")); }
};

TEST_F(SetUpPagesTest, DifficultyRowsWrapAndAcceptBranchesByMode) {
  ToMainMenu();
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_DIFFICULTY);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.difficultyCursor, 3);
  EXPECT_NEAR(gMenu.difficultyHighlight, 0.2f, 1e-6);  // reset by the move, then risen on two frames
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.difficultyCursor, 0);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(gMenu.state, MENU_SLOT_LIST);
  EXPECT_EQ(gMenu.slotCursor, 0);
  EXPECT_EQ(gAnnounce.text, L"Select a setting slot");
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_DIFFICULTY);
  EXPECT_EQ(gMenu.difficultyCursor, 2);  // kept
  EXPECT_EQ(gMenu.difficultySlide[0], 19);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
}

TEST_F(SetUpPagesTest, ANewSlotTakesANameOnTheGridAndOkStoresItAndLaunches) {
  ToSlotList(DIFFICULTY_NORMAL);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_NAME_ENTRY);
  EXPECT_EQ(gAnnounce.text, L"Enter a setting slot name");
  EXPECT_EQ(gSettingSlots[0].valid, 1);
  EXPECT_EQ(gSettingSlots[0].used, 0);
  EXPECT_EQ(gRunSettings.formations[2], 4);
  // "Z", "U", "A" typed by moving over the grid.
  Press(KEY_DOWN);
  Press(KEY_DOWN);  // U
  Press(KEY_LEFT);  // wraps past the four empty cells to Z
  EXPECT_EQ(gMenu.letterCursor, CELL_Z);
  Press(KEY_ACCEPT);
  Press(KEY_RIGHT);  // from Z back to U
  EXPECT_EQ(gMenu.letterCursor, CELL_U);
  Press(KEY_ACCEPT);
  Press(KEY_UP);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.letterCursor, CELL_A);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.namePosition, 3);
  TypeLetter(CELL_END);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_OK);
  const int32_t expected[NAME_LENGTH] = {25, 20, 0, 50, 50, 50, 50};
  EXPECT_EQ(std::memcmp(gSettingSlots[0].name, expected, sizeof(expected)), 0);
  // OK: the slot is stored as used, the run takes its name, the fade starts.
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  EXPECT_EQ(gMenu.leaveTarget, MENU_TARGET_RUN);
  EXPECT_EQ(gFade.type, FADE_OUT);
  EXPECT_EQ(gSettingSlots[0].used, 1);
  EXPECT_EQ(std::memcmp(gRunSettings.name, expected, sizeof(expected)), 0);
  const std::vector<uint8_t> file = SlotFile();
  ASSERT_EQ(file.size(), 10 * SETTING_SLOT_BYTES);
  EXPECT_EQ(file[0], 1);
}

TEST_F(SetUpPagesTest, DeleteBlanksFirstThenStepsBackAndAFullNameSitsOnTheEndCell) {
  ToSlotList(0);
  Press(KEY_ACCEPT);
  TypeLetter(CELL_A);
  TypeLetter(CELL_B);
  TypeLetter(CELL_DELETE);
  EXPECT_EQ(gMenu.namePosition, 1);
  EXPECT_EQ(gSettingSlots[0].name[1], CELL_B);  // the B stays until a second delete
  TypeLetter(CELL_DELETE);
  EXPECT_EQ(gMenu.namePosition, 0);
  EXPECT_EQ(gSettingSlots[0].name[1], LETTER_BLANK);
  for (int i = 0; i < NAME_LENGTH; ++i) TypeLetter(CELL_B + i);
  EXPECT_EQ(gMenu.namePosition, 7);
  Frame();
  EXPECT_EQ(gMenu.letterCursor, CELL_END);
  Press(KEY_LEFT);  // directions do nothing now
  EXPECT_EQ(gMenu.letterCursor, CELL_END);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.namePosition, 6);
  EXPECT_TRUE(Played(SE_CANCEL));
  for (int i = 0; i < 6; ++i) Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_NAME_ENTRY);
  Press(KEY_CANCEL);  // at the first letter: back to the slot list
  EXPECT_EQ(gMenu.state, MENU_SLOT_LIST);
  EXPECT_EQ(gSettingSlots[0].used, 0);
}

TEST_F(SetUpPagesTest, UpAndDownOnTheGridWrapAndSkipEmptyCells) {
  ToSlotList(0);
  Press(KEY_ACCEPT);
  struct Move {
    int from, key, to;
  };
  const Move moves[] = {
      {0, KEY_UP, 50},                          // A -> row 5, column 0
      {50, KEY_DOWN, 0},                        // and back
      {9, KEY_RIGHT, 0},                        // J wraps within its row
      {0, KEY_LEFT, 9},    {16, KEY_DOWN, 36},  // Q over the empty cell below it
      {36, KEY_UP, 16},    {57, KEY_LEFT, 53},  // blank -> the last sign
      {53, KEY_RIGHT, 57},
  };
  for (const Move& m : moves) {
    gMenu.letterCursor = m.from;
    Press(m.key);
    EXPECT_EQ(gMenu.letterCursor, m.to) << m.from << " " << m.key;
  }
}

TEST_F(SetUpPagesTest, AUsedSlotGoesStraightToTheSettingsWithItsValues) {
  MakeUsedSlot(1, STYLE_AGGRESSIVE, 3, 5, 6);
  ToSlotList(0);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_OK);
  EXPECT_EQ(gRunSettings.style, STYLE_AGGRESSIVE);
  EXPECT_EQ(gRunSettings.slow, 1);
  EXPECT_EQ(gRunSettings.control, 2);
  EXPECT_EQ(gRunSettings.formations[1], 5);
  EXPECT_EQ(gAnnounce.text, L"Begin game with current settings");
  // Accept on cancel goes back to the list.
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_SLOT_LIST);
}

// A slot whose values fail the range checks is offered as empty; a name
// started in it and abandoned, and another slot stored, leave its bytes in
// the file as they were.
TEST_F(SetUpPagesTest, ADamagedSlotIsOfferedAsEmptyAndKeptUntilStoredOver) {
  MakeUsedSlot(0, STYLE_ORTHODOX, 1, 2, 4);
  MakeUsedSlot(1, STYLE_AGGRESSIVE, 1, 2, 4);
  std::vector<uint8_t> file = EncodeSettingSlots({gSettingSlots[0], gSettingSlots[1]});
  file[40] = 9;     // slot 0: style 9
  file[46] = 0x3C;  // and a padding byte of its own
  const std::vector<uint8_t> damaged(file.begin(), file.begin() + 64);
  WriteFileBytes(SavePath("game.slt"), file);
  LoadSettingSlots();
  ASSERT_EQ(gSettingSlots[0].used, 0);

  ToSlotList(DIFFICULTY_NORMAL);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_NAME_ENTRY) << "a new name, as in an empty slot";
  TypeLetter(CELL_B);
  Press(KEY_CANCEL);
  Press(KEY_CANCEL);
  ASSERT_EQ(gMenu.state, MENU_SLOT_LIST);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  Press(KEY_ACCEPT);  // OK stores slot 1
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  const std::vector<uint8_t> written = SlotFile();
  ASSERT_EQ(written.size(), 10 * SETTING_SLOT_BYTES);
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 64), damaged);
  EXPECT_EQ(written[64], 1);
}

TEST_F(SetUpPagesTest, TheLastEmptyEntryBringsASpareUpToAHundred) {
  ToSlotList(0);
  gMenu.slotCursor = 9;
  Press(KEY_ACCEPT);
  EXPECT_EQ(gSettingSlots.size(), 11u);
  Press(KEY_CANCEL);
  Press(KEY_ACCEPT);  // the same, not the last any more
  EXPECT_EQ(gSettingSlots.size(), 11u);
  Press(KEY_CANCEL);
  gSettingSlots.resize(100);
  gMenu.slotCursor = 99;
  Press(KEY_ACCEPT);
  EXPECT_EQ(gSettingSlots.size(), 100u);
  // Up from the top wraps over the whole list.
  Press(KEY_CANCEL);
  gMenu.slotCursor = 0;
  Press(KEY_UP);
  EXPECT_EQ(gMenu.slotCursor, 99);
}

TEST_F(SetUpPagesTest, SettingsRowsValuesAndTheCancelKey) {
  MakeUsedSlot(0, STYLE_ORTHODOX, 1, 2, 4);
  ToSlotList(0);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.settingsCursor, 0);  // 8 wraps to 0 in Arcade
  Press(KEY_UP);
  EXPECT_EQ(gMenu.settingsCursor, 8);
  gMenu.settingsCursor = SETTINGS_SLOW;
  Press(KEY_LEFT);
  EXPECT_EQ(gRunSettings.slow, 0);
  Press(KEY_LEFT);
  EXPECT_FALSE(Played(SE_CURSOR));
  Press(KEY_RIGHT);
  EXPECT_EQ(gRunSettings.slow, 1);
  gMenu.settingsCursor = SETTINGS_CONTROL;
  Press(KEY_RIGHT);  // already 2: no change
  EXPECT_EQ(gRunSettings.control, 2);
  Press(KEY_LEFT);
  Press(KEY_LEFT);
  Press(KEY_LEFT);
  EXPECT_EQ(gRunSettings.control, 0);
  // The cancel key only moves to the cancel row.
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_CANCEL);
}

TEST_F(SetUpPagesTest, StylePageOffersManiacOnlyOnceUnlocked) {
  MakeUsedSlot(0, STYLE_ORTHODOX, 1, 2, 4);
  ToSlotList(0);
  Press(KEY_ACCEPT);
  gMenu.settingsCursor = SETTINGS_STYLE;
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_STYLE);
  EXPECT_EQ(gAnnounce.text, L"Select a play style");
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.styleCursor, 2);  // Defensive
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.styleCursor, 0);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gRunSettings.style, STYLE_ORTHODOX);
  gSystemData.maniacUnlocked = 1;
  Press(KEY_ACCEPT);
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.styleCursor, 3);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.style, STYLE_MANIAC);
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
}

TEST_F(SetUpPagesTest, FormationPageOffersOwnedFormationsAndSetsTheLetter) {
  MakeUsedSlot(0, STYLE_ORTHODOX, 1, 2, 4);
  gSystemData.ownedFormations[9] = 1;
  ToSlotList(0);
  Press(KEY_ACCEPT);
  gMenu.settingsCursor = SETTINGS_FORMATION_B;
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_FORMATION);
  const int current = gMenu.formationChoices.at(gMenu.formationCursor);
  EXPECT_EQ(current, 2);
  for (int id : gMenu.formationChoices) {
    EXPECT_NE(id, 1);
    EXPECT_NE(id, 4);
  }
  Press(KEY_RIGHT);
  EXPECT_NEAR(gMenu.formationScroll, 0.8f, 1e-6);
  const int next = gMenu.formationChoices.at(gMenu.formationCursor);
  EXPECT_GT(next, 2);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.formations[1], next);
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
  // Left from the first choice wraps to the last.
  Press(KEY_ACCEPT);
  gMenu.formationCursor = 0;
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.formationCursor, static_cast<int>(gMenu.formationChoices.size()) - 1);
  Press(KEY_CANCEL);
  EXPECT_EQ(gRunSettings.formations[1], next);
}

TEST_F(SetUpPagesTest, DeleteClearsOnlyTheUsedFlagAndWritesTheFile) {
  MakeUsedSlot(0, STYLE_AGGRESSIVE, 1, 2, 4);
  ToSlotList(0);
  Press(KEY_ACCEPT);
  gMenu.settingsCursor = SETTINGS_DELETE;
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_DELETE);
  EXPECT_EQ(gAnnounce.text, L"Are you sure you want to delete these settings?");
  Press(KEY_ACCEPT);  // nothing chosen yet
  EXPECT_EQ(gMenu.state, MENU_DELETE);
  Press(KEY_RIGHT);
  Press(KEY_ACCEPT);  // no
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gSettingSlots[0].used, 1);
  Press(KEY_ACCEPT);  // the cursor is still on delete
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);  // yes
  EXPECT_EQ(gMenu.state, MENU_SLOT_LIST);
  EXPECT_TRUE(Played(SE_ERROR));
  EXPECT_EQ(gSettingSlots[0].used, 0);
  EXPECT_EQ(gSettingSlots[0].style, STYLE_AGGRESSIVE);
  const std::vector<uint8_t> file = SlotFile();
  ASSERT_EQ(file.size(), 10 * SETTING_SLOT_BYTES);
  EXPECT_EQ(file[0], 0);       // used
  EXPECT_EQ(file[12 + 4], 1);  // the name's second letter, kept
  // Chosen again, it starts a new name entry.
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_NAME_ENTRY);
}

TEST_F(SetUpPagesTest, ANewConquestSaveGoesThroughDifficultyAndNameAndIsStoredAtOk) {
  ToConquestSaves();
  ASSERT_EQ(gMenu.state, MENU_CONQUEST_SAVES);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.conquestSave, 1);
  ASSERT_EQ(gMenu.state, MENU_DIFFICULTY);
  EXPECT_EQ(gConquestSaves[1].stagesReached, 1);
  EXPECT_EQ(gConquestSaves[1].stages[3].startLives, 2);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  const std::wstring announce = gAnnounce.text;
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_NAME_ENTRY);
  EXPECT_EQ(gAnnounce.text, announce);  // the difficulty page's line stays
  EXPECT_EQ(gRunSettings.difficulty, DIFFICULTY_SUPER);
  Press(KEY_CANCEL);  // back to the difficulty page, cursor at the top
  EXPECT_EQ(gMenu.state, MENU_DIFFICULTY);
  EXPECT_EQ(gMenu.difficultyCursor, 0);
  Press(KEY_ACCEPT);
  TypeLetter(CELL_Z);
  TypeLetter(CELL_END);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  Press(KEY_ACCEPT);  // OK on a new save launches at stage 1
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  EXPECT_EQ(gRunSettings.startStage, 1);
  EXPECT_EQ(gConquestSaves[1].used, 1);
  EXPECT_EQ(gConquestSaves[1].difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(gConquestSaves[1].lastUsed, 0);
  EXPECT_EQ(gRunSettings.name[0], 25);
  const std::vector<uint8_t> file = SaveFile();
  ASSERT_EQ(file.size(), 10 * CONQUEST_SAVE_BYTES);
  EXPECT_EQ(file[CONQUEST_SAVE_BYTES], 1);
}

TEST_F(SetUpPagesTest, AUsedConquestSaveLocksItsSettingsAndChoosesItsStage) {
  MakeUsedSave(0, 3);
  gConquestSaves[0].stages[2].cleared = 1;
  gConquestSaves[0].stages[2].score = 12345;
  gConquestSaves[2].lastUsed = 1;
  ToConquestSaves();
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SETTINGS);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_OK);
  EXPECT_EQ(gRunSettings.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(gRunSettings.startStage, 3);
  EXPECT_EQ(gRunSettings.style, STYLE_DEFENSIVE);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_OK);
  EXPECT_TRUE(Played(SE_ERROR));
  EXPECT_EQ(gAnnounce.text, L"You can't change these settings now");
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  EXPECT_EQ(gAnnounce.text, L"Delete this save");
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.settingsCursor, SETTINGS_OK);  // delete wraps to OK
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_CONQUEST_STAGE);
  EXPECT_EQ(gMenu.replayStageCursor, 2);  // the last reached stage
  EXPECT_EQ(gAnnounce.active, 0);
  Headless().SetRecording(true);
  Frame();  // the stage rows draw the save's records
  Headless().SetRecording(false);
  Headless().ClearRecorded();
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.replayStageCursor, 0);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_SETTINGS);
  Press(KEY_ACCEPT);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.replayStageCursor, 1);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  EXPECT_EQ(gRunSettings.startStage, 2);
  EXPECT_EQ(gConquestSaves[0].lastUsed, 1);
  EXPECT_EQ(gConquestSaves[2].lastUsed, 0);
}

// Each reached stage's "STAGE n" caption is a part of the menu sheet: row r
// centred at c = 144 + 80r, caption (240, 68r) 239 x 67 at (6, c - 6).
TEST_F(SetUpPagesTest, TheConquestStageCaptionsComeFromTheMenuSheet) {
  WritePicture("model/MENU/menu_item.bmp", 512, 512);
  WritePicture("model/MENU/slot_item.bmp", 480, 480);
  MakeUsedSave(0, 3);
  ToConquestSaves();
  Press(KEY_ACCEPT);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_CONQUEST_STAGE);
  Frames(25);
  const int menuSheet = TextureOfHandle(gMenu.images.menuItem);
  ASSERT_NE(menuSheet, TextureOfHandle(gMenu.images.slotItem));
  const std::vector<std::vector<float>> captions = StageCaptionsDrawn();
  const std::vector<std::vector<float>> expected = {{1, 240, 0, 6, 138}, {1, 240, 68, 6, 218}, {1, 240, 136, 6, 298}};
  EXPECT_EQ(captions, expected);
}

TEST_F(SetUpPagesTest, DeletingAConquestSaveReturnsToTheSaveList) {
  MakeUsedSave(4, 2);
  ToConquestSaves();
  gMenu.saveCursor = 4;
  Press(KEY_ACCEPT);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_DELETE);
  EXPECT_EQ(gAnnounce.text, L"Are you sure you want to delete this save file?");
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_CONQUEST_SAVES);
  EXPECT_EQ(gConquestSaves[4].used, 0);
  EXPECT_EQ(SaveFile().at(4 * CONQUEST_SAVE_BYTES), 0);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
}

TEST_F(SetUpPagesTest, TheLaunchHandsTheRunSettingsToTheRunStart) {
  MakeUsedSlot(0, STYLE_AGGRESSIVE, 3, 5, 6);
  ToSlotList(DIFFICULTY_SUPER);
  Press(KEY_ACCEPT);
  Press(KEY_ACCEPT);  // OK
  ASSERT_EQ(gMenu.state, MENU_LEAVE);
  Frames(80);  // 81 fade steps to dark (two taken by the press), one to end it
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  Frame();
  EXPECT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gPrevSceneIndex, SCENE_MENU);
  EXPECT_EQ(gSceneInitRequest, 1);
  EXPECT_EQ(gRun.stageIndex, 1);
  EXPECT_EQ(gRun.runGameMode, MODE_ARCADE);
  EXPECT_EQ(gRun.difficulty, DIFFICULTY_SUPER);
  EXPECT_EQ(gRun.playMode, PLAY_LIVE);
  EXPECT_EQ(gReplayHeader.style, STYLE_AGGRESSIVE);
  EXPECT_EQ(gReplayHeader.formations[2], 6);
  EXPECT_EQ(gReplayHeader.name[6], 6);
  EXPECT_EQ(Headless().LiveTextures(), gLiveTexturesBefore);
}

// The result screen, the tally's ranking row and the stage-score list belong
// to the run that made them: the next run the menus start begins without them.
TEST_F(SetUpPagesTest, TheLaunchClearsTheLastRunsResultScreenTallyAndStageScores) {
  // The run before: a live Arcade game over on stage 3, tallied.
  StartRun(3, STYLE_ORTHODOX, DIFFICULTY_HARD);
  StartFreshStage();
  gReplayHeader.stages[1].score = 50000;
  gReplayHeader.stages[2].score = 30000;
  gPlayer.stageScore = 15000;
  gStage.endReason = END_GAME_OVER;
  TallyStageResult();

  MakeUsedSlot(0, STYLE_AGGRESSIVE, 3, 5, 6);
  ToSlotList(DIFFICULTY_SUPER);
  Press(KEY_ACCEPT);
  Press(KEY_ACCEPT);  // OK
  Frames(80);
  // Up to the run start, the menus leave the last run's records alone.
  ASSERT_EQ(gSceneIndex, SCENE_MENU);
  ASSERT_EQ(gResultScreen.active, 1);
  ASSERT_EQ(gTallyOutcome.rankingRow, 1);  // behind the default 100000
  ASSERT_EQ(gStageScoreList.size(), 4u);
  Frame();
  ASSERT_EQ(gSceneIndex, SCENE_GAME);
  EXPECT_EQ(gResultScreen.active, 0);
  EXPECT_EQ(gResultScreen.state, 0);
  EXPECT_EQ(gResultScreen.stateFrames, 0);
  EXPECT_EQ(gResultScreen.frameCount, 0);
  EXPECT_EQ(gResultScreen.yesNo, 0);
  EXPECT_EQ(gResultScreen.showStageList, 0);
  EXPECT_EQ(gResultScreen.alpha, 0.0f);
  for (int32_t value : gResultScreen.values) EXPECT_EQ(value, 0);
  EXPECT_EQ(gTallyOutcome.rankingRow, 11);  // no row to blink
  EXPECT_TRUE(gStageScoreList.empty());
}

TEST(FormationChoicesTest, OwnedFormationsWithoutTheOtherLettersAndTheCursorOnTheCurrent) {
  SetSystemDataDefaults(&gSystemData);
  for (uint8_t& owned : gSystemData.ownedFormations) owned = 0;
  const int ownedIds[] = {1, 2, 4, 7, 26, 31, 49};
  for (int id : ownedIds) gSystemData.ownedFormations[id] = 1;
  struct Case {
    int a, b, c, slot;
    std::vector<int32_t> choices;
    int index;
  };
  const Case cases[] = {
      {1, 2, 4, 0, {1, 7, 26, 31}, 0},    {1, 2, 4, 2, {4, 7, 26, 31}, 0},
      {1, 2, 9, 2, {4, 7, 9, 26, 31}, 2},  // the current one is offered, owned or not
      {7, 7, 2, 1, {1, 4, 7, 26, 31}, 2},  // one id under two letters: offered for either
      {49, 2, 4, 0, {1, 7, 26, 31}, 0},    // the final formation is never offered
  };
  for (const Case& c : cases) {
    gRunSettings.formations[0] = c.a;
    gRunSettings.formations[1] = c.b;
    gRunSettings.formations[2] = c.c;
    std::vector<int32_t> choices = {99};
    int32_t index = 17;
    EXPECT_TRUE(BuildFormationChoices(c.slot, &choices, &index));
    EXPECT_EQ(choices, c.choices) << c.a << c.b << c.c << " slot " << c.slot;
    EXPECT_EQ(index, c.index);
  }
}

// The settings the stored-file tests choose on the pages: style Maniac,
// auto-slow on, control mode 2, formations 8, 12 and 5 (and Super for a
// Conquest save): each differs from its default and from the other fields.
class StoredEntryTest : public SetUpPagesTest {
 protected:
  void SetUp() override {
    SetUpPagesTest::SetUp();
    Own();
  }
  void Own() {
    for (int id : {5, 8, 12}) gSystemData.ownedFormations[id] = 1;
    gSystemData.maniacUnlocked = 1;
  }
  // Types the name Q U E N, then settles every row of the settings page.
  void NameAndSettle() {
    for (int cell : {16, 20, 4, 13, CELL_END}) TypeLetter(cell);
    ASSERT_EQ(gMenu.state, MENU_SETTINGS);
    gMenu.settingsCursor = SETTINGS_STYLE;
    Press(KEY_ACCEPT);
    while (gMenu.styleCursor != STYLE_MANIAC - 1) Press(KEY_RIGHT);
    Press(KEY_ACCEPT);
    Press(KEY_DOWN);
    Press(KEY_RIGHT);  // auto-slow on
    Press(KEY_DOWN);
    Press(KEY_RIGHT);
    Press(KEY_RIGHT);  // control mode 2
    for (int letter = 0; letter < 3; ++letter) {
      const int wanted = std::vector<int>{8, 12, 5}[letter];
      Press(KEY_DOWN);
      Press(KEY_ACCEPT);
      ASSERT_EQ(gMenu.state, MENU_FORMATION);
      while (gMenu.formationChoices.at(gMenu.formationCursor) != wanted) Press(KEY_RIGHT);
      Press(KEY_ACCEPT);
    }
    Press(KEY_DOWN);
    ASSERT_EQ(gMenu.settingsCursor, SETTINGS_OK);
  }
};

// A used slot 0 in the file, then a new slot 2 named and settled on the pages
// and stored with OK: slot 2 field by field at offset 128, slot 0 as it was.
TEST_F(StoredEntryTest, OkStoresTheSettingSlotFieldByField) {
  std::vector<uint8_t> file(10 * 64, 0);
  // Slot 0: used, valid, version 1300, the name A B C D E F G, Aggressive,
  // auto-slow off, control mode 1, formations 1, 2 and 4.
  std::vector<uint8_t> slotZero = {1, 0, 0, 0};
  const std::vector<uint8_t> slotZeroFields = Le32s({1, 1300, 0, 1, 2, 3, 4, 5, 6, 2, 0, 1, 1, 2, 4});
  slotZero.insert(slotZero.end(), slotZeroFields.begin(), slotZeroFields.end());
  ASSERT_EQ(slotZero.size(), 64u);
  std::copy(slotZero.begin(), slotZero.end(), file.begin());
  WriteFileBytes(SavePath("game.slt"), file);
  LoadSaveFiles();
  Own();
  ToSlotList(DIFFICULTY_HARD);
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_NAME_ENTRY);
  NameAndSettle();
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_LEAVE);

  const std::vector<uint8_t> written = SlotFile();
  ASSERT_EQ(written.size(), 640u);
  ExpectFields(written, {
                            {"slot 0", 0, slotZero},
                            {"used and padding", 128, {1, 0, 0, 0}},
                            {"valid", 132, Le32(1)},
                            {"version", 136, Le32(1300)},
                            {"name", 140, Le32s({16, 20, 4, 13, 50, 50, 50})},
                            {"style", 168, Le32(4)},
                            {"slow and padding", 172, {1, 0, 0, 0}},
                            {"control", 176, Le32(2)},
                            {"formations", 180, Le32s({8, 12, 5})},
                            {"slot 3", 192, Zeros(64)},
                        });
}

// A new Conquest save 3 on Super, named and settled on the pages and stored
// with OK, beside save 0 that was used last: save 3 field by field at offset
// 1908, its ten stages with the start lives 2 and Rbits 6; save 0 keeps its
// last-used flag, since only a launch from the stage page moves it.
TEST_F(StoredEntryTest, OkStoresANewConquestSaveFieldByField) {
  std::vector<uint8_t> file(10 * 636, 0);
  file[0] = 1;   // save 0 used
  file[12] = 1;  // and used last
  WriteFileBytes(SavePath("game.cnq"), file);
  LoadSaveFiles();
  Own();
  ToConquestSaves();
  for (int i = 0; i < 3; ++i) Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_DIFFICULTY);
  for (int i = 0; i < 3; ++i) Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_NAME_ENTRY);
  NameAndSettle();
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_LEAVE);

  const std::vector<uint8_t> written = SaveFile();
  ASSERT_EQ(written.size(), 6360u);
  const size_t three = 3 * 636;
  std::vector<StoredField> fields = {
      {"save 0 used", 0, {1, 0, 0, 0}},
      {"save 0 last used", 12, {1, 0, 0, 0}},
      {"used and padding", three, {1, 0, 0, 0}},
      {"valid", three + 4, Le32(1)},
      {"version", three + 8, Le32(1300)},
      {"last used and padding", three + 12, {0, 0, 0, 0}},
      {"name", three + 16, Le32s({16, 20, 4, 13, 50, 50, 50})},
      {"style", three + 44, Le32(4)},
      {"slow and padding", three + 48, {1, 0, 0, 0}},
      {"control", three + 52, Le32(2)},
      {"formations", three + 56, Le32s({8, 12, 5})},
      {"difficulty", three + 68, Le32(3)},
      {"stages reached", three + 72, Le32(1)},
  };
  for (size_t slot = 0; slot < 10; ++slot) {
    const std::vector<StoredField> stage = StageRecordFields("slot " + std::to_string(slot), three + 76 + 56 * slot,
                                                             {2, 6}, 0);
    fields.insert(fields.end(), stage.begin(), stage.end());
  }
  ExpectFields(written, fields, "Conquest save ");
}

}  // namespace
