// The menu scene: every front-end page (title, main menu, run set-up,
// rankings, replays, manual, configuration, rabbit room) is one state of one
// state machine run once per frame, over a shared background of particles,
// panels that fade and rows that slide in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/input.h"
#include "records/replay_file.h"

// gMenu.state
enum MenuState {
  MENU_TITLE = 10,
  MENU_MAIN = 100,
  MENU_DIFFICULTY = 200,
  MENU_SLOT_LIST = 300,
  MENU_CONQUEST_SAVES = 350,
  MENU_NAME_ENTRY = 360,
  MENU_SETTINGS = 400,
  MENU_STYLE = 410,
  MENU_FORMATION = 420,
  MENU_DELETE = 430,
  MENU_CONQUEST_STAGE = 440,
  MENU_REPLAY_FILES = 500,
  MENU_REPLAY_STAGES = 510,
  MENU_NO_REPLAYS = 590,
  MENU_ROOM = 600,
  MENU_SHOP = 650,
  MENU_SHOP_PREVIEW = 655,
  MENU_SHOP_BUY = 656,
  MENU_TROPHY_LIST = 660,
  MENU_TROPHY_DETAIL = 665,
  MENU_SHOP_TROPHY = 669,
  MENU_TRANSFER = 680,
  MENU_ROOM_TALK = 690,
  MENU_RECORD = 700,
  MENU_CONFIG = 800,
  MENU_KEY_CONFIG = 850,
  MENU_MANUAL = 870,
  MENU_LEAVE = 900,
};

// gMenu.leaveTarget
constexpr int MENU_TARGET_RUN = 100;
constexpr int MENU_TARGET_QUIT = 900;

constexpr int MAIN_MENU_ITEM_COUNT = 8;
constexpr int SETTINGS_ITEM_COUNT = 9;
constexpr int LETTER_GRID_CELLS = 60;
constexpr int LETTER_GRID_COLUMNS = 10;
constexpr int LETTER_PICTURE_COUNT = 53;
constexpr int MANUAL_PAGE_COUNT = 5;
constexpr int SLIDE_START = 20;  // a row this many steps out is 400 px off its place
constexpr int CONFIG_ROW_COUNT = 12;
constexpr int KEY_CONFIG_ROW_COUNT = 17;
constexpr int SHOP_ROW_COUNT = 28;
constexpr int ROOM_COUNT = 3;
constexpr int TROPHY_LIST_COUNT = 35;

// Configuration page rows.
enum ConfigItem {
  CONFIG_SCREEN = 0,
  CONFIG_WINDOW = 1,
  CONFIG_ASPECT = 2,
  CONFIG_COLOR = 3,
  CONFIG_FPS = 4,
  CONFIG_DARK = 5,
  CONFIG_BLUR = 6,
  CONFIG_SKIP = 7,
  CONFIG_SE = 8,
  CONFIG_BGM = 9,
  CONFIG_CONTROLLER = 10,
  CONFIG_MENU = 11,
};

// Key-configuration rows after the fourteen actions.
constexpr int KEY_CONFIG_OK = 14;
constexpr int KEY_CONFIG_RESET = 15;
constexpr int KEY_CONFIG_CANCEL = 16;

// Rabbit-room rows.
enum RoomItem {
  ROOM_SHOP = 0,
  ROOM_TROPHIES = 1,
  ROOM_TRANSFER = 2,
};

// Letter codes of the name grid beyond the drawable letters.
constexpr int LETTER_BLANK = 50;
constexpr int LETTER_DELETE = 51;
constexpr int LETTER_END = 52;
constexpr int LETTER_NONE = -1;  // an empty grid cell the cursor skips

// Settings page rows.
enum SettingsItem {
  SETTINGS_STYLE = 0,
  SETTINGS_SLOW = 1,
  SETTINGS_CONTROL = 2,
  SETTINGS_FORMATION_A = 3,
  SETTINGS_FORMATION_B = 4,
  SETTINGS_FORMATION_C = 5,
  SETTINGS_OK = 6,
  SETTINGS_CANCEL = 7,
  SETTINGS_DELETE = 8,
};

// One background particle.
struct MenuParticle {
  float x, y;   // screen pixels
  int32_t age;  // frames
  float scale;
  float alpha;   // 0..1
  float angle;   // radians: direction of travel and drawn turn
  float speed;   // pixels per frame
  float growth;  // scale added per frame
};

// One row of the formation shop.
struct ShopEntry {
  int32_t formationId;
  uint8_t available;
  uint8_t owned;
};

// Picture handles of the menu sheets (-1 when a load failed).
struct MenuImages {
  int logo, zuli, background, line, text, menuItem, difficultyItem, difficultyZuli, stageZuli, slotItem, settingItem,
      formationName, formationPlate, gradation, configItem, controllerItem, replayItem, roomSheet, roomLabel,
      trophyNames, star, style, inputFont, padButton;
  int trophyGrades[3];
  int manualPages[MANUAL_PAGE_COUNT];
  int letters[LETTER_PICTURE_COUNT];
};

struct ConfigEdit {
  uint8_t fullScreen;
  uint8_t colorDepth32;
  int32_t modeIndex;
};

struct MenuRecord {
  // Counters.
  int32_t frameCount;   // frames since the scene was entered
  int32_t state;        // MenuState
  int32_t stateFrames;  // frames since the last state change
  int32_t leaveTarget;  // MENU_TARGET_*
  InputStates input;    // the menu's input (gMenuInput)
  // Cursors.
  int32_t mainCursor, difficultyCursor, slotCursor, saveCursor, settingsCursor, formationCursor, styleCursor,
      configCursor, keyConfigCursor, namePosition, letterCursor, deleteChoice, replayStageCursor, replayFileCursor,
      roomCursor, shopCursor, trophyCursor, buyChoice, transferChoice, trophyView, recordDifficulty, manualPage;
  // Scratch of the key-configuration page.
  int32_t padStates[RAW_PAD_STATE_COUNT];
  int32_t padBindingEdit[2 + PAD_BUTTON_ACTION_COUNT + PAD_DIRECTION_COUNT];
  int32_t keyStates[KEYBOARD_STATE_COUNT];
  int32_t keyBindingEdit[ACTION_COUNT];
  int32_t bindWaiting;
  std::wstring keyNames[2 * ACTION_COUNT];
  int32_t transferPoints;
  // Lists.
  std::vector<ReplayHeader> replayHeaders;
  std::vector<std::wstring> replayPaths;
  std::vector<int32_t> replayStages;
  std::vector<MenuParticle> particles;
  // Panel alphas 0..1 (scrolls -1..1).
  float titleAlpha, dimAlpha, mainAlpha, flashAlpha, difficultyAlpha, difficultyHighlight, slotAlpha, saveAlpha,
      settingsAlpha, formationAlpha, styleAlpha, configAlpha, keyConfigAlpha, nameAlpha, deleteAlpha, stageAlpha,
      replayAlpha, replayStageAlpha, roomAlpha, pointsAlpha, roomHighlight, shopAlpha, buyAlpha, trophyListAlpha,
      trophyDetailAlpha, recordAlpha, transferAlpha, manualAlpha, mainRaise, mainScroll, formationScroll;
  // Slide counters.
  int32_t difficultySlide[4];
  int32_t settingsSlide[SETTINGS_ITEM_COUNT];
  int32_t configSlide[CONFIG_ROW_COUNT];
  int32_t keyConfigSlide[KEY_CONFIG_ROW_COUNT];
  int32_t deleteSlide, stageSlide, noReplaySlide, replayDetailSlide, buySlide, transferSlide;
  int32_t trophyCount;
  int32_t recordSlide[11];
  int32_t recordBlinkRow;  // 0..10, 11 = none (the last tally's row when the menu opens at the rankings)
  // Lists built for pages.
  std::vector<int32_t> formationChoices;
  std::vector<ShopEntry> shopList;
  std::vector<int32_t> letterGrid;
  // Pictures and text.
  MenuImages images;
  int formationPicture;  // -1 when none
  int captionPicture;    // -1 when none
  int font;
  int32_t modeIndex;
  ConfigEdit configEdit;
  std::wstring descriptionText, shownText;
  int32_t typingPos;
  int32_t lineScroll;  // 0..31
  int16_t spawnAngle;  // degrees 0..359, kept across menu entries
};

extern MenuRecord gMenu;
// The menu record as the program starts, before the first visit of the menu:
// every counter, cursor, list and alpha 0.
void ResetMenu();
// The menu's input states (the same record as gMenu.input).
extern InputStates& gMenuInput;

// ---- the frame -----------------------------------------------------------------
void MenuScene();
void InitMenuScene();
void LoadMenuImages();
void LeaveMenuScene();
void DrawMenuScene();
void SpawnMenuParticle();
void UpdateMenuParticles();
void DrawMenuParticles();
// Panel alphas and slide counters for the current state.
void UpdateMenuPanels();
// Starts the leave into a run (or out of the program): state 900 and the slow fade-out.
void StartMenuLeave(int target);
// Sets the state and its frame counter 0.
void SetMenuState(int state);
// The 60 letter codes of the name grid, row by row.
void FillLetterGrid(std::vector<int32_t>* grid);

// ---- page handlers, one call per frame in their states --------------------------
void UpdateTitlePage();
void UpdateMainMenuPage();
void UpdateDifficultyPage();
void UpdateSlotPage();
void UpdateConquestSavePage();
void UpdateNameEntryPage();
void UpdateSettingsPage();
void UpdateStylePage();
void UpdateFormationPage();
void UpdateDeletePage();
void UpdateConquestStagePage();
void UpdateReplayPage();
void UpdateRabbitRoom();
void UpdateTransferPage();
void UpdateRecordPage();
void UpdateConfigPage();
void UpdateKeyConfigPage();
void UpdateManualPage();
// Puts the listed replays in file-name order (lowest number first), the
// order the player knows from the folder; the directory hands them in any order.
void SortReplayFiles();
// The replay stage list as it was left before a playback, from the lists made
// again at menu entry: the cursors stay where they fit, the notice shows when
// no replay is left.
void ResumeReplayPages();
// The trophy pages, reached through the rabbit room's handler.
void UpdateTrophyListPage();
void UpdateTrophyDetailPage();
// Fills the description of the trophy under the cursor and restarts its typing.
void StartTrophyDetail();
constexpr int TROPHY_LIST_ROWS = 35;  // the trophy list: one row per trophy id 1..35
// Opens the trophy list as the room menu's trophies item does: first row,
// the all-difficulties view and its earned count.
void EnterTrophyListPage();

// ---- page drawing ---------------------------------------------------------------
void DrawMainMenuPage();
void DrawDifficultyPage();
void DrawSlotPage();
void DrawConquestSavePage();
void DrawNameEntryPage();
void DrawSettingsPage();
void DrawStylePage();
void DrawFormationPage();
void DrawDeletePage();
void DrawConquestStagePage();
void DrawConfigPage();
void DrawKeyConfigPage();
void DrawRabbitRoom();
void DrawShopPage();
void DrawRPointCounter();
void DrawTransferPage();
void DrawReplayPage();
void DrawRecordPage();
void DrawTrophyListPage();
void DrawTrophyDetailPage();

// ---- announce selectors -----------------------------------------------------------
void AnnounceMainMenuItem();
void AnnounceDifficultyPage();
void AnnounceConquestDifficulty();
void AnnounceSlotPage();
void AnnounceConquestSavePage();
void AnnounceSettingsItem();
void AnnounceSettingError();
void AnnounceDeletePrompt();
void AnnounceReplayPage();
void AnnounceRecordPage();
void AnnounceManualPage();
void AnnounceRoomPage();
void AnnounceShopPage();
void AnnounceBuyPrompt();
void AnnounceTrophyPage();
void AnnounceTransferPrompt();
void AnnounceTransferError();
void AnnounceAlreadyTransferred();
void AnnounceConfigItem();
void AnnounceKeyConfigItem();
// ShowAnnounce with the menu's placement and the given icons.
void ShowMenuAnnounce(const char* key, int iconFlags);

// ---- the formation choice list ---------------------------------------------------
// The formations offered for letter `slot` (0..2): owned ones in id order,
// without those set for the other two letters; `index` lands on the slot's
// current formation. Returns true.
bool BuildFormationChoices(int slot, std::vector<int32_t>* choices, int32_t* index);

// ---- the configuration pages -------------------------------------------------------
// The main menu's way in (and the key page's CANCEL, which keeps the cursor):
// edit copies of the display settings from the configuration, rows sliding in.
void OpenConfigPage();
// Applies a changed display mode and rebuilds everything the rebuild deleted:
// the render target, the menu pictures, the announce icons and both fonts.
void ApplyConfigDisplayChange();

// ---- the rabbit room -------------------------------------------------------------
// Rebuilds gMenu.shopList from the owned formations.
void BuildShopList();
