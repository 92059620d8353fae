// The rankings page (difficulties, the new row blinking on its own list,
// what each row draws, damaged rows) and the manual's five pages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "records/result_screen.h"
#include "support/recorded_draws.h"

namespace {

// Index of the rankings entry on the main menu, as passed to ChooseMainItem.
constexpr int kRankingsItem = 3;
constexpr int kManualItem = 6;
// BlinkFrames spots the blinking box only by this shape colour, so another shape drawn in it would
// be counted too.
const uint32_t kBlinkColour = 0xF7C060;  // (247, 192, 96)

class RecordPageTest : public MenuFixture {
 protected:
  // Each test starts from the default table; the row-drawing test overwrites rows of it.
  void SetUp() override {
    MenuFixture::SetUp();
    SetDefaultRankings(gRankings);
  }

  // Frames, out of the next 32, that draw the blinking box.
  int BlinkFrames() {
    // Each DrawnFrame call advances one frame, so the count runs from 0 to 32.
    int frames = 0;
    for (int i = 0; i < 32; ++i) {
      for (const RecordedDraw& draw : DrawnFrame()) {
        if (draw.kind == RecordedDraw::Kind::Shape && draw.shape.color == kBlinkColour) {
          ++frames;
          // One match is enough for a frame, so a frame with several boxes still counts once.
          break;
        }
      }
    }
    return frames;
  }

  // The menu as it opens after a live Arcade run that placed at `row`.
  void EnterAfterRun(int difficulty, int row) {
    gRunSettings.mode = MODE_ARCADE;
    gRunSettings.playMode = PLAY_LIVE;
    gRunSettings.difficulty = difficulty;
    gStage.endReason = END_GAME_OVER;
    // RANKING_NOT_PLACED means no row blinks; 10 is an eleventh place, which the page never shows.
    gTallyOutcome.rankingRow = row;
    EnterMenu(SCENE_GAME);
  }
};

TEST_F(RecordPageTest, LeftAndRightWrapTheDifficultyAndCancelReturnsToTheMainMenu) {
  ToMainMenu();
  ChooseMainItem(kRankingsItem);
  ASSERT_EQ(gMenu.state, MENU_RECORD);
  EXPECT_EQ(gMenu.recordDifficulty, 0);
  EXPECT_EQ(gMenu.recordBlinkRow, RANKING_NOT_PLACED);
  EXPECT_EQ(gBgm.requested, BGM_RECORDS);
  Frames(60);
  // Row 9 is checked because it is the last row to come to rest.
  EXPECT_EQ(gMenu.recordSlide[9], 0) << "the rows slid into place";

  Press(KEY_LEFT);
  // Left from the first of the four difficulties wraps to the last, index 3.
  EXPECT_EQ(gMenu.recordDifficulty, 3);
  EXPECT_TRUE(Played(SE_CURSOR));
  // Press takes two frames, and stateFrames restarts at the press.
  EXPECT_EQ(gMenu.stateFrames, 2) << "counted again from the press";
  // The slide restarts staggered: row 0 has already moved one step, while row 1 still waits at
  // SLIDE_START.
  EXPECT_EQ(gMenu.recordSlide[0], SLIDE_START - 1) << "the rows slide in again";
  EXPECT_EQ(gMenu.recordSlide[1], SLIDE_START);
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.recordDifficulty, 0);
  // Up, Down and Accept do nothing on this page, and no sound plays.
  for (int key : {KEY_UP, KEY_DOWN, KEY_ACCEPT}) {
    Press(key);
    EXPECT_EQ(gMenu.state, MENU_RECORD);
    EXPECT_EQ(gMenu.recordDifficulty, 0);
    EXPECT_TRUE(pressPlayed_.empty());
  }
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_TRUE(Played(SE_CANCEL));
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
  // Back on the main menu, the bar shows the rankings entry's line.
  EXPECT_TRUE(Announced("ANNOUNCE_MENU_RECORD"));
}

TEST_F(RecordPageTest, TheNewRowBlinksOnlyOnItsOwnDifficulty) {
  EnterAfterRun(DIFFICULTY_HARD, 3);
  ASSERT_EQ(gMenu.state, MENU_RECORD);
  EXPECT_EQ(BlinkFrames(), 16) << "on half the frames, 16 at a time";
  // The blink belongs to the difficulty of the run, so a neighbouring table shows none.
  Press(KEY_RIGHT);
  EXPECT_EQ(BlinkFrames(), 0);
  Press(KEY_LEFT);
  EXPECT_EQ(BlinkFrames(), 16) << "back on its difficulty it blinks again";

  // An eleventh place is kept but never shown.
  EnterAfterRun(DIFFICULTY_HARD, 10);
  // Row 10 lies past the ten rows drawn, so nothing blinks.
  EXPECT_EQ(BlinkFrames(), 0);
}

TEST_F(RecordPageTest, EachRowDrawsRankNameAndUnsignedScoreAndDamagedRowsShowEmpty) {
  WritePicture("model/MENU/usa_room.bmp", 500, 492);
  WritePicture("model/MENU/replay_item.bmp", 510, 480);
  WritePicture("model/MENU/letter/ltr02.bmp", 24, 24);
  RankingRow& row = gRankings[DIFFICULTY_NORMAL][0];
  row.score = 9087;
  for (int i = 0; i < NAME_LENGTH; ++i) row.name[i] = i % 2 == 0 ? 2 : LETTER_BLANK;  // C C C C
  RankingRow& damaged = gRankings[DIFFICULTY_NORMAL][1];
  damaged.score = 77;
  // Letter codes of 999 and -3 are out of range, which marks this row as damaged.
  for (int i = 0; i < NAME_LENGTH; ++i) damaged.name[i] = i % 2 == 0 ? 999 : -3;
  // This value is at least 2^31, so the score must be read as unsigned to show it.
  gRankings[DIFFICULTY_NORMAL][2].score = 4294967289u;  // 2^32 - 7
  EnterAfterRun(DIFFICULTY_NORMAL, RANKING_NOT_PLACED);
  Frames(60);
  const int room = TextureOfHandle(gMenu.images.roomSheet);
  const int sheet = TextureOfHandle(gMenu.images.replayItem);

  // Row 0 is centred on y 190, row 1 on y 222.
  std::map<int, std::vector<std::pair<float, float>>> scoreCells;  // by top: (x, source x)
  std::map<int, int> letters;                                      // by centre y
  std::map<int, float> ranks;                                      // by top: source y
  bool caption = false;
  for (const RecordedDraw& draw : DrawnFrame()) {
    if (draw.kind != RecordedDraw::Kind::Sprite) continue;
    const SpriteDraw& s = draw.sprite;
    const int top = static_cast<int>(s.cornerY[0]);
    // The centre is the average of the top and bottom corners, rounded to the nearest pixel.
    const int centre = static_cast<int>((s.cornerY[0] + s.cornerY[2]) / 2.0f + 0.5f);
    // Score digits come from the room sheet at source y 96; digit d sits at source x 260 + 20d.
    if (s.texture == room && s.srcY == 96.0f) scoreCells[top].push_back({s.cornerX[0], s.srcX});
    // Only letter cells are 24 pixels wide at the source.
    if (s.srcW == 24.0f) ++letters[centre];
    // Rank numerals sit at source x 460; each place is 20 pixels lower, so row 0 is at 80 and row
    // 1 at 100.
    if (s.texture == sheet && s.srcX == 460.0f) ranks[top] = s.srcY;
    if (s.texture == sheet && s.srcY == 420.0f && s.cornerX[0] == 50.0f) caption = true;
  }
  // 9087 drawn units first, with x stepping back 16: 7 at 400, 8 at 420, 0 at 260, 9 at 440.
  const std::vector<std::pair<float, float>> expected = {
      {434, 260 + 140}, {418, 260 + 160}, {402, 260}, {386, 260 + 180}};
  EXPECT_EQ(scoreCells[180], expected) << "9087, units at x 434, 16 px apart";
  EXPECT_TRUE(scoreCells[212].empty()) << "a damaged row shows no score";
  // Row 2 (centre 254): ten digits 4294967289, units first.
  const std::vector<std::pair<float, float>> large = {
      {434, 260 + 180}, {418, 260 + 160}, {402, 260 + 40},  {386, 260 + 140}, {370, 260 + 120},
      {354, 260 + 180}, {338, 260 + 80},  {322, 260 + 180}, {306, 260 + 40},  {290, 260 + 80}};
  // Units first: 9,8,2,7,6,9,4,9,2,4 give source x 440,420,300,400,380,440,340,440,300,340.
  EXPECT_EQ(scoreCells[244], large) << "a score of 2^31 or more shows its value";
  EXPECT_EQ(letters[190], 4) << "blanks draw nothing";
  EXPECT_EQ(letters[222], 0) << "a damaged row shows no name";
  EXPECT_EQ(ranks[180], 80.0f);
  EXPECT_EQ(ranks[212], 100.0f) << "a damaged row keeps its place";
  EXPECT_TRUE(caption) << "the Normal caption";
}

// ---- manual -----------------------------------------------------------------------

class ManualPageTest : public MenuFixture {};

TEST_F(ManualPageTest, PagesTurnBetweenTheFirstAndTheFifthAndCancelKeepsTheMusic) {
  for (int page = 1; page <= MANUAL_PAGE_COUNT; ++page) {
    // All five pages are written with their full size, so the draw check can match the 780-pixel
    // source width.
    WritePicture("model/MANUAL/manual_0" + std::to_string(page) + ".bmp", 780, 364);
  }
  ToMainMenu();
  ChooseMainItem(kManualItem);
  ASSERT_EQ(gMenu.state, MENU_MANUAL);
  // manualPage counts from zero, while the announce keys count from one.
  EXPECT_EQ(gMenu.manualPage, 0);
  EXPECT_TRUE(Announced("ANNOUNCE_MANUAL_1"));
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.manualPage, 0) << "the manual stops at page 1";
  // At a page edge the press has no effect and plays no sound.
  EXPECT_FALSE(Played(SE_CURSOR));
  for (int page = 1; page < MANUAL_PAGE_COUNT; ++page) {
    Press(KEY_RIGHT);
    EXPECT_EQ(gMenu.manualPage, page);
    EXPECT_TRUE(Played(SE_CURSOR));
    EXPECT_TRUE(Announced(("ANNOUNCE_MANUAL_" + std::to_string(page + 1)).c_str()));
  }
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.manualPage, 4) << "and at page 5";
  EXPECT_FALSE(Played(SE_CURSOR));

  Frames(10);
  // Page 5 should be the only page drawn, once, at (10, 135).
  const int fifth = TextureOfHandle(gMenu.images.manualPages[4]);
  int shown = 0;
  for (const RecordedDraw& draw : DrawnFrame()) {
    if (draw.kind == RecordedDraw::Kind::Sprite && draw.sprite.texture == fifth && draw.sprite.cornerX[0] == 10.0f &&
        draw.sprite.cornerY[0] == 135.0f && draw.sprite.srcW == 780.0f) {
      ++shown;
    }
  }
  EXPECT_EQ(shown, 1);

  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.manualPage, 3);
  // The music state is saved here; unlike the rankings page, cancelling the manual must leave the
  // requested track unchanged.
  const BgmState music = gBgm;
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_TRUE(Played(SE_CANCEL));
  EXPECT_TRUE(Announced("ANNOUNCE_MENU_MANUAL"));
  EXPECT_EQ(gBgm.requested, music.requested) << "the music stays as it was";
}

}  // namespace
