// The rabbit room at the headless keyboard: the room menu, the shop list and
// its availability rules, buying (R-points, owned flag, "game.sys", the
// complete-set trophy), and the transfer of the earlier game's points,
// including damaged files and totals that would overflow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <set>

#include "menu_fixture.h"
#include "records/trophies.h"
#include "support/recorded_draws.h"
#include "support/stored_fields.h"

namespace {

constexpr int kCompleteFormation = 21;

// The earlier game's file: a length word, then 48 bytes each XORed with a
// position byte from 0x4B and stored with its nibbles swapped.
std::vector<uint8_t> EarlierFile(int32_t length, int32_t rPoints, size_t cutTo) {
  uint8_t plain[48] = {};
  std::memcpy(plain + 40, &rPoints, 4);
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &length, 4);
  for (int i = 0; i < 48; ++i) {
    const uint8_t x = static_cast<uint8_t>(plain[i] ^ static_cast<uint8_t>(0x4B + i));
    bytes.push_back(static_cast<uint8_t>((x << 4) | (x >> 4)));
  }
  bytes.resize(cutTo);
  return bytes;
}

class RabbitRoomTest : public MenuFixture {
 protected:
  void TearDown() override {
    FreeTrophyPopup();
    MenuFixture::TearDown();
  }

  // Main menu -> rabbit room; without greeting scripts the talk ends at once.
  void ToRoom() {
    ToMainMenu();
    ChooseMainItem(2);
    Frame();
    ASSERT_EQ(gMenu.state, MENU_ROOM);
  }
  void ToShopRowOf(int formationId) {
    ToRoom();
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.state, MENU_SHOP);
    for (int i = 0; i < SHOP_ROW_COUNT && gMenu.shopList.at(gMenu.shopCursor).formationId != formationId; ++i) {
      Press(KEY_DOWN);
    }
    ASSERT_EQ(gMenu.shopList.at(gMenu.shopCursor).formationId, formationId);
  }
  std::set<int> AvailableIds() const {
    std::set<int> ids;
    for (const ShopEntry& entry : gMenu.shopList) {
      if (entry.available) ids.insert(entry.formationId);
    }
    return ids;
  }
  void OwnOnly(std::initializer_list<int> ids) {
    for (uint8_t& owned : gSystemData.ownedFormations) owned = 0;
    for (int id : ids) gSystemData.ownedFormations[id] = 1;
  }
  // The buy prompt of formation 3, opened with exactly its price in points; returns the price.
  int OpenBuyPromptOfFormation3() {
    OwnOnly({1, 2, 4});
    const int price = FormationRow(3).price;
    gSystemData.rPoints = price;
    ToShopRowOf(3);
    Press(KEY_ACCEPT);
    EXPECT_EQ(gMenu.state, MENU_SHOP_BUY);
    return price;
  }
  void AcceptYes() {
    Press(KEY_LEFT);
    Press(KEY_ACCEPT);
  }
  SystemData StoredSystemData() const {
    const std::vector<uint8_t> bytes = ReadFileBytes(SavePath("game.sys"));
    SystemData stored = {};
    EXPECT_EQ(bytes.size(), SYSTEM_DATA_BYTES);
    DecodeSystemData(bytes.data(), bytes.size(), &stored);
    return stored;
  }
  void ToTransfer() {
    ToRoom();
    Press(KEY_DOWN);
    Press(KEY_DOWN);
    ASSERT_EQ(gMenu.roomCursor, ROOM_TRANSFER);
    Press(KEY_ACCEPT);
  }
};

TEST_F(RabbitRoomTest, TheShopListsItsRowsInOrderAndOpensThemByWhatIsOwned) {
  // The start formations are those without a price.
  std::initializer_list<int> start = {1, 2, 4};
  for (int id : start) ASSERT_EQ(FormationRow(id).price, 0) << id;
  OwnOnly(start);
  BuildShopList();
  ASSERT_EQ(gMenu.shopList.size(), static_cast<size_t>(SHOP_ROW_COUNT));
  const int order[SHOP_ROW_COUNT] = {21, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                     14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 27, 28, 29, 25};
  for (int row = 0; row < SHOP_ROW_COUNT; ++row) EXPECT_EQ(gMenu.shopList[row].formationId, order[row]);
  EXPECT_EQ(AvailableIds(), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15}));
  EXPECT_EQ(gMenu.shopList[1].owned, 1);
  EXPECT_EQ(gMenu.shopList[3].owned, 0);

  OwnOnly({1, 2, 4, 5, 7, 15});
  BuildShopList();
  EXPECT_EQ(AvailableIds(),
            (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 17, 20, 28}));  // 11: three bought
  // Formation 10's row needs formation 5's flag to be exactly 1; the others any flag.
  gSystemData.ownedFormations[5] = 2;
  BuildShopList();
  EXPECT_EQ(AvailableIds().count(10), 0u);
  EXPECT_EQ(AvailableIds().count(12), 1u);

  // Bought counts (k) open rows 11, 24, 27, 25; the complete set needs 27 owned.
  OwnOnly({1, 2, 4});
  int bought = 0;
  for (int id = 1; id < FORMATION_ID_COUNT && bought < 15; ++id) {
    const Formation& f = FormationRow(id);
    if (f.defined && f.price != 0 && id != kCompleteFormation) {
      gSystemData.ownedFormations[id] = 1;
      ++bought;
    }
  }
  ASSERT_EQ(bought, 15);
  BuildShopList();
  for (int id : {11, 24, 27, 25}) EXPECT_EQ(AvailableIds().count(id), 1u) << id;
  EXPECT_EQ(AvailableIds().count(kCompleteFormation), 0u);
  int owned = 0;
  for (int id = 0; id < FORMATION_ID_COUNT; ++id) {
    if (FormationRow(id).defined && gSystemData.ownedFormations[id] == 1) ++owned;
  }
  for (int id = 1; id < FORMATION_ID_COUNT && owned < 27; ++id) {
    if (FormationRow(id).defined && gSystemData.ownedFormations[id] != 1 && id != kCompleteFormation) {
      gSystemData.ownedFormations[id] = 1;
      ++owned;
    }
  }
  ASSERT_EQ(owned, 27);
  BuildShopList();
  EXPECT_EQ(AvailableIds().count(kCompleteFormation), 1u);
}

// Every row of the shop as the rabbit room's list gives it: its price, the
// formations it needs, the number of formations bought (k) it waits for and,
// for the complete set, the number owned (j). Each row is shut one purchase
// short of its count and without each formation it needs, open with them, and
// sold for exactly its price.
struct ShopRowCase {
  int id;
  int price;
  int needs[2];  // 0 = none
  int bought;    // k at least
  int owned;     // j at least
};

constexpr ShopRowCase kShopRowCases[SHOP_ROW_COUNT] = {
    {21, 100, {0, 0}, 0, 27},  {1, 0, {0, 0}, 0, 0},      {2, 0, {0, 0}, 0, 0},      {3, 500, {0, 0}, 0, 0},
    {4, 0, {0, 0}, 0, 0},      {5, 500, {0, 0}, 0, 0},    {6, 0, {0, 0}, 0, 0},      {7, 500, {0, 0}, 0, 0},
    {8, 800, {0, 0}, 0, 0},    {9, 0, {0, 0}, 0, 0},      {10, 800, {5, 0}, 0, 0},   {11, 800, {0, 0}, 3, 0},
    {12, 800, {7, 0}, 0, 0},   {13, 1000, {10, 0}, 0, 0}, {14, 1000, {0, 0}, 0, 0},  {15, 1000, {0, 0}, 0, 0},
    {16, 2000, {14, 0}, 4, 0}, {17, 1500, {15, 0}, 0, 0}, {18, 2000, {3, 0}, 6, 0},  {19, 1000, {12, 0}, 5, 0},
    {20, 1200, {15, 0}, 0, 0}, {22, 1000, {11, 0}, 7, 0}, {23, 800, {14, 10}, 0, 0}, {24, 1500, {0, 0}, 10, 0},
    {27, 1500, {0, 0}, 12, 0}, {28, 1500, {15, 0}, 0, 0}, {29, 1200, {20, 0}, 0, 0}, {25, 2000, {0, 0}, 15, 0},
};

// The formations owned from the start (price 0), and the priced ones a test
// buys to raise k, in the order it buys them.
constexpr int kStartFormations[] = {1, 2, 4, 6, 9};
constexpr int kPricedFormations[] = {3,  5,  7,  8,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                     19, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 49};

class ShopRowsTest : public RabbitRoomTest {
 protected:
  // The start formations, the row's needs but `leftOut`, then priced
  // formations other than the row's own until `bought` are bought and
  // `owned` are owned (whichever count is reached last).
  void Own(const ShopRowCase& row, int leftOut, int bought, int owned) {
    for (uint8_t& flag : gSystemData.ownedFormations) flag = 0;
    for (int id : kStartFormations) gSystemData.ownedFormations[id] = 1;
    int k = 0;
    int j = 5;
    for (int need : row.needs) {
      if (need == 0 || need == leftOut) continue;
      gSystemData.ownedFormations[need] = 1;
      ++k;
      ++j;
    }
    for (int id : kPricedFormations) {
      if (k >= bought && j >= owned) break;
      if (id == row.id || id == leftOut || id == row.needs[0] || id == row.needs[1]) continue;
      gSystemData.ownedFormations[id] = 1;
      ++k;
      ++j;
    }
    ASSERT_GE(k, bought);
    ASSERT_GE(j, owned);
    BuildShopList();
  }
  bool Available(int id) { return AvailableIds().count(id) == 1; }
};

TEST_F(ShopRowsTest, EveryRowOpensAtItsCountWithItsNeedsAndNotOnePurchaseEarlier) {
  for (int row = 0; row < SHOP_ROW_COUNT; ++row) {
    const ShopRowCase& c = kShopRowCases[row];
    SCOPED_TRACE("formation " + std::to_string(c.id));
    Own(c, 0, c.bought, c.owned);
    EXPECT_EQ(gMenu.shopList.at(row).formationId, c.id);
    EXPECT_TRUE(Available(c.id));
    if (c.bought > 0) {
      Own(c, 0, c.bought - 1, 0);
      EXPECT_FALSE(Available(c.id)) << "open with " << c.bought - 1 << " bought";
    }
    if (c.owned > 0) {
      Own(c, 0, 0, c.owned - 1);
      EXPECT_FALSE(Available(c.id)) << "open with " << c.owned - 1 << " owned";
    }
    for (int need : c.needs) {
      if (need == 0) continue;
      Own(c, need, 15, 0);  // every count met, the one formation missing
      EXPECT_FALSE(Available(c.id)) << "open without formation " << need;
    }
  }
}

TEST_F(ShopRowsTest, EveryOpenRowSellsForExactlyItsPrice) {
  for (const ShopRowCase& c : kShopRowCases) {
    SCOPED_TRACE("formation " + std::to_string(c.id));
    Own(c, 0, c.bought, c.owned);
    const bool startFormation = c.price == 0;
    gSystemData.rPoints = startFormation ? 99999 : c.price - 1;
    ToShopRowOf(c.id);
    Press(KEY_ACCEPT);
    EXPECT_EQ(gMenu.state, MENU_SHOP);
    EXPECT_EQ(gAnnounce.text, startFormation ? L"You have already learned this formation"
                                             : L"Not enough R-points to learn this formation");
    if (startFormation) continue;
    gSystemData.rPoints = c.price;
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.state, MENU_SHOP_BUY);
    Press(KEY_LEFT);
    Press(KEY_ACCEPT);
    EXPECT_EQ(gSystemData.rPoints, 0);
    EXPECT_EQ(gSystemData.ownedFormations[c.id], 1);
    EXPECT_EQ(StoredSystemData().rPoints, 0);
    EXPECT_EQ(StoredSystemData().ownedFormations[c.id], 1);
    FreeTrophyPopup();  // the complete set's trophy
  }
}

TEST_F(RabbitRoomTest, RefusalsSayWhyAndChangeNothing) {
  OwnOnly({1, 2, 4});
  gSystemData.rPoints = 0;
  struct Case {
    int formationId;
    const wchar_t* line;
  };
  const Case cases[] = {
      {13, L"You haven't learned this formation"},
      {2, L"You have already learned this formation"},
      {3, L"Not enough R-points to learn this formation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formationId);
    ToShopRowOf(c.formationId);
    Press(KEY_ACCEPT);
    EXPECT_EQ(gMenu.state, MENU_SHOP);
    EXPECT_EQ(gAnnounce.text, c.line);
    EXPECT_TRUE(Played(SE_ERROR));
  }
  EXPECT_EQ(gSystemData.ownedFormations[3], 0);
  EXPECT_NE(access(SavePath("game.sys").c_str(), F_OK), 0);
}

TEST_F(RabbitRoomTest, BuyingWithExactlyThePriceLeavesNothingAndWritesTheSystemFile) {
  OwnOnly({1, 2, 4});
  const int price = FormationRow(3).price;
  ASSERT_GT(price, 0);
  gSystemData.rPoints = price;
  ToShopRowOf(3);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SHOP_BUY);  // the preview passes on in its first frame
  EXPECT_EQ(gAnnounce.text, L"Learn this formation?");
  Press(KEY_ACCEPT);  // nothing chosen yet: nothing happens
  EXPECT_EQ(gMenu.state, MENU_SHOP_BUY);
  Press(KEY_RIGHT);
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.buyChoice, 0);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_TRUE(Played(SE_EXTEND));
  EXPECT_EQ(gSystemData.rPoints, 0);
  EXPECT_EQ(gSystemData.ownedFormations[3], 1);
  EXPECT_EQ(gMenu.shopList[3].owned, 1);
  EXPECT_EQ(StoredSystemData().ownedFormations[3], 1);
  EXPECT_EQ(StoredSystemData().rPoints, 0);
  // No, and cancel, leave the points alone.
  gSystemData.rPoints = 99999;
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SHOP_BUY);
  Press(KEY_RIGHT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_EQ(gAnnounce.text, L"Select a formation to learn");
  EXPECT_EQ(gSystemData.ownedFormations[5], 0);
  EXPECT_EQ(gSystemData.rPoints, 99999);
  Press(KEY_ACCEPT);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_EQ(gSystemData.ownedFormations[5], 0);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
}

// The yes is weighed against the points of that moment, not of the moment the row was chosen.
TEST_F(RabbitRoomTest, AYesWithTooFewPointsLeftBuysNothing) {
  const int price = OpenBuyPromptOfFormation3();
  gSystemData.rPoints = price - 1;
  AcceptYes();
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_EQ(gSystemData.rPoints, price - 1);
  EXPECT_EQ(gSystemData.ownedFormations[3], 0);
  EXPECT_NE(access(SavePath("game.sys").c_str(), F_OK), 0);
}

// Nor does it buy a formation owned by then: nothing is spent twice.
TEST_F(RabbitRoomTest, AYesForAFormationOwnedByThenSpendsNothing) {
  const int price = OpenBuyPromptOfFormation3();
  gSystemData.ownedFormations[3] = 1;
  AcceptYes();
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_EQ(gSystemData.rPoints, price);
  EXPECT_NE(access(SavePath("game.sys").c_str(), F_OK), 0);
}

TEST_F(RabbitRoomTest, TheCompleteSetEarnsItsTrophyAndShowsThePopupFirst) {
  for (int id = 0; id < FORMATION_ID_COUNT; ++id) {
    gSystemData.ownedFormations[id] = FormationRow(id).defined && id != kCompleteFormation ? 1 : 0;
  }
  gSystemData.rPoints = FormationRow(kCompleteFormation).price;
  ToShopRowOf(kCompleteFormation);
  Press(KEY_ACCEPT);
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gSystemData.ownedFormations[kCompleteFormation], 1);
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) EXPECT_EQ(gSystemData.trophyEarned[TROPHY_ALL_FORMATIONS][d], 1);
  EXPECT_EQ(gMenu.state, MENU_SHOP_TROPHY);
  EXPECT_EQ(gTrophyPopup.active, 1);
  for (int frame = 0; frame < 2000 && gMenu.state == MENU_SHOP_TROPHY; ++frame) {
    HeadlessInput().SetKey(KEY_ACCEPT, frame % 4 < 2);
    Frame();
  }
  HeadlessInput().ReleaseAllKeys();
  EXPECT_EQ(gMenu.state, MENU_SHOP);
  EXPECT_EQ(StoredSystemData().trophyEarned[TROPHY_ALL_FORMATIONS][0], 1);
}

TEST_F(RabbitRoomTest, TransferAddsTheEarlierPointsOnceAndWritesTheSystemFile) {
  gSystemData.rPoints = 1000;
  WriteFileBytes(SavePath("system.dat"), EarlierFile(48, 31337, 52));
  ToTransfer();
  ASSERT_EQ(gMenu.state, MENU_TRANSFER);
  EXPECT_EQ(gMenu.transferPoints, 31337);
  Press(KEY_ACCEPT);  // nothing chosen
  EXPECT_EQ(gMenu.state, MENU_TRANSFER);
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  EXPECT_TRUE(Played(SE_AWARD));
  EXPECT_EQ(gSystemData.rPoints, 32337);
  EXPECT_EQ(gSystemData.pointsTransferred, 1);
  EXPECT_EQ(StoredSystemData().rPoints, 32337);
  EXPECT_EQ(StoredSystemData().pointsTransferred, 1);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  EXPECT_EQ(gAnnounce.text, L"Points have already been transferred");
  EXPECT_TRUE(Played(SE_ERROR));
  EXPECT_EQ(gSystemData.rPoints, 32337);
}

TEST_F(RabbitRoomTest, DamagedOrMissingEarlierFilesAreRefusedAndNoTurnsItDown) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"missing", {}},
      {"wrong length word", EarlierFile(47, 500, 52)},
      {"shorter than the length word", EarlierFile(48, 500, 3)},
      {"negative points", EarlierFile(48, -5, 52)},
  };
  gSystemData.rPoints = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes.empty()) std::remove(SavePath("system.dat").c_str());
    else WriteFileBytes(SavePath("system.dat"), c.bytes);
    ToTransfer();
    EXPECT_EQ(gMenu.state, MENU_ROOM);
    EXPECT_EQ(gAnnounce.text, L"Failed to read Skyvelle 1 data");
    EXPECT_TRUE(Played(SE_ERROR));
    EXPECT_EQ(gSystemData.rPoints, 10);
    EXPECT_EQ(gSystemData.pointsTransferred, 0);
  }
  WriteFileBytes(SavePath("system.dat"), EarlierFile(48, 500, 52));
  ToTransfer();
  Press(KEY_RIGHT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  EXPECT_EQ(gAnnounce.text, L"Select a room to enter");
  EXPECT_EQ(gSystemData.rPoints, 10);
  EXPECT_EQ(gSystemData.pointsTransferred, 0);
}

// "game.sys" as start-up read it, written by a purchase and then by the
// point transfer: every field at its offset each time. Formation 5 costs 500
// of the 4321 R-points; the earlier game gives 31337 more.
TEST_F(RabbitRoomTest, APurchaseAndATransferWriteEveryFieldOfTheSystemFile) {
  WriteFileBytes(SavePath("game.sys"), SystemFileWithEveryField(0));
  LoadSaveFiles();
  ToShopRowOf(5);
  Press(KEY_ACCEPT);
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_SHOP);
  std::vector<uint8_t> owned = SystemOwnedPattern();
  owned[5] = 1;
  const std::vector<size_t> trophies(std::begin(kSystemTrophies), std::end(kSystemTrophies));
  ExpectFields(ReadFileBytes(SavePath("game.sys")), SystemFileFields(owned, trophies, 3821, 0), "after the purchase ");

  WriteFileBytes(SavePath("system.dat"), EarlierFile(48, 31337, 52));
  ToTransfer();
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_ROOM);
  ExpectFields(ReadFileBytes(SavePath("game.sys")), SystemFileFields(owned, trophies, 35158, 1), "after the transfer ");
}

TEST_F(RabbitRoomTest, AHugeTransferStopsAtTheLargestTotalInsteadOfTurningNegative) {
  gSystemData.rPoints = 99999;
  WriteFileBytes(SavePath("system.dat"), EarlierFile(48, INT32_MAX - 5, 52));
  ToTransfer();
  Press(KEY_LEFT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gSystemData.rPoints, INT32_MAX);
  EXPECT_EQ(StoredSystemData().rPoints, INT32_MAX);
}

}  // namespace

namespace {

TEST_F(RabbitRoomTest, TheCounterShowsTheLastFiveDigitsOfALargerTotal) {
  WritePicture("model/MENU/usa_room.bmp", 500, 492);
  gSystemData.rPoints = 123456;
  ToRoom();
  Frames(10);
  const int sheet = TextureOfHandle(gMenu.images.roomSheet);
  std::vector<std::pair<float, float>> cells;  // (x, source x) of the large digit cells
  for (const RecordedDraw& draw : DrawnFrame()) {
    const SpriteDraw& s = draw.sprite;
    if (draw.kind == RecordedDraw::Kind::Sprite && s.texture == sheet && s.srcY == 116.0f) {
      cells.emplace_back(s.cornerX[0], s.srcX);
    }
  }
  const std::vector<std::pair<float, float>> expected = {
      {716, 260 + 24 * 6}, {692, 260 + 24 * 5}, {668, 260 + 24 * 4}, {644, 260 + 24 * 3}, {620, 260 + 24 * 2}};
  EXPECT_EQ(cells, expected);
}

}  // namespace

namespace {

TEST_F(RabbitRoomTest, TheTrophiesRoomOpensTheListWithItsLineAndCancelComesBack) {
  ToRoom();
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_TROPHY_LIST);
  EXPECT_EQ(gAnnounce.text, L"←・→: Change Difficulty");
  EXPECT_TRUE(Played(SE_DECIDE));
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  EXPECT_EQ(gMenu.roomCursor, ROOM_TROPHIES);
}

}  // namespace
