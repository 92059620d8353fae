// The rabbit room: its arrival talk, the room menu, the formation shop with
// its buy prompt, and the transfer of the earlier game's R-points. Buying and
// transferring write "game.sys" at once.
#include <cstdint>
#include <limits>

#include "app/sound.h"
#include "frontend/menu.h"
#include "frontend/page_helpers.h"
#include "play/formations.h"
#include "presentation/conversation.h"
#include "records/save_files.h"
#include "records/trophies.h"

namespace {

// These flags restart and loop the title music when the player leaves the room for the main menu.
constexpr int kRestartLoop = BGM_FLAG_RESTART | BGM_FLAG_LOOP;
constexpr int kCompleteFormation = 21;  // sold once 27 formations are owned
constexpr int kIconsAccept = 8;
// Both yes/no prompts start at CHOICE_NONE, so accept does nothing until left or right picks a
// side.
constexpr int CHOICE_NONE = -1;
constexpr int CHOICE_YES = 0;
constexpr int CHOICE_NO = 1;

// What a row needs before it may be bought: formations owned (j), formations
// bought (k), and up to two formations that must already be owned.
struct ShopRow {
  int32_t formationId;
  int32_t minOwned;
  int32_t minBought;
  int32_t needs[2];  // 0 = none
};

// Shop rows are listed in display order. For example, formation 16 needs 4 bought and formation 14
// owned, and formation 23 needs both 14 and 10 owned.
const ShopRow kShopRows[SHOP_ROW_COUNT] = {
    {21, 27, 0, {0, 0}}, {1, 0, 0, {0, 0}},   {2, 0, 0, {0, 0}},    {3, 0, 0, {0, 0}},   {4, 0, 0, {0, 0}},
    {5, 0, 0, {0, 0}},   {6, 0, 0, {0, 0}},   {7, 0, 0, {0, 0}},    {8, 0, 0, {0, 0}},   {9, 0, 0, {0, 0}},
    {10, 0, 0, {5, 0}},  {11, 0, 3, {0, 0}},  {12, 0, 0, {7, 0}},   {13, 0, 0, {10, 0}}, {14, 0, 0, {0, 0}},
    {15, 0, 0, {0, 0}},  {16, 0, 4, {14, 0}}, {17, 0, 0, {15, 0}},  {18, 0, 6, {3, 0}},  {19, 0, 5, {12, 0}},
    {20, 0, 0, {15, 0}}, {22, 0, 7, {11, 0}}, {23, 0, 0, {14, 10}}, {24, 0, 10, {0, 0}}, {27, 0, 12, {0, 0}},
    {28, 0, 0, {15, 0}}, {29, 0, 0, {20, 0}}, {25, 0, 15, {0, 0}},
};

constexpr int kStrictOwnedFormation = 10;  // this row's formation flag must be exactly 1

// This is called with the row's formation id, not its index. Only the row selling formation 10
// requires its needed formation 5 to be flagged exactly 1; other rows accept any nonzero flag.
bool OwnsFor(int row, int formationId) {
  const uint8_t flag = gSystemData.ownedFormations[formationId];
  return row == kStrictOwnedFormation ? flag == 1 : flag != 0;
}

bool RowAvailable(const ShopRow& row, int owned, int bought) {
  // owned and bought are the counts that BuildShopList takes from the saved flags.
  if (owned < row.minOwned || bought < row.minBought) return false;
  for (int need : row.needs) {
    // A need of 0 is skipped; any other need must be owned.
    if (need != 0 && !OwnsFor(row.formationId, need)) return false;
  }
  return true;
}

int ShopPrice(int formationId) { return FormationRow(formationId).price; }

void ShowRefusal(const char* key) {
  PlaySe(SE_ERROR);
  ShowMenuAnnounce(key, kIconsAccept);
}

void BackToRoomMenu() {
  SetMenuState(MENU_ROOM);
  gMenu.roomHighlight = 0.0f;
}

void MoveRoomCursor(int step) {
  // The cursor wraps, so up from row 0 goes to ROOM_COUNT-1. The highlight restarts from 0, so it
  // rises again on the new row.
  gMenu.roomCursor = Wrap(gMenu.roomCursor + step, ROOM_COUNT);
  gMenu.roomHighlight = 0.0f;
  PlaySe(SE_CURSOR);
}

void OpenTransferPrompt() {
  const int points = ReadEarlierRPoints();  // read even after an earlier transfer
  // Order matters: an earlier transfer is refused before a failed read, shown by negative points,
  // is reported.
  if (gSystemData.pointsTransferred == 1) {
    PlaySe(SE_ERROR);
    AnnounceAlreadyTransferred();
  } else if (points < 0) {
    PlaySe(SE_ERROR);
    AnnounceTransferError();
  } else {
    SetMenuState(MENU_TRANSFER);
    gMenu.transferChoice = CHOICE_NONE;
    // The prompt starts slid out, so it slides in while shown.
    gMenu.transferSlide = SLIDE_START;
    gMenu.transferPoints = points;
    PlaySe(SE_DECIDE);
    AnnounceTransferPrompt();
  }
}

void UpdateRoomMenu() {
  if (Pressed(INPUT_UP)) MoveRoomCursor(-1);
  if (Pressed(INPUT_DOWN)) MoveRoomCursor(1);
  if (Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_MAIN);
    PlaySe(SE_CANCEL);
    AnnounceMainMenuItem();
    RequestBgm(BGM_TITLE, kRestartLoop);
    return;
  }
  if (!Pressed(INPUT_ACCEPT)) return;
  if (gMenu.roomCursor == ROOM_SHOP) {
    SetMenuState(MENU_SHOP);
    gMenu.shopCursor = 0;
    PlaySe(SE_DECIDE);
    AnnounceShopPage();
  } else if (gMenu.roomCursor == ROOM_TROPHIES) {
    EnterTrophyListPage();
    PlaySe(SE_DECIDE);
    AnnounceTrophyPage();
  } else {
    OpenTransferPrompt();
  }
}

void AcceptShopRow() {
  const int rows = static_cast<int>(gMenu.shopList.size());
  // Guards the cursor against an empty or rebuilt list before indexing it.
  if (gMenu.shopCursor < 0 || gMenu.shopCursor >= rows) return;
  const ShopEntry& entry = gMenu.shopList[static_cast<size_t>(gMenu.shopCursor)];
  const int id = entry.formationId;
  // Refusals are checked in order: a locked row, then an owned formation, then the price. Only an
  // affordable row that is available and not owned opens the preview.
  if (!entry.available) {
    ShowRefusal("ANNOUNCE_USA_FORM_ERROR2");
  } else if (gSystemData.ownedFormations[id] == 1) {
    ShowRefusal("ANNOUNCE_USA_FORM_ERROR1");
  } else if (gSystemData.rPoints >= ShopPrice(id)) {
    SetMenuState(MENU_SHOP_PREVIEW);
    // The plate pictures go into gMenu's handles, where DrawFormationPlate draws them and
    // LeaveMenuScene releases them.
    LoadFormationPictures(id, &gMenu.formationPicture, &gMenu.captionPicture);
    PlaySe(SE_DECIDE);
  } else {
    ShowRefusal("ANNOUNCE_USA_FORM_ERROR0");
  }
}

void UpdateShop() {
  const int rows = static_cast<int>(gMenu.shopList.size());
  // The cursor moves only when the list has rows, because Wrap takes a modulo by the count.
  if (rows > 0 && Pressed(INPUT_UP)) {
    gMenu.shopCursor = Wrap(gMenu.shopCursor - 1, rows);
    PlaySe(SE_CURSOR);
  }
  if (rows > 0 && Pressed(INPUT_DOWN)) {
    gMenu.shopCursor = Wrap(gMenu.shopCursor + 1, rows);
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_CANCEL)) {
    BackToRoomMenu();
    PlaySe(SE_CANCEL);
    AnnounceRoomPage();
    return;
  }
  if (Pressed(INPUT_ACCEPT)) AcceptShopRow();
}

// No talk runs before the prompt, so the prompt opens on the same frame.
void UpdateShopPreview() {
  StepConversation(&gMenu.input);
  if (gConversationActive) return;
  // The buy prompt starts at CHOICE_NONE and slid out.
  SetMenuState(MENU_SHOP_BUY);
  gMenu.buyChoice = CHOICE_NONE;
  gMenu.buySlide = SLIDE_START;
  AnnounceBuyPrompt();
}

// Left picks yes and right no; true when accept was pressed on a choice.
bool ChooseYesNo(int32_t* choice) {
  // Pressing the side already chosen plays no sound.
  if (Pressed(INPUT_LEFT) && *choice != CHOICE_YES) {
    *choice = CHOICE_YES;
    PlaySe(SE_CURSOR);
  }
  if (Pressed(INPUT_RIGHT) && *choice != CHOICE_NO) {
    *choice = CHOICE_NO;
    PlaySe(SE_CURSOR);
  }
  return Pressed(INPUT_ACCEPT) && *choice != CHOICE_NONE;
}

void BuyFormation(int id) {
  // Points drop by the price before the flag is set. The shop is then rebuilt, so the new owned
  // and bought counts can unlock later rows at once.
  gSystemData.rPoints -= ShopPrice(id);
  gSystemData.ownedFormations[id] = 1;
  BuildShopList();
  // The purchase is saved immediately, before any trophy handling.
  SaveSystemData();
  SetMenuState(MENU_SHOP);
  PlaySe(SE_EXTEND);
  // Only buying formation 21 awards the trophy. If that yields a new trophy, the shop waits in
  // MENU_SHOP_TROPHY until the popup closes.
  if (id != kCompleteFormation) return;
  AwardTrophyOnAllDifficulties(TROPHY_ALL_FORMATIONS);
  if (CollectNewTrophies()) SetMenuState(MENU_SHOP_TROPHY);
}

void UpdateBuyPrompt() {
  const bool accepted = ChooseYesNo(&gMenu.buyChoice);
  const int rows = static_cast<int>(gMenu.shopList.size());
  // Buying needs an accepted yes and a cursor inside the list.
  if (accepted && gMenu.buyChoice == CHOICE_YES && gMenu.shopCursor >= 0 && gMenu.shopCursor < rows) {
    const int id = gMenu.shopList[static_cast<size_t>(gMenu.shopCursor)].formationId;
    // The price is checked again: the points may have changed since the row was chosen.
    if (gSystemData.rPoints >= ShopPrice(id) && gSystemData.ownedFormations[id] != 1) {
      BuyFormation(id);
      return;
    }
  }
  // A yes that fails the price or ownership check falls through here and returns to the shop, just
  // like a no or cancel.
  if ((accepted && gMenu.buyChoice == CHOICE_NO) || Pressed(INPUT_CANCEL) ||
      (accepted && gMenu.buyChoice == CHOICE_YES)) {
    SetMenuState(MENU_SHOP);
    PlaySe(SE_CANCEL);
    AnnounceShopPage();
  }
}

void UpdateShopTrophy() {
  // The popup is stepped while active. Once it closes, the same frame returns to the shop.
  if (gTrophyPopup.active) UpdateTrophyPopup(&gMenu.input);
  if (!gTrophyPopup.active) SetMenuState(MENU_SHOP);
}

void UpdateRoomTalk() {
  StepConversation(&gMenu.input);
  // The room menu opens on the frame the arrival talk ends.
  if (!gConversationActive) SetMenuState(MENU_ROOM);
}

// Large points from a damaged file must not wrap the total negative.
int32_t AddWithoutOverflow(int32_t total, int32_t points) {
  // The sum is taken in 64 bits, then clamped. For example, 2,147,483,000 plus 1,000 gives
  // 2,147,483,647.
  const int64_t sum = static_cast<int64_t>(total) + points;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace

void BuildShopList() {
  int owned = 0;
  int bought = 0;
  // Counts defined formations flagged owned, and among them those with a nonzero price as bought.
  for (int id = 0; id < FORMATION_ID_COUNT; ++id) {
    const Formation& formation = FormationRow(id);
    if (!formation.defined || gSystemData.ownedFormations[id] != 1) continue;
    ++owned;
    if (formation.price != 0) ++bought;
  }
  // The list is rebuilt from scratch each call, with one entry per kShopRows row in table order.
  gMenu.shopList.clear();
  for (const ShopRow& row : kShopRows) {
    ShopEntry entry = {};
    entry.formationId = row.formationId;
    entry.available = RowAvailable(row, owned, bought) ? 1 : 0;
    // The raw owned flag is copied into each entry, separate from its availability.
    entry.owned = gSystemData.ownedFormations[row.formationId];
    gMenu.shopList.push_back(entry);
  }
}

void UpdateRabbitRoom() {
  // Every room state reaches this switch through the page table; any other state does nothing.
  switch (gMenu.state) {
    case MENU_ROOM_TALK: UpdateRoomTalk(); break;
    case MENU_ROOM: UpdateRoomMenu(); break;
    case MENU_SHOP: UpdateShop(); break;
    case MENU_SHOP_PREVIEW: UpdateShopPreview(); break;
    case MENU_SHOP_BUY: UpdateBuyPrompt(); break;
    case MENU_TROPHY_LIST: UpdateTrophyListPage(); break;
    case MENU_TROPHY_DETAIL: UpdateTrophyDetailPage(); break;
    case MENU_SHOP_TROPHY: UpdateShopTrophy(); break;
    default: break;
  }
}

void UpdateTransferPage() {
  const bool accepted = ChooseYesNo(&gMenu.transferChoice);
  if (accepted && gMenu.transferChoice == CHOICE_YES) {
    // The points are added once. pointsTransferred then makes OpenTransferPrompt refuse later
    // attempts.
    gSystemData.rPoints = AddWithoutOverflow(gSystemData.rPoints, gMenu.transferPoints);
    gSystemData.pointsTransferred = 1;
    SaveSystemData();
    SetMenuState(MENU_ROOM);
    PlaySe(SE_AWARD);
    AnnounceRoomPage();
  } else if (accepted || Pressed(INPUT_CANCEL)) {
    SetMenuState(MENU_ROOM);
    PlaySe(SE_CANCEL);
    AnnounceRoomPage();
  }
}
