// The manual: five pictures turned with left and right (drawn by the frame).
#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"

void UpdateManualPage() {
  const int lastPage = MANUAL_PAGE_COUNT - 1;
  if (Pressed(INPUT_LEFT) && gMenu.manualPage > 0) {
    --gMenu.manualPage;
    PlaySe(SE_CURSOR);
    AnnounceManualPage();
  }
  if (Pressed(INPUT_RIGHT) && gMenu.manualPage < lastPage) {
    ++gMenu.manualPage;
    PlaySe(SE_CURSOR);
    AnnounceManualPage();
  }
  if (Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_MAIN);
    AnnounceMainMenuItem();
    PlaySe(SE_CANCEL);
  }
}
