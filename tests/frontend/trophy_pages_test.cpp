// The trophy list and description pages: cursor and view wrap, the earned
// count per view, the typed description (also of trophies not earned), the
// way back to the room menu, and what the rows draw for earned and missing
// trophies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "records/trophies.h"
#include "support/recorded_draws.h"

namespace {

class TrophyPagesTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // Trophy 5 on Normal, 7 on Easy and Super, 20 on all four.
    gSystemData.trophyEarned[5][DIFFICULTY_NORMAL] = 1;
    gSystemData.trophyEarned[7][DIFFICULTY_EASY] = 1;
    gSystemData.trophyEarned[7][DIFFICULTY_SUPER] = 1;
    // The range-for sets trophy 20 as earned in every difficulty slot of its row. The counts the
    // views expect follow from this setup: any 3 (5, 7, 20), Easy 2, Normal 2, Hard 1 (20 only),
    // Super 2.
    for (uint8_t& earned : gSystemData.trophyEarned[20]) earned = 1;
  }

  // The room menu's trophies item, once the menu has settled.
  void ToTrophyList() {
    // Zeroing the order first lets the tests see that entering the list refills it, with row r
    // holding id r + 1.
    for (int32_t& id : gTrophyOrder) id = 0;
    ToMainMenu();
    EnterTrophyListPage();
    // These frames let the page settle before the state is checked. The ASSERT in this void helper
    // only returns from the helper, so the calling test goes on after a failure.
    Frames(12);
    ASSERT_EQ(gMenu.state, MENU_TROPHY_LIST);
  }
};

TEST_F(TrophyPagesTest, ViewsCycleFromAnyThroughEachDifficultyAndTheCountFollows) {
  ToTrophyList();
  EXPECT_EQ(gMenu.trophyView, 0);
  EXPECT_EQ(gMenu.trophyCursor, 0);
  EXPECT_EQ(gMenu.trophyCount, 3);
  for (int row = 0; row < TROPHY_LIST_ROWS; ++row) EXPECT_EQ(gTrophyOrder[row], row + 1) << "set at menu entry";
  // Index 0 is the any view; after five presses right, 5 % 5 brings the view back to 0 with its
  // count of 3.
  const int counts[5] = {3, 2, 2, 1, 2};  // any, Easy, Normal, Hard, Super
  for (int view = 1; view <= 5; ++view) {
    Press(KEY_RIGHT);
    EXPECT_EQ(gMenu.trophyView, view % 5);
    EXPECT_EQ(gMenu.trophyCount, counts[view % 5]) << view;
    EXPECT_TRUE(Played(SE_CURSOR));
  }
  // Left from view 0 wraps to view 4, Super, which counts trophies 7 and 20.
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.trophyView, 4);
  EXPECT_EQ(gMenu.trophyCount, 2);

  // The cursor wraps both ways: up from row 0 goes to row 34, and down from 34 goes back to 0.
  Press(KEY_UP);
  EXPECT_EQ(gMenu.trophyCursor, 34);
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.trophyCursor, 0);
  EXPECT_TRUE(Played(SE_CURSOR));
}

TEST_F(TrophyPagesTest, TheDescriptionTypesOutAndRestartsWhenOpenedAgain) {
  ToTrophyList();
  // Row 2 now holds trophy 3, which the fixture never marked earned.
  gTrophyOrder[2] = 3;
  Press(KEY_DOWN);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);  // trophy 3 is not earned: its description opens all the same
  ASSERT_EQ(gMenu.state, MENU_TROPHY_DETAIL);
  EXPECT_TRUE(Played(SE_DECIDE));
  const std::wstring description = GetTrophyDescription(3);
  ASSERT_GT(description.size(), 10u);
  EXPECT_EQ(gMenu.descriptionText, description);
  EXPECT_EQ(gMenu.shownText, description.substr(0, 1)) << "the page's first frame typed one character";
  Frames(5);
  // Five more frames after the first give 1 + 5 = 6 characters, one per frame.
  EXPECT_EQ(gMenu.shownText, description.substr(0, 6)) << "one more on each frame";
  // Up, left and accept change nothing on the description page; the cursor stays on row 2.
  for (auto key : {KEY_UP, KEY_LEFT, KEY_ACCEPT}) Press(key);
  EXPECT_EQ(gMenu.state, MENU_TROPHY_DETAIL) << "only cancel leaves";
  EXPECT_EQ(gMenu.trophyCursor, 2);

  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_TROPHY_LIST);
  EXPECT_TRUE(Played(SE_CANCEL));
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.shownText, description.substr(0, 1)) << "the typing starts again from the first character";
  // Five spare frames past the text length show that typing stops at the end: typingPos ends equal
  // to the size and does not run past it.
  Frames(static_cast<int>(description.size()) + 5);
  EXPECT_EQ(gMenu.shownText, description);
  EXPECT_EQ(gMenu.typingPos, static_cast<int32_t>(description.size()));
}

TEST_F(TrophyPagesTest, CancelGoesBackToTheRoomMenu) {
  ToTrophyList();
  // Starting from 1.0 makes the reset visible: one frame later the value is 0.1, reset to 0 and
  // then raised one step.
  gMenu.roomHighlight = 1.0f;
  HeadlessInput().SetKey(KEY_CANCEL, true);
  Frame();
  HeadlessInput().SetKey(KEY_CANCEL, false);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  // The count shows the cancel sound played exactly once in that single frame.
  EXPECT_EQ(played_.count(SE_CANCEL), 1u);
  EXPECT_FLOAT_EQ(gMenu.roomHighlight, 0.1f) << "reset, then risen one step";
  EXPECT_TRUE(Announced("ANNOUNCE_SMENU_USA"));
}

TEST_F(TrophyPagesTest, TheRoomMenuLeadsToTheListAndTheDescriptionAndBackAgain) {
  // A two-act script whose first act types "hello"; both shop scripts get it, so the greeting ends
  // after a few accepts.
  const std::wstring greeting =
      L"<act>\r\n<text>\r\ntype\t= 通常\r\nturn\t= なし\r\nposX\t= 0\r\nposY\t= 0\r\n"
      L"hello\r\n</act>\r\n<act>\r\n</act>\r\n[EOF]\r\n";
  WriteScript("shop00.txt", greeting);
  WriteScript("shop01.txt", greeting);
  ToMainMenu();
  ChooseMainItem(2);
  // The bound of 200 presses turns a conversation that never ends into an ASSERT failure instead
  // of an endless loop.
  for (int i = 0; i < 200 && gMenu.state != MENU_ROOM; ++i) Press(KEY_ACCEPT);  // through the greeting
  ASSERT_EQ(gMenu.state, MENU_ROOM);
  Frames(10);
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_TROPHY_LIST);
  EXPECT_EQ(gMenu.trophyCount, 3);
  // Row 1 holds id 2, so the description must be trophy 2's.
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_TROPHY_DETAIL);
  EXPECT_EQ(gMenu.descriptionText, GetTrophyDescription(2));
  Frames(12);
  EXPECT_FLOAT_EQ(gMenu.trophyDetailAlpha, 1.0f);
  EXPECT_FLOAT_EQ(gMenu.trophyListAlpha, 1.0f) << "the list stays under the description";
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_TROPHY_LIST);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_ROOM);
  Frames(12);
  // Once back in the room menu, the list fades fully out within these frames.
  EXPECT_FLOAT_EQ(gMenu.trophyListAlpha, 0.0f);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
}

TEST_F(TrophyPagesTest, RowsShowEarnedTrophiesByViewAndTheListScrollsToItsLastTen) {
  WritePicture("model/TROPHY/trophy_name00.bmp", 512, 500);
  WritePicture("model/MENU/usa_room.bmp", 500, 492);
  WritePicture("model/MENU/slot_item.bmp", 480, 480);
  WritePicture("model/MENU/replay_item.bmp", 510, 480);
  WritePicture("add/trophy01.bmp", 128, 128);
  ToTrophyList();
  const int names = TextureOfHandle(gMenu.images.trophyNames);
  const int room = TextureOfHandle(gMenu.images.roomSheet);
  const int slot = TextureOfHandle(gMenu.images.slotItem);

  // Summary of one drawn frame. Name strips are keyed by row top with their source corner. The
  // room-sheet sprite at source (300, 32) counts as a missing trophy, and slot-sheet sprites at
  // source y 240 and 290 count as up and down arrows.
  struct Row {
    std::map<int, std::pair<float, float>> strips;  // by top: name strip source (x, y)
    int missing = 0;
    int upArrows = 0, downArrows = 0;
  };
  auto read = [&](const std::vector<RecordedDraw>& draws) {
    Row seen;
    for (const RecordedDraw& draw : draws) {
      if (draw.kind != RecordedDraw::Kind::Sprite) continue;
      const SpriteDraw& s = draw.sprite;
      const int top = static_cast<int>(s.cornerY[0]);
      // A strip's corner sits 4 below its row's top, so the key comes out as 176 + 32 * row.
      if (s.texture == names) seen.strips[top - 4] = {s.srcX, s.srcY};
      if (s.texture == room && s.srcX == 300.0f && s.srcY == 32.0f) ++seen.missing;
      if (s.texture == slot && s.srcY == 240.0f) ++seen.upArrows;
      if (s.texture == slot && s.srcY == 290.0f) ++seen.downArrows;
    }
    return seen;
  };

  // Any difficulty: trophies 5 and 7 on rows 4 and 6.
  Row any = read(DrawnFrame());
  // In the expected strips each id takes 20 pixels of height: id 5 at y 100 and id 7 at y 140. Ten
  // rows are visible; with 2 earned, the other 8 draw as missing, and trophy 20 lies below the
  // view.
  const std::map<int, std::pair<float, float>> anyStrips = {{176 + 32 * 4, {0, 100}}, {176 + 32 * 6, {0, 140}}};
  EXPECT_EQ(any.strips, anyStrips);
  EXPECT_EQ(any.missing, 8);
  EXPECT_EQ(any.upArrows, 0);
  EXPECT_EQ(any.downArrows, 1);

  // Normal: trophy 5 only.
  Press(KEY_RIGHT);
  Press(KEY_RIGHT);
  Row normal = read(DrawnFrame());
  EXPECT_EQ(normal.strips.size(), 1u);
  EXPECT_EQ(normal.strips.count(176 + 32 * 4), 1u);
  // Ten visible rows minus trophy 5 leave 9 drawn as missing.
  EXPECT_EQ(normal.missing, 9);

  // Row 34: rows 25 to 34 (trophy 20 earned on Normal is not among them,
  // trophy ids 26..35 are), no down arrow.
  gSystemData.trophyEarned[35][DIFFICULTY_NORMAL] = 1;
  Press(KEY_UP);
  ASSERT_EQ(gMenu.trophyCursor, 34);
  Row last = read(DrawnFrame());
  EXPECT_EQ(last.upArrows, 1);
  EXPECT_EQ(last.downArrows, 0);
  // The window shows rows 25 to 34, so row 34 is screen slot 9. Id 35 is drawn from the second
  // 256-pixel column at y 200, 10 × 20.
  const std::map<int, std::pair<float, float>> lastStrips = {{176 + 32 * 9, {256, 200}}};  // id 35: column 1, row 10
  EXPECT_EQ(last.strips, lastStrips);
}

TEST_F(TrophyPagesTest, TheDescriptionBandShowsNameGradeAndTypedText) {
  WritePicture("model/TROPHY/trophy_name00.bmp", 512, 500);
  ToTrophyList();
  Press(KEY_ACCEPT);
  Frames(15);
  bool text = false;
  bool strip = false;
  for (const RecordedDraw& draw : DrawnFrame()) {
    if (draw.kind == RecordedDraw::Kind::Text && draw.text == gMenu.shownText) text = true;
    // With the cursor on row 0, trophy 1's strip is expected at (220, 276) with source y 20,
    // following the same 20-pixel-per-id step.
    if (draw.kind == RecordedDraw::Kind::Sprite && draw.sprite.texture == TextureOfHandle(gMenu.images.trophyNames) &&
        draw.sprite.cornerX[0] == 220.0f && draw.sprite.cornerY[0] == 276.0f && draw.sprite.srcY == 20.0f) {
      strip = true;
    }
  }
  EXPECT_FALSE(gMenu.shownText.empty());
  EXPECT_TRUE(text);
  EXPECT_TRUE(strip) << "trophy 1's name strip";
}

}  // namespace
