// The menu scene's frame: entry, input, the page dispatch, the leave into a
// run or out of the program, and the menu's pictures.
#include <cstdio>

#include "app/announce.h"
#include "app/fade.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "frontend/menu.h"
#include "ingame/ingame_scene.h"
#include "platform/kit.h"
#include "platform/kit_memory.h"
#include "play/run_state.h"
#include "records/replay_list.h"
#include "records/result_screen.h"
#include "records/trophies.h"

// One global record of the whole menu: pictures, cursors, fades, slides, particles and input. It
// is shared by all the page files.
MenuRecord gMenu = {};

// Replaces the whole record with a value-initialised MenuRecord.
void ResetMenu() { gMenu = MenuRecord{}; }
// This reference binds to gMenu.input once. ResetMenu assigns into the same gMenu object, so the
// reference stays valid.
InputStates& gMenuInput = gMenu.input;

namespace {

// 1000 steps with a spawn every 10 put 100 particles through the update. By the end, the older
// ones have aged out as they would during a long stay.
constexpr int kPreRunParticleSteps = 1000;
// The pre-run and the per-frame spawn share this period, so both spawn one particle every 10
// frames.
constexpr int kParticleSpawnPeriod = 10;

using PageHandler = void (*)();

struct PageRoute {
  int state;
  PageHandler handler;
};

// Several states share one handler, which then switches on gMenu.state itself. A state not listed
// here, such as MENU_LEAVE, runs no handler.
const PageRoute kPageRoutes[] = {
    {MENU_TITLE, UpdateTitlePage},
    {MENU_MAIN, UpdateMainMenuPage},
    {MENU_DIFFICULTY, UpdateDifficultyPage},
    {MENU_SLOT_LIST, UpdateSlotPage},
    {MENU_CONQUEST_SAVES, UpdateConquestSavePage},
    {MENU_NAME_ENTRY, UpdateNameEntryPage},
    {MENU_SETTINGS, UpdateSettingsPage},
    {MENU_STYLE, UpdateStylePage},
    {MENU_FORMATION, UpdateFormationPage},
    {MENU_DELETE, UpdateDeletePage},
    {MENU_CONQUEST_STAGE, UpdateConquestStagePage},
    {MENU_REPLAY_FILES, UpdateReplayPage},
    {MENU_REPLAY_STAGES, UpdateReplayPage},
    {MENU_NO_REPLAYS, UpdateReplayPage},
    {MENU_ROOM, UpdateRabbitRoom},
    {MENU_SHOP, UpdateRabbitRoom},
    {MENU_SHOP_PREVIEW, UpdateRabbitRoom},
    {MENU_SHOP_BUY, UpdateRabbitRoom},
    {MENU_TROPHY_LIST, UpdateRabbitRoom},
    {MENU_TROPHY_DETAIL, UpdateRabbitRoom},
    {MENU_SHOP_TROPHY, UpdateRabbitRoom},
    {MENU_ROOM_TALK, UpdateRabbitRoom},
    {MENU_TRANSFER, UpdateTransferPage},
    {MENU_RECORD, UpdateRecordPage},
    {MENU_CONFIG, UpdateConfigPage},
    {MENU_KEY_CONFIG, UpdateKeyConfigPage},
    {MENU_MANUAL, UpdateManualPage},
};

// The first matching route wins. A state with no route does nothing this frame.
void RunPageHandler() {
  for (const PageRoute& route : kPageRoutes) {
    if (route.state == gMenu.state) {
      route.handler();
      return;
    }
  }
}

void ReadMenuInput() {
  ActionMask mask = 0;
  // While gFade.active is 1, the action mask stays empty, so no actions reach the pages during the
  // fade.
  if (gFade.active != 1) ReadActionMask(0, &mask);
  UpdateInputStates(mask, &gMenu.input, 1);
  // Raw pad and keyboard states are read even during a fade.
  ReadRawPadStates(gMenu.padStates);
  ReadKeyboardStates(gMenu.keyStates);
}

void ResetCounters() {
  gMenu.frameCount = 0;
  gMenu.stateFrames = 0;
  gMenu.leaveTarget = 0;
}

// Only the title fade starts full. Every other panel fade, the main-menu raise and both scroll
// offsets go to 0, and the main cursor returns to its first row.
void ResetPanelsForTitle() {
  gMenu.mainCursor = 0;
  float* alphas[] = {&gMenu.dimAlpha,        &gMenu.mainAlpha,           &gMenu.flashAlpha,
                     &gMenu.difficultyAlpha, &gMenu.difficultyHighlight, &gMenu.slotAlpha,
                     &gMenu.saveAlpha,       &gMenu.settingsAlpha,       &gMenu.formationAlpha,
                     &gMenu.styleAlpha,      &gMenu.configAlpha,         &gMenu.keyConfigAlpha,
                     &gMenu.nameAlpha,       &gMenu.deleteAlpha,         &gMenu.stageAlpha,
                     &gMenu.replayAlpha,     &gMenu.replayStageAlpha,    &gMenu.roomAlpha,
                     &gMenu.pointsAlpha,     &gMenu.roomHighlight,       &gMenu.shopAlpha,
                     &gMenu.buyAlpha,        &gMenu.trophyListAlpha,     &gMenu.trophyDetailAlpha,
                     &gMenu.recordAlpha,     &gMenu.transferAlpha,       &gMenu.manualAlpha,
                     &gMenu.mainRaise,       &gMenu.mainScroll,          &gMenu.formationScroll};
  for (float* alpha : alphas) *alpha = 0.0f;
  gMenu.titleAlpha = 1.0f;
}

// Where the menu opens: back at the replay's stage list after a playback, at
// the rankings after a live Arcade run that was not quit, else at the title.
void ChooseEntryState() {
  // Replay playback is tested first, so a replayed Arcade run never lands on the record page.
  const bool fromGame = gPrevSceneIndex == SCENE_GAME;
  ResetCounters();
  if (fromGame && gRunSettings.playMode == PLAY_REPLAY) {
    ResumeReplayPages();
  } else if (fromGame && gRunSettings.mode == MODE_ARCADE && gRunSettings.playMode == PLAY_LIVE &&
             gEndReason != END_QUIT) {
    gMenu.state = MENU_RECORD;
    gMenu.recordDifficulty = gRunSettings.difficulty;
    // The ranking row to blink comes from the tally of the run that just ended.
    gMenu.recordBlinkRow = gTallyOutcome.rankingRow;
    // Every record row starts at SLIDE_START, so the rows slide in one after another.
    for (int32_t& slide : gMenu.recordSlide) slide = SLIDE_START;
    ShowMenuAnnounce("ANNOUNCE_RECORD", 18);
  } else {
    gMenu.state = MENU_TITLE;
    ResetPanelsForTitle();
  }
}

// Fills the background before the first frame, so it is already full.
void PreRunParticles() {
  // The list is cleared first, so re-entering the menu does not add to the particles left from the
  // last visit.
  gMenu.particles.clear();
  for (int step = 0; step < kPreRunParticleSteps; ++step) {
    if (step % kParticleSpawnPeriod == 0) SpawnMenuParticle();
    UpdateMenuParticles();
  }
}

int LoadMenuPicture(const wchar_t* name) {
  wchar_t path[256];
  std::swprintf(path, 256, L".\\model\\MENU\\%ls", name);
  return LoadImageFile(path, 0);
}

void LoadLetterPictures(int letters[LETTER_PICTURE_COUNT]) {
  for (int code = 0; code < LETTER_PICTURE_COUNT; ++code) {
    wchar_t path[256];
    const wchar_t* folder = L".\\model\\MENU\\letter\\";
    // Codes 0..25 load ltrNN, 26..35 load numNN from 00, 36..49 load sin_NN from 00, and the rest
    // load sys_NN from 00. For example, code 40 loads sin_04.bmp.
    if (code < 26) std::swprintf(path, 256, L"%lsltr%02d.bmp", folder, code);
    else if (code < 36) std::swprintf(path, 256, L"%lsnum%02d.bmp", folder, code - 26);
    else if (code < 50) std::swprintf(path, 256, L"%lssin_%02d.bmp", folder, code - 36);
    else std::swprintf(path, 256, L"%lssys_%02d.bmp", folder, code - 50);
    letters[code] = LoadImageFile(path, 0);
  }
}

// Every handle of the picture set, for release.
std::vector<int*> MenuPictureHandles() {
  // The list includes formationPicture, captionPicture and the font, which sit outside MenuImages,
  // so LeaveMenuScene releases them too.
  MenuImages& m = gMenu.images;
  std::vector<int*> handles = {&m.logo,
                               &m.zuli,
                               &m.background,
                               &m.line,
                               &m.text,
                               &m.menuItem,
                               &m.difficultyItem,
                               &m.difficultyZuli,
                               &m.stageZuli,
                               &m.slotItem,
                               &m.settingItem,
                               &m.formationName,
                               &m.formationPlate,
                               &m.gradation,
                               &m.configItem,
                               &m.controllerItem,
                               &m.replayItem,
                               &m.roomSheet,
                               &m.roomLabel,
                               &m.trophyNames,
                               &m.star,
                               &m.style,
                               &m.inputFont,
                               &m.padButton,
                               &gMenu.formationPicture,
                               &gMenu.captionPicture,
                               &gMenu.font};
  // The three picture arrays are appended element by element, so every trophy grade, manual page
  // and letter handle is released.
  for (int& grade : m.trophyGrades) handles.push_back(&grade);
  for (int& page : m.manualPages) handles.push_back(&page);
  for (int& letter : m.letters) handles.push_back(&letter);
  return handles;
}

}  // namespace

void SetMenuState(int state) {
  // Resetting stateFrames restarts the staggered row timing in the new state.
  gMenu.state = state;
  gMenu.stateFrames = 0;
}

void StartMenuLeave(int target) {
  SetMenuState(MENU_LEAVE);
  gMenu.leaveTarget = target;
  PlaySe(SE_DECIDE);
  gFade = {1, FADE_OUT, FADE_SPEED_SLOW, 0.0f, 0};
}

void LoadMenuImages() {
  MenuImages& m = gMenu.images;
  m.logo = LoadMenuPicture(L"logo.bmp");
  m.zuli = LoadMenuPicture(L"zuli.bmp");
  m.background = LoadMenuPicture(L"bgp.bmp");
  m.line = LoadMenuPicture(L"line.bmp");
  m.text = LoadMenuPicture(L"text.bmp");
  m.menuItem = LoadMenuPicture(L"menu_item.bmp");
  m.difficultyItem = LoadMenuPicture(L"diff_item.bmp");
  m.difficultyZuli = LoadMenuPicture(L"diff_zuli.bmp");
  m.stageZuli = LoadMenuPicture(L"stage_zuli.bmp");
  m.slotItem = LoadMenuPicture(L"slot_item.bmp");
  m.settingItem = LoadMenuPicture(L"setting_item.bmp");
  m.formationName = LoadMenuPicture(L"form_name.bmp");
  m.formationPlate = LoadMenuPicture(L"form_plate.bmp");
  // -1 means no form or caption picture. The shop preview loads these pictures, and
  // DrawFormationPlate checks for -1 before drawing them.
  gMenu.formationPicture = -1;
  gMenu.captionPicture = -1;
  m.gradation = LoadMenuPicture(L"gradation.bmp");
  m.configItem = LoadMenuPicture(L"config_item.bmp");
  m.controllerItem = LoadMenuPicture(L"controller_item.bmp");
  m.replayItem = LoadMenuPicture(L"replay_item.bmp");
  m.roomSheet = LoadMenuPicture(L"usa_room.bmp");
  m.roomLabel = LoadMenuPicture(L"usa_label.bmp");
  m.trophyNames = LoadImageFile(L".\\model\\TROPHY\\trophy_name00.bmp", 0);
  // The three trophy grade pictures are loaded from a separate folder.
  for (int grade = 0; grade < 3; ++grade) {
    wchar_t path[256];
    std::swprintf(path, 256, L".\\add\\trophy%02d.bmp", grade);
    m.trophyGrades[grade] = LoadImageFile(path, 0);
  }
  m.star = LoadMenuPicture(L"star.bmp");
  m.style = LoadMenuPicture(L"style.bmp");
  for (int page = 0; page < MANUAL_PAGE_COUNT; ++page) {
    wchar_t path[256];
    // Manual files are numbered from 01, so page 0 loads manual_01.bmp.
    std::swprintf(path, 256, L".\\model\\MANUAL\\manual_%02d.bmp", page + 1);
    m.manualPages[page] = LoadImageFile(path, 0);
  }
  m.inputFont = LoadImageFile(L".\\model\\QMRINPUT\\newfont.bmp", 0);
  m.padButton = LoadMenuPicture(L"pad_button.bmp");
  LoadLetterPictures(m.letters);
}

void FillLetterGrid(std::vector<int32_t>* grid) {
  // Every cell starts as LETTER_NONE. Letters fill cells 0..25, and codes 26..49 go to cells
  // 30..53. Cells 26..29 and 54..56 stay empty, and the grid needs at least 60 cells.
  grid->assign(LETTER_GRID_CELLS, LETTER_NONE);
  for (int code = 0; code < 26; ++code) (*grid)[code] = code;       // A..Z
  for (int code = 26; code < 50; ++code) (*grid)[code + 4] = code;  // digits, signs
  (*grid)[57] = LETTER_BLANK;
  (*grid)[58] = LETTER_DELETE;
  (*grid)[59] = LETTER_END;
}

void InitMenuScene() {
  gMenu.replayHeaders.clear();
  gMenu.replayPaths.clear();
  // The lists are cleared first, so each entry starts from a fresh listing of the replay files.
  ListReplayFiles(&gMenu.replayHeaders, &gMenu.replayPaths);
  SortReplayFiles();
  PreRunParticles();
  gMenu.formationChoices.clear();
  // The shop rows are built from the saved owned flags before any page can show them.
  BuildShopList();
  FillLetterGrid(&gMenu.letterGrid);
  // The trophy list starts in trophy order, from TROPHY_FIRST.
  for (int row = 0; row < TROPHY_LIST_ROWS; ++row) gTrophyOrder[row] = TROPHY_FIRST + row;
  // The entry state must be chosen before the music choice below, which reads it.
  ChooseEntryState();
  LoadMenuImages();
  SetDefaultFontType(2);
  gMenu.font = CreateFontToHandle(L"MS Gothic", 15, 4, 2, -1, -1, 0, -1);
  // Clearing the request stops the next MenuScene frame from initialising again.
  gSceneInitRequest = 0;
  gFade = {1, FADE_IN, FADE_SPEED_FAST, 0.0f, 0};
  // This test assumes the replay states are numbered contiguously from MENU_REPLAY_FILES to
  // MENU_NO_REPLAYS.
  const bool replayPage = gMenu.state >= MENU_REPLAY_FILES && gMenu.state <= MENU_NO_REPLAYS;
  if (replayPage || gMenu.state == MENU_RECORD) {
    RequestBgm(BGM_RECORDS, BGM_FLAG_LOOP);
  } else {
    RequestBgm(BGM_NONE, 0);
    AnnounceMainMenuItem();
  }
}

void LeaveMenuScene() {
  gMenu.formationChoices.clear();
  gMenu.shopList.clear();
  gMenu.letterGrid.clear();
  gMenu.particles.clear();
  // Each loaded handle is deleted and set to -1, so a later leave does not delete it twice.
  for (int* handle : MenuPictureHandles()) {
    if (*handle != -1) DeleteHandle(*handle);
    *handle = -1;
  }
  // The menu's pictures (the manual pages among them) are not needed in play.
  ReturnFreedMemoryToSystem();
  gPrevSceneIndex = SCENE_MENU;
  // Asks the next scene to initialise on its first frame.
  gSceneInitRequest = 1;
  // Any leave target other than a run quits the program.
  if (gMenu.leaveTarget == MENU_TARGET_RUN) {
    gSceneIndex = SCENE_GAME;
    PrepareRunStart();
  } else {
    gSceneIndex = SCENE_QUIT;
  }
}

void MenuScene() {
  if (gSceneInitRequest == 1) InitMenuScene();
  ReadMenuInput();
  bool leave = false;
  // While leaving, no page runs; the scene only waits for the fade-out to finish.
  if (gMenu.state == MENU_LEAVE) leave = gFade.active == 0;
  else RunPageHandler();
  // frameCount is 0 on entry, so a particle spawns on the first frame and on every tenth frame
  // after it.
  if (gMenu.frameCount % kParticleSpawnPeriod == 0) SpawnMenuParticle();
  UpdateMenuParticles();
  UpdateMenuPanels();
  // The counters rise after the updates. A state set by a handler therefore has stateFrames 0
  // during that frame's panel step and 1 on the next frame.
  ++gMenu.frameCount;
  ++gMenu.stateFrames;
  // The leave frame is not drawn.
  if (leave) LeaveMenuScene();
  else DrawMenuScene();
}
