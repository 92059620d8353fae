// The announce lines of the menu pages: each page puts its help line on the
// bar above the bottom edge, centred, with the icons of the keys it takes.
#include "app/announce.h"
#include "app/run_settings.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "records/damaged_records.h"
#include "records/replay_list.h"
#include "records/save_files.h"

namespace {

// Every menu line sits 64 px up from the bottom edge.
constexpr int kMenuAnnounceY = -64;

// Icon sets (accept 8, cancel 16, left-right 2, up-down 4; 1 shows none).
constexpr int kIconsNone = 1;
// The sets are sums of the single icons: 24 is accept 8 plus cancel 16, 10 is 8 plus left-right 2,
// 28 adds up-down 4 to 24, and 18 is cancel plus left-right.
constexpr int kIconsAcceptCancel = 24;
constexpr int kIconsAcceptLeftRight = 10;
constexpr int kIconsAcceptCancelUpDown = 28;
constexpr int kIconsCancelLeftRight = 18;
constexpr int kIconsAccept = 8;

// Pairs a line's text key with the icon set shown beside it.
struct KeyedLine {
  const char* key;
  int icons;
};

const char* const kMainMenuKeys[MAIN_MENU_ITEM_COUNT] = {
    "ANNOUNCE_MENU_ARCADE", "ANNOUNCE_MENU_CONQUEST", "ANNOUNCE_MENU_USAROOM", "ANNOUNCE_MENU_RECORD",
    "ANNOUNCE_MENU_REPLAY", "ANNOUNCE_MENU_CONFIG",   "ANNOUNCE_MENU_MANUAL",  "ANNOUNCE_MENU_EXIT",
};

// Indexed by the settings cursor; 24 offers accept and cancel, 18 cancel and left-right, using the
// raw sums of the icon flags.
const KeyedLine kSettingsLines[SETTINGS_ITEM_COUNT] = {
    {"ANNOUNCE_SETTING_STYLE", 24},  {"ANNOUNCE_SETTING_SLOW", 18},   {"ANNOUNCE_SETTING_CONTROL", 18},
    {"ANNOUNCE_SETTING_FORM_A", 24}, {"ANNOUNCE_SETTING_FORM_B", 24}, {"ANNOUNCE_SETTING_FORM_C", 24},
    {"ANNOUNCE_SETTING_OK", 24},     {"ANNOUNCE_SETTING_CANCEL", 24}, {"ANNOUNCE_SETTING_DELETE_SLOT", 24},
};

const char* const kManualKeys[MANUAL_PAGE_COUNT] = {
    "ANNOUNCE_MANUAL_1", "ANNOUNCE_MANUAL_2", "ANNOUNCE_MANUAL_3", "ANNOUNCE_MANUAL_4", "ANNOUNCE_MANUAL_5",
};

}  // namespace

// Each page's line shares this plain, centred layout; only the text key and icons vary.
void ShowMenuAnnounce(const char* key, int iconFlags) {
  AnnounceParams params = {};
  params.yOffset = kMenuAnnounceY;
  params.type = ANNOUNCE_TYPE_PLAIN;
  params.align = ANNOUNCE_ALIGN_CENTRE;
  params.iconFlags = iconFlags;
  params.duration = -1;
  params.shiftIcons = 0;
  ShowAnnounce(key, &params);
}

void AnnounceMainMenuItem() {
  // A cursor outside the item range shows the first item's line.
  const int item = gMenu.mainCursor >= 0 && gMenu.mainCursor < MAIN_MENU_ITEM_COUNT ? gMenu.mainCursor : 0;
  ShowMenuAnnounce(kMainMenuKeys[item], kIconsAcceptLeftRight);
}

void AnnounceDifficultyPage() { ShowMenuAnnounce("ANNOUNCE_SMENU_DIFF", kIconsAcceptCancelUpDown); }

void AnnounceConquestDifficulty() { ShowMenuAnnounce("ANNOUNCE_SMENU_DIFF", kIconsAccept); }

void AnnounceSlotPage() {
  ShowMenuAnnounce("ANNOUNCE_SMENU_SLOT", kIconsAcceptCancelUpDown);
  // The damaged-record notice for the setting slots follows the help line.
  TellDamagedOnPage(DAMAGED_SETTING_SLOTS, HasDamagedSettingSlots());
}

void AnnounceConquestSavePage() {
  ShowMenuAnnounce("ANNOUNCE_SMENU_SAVE", kIconsAccept);
  TellDamagedOnPage(DAMAGED_CONQUEST_SAVES, HasDamagedConquestSaves());
}

void AnnounceSettingsItem() {
  // An out-of-range cursor falls back to the OK row's line.
  const int item = gMenu.settingsCursor >= 0 && gMenu.settingsCursor < SETTINGS_ITEM_COUNT ? gMenu.settingsCursor
                                                                                           : SETTINGS_OK;
  KeyedLine line = kSettingsLines[item];
  // The entry is copied, so swapping the key for conquest leaves the shared table unchanged.
  if (item == SETTINGS_DELETE && IsConquest()) line.key = "ANNOUNCE_SETTING_DELETE_SAVE";
  ShowMenuAnnounce(line.key, line.icons);
}

void AnnounceSettingError() { ShowMenuAnnounce("ANNOUNCE_SETTING_ERROR", kIconsNone); }

void AnnounceDeletePrompt() {
  ShowMenuAnnounce(IsConquest() ? "ANNOUNCE_DELETE_SAVE" : "ANNOUNCE_DELETE_SLOT", kIconsAcceptLeftRight);
}

void AnnounceReplayPage() {
  // The damaged-replay notice is given on every state of the page; on the stage list the help line
  // is switched off by clearing the announce's active flag instead.
  TellDamagedOnPage(DAMAGED_REPLAYS, DamagedReplayCount() > 0);
  if (gMenu.state == MENU_REPLAY_STAGES) {
    gAnnounce.active = 0;
  } else if (gMenu.state == MENU_NO_REPLAYS) {
    ShowMenuAnnounce("ANNOUNCE_REPLAY_ERROR", kIconsAcceptCancel);
  } else {
    ShowMenuAnnounce("ANNOUNCE_REPLAY_SELECT", kIconsAcceptCancelUpDown);
  }
}

void AnnounceRecordPage() {
  ShowMenuAnnounce("ANNOUNCE_RECORD", kIconsCancelLeftRight);
  TellDamagedOnPage(DAMAGED_RANKINGS, HasDamagedRankingRows());
}

void AnnounceManualPage() {
  // An out-of-range page shows the first page's line.
  const int page = gMenu.manualPage >= 0 && gMenu.manualPage < MANUAL_PAGE_COUNT ? gMenu.manualPage : 0;
  ShowMenuAnnounce(kManualKeys[page], kIconsAcceptLeftRight);
}

void AnnounceRoomPage() { ShowMenuAnnounce("ANNOUNCE_SMENU_USA", kIconsAcceptCancelUpDown); }
