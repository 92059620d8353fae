// Text through SDL2_ttf with the machine's Japanese font standing in for the
// Windows faces.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/sdl/sdl_text.h"
#include "platform/text_codec.h"
#include "render/render_fixture.h"
#include "support/temp_folder.h"

namespace {

using TextRenderTest = RenderTest;

// Pixels in a box whose colour is near `c`.
int CountNear(int x1, int y1, int x2, int y2, Rgb c, const std::function<Rgb(int, int)>& at) {
  int count = 0;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) count += NearColor(at(x, y), c, 40) ? 1 : 0;
  }
  return count;
}

TEST_F(TextRenderTest, JapaneseGothicStandsInForTheWindowsFaces) {
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Start());
  std::string file = fonts.FileFor(L"MS Gothic");
  ASSERT_FALSE(file.empty());
  TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
  ASSERT_NE(font, nullptr) << file;
  // Per the messages, the two code points test whether the face has a kana and a full-width digit,
  // which the game's texts need.
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0x3042)) << file << " has no kana";
  EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xFF11)) << file << " has no full-width digits";
  TTF_CloseFont(font);
  // The full-width Japanese spelling of the face name must resolve to the same file as the Latin
  // one.
  EXPECT_EQ(fonts.FileFor(L"ＭＳ ゴシック"), file);
  // An unknown face name still yields a file rather than an empty path.
  EXPECT_FALSE(fonts.FileFor(L"No Such Face Anywhere").empty()) << "some font is always found";
}

TEST_F(TextRenderTest, FontconfigStartingOnItsWorkerStopsAndRestartsCleanly) {
  {
    FontLibrary unused;
    ASSERT_TRUE(unused.Start());
  }  // destroyed while the worker may still run: it is waited for
  FontLibrary fonts;
  ASSERT_TRUE(fonts.Start());
  // Stop followed by Start must work again; the Create and Width calls then show that the
  // restarted library draws real glyphs.
  fonts.Stop();
  ASSERT_TRUE(fonts.Start());
  const int font = fonts.Create(L"MS Gothic", 16, 4, 2, -1, false);
  EXPECT_GT(font, 0);
  EXPECT_GT(fonts.Width(font, L"AB"), 0);
}

// What the font library says is missing, looked up in a child process under
// a fontconfig setup of its own (fontconfig reads its setup once a process).
std::wstring FontProblemWith(const std::string& fontsConf) {
  // result[0] is the read end kept by the parent, result[1] the write end used by the child.
  int result[2];
  if (pipe(result) != 0) return L"(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    // With an empty path the child keeps the machine's normal fontconfig setup, which is the first
    // case of the test below.
    if (!fontsConf.empty()) {
      setenv("FONTCONFIG_FILE", fontsConf.c_str(), 1);
      FcFini();  // drops what the test process had read
    }
    FontLibrary fonts;
    fonts.Start();
    fonts.Create(L"MS Gothic", 16, 4, 2, -1, false);
    // The wide problem text is sent as UTF-8 bytes and turned back into a wide string by the
    // parent.
    const std::string problem = WideToUtf8(fonts.Problem());
    const bool sent = write(result[1], problem.data(), problem.size()) == static_cast<ssize_t>(problem.size());
    // _exit leaves the child without running the forked copy's atexit handlers and static
    // destructors. The parent reads only the text, not the exit code.
    _exit(sent ? 0 : 1);
  }
  // The parent must close its own write end, or read below would never see end of file and would
  // block after the child exits.
  close(result[1]);
  std::string problem;
  char buffer[512];
  // Appends chunks of up to 512 bytes until end of file (0) or an error (-1).
  for (ssize_t got; (got = read(result[0], buffer, sizeof(buffer))) > 0;) problem.append(buffer, size_t(got));
  close(result[0]);
  // Reaps the child so no zombie is left between cases.
  waitpid(child, nullptr, 0);
  return Utf8ToWide(problem);
}

// A machine whose fonts cannot draw the game's texts is told so (the start-up
// puts it on stderr and the notice bar); the one the install script sets up can.
TEST_F(TextRenderTest, AMachineWithoutAJapaneseFontIsToldWhatToInstall) {
  EXPECT_EQ(FontProblemWith(""), L"");  // this machine, as the install script leaves it
  TempFolder folder;
  struct FontsCase {
    const char* label;
    const char* dir;  // the one font folder fontconfig is given
    const wchar_t* problem;
  };
  const FontsCase cases[] = {
      {"no font at all", "/nonexistent",
       L"no font was found, so every text is blank; install the fonts-ipafont-gothic package"},
      {"Latin letters only", "/usr/share/fonts/truetype/dejavu",
       L"no font with Japanese letters was found (the game asks for IPAGothic), so Japanese text is blank; install "
       L"the fonts-ipafont-gothic package"},
  };
  for (const FontsCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case overwrites the same fonts.conf in the temporary folder.
    const std::string conf = folder.Path() + "/fonts.conf";
    // The setup names a single font folder and puts fontconfig's cache in the temporary folder.
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << c.dir << "</dir><cachedir>" << folder.Path()
                        << "/cache</cachedir></fontconfig>\n";
    EXPECT_EQ(FontProblemWith(conf), c.problem);
  }
}

TEST_F(TextRenderTest, TextStartingRightOfOrBelowTheTargetIsNotRendered) {
  GlRender* render = SdlRenderBackend();
  const int plain = CreateFontToHandle(L"MS Gothic", 16, 4, 2, -1, -1, 0, -1);
  const int edged = CreateFontToHandle(L"MS Gothic", 16, 4, 3, -1, 2, 0, -1);
  struct Case {
    int x, y, font;
    bool rendered;
  };
  // Only what starts at or past x 800 or y 600 is skipped, with one exception in the table: the
  // edged font at x 801 still counts as rendered, while at y 602 it does not.
  const Case cases[] = {
      {800, 0, plain, false},  {0, 600, plain, false},  {800, 650, plain, false}, {5000, -40, plain, false},
      {799, 599, plain, true}, {-30, -10, plain, true}, {801, 10, edged, true},   {10, 602, edged, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.font == edged ? " edged" : ""));
    const int before = render->TextCacheSize();
    // Appending x + y makes each case's string new (for example "fps:800", "fps:600", "fps:1450"),
    // so a render always adds a cache entry instead of reusing one.
    ASSERT_EQ(DrawTextWithFont(c.x, c.y, (L"fps:" + std::to_wstring(c.x + c.y)).c_str(), 0, c.font), 0);
    EXPECT_EQ(render->TextCacheSize() - before, c.rendered ? 1 : 0);
  }
}

TEST_F(TextRenderTest, TextIsDrawnInItsColourWithTheEdgeAround) {
  int plain = CreateFontToHandle(L"MS Gothic", 20, 4, 2, -1, -1, 0, -1);
  int edged = CreateFontToHandle(L"MS Gothic", 20, 4, 3, -1, 2, 0, -1);
  ASSERT_NE(plain, -1);
  ASSERT_NE(edged, -1);
  ASSERT_EQ(DrawTextWithFont(10, 10, L"ABCあいう", MakeColorCode(255, 255, 255), plain), 0);
  ASSERT_EQ(DrawTextWithFont(10, 50, L"ABCあいう", MakeColorCode(255, 255, 255), edged, MakeColorCode(255, 0, 0)), 0);
  Read();
  auto at = [this](int x, int y) { return At(x, y); };
  EXPECT_GT(CountNear(10, 10, 200, 40, {255, 255, 255}, at), 30);
  // The box reaches y 45 so that red edge pixels just below the plain line would also be caught.
  EXPECT_EQ(CountNear(0, 0, 200, 45, {255, 0, 0}, at), 0) << "no edge on type 2";
  EXPECT_GT(CountNear(5, 45, 200, 80, {255, 255, 255}, at), 30);
  EXPECT_GT(CountNear(5, 45, 200, 80, {255, 0, 0}, at), 30) << "type 3 draws an edge";
  // Nothing white may appear below the two lines.
  EXPECT_EQ(CountNear(0, 100, 800, 600, {255, 255, 255}, at), 0);
}

TEST_F(TextRenderTest, WidthsFollowTheMonospacedGothicLayout) {
  int font = CreateFontToHandle(L"MS Gothic", 16, 4, 2, -1, -1, 0, -1);
  ASSERT_NE(font, -1);
  // A length of -1 measures the whole string; 2 measures only the first two characters, as the
  // later check shows.
  const int half = GetTextWidth(L"A", -1, font);
  EXPECT_GT(half, 4);
  EXPECT_EQ(GetTextWidth(L"AAAA", -1, font), 4 * half);
  EXPECT_EQ(GetTextWidth(L"あ", -1, font), 2 * half) << "full-width characters take two half widths";
  EXPECT_EQ(GetTextWidth(L"１２", -1, font), 4 * half);
  EXPECT_EQ(GetTextWidth(L"AAAA", 2, font), 2 * half);
  EXPECT_EQ(GetTextWidth(L"", -1, font), 0);
}

TEST_F(TextRenderTest, RepeatedTextIsRenderedOnceAndTheCacheStaysBounded) {
  GlRender* render = SdlRenderBackend();
  int font = CreateFontToHandle(L"MS Gothic", 15, 4, 2, -1, -1, 0, -1);
  for (int frame = 0; frame < 5; ++frame) {
    DrawTextWithFont(0, 0, L"スコア 12345", MakeColorCode(255, 255, 255), font);
    DrawFormattedText(690, 580, 0, L"fps:%0.1f", 60.0);
  }
  // The fps text formats 60.0 the same way each frame, so five frames leave exactly two cached
  // strings.
  EXPECT_EQ(render->TextCacheSize(), 2);
  // 2000 distinct strings must evict old entries, leaving between 100 and 512 in the cache.
  for (int i = 0; i < 2000; ++i) DrawFormattedText(0, 0, 0, L"%d", i);
  EXPECT_LE(render->TextCacheSize(), 512);
  EXPECT_GE(render->TextCacheSize(), 100);
  // Drawing still works after evictions, in the right place.
  ClearScreen();
  DrawTextWithFont(300, 300, L"■", MakeColorCode(0, 255, 0), font);
  Read();
  auto at = [this](int x, int y) { return At(x, y); };
  EXPECT_GT(CountNear(300, 300, 320, 320, {0, 255, 0}, at), 20);
  EXPECT_EQ(CountNear(0, 0, 800, 290, {0, 255, 0}, at), 0);
}

TEST_F(TextRenderTest, ADeletedFontsTextsLeaveTheCacheAndWhatWaitsToBeDrawnStillShows) {
  GlRender* render = SdlRenderBackend();
  const int gone = CreateFontToHandle(L"MS Gothic", 16, 4, 2, -1, -1, 0, -1);
  const int kept = CreateFontToHandle(L"MS Gothic", 16, 4, 2, -1, -1, 0, -1);
  ASSERT_NE(gone, -1);
  ASSERT_NE(kept, -1);
  const int before = render->TextCacheSize();
  // Three strings with the kept font add three entries; ClearScreen then wipes their pixels.
  for (const wchar_t* text : {L"■", L"■■", L"■■■"}) DrawTextWithFont(0, 200, text, MakeColorCode(0, 255, 0), kept);
  ClearScreen();
  DrawTextWithFont(300, 300, L"■", MakeColorCode(0, 255, 0), gone);
  DrawTextWithFont(300, 340, L"■■", MakeColorCode(255, 0, 0), gone);
  // The two strings of the font about to be deleted bring the growth to five.
  ASSERT_EQ(render->TextCacheSize() - before, 5);
  // Deleted while its texts wait in the batch: they are drawn first.
  EXPECT_EQ(DeleteHandle(gone), 0);
  // Deleting the font removes its two entries, so 5 drops to 3.
  EXPECT_EQ(render->TextCacheSize() - before, 3) << "only the kept font's texts stay";
  DrawTextWithFont(100, 100, L"■■", MakeColorCode(0, 0, 255), kept);
  // A new string with the kept font adds one entry again.
  EXPECT_EQ(render->TextCacheSize() - before, 4);
  Read();
  auto at = [this](int x, int y) { return At(x, y); };
  EXPECT_GT(CountNear(300, 300, 320, 320, {0, 255, 0}, at), 20);
  EXPECT_GT(CountNear(300, 340, 340, 360, {255, 0, 0}, at), 40);
  EXPECT_GT(CountNear(100, 100, 140, 120, {0, 0, 255}, at), 40);
  EXPECT_EQ(CountNear(0, 200, 800, 220, {0, 255, 0}, at), 0) << "cleared before the deleted font drew";
}

TEST_F(TextRenderTest, FontHandlesAreReleasedAndNonAntiAliasedTypesHaveHardEdges) {
  int solid = CreateFontToHandle(L"MS Gothic", 16, 4, 0, -1, -1, 0, -1);
  ASSERT_NE(solid, -1);
  DrawTextWithFont(10, 10, L"WWWW", MakeColorCode(255, 255, 255), solid);
  Read();
  for (int y = 10; y < 30; ++y) {
    for (int x = 10; x < 80; ++x) {
      Rgb c = At(x, y);
      // With type 0 every pixel in the box must be fully off or fully on in red; any value in
      // between means anti-aliasing.
      ASSERT_TRUE(c.r == 0 || c.r == 255) << "type 0 is not anti-aliased: " << c << " at " << x << ", " << y;
    }
  }
  EXPECT_EQ(DeleteHandle(solid), 0);
  // Drawing with a deleted handle fails with -1.
  EXPECT_EQ(DrawTextWithFont(10, 10, L"W", 0, solid), -1);
}

}  // namespace
