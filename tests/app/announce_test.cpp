#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/announce.h"
#include "app/input.h"
#include "app_fixture.h"
#include "archive/archive_manager.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "support/bmp_writer.h"
#include "support/play_lifetimes.h"

namespace {

AnnounceParams Params(int type, int align, int iconFlags, int duration) {
  AnnounceParams params = {};
  params.yOffset = -64;
  params.type = type;
  params.align = align;
  params.iconFlags = iconFlags;
  params.duration = duration;
  return params;
}

TEST(AnnounceTextsTest, ParsesKeyAndTextLinesUpToTheEndMarker) {
  const std::string data =
      "< FIRST > < Hello there >\r\n"
      "<  SECOND   >   <  spaced text  >\r\n"
      "<GLUED> <not an entry: the key takes the bracket>\r\n"
      "< FIRST > < a later copy >\r\n"
      "this line is not an entry\r\n"
      "< EMPTY > < >\r\n"
      "< JAPANESE > < \x83\x65\x83\x58\x83\x67 >\r\n"
      "[EOF]\r\n"
      "< AFTER > < never read >\r\n";
  std::map<std::string, std::wstring> texts;
  ParseAnnounceTexts(data.data(), data.size(), &texts);
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts["FIRST"], L"Hello there");    // the first text of a key wins
  EXPECT_EQ(texts["SECOND"], L"spaced text ");  // only the one last character is dropped
  EXPECT_EQ(texts.count("GLUED>"), 0u);         // a word runs up to the next blank
  EXPECT_EQ(texts["JAPANESE"], L"\u30c6\u30b9\u30c8");
  EXPECT_EQ(texts.count("AFTER"), 0u);
}

TEST(AnnounceTextsTest, CutOrHostileResourcesNeverReadPastTheirEnd) {
  const std::string cases[] = {
      "",
      "<",
      "< KEY",
      "< KEY > < text without an end",
      "< KEY > < text >",  // no line end, no end marker
      std::string(5000, 'x'),
      "< " + std::string(3000, 'K') + " > < " + std::string(3000, 't') + " >\n[EOF]\n",
      std::string("< A > < a >\n\xff< B > < b >\n"),
  };
  for (const std::string& data : cases) {
    std::map<std::string, std::wstring> texts;
    ParseAnnounceTexts(data.data(), data.size(), &texts);
    for (const auto& entry : texts) {
      EXPECT_LE(entry.first.size(), 1023u);
      EXPECT_LE(entry.second.size(), 1023u);
    }
  }
  std::map<std::string, std::wstring> texts;
  const std::string stopAtFF = "< A > < a >\n\xff< B > < b >\n";
  ParseAnnounceTexts(stopAtFF.data(), stopAtFF.size(), &texts);
  EXPECT_EQ(texts.size(), 1u);
  ParseAnnounceTexts(nullptr, 10, &texts);
}

TEST(AnnounceTextsTest, TheProgramResourceHoldsEveryKey) {
  gAnnounce.texts.clear();
  LoadAnnounceTexts();
  EXPECT_EQ(gAnnounce.texts.size(), 103u);
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_PAUSE_RETURN"], L"Return to game");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_MENU_ARCADE"], L"Play each stage in order from the beginning");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_USA_TROPHY"], L"\u2190\u30fb\u2192: Change Difficulty");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_TRANSFER"], L"\u203bYour R-points have been transferred");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_RESULT_REPLAY"], L"\u201dzuli2\uff3f***.rpl\u201d saved");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_RESULT_REPLAY_ASK"], L"Save the replay as \u201dzuli2\uff3f***.rpl\u201d?");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_SAVE_ERROR_CONFIG"], L"The settings could not be saved (game.cfg)");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_DAMAGED_REPLAY"], L"A replay file is damaged; its data is kept");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_FONT_MISSING"],
            L"No Japanese font was found: some texts are blank (install fonts-ipafont-gothic)");
  EXPECT_EQ(gAnnounce.texts["ANNOUNCE_MANUAL_5"], L"Page 5/5");
  EXPECT_EQ(gAnnounce.texts["DUMMY"], L"DUMMY");
  gAnnounce.texts.clear();
}

class AnnounceBarTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ResetProgram();
    gAnnounce.font = -1;
    gAnnounce.iconImage = -1;
    gAnnounce.texts["ANNOUNCE_PAUSE_RETURN"] = L"Return to game";
    gAnnounce.texts["ANNOUNCE_RESULT_REPLAY"] = L"\u201dzuli2\uff3f***.rpl\u201d saved";
    gAnnounce.texts["LONG"] = std::wstring(46, L'a');
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateAnnounce();
  }
  // Makes a game folder holding only the icon sheet the working folder;
  // returns the folder it replaced.
  std::wstring UseGameFolderWithIconSheet(const std::vector<uint8_t>& sheet) {
    const std::string root = Home() + "/game";
    for (const char* folder : {"", "/model", "/model/MENU"}) mkdir((root + folder).c_str(), 0755);
    WriteFileBytes(root + "/model/MENU/pad_button.bmp", sheet);
    const std::wstring previous = GetWorkingFolder();
    EXPECT_TRUE(SetWorkingFolder(std::wstring(root.begin(), root.end())));
    return previous;
  }
};

TEST_F(AnnounceBarTest, FadesInThenTypesOneCharacterPerFrame) {
  AnnounceParams params = Params(1, 1, 8, -1);
  ASSERT_TRUE(ShowAnnounce("ANNOUNCE_PAUSE_RETURN", &params));
  Frames(10);
  EXPECT_EQ(gAnnounce.shown, L"");
  EXPECT_GE(gAnnounce.alpha, 1.0f);
  Frames(1);
  EXPECT_EQ(gAnnounce.shown, L"R");
  Frames(5);
  EXPECT_EQ(gAnnounce.shown, L"Return");
  Frames(100);
  EXPECT_EQ(gAnnounce.shown, L"Return to game");
  EXPECT_EQ(gAnnounce.active, 1);

  ASSERT_TRUE(ShowAnnounce("ANNOUNCE_PAUSE_RETURN", &params));  // the same key restarts it all
  EXPECT_EQ(gAnnounce.alpha, 0.0f);
  EXPECT_EQ(gAnnounce.shown, L"");
  Frames(11);
  EXPECT_EQ(gAnnounce.shown, L"R");
}

TEST_F(AnnounceBarTest, MissingKeyHidesTheBar) {
  AnnounceParams params = Params(1, 1, 0, -1);
  ShowAnnounce("ANNOUNCE_PAUSE_RETURN", &params);
  Frames(20);
  EXPECT_FALSE(ShowAnnounce("NO_SUCH_KEY", &params));
  EXPECT_EQ(gAnnounce.active, 0);
  EXPECT_TRUE(gAnnounce.text.empty());
  EXPECT_FALSE(ShowAnnounce(nullptr, &params));
}

TEST_F(AnnounceBarTest, DurationCountsFromFullAlphaWhileTyping) {
  AnnounceParams params = Params(1, 1, 0, 30);
  ShowAnnounce("LONG", &params);
  Frames(10);  // fade-in
  Frames(29);
  EXPECT_EQ(gAnnounce.active, 1);
  Frames(1);
  EXPECT_EQ(gAnnounce.active, 0);
  EXPECT_EQ(gAnnounce.shown.size(), 30u);  // hidden before the typing finished
  Frames(1);
  EXPECT_EQ(gAnnounce.shown.size(), 30u);
  EXPECT_LT(gAnnounce.alpha, 1.0f);
}

TEST_F(AnnounceBarTest, DigitPlaceholdersBecomeFullwidthDigits) {
  AnnounceParams params = Params(2, 4, 10, -1);
  params.shiftIcons = 1;
  params.digitCount = 3;
  params.digits[0] = 0;
  params.digits[1] = 0;
  params.digits[2] = 7;
  ASSERT_TRUE(ShowAnnounce("ANNOUNCE_RESULT_REPLAY", &params));
  EXPECT_EQ(gAnnounce.text, L"\u201dzuli2\uff3f\uff10\uff10\uff17.rpl\u201d saved");

  std::wstring text = L"* and * and *";
  params.digitCount = 2;
  params.digits[0] = -1;  // out of range digits are clamped, missing ones leave the '*'
  params.digits[1] = 12;
  FillAnnouncePlaceholders(&text, &params);
  EXPECT_EQ(text, L"\uff10 and \uff19 and *");
  params.type = 1;
  text = L"*";
  FillAnnouncePlaceholders(&text, &params);
  EXPECT_EQ(text, L"*");
}

TEST_F(AnnounceBarTest, DrawPlacesTheTextAndIcons) {
  const std::wstring previous = UseGameFolderWithIconSheet(MakeBmp(256, 384, 24, 0x808080, 0x808080));
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  const auto texts = gAnnounce.texts;
  InitAnnounce();
  gAnnounce.texts = texts;
  ASSERT_NE(gAnnounce.iconImage, -1);

  AnnounceParams params = Params(1, 2, 8 | 16 | 2 | 4, -1);
  ShowAnnounce("LONG", &params);
  Frames(12);
  Headless().SetRecording(true);
  DrawAnnounce();
  std::vector<RecordedDraw> sprites;
  bool sawText = false;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind == RecordedDraw::Kind::Text) {
      sawText = true;
      EXPECT_EQ(draw.text, L"aa");
      EXPECT_EQ(draw.shape.x1, 173);  // 46 characters centred: 403 - 5 * 46
      EXPECT_EQ(draw.shape.y1, 585 - 64 - 10);
    }
    if (draw.kind == RecordedDraw::Kind::Sprite) sprites.push_back(draw);
  }
  EXPECT_TRUE(sawText);
  // accept, cancel, two left/right arrows, two up/down arrows
  ASSERT_EQ(sprites.size(), 6u);
  const int y = 585 - 64 - 10;
  EXPECT_FLOAT_EQ(sprites[0].sprite.cornerX[0], 728);
  EXPECT_FLOAT_EQ(sprites[0].sprite.cornerY[0], y);
  EXPECT_FLOAT_EQ(sprites[1].sprite.cornerX[0], 754);
  EXPECT_FLOAT_EQ(sprites[1].sprite.cornerY[0], y - 16);
  EXPECT_FLOAT_EQ(sprites[2].sprite.cornerX[0], -142 + 810);
  EXPECT_FLOAT_EQ(sprites[4].sprite.cornerX[0], -142 + 810);  // the same x for both pairs
  EXPECT_FLOAT_EQ(sprites[4].sprite.cornerY[0], sprites[2].sprite.cornerY[0] - 2);
  EXPECT_FLOAT_EQ(sprites[5].sprite.cornerX[0], -142 + 840);
  EXPECT_FLOAT_EQ(sprites[0].sprite.srcX, 8);   // cell 0
  EXPECT_FLOAT_EQ(sprites[1].sprite.srcX, 72);  // cell 1

  // With an XInput pad the icons show the bound buttons' cells.
  gPadInput.xinputPresent = 1;
  gConfig.padButtons[ACTION_ACCEPT - 4] = 6;  // button 7: cell 8
  Headless().ClearRecorded();
  DrawAnnounce();
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind != RecordedDraw::Kind::Sprite) continue;
    EXPECT_FLOAT_EQ(draw.sprite.srcX, 8);
    EXPECT_FLOAT_EQ(draw.sprite.srcY, 2 * 64 + 16);
    break;
  }
  FreeAnnounce();
  EXPECT_EQ(gAnnounce.iconImage, -1);
  EXPECT_TRUE(gAnnounce.texts.empty());
  ShutdownKit();
  SetWorkingFolder(previous);
}

// The sheet's see-through colour is that of its first load, whatever key
// is set when a display change loads it again; the key is left as it was.
TEST_F(AnnounceBarTest, TheIconSheetReloadsUnderTheKeyOfItsFirstLoad) {
  const std::wstring previous = UseGameFolderWithIconSheet(MakeBmp(8, 8, 24, 0x102030, 0x405060));
  auto seeThrough = []() {
    const HandleEntry* sheet = FindHandle(gAnnounce.iconImage, HandleKind::Image);
    return sheet ? Headless().TextureKeyColour(sheet->backendId) : -2;
  };
  SetTransparentColor(0x10, 0x20, 0x30);
  InitAnnounce();
  EXPECT_EQ(seeThrough(), 0x102030);
  SetTransparentColor(0x40, 0x50, 0x60);
  DeleteAllImages();
  ReloadAnnounceIconSheet();
  EXPECT_EQ(seeThrough(), 0x102030);
  int r = 0, g = 0, b = 0;
  GetTransparentColor(&r, &g, &b);
  EXPECT_EQ((r << 16) | (g << 8) | b, 0x405060);
  FreeAnnounce();
  SetWorkingFolder(previous);
}

}  // namespace

TEST_F(AnnounceBarTest, ANoticeAskedForBeforeTheTextsLoadWaitsForThemAndShowsAtTheTop) {
  gAnnounce.texts.clear();
  EXPECT_FALSE(ShowNotice("ANNOUNCE_SAVE_ERROR_CONFIG", nullptr));
  EXPECT_EQ(gNotice.active, 0);
  InitAnnounce();
  EXPECT_EQ(gNotice.active, 1);
  EXPECT_EQ(gNotice.text, L"The settings could not be saved (game.cfg)");
  EXPECT_EQ(gNotice.yOffset, -570);  // centred at y 15, clear of the page's own bar
  EXPECT_EQ(gNotice.duration, 240);
  EXPECT_EQ(gAnnounce.active, 0);  // the page's bar is left alone
  FreeAnnounce();
  EXPECT_EQ(gNotice.active, 0);
}

// Several failures met together (a start-up without its files, a stage end
// that saves three files) are each told in turn: a notice asked for while
// another shows waits until that one has faded, and one that says what the
// bar says or already waits to say is not told twice.
TEST_F(AnnounceBarTest, NoticesAskedForWhileOneShowsEachShowInTurnAndNoneTwice) {
  gAnnounce.texts["FIRST"] = L"The first";
  gAnnounce.texts["SECOND"] = L"The second";
  EXPECT_TRUE(ShowNotice("FIRST", nullptr, "why"));
  EXPECT_FALSE(ShowNotice("SECOND", nullptr, "because"));
  EXPECT_FALSE(ShowNotice("FIRST", nullptr, "why"));        // on the bar already
  EXPECT_FALSE(ShowNotice("SECOND", nullptr, "because"));   // waiting already
  EXPECT_FALSE(ShowNotice("SECOND", nullptr, "otherwise"));  // another reason: told too
  std::vector<std::wstring> shown;
  for (int frame = 0; frame < 1000; ++frame) {
    if (gNotice.active && (shown.empty() || shown.back() != gNotice.text)) shown.push_back(gNotice.text);
    UpdateNotice();
  }
  const std::vector<std::wstring> kShown = {L"The first: why", L"The second: because", L"The second: otherwise"};
  EXPECT_EQ(shown, kShown);
  EXPECT_EQ(gNotice.active, 0);
}

// Each waits until the bar is clear: the next starts only once the one before
// has shown its time and faded out.
TEST_F(AnnounceBarTest, AWaitingNoticeStartsOnceTheOneBeforeHasFadedOut) {
  gAnnounce.texts["FIRST"] = L"The first";
  gAnnounce.texts["SECOND"] = L"The second";
  ShowNotice("FIRST", nullptr);
  ShowNotice("SECOND", nullptr);
  int frames = 0;
  while (gNotice.text == L"The first" && frames < 1000) {
    UpdateNotice();
    ++frames;
  }
  // 10 frames to full alpha, 240 shown, 10 to fade out.
  EXPECT_EQ(frames, 10 + NOTICE_DURATION + 10);
  EXPECT_EQ(gNotice.text, L"The second");
  EXPECT_EQ(gNotice.active, 1);
}

// The replay texts hold full-width forms; the bar draws them narrow, so the
// name reads as the file on disk. Other characters are left as they are.
TEST(AnnounceDrawnTextTest, FullWidthFormsAreDrawnNarrow) {
  const struct {
    std::wstring text, drawn;
  } cases[] = {
      {L"\u201dzuli2\uff3f\uff10\uff10\uff17.rpl\u201d saved", L"\"zuli2_007.rpl\" saved"},
      {L"\u201czuli2\uff3f\uff19\uff19\uff19.rpl\u201d", L"\"zuli2_999.rpl\""},
      {L"\uff01\uff5e", L"!~"},  // the first and last full-width forms
      {L"\uff00\uff5f", L"\uff00\uff5f"},
      {L"\u2190\u30fb\u2192: Change Difficulty", L"\u2190\u30fb\u2192: Change Difficulty"},
      {L"\u203bYour R-points have been transferred", L"\u203bYour R-points have been transferred"},
  };
  for (const auto& c : cases) EXPECT_EQ(NarrowForDrawing(c.text), c.drawn);
}

// The notice a saved replay shows, from the program's own texts, drawn as
// the player reads it at the top of the screen.
TEST_F(AnnounceBarTest, TheSavedReplayNoticeReadsAsTheFilesName) {
  ASSERT_EQ(InitializeKit(), 0);
  LoadAnnounceTexts();
  gAnnounce.font = CreateFontToHandle(L"MS Gothic", 16, 4, 3, -1, -1, 0, -1);
  AnnounceParams digits{};
  SetAnnounceDigits(&digits, 7, 3);
  ASSERT_TRUE(ShowNotice("ANNOUNCE_RESULT_REPLAY", &digits));
  for (int frame = 0; frame < 40; ++frame) UpdateNotice();
  Headless().SetRecording(true);
  DrawNotice();
  std::vector<std::wstring> drawn;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    if (draw.kind == RecordedDraw::Kind::Text) drawn.push_back(draw.text);
  }
  Headless().SetRecording(false);
  Headless().ClearRecorded();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0], L"\"zuli2_007.rpl\" saved");
  EXPECT_EQ(gNotice.text, L"\u201dzuli2\uff3f\uff10\uff10\uff17.rpl\u201d saved");  // the text itself keeps its forms
  FreeAnnounce();
  ShutdownKit();
}
