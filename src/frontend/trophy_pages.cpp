// The trophy room: the list of the 35 trophies with the count earned, for
// all difficulties together or one at a time, and one trophy's description
// typed out a character a frame. Both pages only read the earned flags.
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "records/trophies.h"

namespace {

constexpr int kViewCount = 5;  // any difficulty, then Easy .. Super
constexpr int kRoomMenuIcons = 28;

// The difficulty a view counts (-1: any).
int ViewDifficulty(int view) { return view - 1; }

void ChangeView(int step) {
  gMenu.trophyView = Wrap(gMenu.trophyView + step, kViewCount);
  gMenu.trophyCount = CountEarnedTrophies(ViewDifficulty(gMenu.trophyView));
  PlaySe(SE_CURSOR);
}

void MoveCursor(int step) {
  gMenu.trophyCursor = Wrap(gMenu.trophyCursor + step, TROPHY_LIST_ROWS);
  PlaySe(SE_CURSOR);
}

}  // namespace

void EnterTrophyListPage() {
  SetMenuState(MENU_TROPHY_LIST);
  gMenu.trophyCursor = 0;
  gMenu.trophyView = 0;
  gMenu.trophyCount = CountEarnedTrophies(-1);
}

void StartTrophyDetail() {
  const int cursor = Wrap(gMenu.trophyCursor, TROPHY_LIST_ROWS);
  gMenu.descriptionText.clear();
  gMenu.descriptionText = GetTrophyDescription(gTrophyOrder[cursor]);
  gMenu.shownText.clear();
  gMenu.typingPos = 0;
}

void UpdateTrophyListPage() {
  if (Pressed(INPUT_UP)) MoveCursor(-1);
  if (Pressed(INPUT_DOWN)) MoveCursor(1);
  if (Pressed(INPUT_LEFT)) ChangeView(-1);
  if (Pressed(INPUT_RIGHT)) ChangeView(1);
  if (Pressed(INPUT_ACCEPT)) {
    SetMenuState(MENU_TROPHY_DETAIL);
    StartTrophyDetail();
    PlaySe(SE_DECIDE);
  } else if (Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_ROOM);
    gMenu.roomHighlight = 0.0f;
    PlaySe(SE_CANCEL);
    ShowMenuAnnounce("ANNOUNCE_SMENU_USA", kRoomMenuIcons);
  }
}

void UpdateTrophyDetailPage() {
  if (Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_TROPHY_LIST);
    PlaySe(SE_CANCEL);
  }
  const size_t position = static_cast<size_t>(gMenu.typingPos);
  if (gMenu.typingPos >= 0 && position < gMenu.descriptionText.size()) {
    gMenu.shownText.push_back(gMenu.descriptionText[position]);
    ++gMenu.typingPos;
  }
}
