// The pages of the main menu whose screens are not in the program yet
// (configuration, rabbit room): entering one
// leads straight back to the main menu. The rabbit room first plays its
// greeting conversation to the end.
#include "app/sound.h"
#include "frontend/menu.h"
#include "presentation/conversation.h"

namespace {

void ReturnToMainMenu() {
  SetMenuState(MENU_MAIN);
  AnnounceMainMenuItem();
  RequestBgm(BGM_TITLE, BGM_FLAG_LOOP);
}

}  // namespace

void UpdateTransferPage() { ReturnToMainMenu(); }

void UpdateRabbitRoom() {
  if (gMenu.state == MENU_TROPHY_LIST) {
    UpdateTrophyListPage();
    return;
  }
  if (gMenu.state == MENU_TROPHY_DETAIL) {
    UpdateTrophyDetailPage();
    return;
  }
  if (gMenu.state == MENU_ROOM_TALK) {
    StepConversation(&gMenuInput);
    if (gConversationActive) return;
  }
  ReturnToMainMenu();
}
