// The announce lines of the configuration pages and the rabbit room.
#include "frontend/menu.h"

namespace {

// Icon sets (accept 8, cancel 16, left-right 2, up-down 4; 1 shows none).
constexpr int kIconsNone = 1;
constexpr int kIconsAccept = 8;
// Icon flags add up: 18 is cancel 16 plus left-right 2, 24 is accept 8 plus cancel 16, and 26 and
// 28 add left-right 2 or up-down 4 to that.
constexpr int kIconsCancelLeftRight = 18;
constexpr int kIconsAcceptCancel = 24;
constexpr int kIconsAcceptCancelLeftRight = 26;
constexpr int kIconsAcceptCancelUpDown = 28;

// Indexed by gMenu.configCursor, so the order must match the ConfigItem values 0..11.
const char* const kConfigKeys[CONFIG_ROW_COUNT] = {
    "ANNOUNCE_CONFIG_SCREEN", "ANNOUNCE_CONFIG_WINDOW", "ANNOUNCE_CONFIG_ASPECT",     "ANNOUNCE_CONFIG_COLOR",
    "ANNOUNCE_CONFIG_FPS",    "ANNOUNCE_CONFIG_DARK",   "ANNOUNCE_CONFIG_BLUR",       "ANNOUNCE_CONFIG_SKIP",
    "ANNOUNCE_CONFIG_SE",     "ANNOUNCE_CONFIG_BGM",    "ANNOUNCE_CONFIG_CONTROLLER", "ANNOUNCE_CONFIG_MENU",
};

}  // namespace

void AnnounceShopPage() { ShowMenuAnnounce("ANNOUNCE_USA_FORM", kIconsAcceptCancelUpDown); }

void AnnounceBuyPrompt() { ShowMenuAnnounce("ANNOUNCE_USA_FORM_BUY", kIconsAccept); }

void AnnounceTrophyPage() { ShowMenuAnnounce("ANNOUNCE_USA_TROPHY", kIconsAcceptCancelLeftRight); }

void AnnounceTransferPrompt() { ShowMenuAnnounce("ANNOUNCE_TRANSFER", kIconsAcceptCancelLeftRight); }

void AnnounceTransferError() { ShowMenuAnnounce("ANNOUNCE_TRANSFER_ERROR", kIconsAccept); }

void AnnounceAlreadyTransferred() { ShowMenuAnnounce("ANNOUNCE_TRANSFER_ERROR2", kIconsAccept); }

void AnnounceConfigItem() {
  // A cursor outside 0..11 falls back to row 0, so the table is never read out of range; a cursor
  // of 12 shows the screen row's line.
  const int item = gMenu.configCursor >= 0 && gMenu.configCursor < CONFIG_ROW_COUNT ? gMenu.configCursor : 0;
  // The controller and menu rows are accepted, so they show accept and cancel; every other row
  // shows cancel with left and right.
  const bool opensOrLeaves = item == CONFIG_CONTROLLER || item == CONFIG_MENU;
  ShowMenuAnnounce(kConfigKeys[item], opensOrLeaves ? kIconsAcceptCancel : kIconsCancelLeftRight);
}

void AnnounceKeyConfigItem() {
  // A waiting binding shows its own line with no icons, whatever the row.
  if (gMenu.bindWaiting) {
    ShowMenuAnnounce("ANNOUNCE_CONFIG_BUTTON_BIND", kIconsNone);
    return;
  }
  // Action rows 0..13 keep this line; only OK, RESET and CANCEL replace it.
  const char* key = "ANNOUNCE_CONFIG_BUTTON_DEFAULT";
  if (gMenu.keyConfigCursor == KEY_CONFIG_OK) key = "ANNOUNCE_CONFIG_BUTTON_OK";
  if (gMenu.keyConfigCursor == KEY_CONFIG_RESET) key = "ANNOUNCE_CONFIG_BUTTON_RESET";
  if (gMenu.keyConfigCursor == KEY_CONFIG_CANCEL) key = "ANNOUNCE_CONFIG_BUTTON_CANCEL";
  ShowMenuAnnounce(key, kIconsAccept);
}
