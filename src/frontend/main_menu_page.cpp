// The title (waits for accept) and the main menu's carousel of eight items.
#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/run_settings.h"
#include "app/sound.h"
#include "app/start_settings.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "platform/kit.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "records/save_files.h"
#include "records/steam_services.h"

namespace {

// Each value indexes kItemActions, so the two must keep the same order.
enum MainMenuItem {
  ITEM_ARCADE = 0,
  ITEM_CONQUEST = 1,
  ITEM_RABBIT_ROOM = 2,
  ITEM_RANKINGS = 3,
  ITEM_REPLAYS = 4,
  ITEM_CONFIG = 5,
  ITEM_MANUAL = 6,
  ITEM_EXIT = 7,
};

constexpr int kInputGateFrames = 21;  // the flash after the title takes no keys
constexpr int kRoomGreetingPeriod = 5;
constexpr int kFormationBought = 21;
constexpr int kBoughtAchievement = 20;
constexpr int kCarouselSpacing = 250;
constexpr int kRestartLoop = BGM_FLAG_RESTART | BGM_FLAG_LOOP;

// Does nothing when there is no Steam handle or it has already started.
void StartSteamWhenIdle() {
  if (gSteam && !gSteam->initialised) gSteam->Initialize();
}

// Shared by arcade and conquest: fills the run settings for a live run and restarts the set-up
// music, looping.
void StartRunSetUp(int mode, int difficulty, int startStage) {
  gRunSettings.difficulty = difficulty;
  gRunSettings.mode = mode;
  gRunSettings.playMode = PLAY_LIVE;
  gRunSettings.startStage = startStage;
  RequestBgm(BGM_SETUP, kRestartLoop);
  StartSteamWhenIdle();
}

void AcceptArcade() {
  SetMenuState(MENU_DIFFICULTY);
  gMenu.difficultyCursor = 0;
  // Arcade opens on easy at the stored start stage; conquest opens on normal at stage 1.
  StartRunSetUp(MODE_ARCADE, DIFFICULTY_EASY, gStartSettings.arcadeStartStage);
  AnnounceDifficultyPage();
  // Every difficulty row starts SLIDE_START steps out so it slides in.
  for (int32_t& slide : gMenu.difficultySlide) slide = SLIDE_START;
}

void AcceptConquest() {
  SetMenuState(MENU_CONQUEST_SAVES);
  gMenu.saveCursor = 0;
  StartRunSetUp(MODE_CONQUEST, DIFFICULTY_NORMAL, 1);
  AnnounceConquestSavePage();
}

void AcceptRabbitRoom() {
  SetMenuState(MENU_ROOM_TALK);
  gMenu.roomCursor = 0;
  gMenu.roomHighlight = 0.0f;
  AnnounceRoomPage();
  // The purchase's achievement is reported again, in case the first report was lost.
  if (gSystemData.ownedFormations[kFormationBought] && gSteam) gSteam->UnlockAchievement(kBoughtAchievement);
  RequestBgm(BGM_RABBIT_ROOM, kRestartLoop);
  // One frame count in five gets the other greeting: frame 25 gives shop01.txt, frame 26 gives
  // shop00.txt.
  StartConversation(gMenu.frameCount % kRoomGreetingPeriod == 0 ? L"shop01.txt" : L"shop00.txt");
}

void AcceptRankings() {
  SetMenuState(MENU_RECORD);
  gMenu.recordDifficulty = 0;
  gMenu.recordBlinkRow = RANKING_NOT_PLACED;
  for (int32_t& slide : gMenu.recordSlide) slide = SLIDE_START;
  RequestBgm(BGM_RECORDS, kRestartLoop);
  AnnounceRecordPage();
}

void AcceptReplays() {
  // With no replay listed, a notice page replaces the file list; both pages play the records
  // music.
  if (gMenu.replayHeaders.empty()) {
    SetMenuState(MENU_NO_REPLAYS);
    gMenu.noReplaySlide = SLIDE_START;
  } else {
    SetMenuState(MENU_REPLAY_FILES);
    gMenu.replayFileCursor = 0;
    gMenu.replayDetailSlide = SLIDE_START;
  }
  RequestBgm(BGM_RECORDS, kRestartLoop);
  AnnounceReplayPage();
}

void AcceptConfiguration() {
  OpenConfigPage();
  gMenu.configCursor = 0;
  RequestBgm(BGM_NONE, 0);
  AnnounceConfigItem();
}

void AcceptManual() {
  SetMenuState(MENU_MANUAL);
  gMenu.manualPage = 0;
  AnnounceManualPage();
}

using ItemAction = void (*)();

void AcceptExit() { StartMenuLeave(MENU_TARGET_QUIT); }

// Indexed by gMenu.mainCursor in MainMenuItem order, one action per item.
const ItemAction kItemActions[MAIN_MENU_ITEM_COUNT] = {
    AcceptArcade,  AcceptConquest,      AcceptRabbitRoom, AcceptRankings,
    AcceptReplays, AcceptConfiguration, AcceptManual,     AcceptExit,
};

void MoveCarousel(int step) {
  // Adding the count before the modulo keeps the index non-negative: from 0, a step of -1 gives (0
  // - 1 + 8) % 8 = 7.
  gMenu.mainCursor = (gMenu.mainCursor + step + MAIN_MENU_ITEM_COUNT) % MAIN_MENU_ITEM_COUNT;
  // DrawMainMenuPage shifts every item by 250 times this value, starting the carousel one spacing
  // toward where it came from.
  gMenu.mainScroll = static_cast<float>(step);
  AnnounceMainMenuItem();
  PlaySe(SE_CURSOR);
}

}  // namespace

void UpdateTitlePage() {
  if (!Pressed(INPUT_ACCEPT)) return;
  // Starting the flash here pairs with the main menu ignoring keys while stateFrames is under
  // kInputGateFrames.
  SetMenuState(MENU_MAIN);
  gMenu.mainCursor = 0;
  gMenu.flashAlpha = 1.0f;
  AnnounceMainMenuItem();
  PlaySe(SE_DECIDE);
  RequestBgm(BGM_TITLE, kRestartLoop);
}

void UpdateMainMenuPage() {
  if (gMenu.stateFrames < kInputGateFrames) return;
  if (Pressed(INPUT_RIGHT)) MoveCarousel(1);
  // Right and left in the same frame move out and back, ending on the same item with the cursor
  // sound played twice.
  if (Pressed(INPUT_LEFT)) MoveCarousel(-1);
  if (!Pressed(INPUT_ACCEPT)) return;
  // Each action sets its own state; the decide sound follows for every item, exit included.
  kItemActions[gMenu.mainCursor]();
  PlaySe(SE_DECIDE);
}

void DrawMainMenuPage() {
  if (gMenu.mainAlpha <= 0.0f) return;
  SetBlendMode(BLEND_ALPHA, static_cast<int>(gMenu.mainAlpha * 255.0f));
  // mainRaise 0 puts the row at y 480, and 1 puts it at y 100.
  const int y = 480 - static_cast<int>(380.0f * gMenu.mainRaise);
  for (int k = -2; k <= 2; ++k) {
    // The double modulo wraps negative offsets: cursor 0 with k = -2 gives (-2 % 8 + 8) % 8 = 6.
    const int item = ((gMenu.mainCursor + k) % MAIN_MENU_ITEM_COUNT + MAIN_MENU_ITEM_COUNT) % MAIN_MENU_ITEM_COUNT;
    const int brightness = k == 0 ? 255 : 144;
    SetDrawBrightness(brightness, brightness, brightness);
    // Five items 250 px apart around the cursor: with no scroll the centre plate is at x 260 and
    // its neighbours at 10 and 510.
    const int s = kCarouselSpacing * k + static_cast<int>(250.0f * gMenu.mainScroll);
    DrawImagePart(s + 260, y - 32, 0, 348, 279, 63, gMenu.images.menuItem, 1);
    // Each item's label is the 39-px strip starting at row 40 * item of the sheet, drawn over the
    // shared plate.
    DrawImagePart(s + 300, y - 20, 0, 40 * item, 199, 39, gMenu.images.menuItem, 1);
  }
  // Brightness and blend mode are restored so later drawing is not dimmed or blended.
  SetDrawBrightness(255, 255, 255);
  SetBlendMode(BLEND_NONE, 255);
}
