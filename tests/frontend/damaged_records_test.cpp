// Damaged records are shown as the pages always showed them (an empty place,
// an empty slot or save, no replay) and kept; the player is told: one stderr
// line for each damaged entry or file, and a notice when the page opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "records/damaged_records.h"

namespace {

constexpr int kRankingsItem = 3;
constexpr int kReplayItem = 4;

class DamagedRecordsTest : public MenuFixture {
 public:
  // For the cases' steps.
  using MenuFixture::ChooseMainItem;
  using MenuFixture::SavePath;
  using MenuFixture::ToMainMenu;
  void ToSlotList() {
    ToMainMenu();
    Press(KEY_ACCEPT);  // Arcade
    Press(KEY_ACCEPT);  // Easy
  }
  void ToConquestSaves() {
    ToMainMenu();
    Press(KEY_RIGHT);
    Press(KEY_ACCEPT);
  }

 protected:
  bool Noticed(const char* key) const { return gNotice.active == 1 && gNotice.text == gAnnounce.texts.at(key); }
};

struct DamagedCase {
  const char* label;
  void (*damage)(DamagedRecordsTest* test);  // writes a damaged file and reads it as start-up does
  void (*open)(DamagedRecordsTest* test);    // opens the page that shows it
  const char* noticeKey;
  const char* told;  // the stderr line after the file's path
};

std::vector<uint8_t> RankingsWithADamagedRow() {
  RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
  SetDefaultRankings(rows);
  rows[2][4].formations[1] = 60;  // no such formation
  return EncodeRankings(rows);
}

// A used slot or save with the default formations.
template <class Entry>
Entry UsedEntry(int style) {
  Entry entry{};
  entry.used = 1;
  entry.style = style;
  const int32_t formations[3] = {1, 2, 4};
  std::copy(formations, formations + 3, entry.formations);
  return entry;
}

SettingSlot SlotOfStyle(int style) { return UsedEntry<SettingSlot>(style); }

ConquestSave SaveOfDifficulty(int difficulty) {
  ConquestSave save = UsedEntry<ConquestSave>(STYLE_ORTHODOX);
  save.difficulty = difficulty;
  save.stagesReached = 1;
  return save;
}

TEST_F(DamagedRecordsTest, EachDamagedEntryIsToldOnStderrAndOnceByANoticeOnItsPage) {
  const DamagedCase cases[] = {
      {"ranking row",
       [](DamagedRecordsTest* t) {
         WriteFileBytes(t->SavePath("game.rkg"), RankingsWithADamagedRow());
         LoadRankings();
       },
       [](DamagedRecordsTest* t) {
         t->ToMainMenu();
         t->ChooseMainItem(kRankingsItem);
       },
       "ANNOUNCE_DAMAGED_RANKING",
       "/game.rkg row 5 of the rankings of difficulty 2 is damaged; it shows as an empty place and its data is kept\n"},
      {"setting slot",
       [](DamagedRecordsTest* t) {
         WriteFileBytes(t->SavePath("game.slt"), EncodeSettingSlots({SlotOfStyle(STYLE_ORTHODOX), SlotOfStyle(9)}));
         LoadSettingSlots();
       },
       [](DamagedRecordsTest* t) { t->ToSlotList(); }, "ANNOUNCE_DAMAGED_SLOT",
       "/game.slt setting slot 2 is damaged; it shows as empty and its data is kept\n"},
      {"Conquest save",
       [](DamagedRecordsTest* t) {
         WriteFileBytes(t->SavePath("game.cnq"), EncodeConquestSaves({SaveOfDifficulty(7)}));
         LoadConquestSaves();
       },
       [](DamagedRecordsTest* t) { t->ToConquestSaves(); }, "ANNOUNCE_DAMAGED_SAVE",
       "/game.cnq Conquest save 1 is damaged; it shows as empty and its data is kept\n"},
      {"replay file",
       [](DamagedRecordsTest* t) { WriteFileBytes(t->SavePath("replay/zuli2_000.rpl"), std::vector<uint8_t>(100, 0)); },
       [](DamagedRecordsTest* t) {
         t->ToMainMenu();
         t->ChooseMainItem(kReplayItem);
       },
       "ANNOUNCE_DAMAGED_REPLAY",
       "/replay/zuli2_000.rpl is damaged (or of another version); it is not listed and its data is kept\n"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.label);
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    c.damage(this);
    c.open(this);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find(folder_.Path() + c.told), std::string::npos) << told;
    EXPECT_TRUE(Noticed(c.noticeKey));
    // Opened again in the same run, the page tells nothing new.
    gNotice = AnnounceState{};
    c.open(this);
    EXPECT_EQ(gNotice.active, 0);
  }
  // The pages still show them as they always did.
  EXPECT_EQ(gMenu.state, MENU_NO_REPLAYS);
  EXPECT_EQ(gSettingSlots[1].used, 0);
  EXPECT_EQ(gConquestSaves[0].used, 0);
}

// Sound records say nothing.
TEST_F(DamagedRecordsTest, SoundRecordsBringNoNotice) {
  WriteFileBytes(SavePath("game.slt"), EncodeSettingSlots({SlotOfStyle(STYLE_ORTHODOX)}));
  testing::internal::CaptureStderr();
  LoadSettingSlots();
  ToSlotList();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gNotice.active, 0);
}

}  // namespace
