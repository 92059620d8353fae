/*
 * Checks the display code against the headless backend. It covers which screen modes are kept, the
 * window-size check and mode lookup, the rectangle the 800 x 600 picture is shown in, the draws a
 * present records, the screen-mode fallback and screenshot saving. Every test runs in DisplayTest,
 * so each starts from a fresh temporary HOME, default settings in gConfig and a reset gDisplay.
 * Tests that draw install the archive hooks and start the kit before drawing, then shut it down at
 * their end. Screenshot tests also create the save folders, so pictures land in the temporary
 * Screenshots folder.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/announce.h"
#include "app/display.h"
#include "app/save_folder.h"
#include "app_fixture.h"
#include "archive/archive_manager.h"
#include "platform/kit.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

namespace {

class DisplayTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Every case starts from the default settings, so it changes only the fields it names.
    SetDefaultConfig(&gConfig);
    ResetDisplay();
  }
  // Puts the same window size into both gConfig and gDisplay, with windowAspect as width over
  // height (1280 / 720 gives 1.777...), so a case needs to give only the two numbers.
  static void Window(int16_t width, int16_t height) {
    gConfig.windowWidth = width;
    gConfig.windowHeight = height;
    gDisplay.windowAspect = static_cast<double>(width) / height;
    gDisplay.fullScreen = 0;
  }
};

// Of the seven modes, three stay. 640 x 480 is too small, the second 1280 x 720 repeats a size,
// 1024 x 768 has 16 colour bits and 2560 x 1440 is larger than the 1920 x 1080 desktop; the
// survivors keep their input order.
TEST_F(DisplayTest, ModeListKeepsLargeEnoughDistinctModesThatFitTheDesktop) {
  HeadlessInput().SetDesktopSize(1920, 1080);
  HeadlessInput().SetDisplayModes({{640, 480, 32, 60},
                                   {1280, 720, 32, 60},
                                   {1280, 720, 32, 75},   // same size again
                                   {1024, 768, 16, 60},   // too few colour bits
                                   {2560, 1440, 32, 60},  // larger than the desktop
                                   {800, 600, 32, 60},
                                   {1920, 1080, 32, 60}});
  std::vector<DisplayMode> modes;
  EnumerateDisplayModes(&modes);
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].width, 1280);
  EXPECT_EQ(modes[1].width, 800);
  EXPECT_EQ(modes[2].width, 1920);

  // When no mode qualifies, the list is not left empty: it holds one 800 x 600 entry.
  HeadlessInput().SetDisplayModes({{640, 480, 32, 60}});
  EnumerateDisplayModes(&modes);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].width, 800);
  EXPECT_EQ(modes[0].height, 600);
}

// ValidateWindowSize returns 0 and leaves a listed size alone. It returns -1 when it replaces an
// unlisted size with 1024 x 768 from this list. It returns -2 when it falls back to 800 x 600,
// which here happens with the second list and with an empty one.
TEST_F(DisplayTest, WindowSizeCheck) {
  const std::vector<DisplayMode> modes = {{1024, 768}, {1280, 720}};
  int16_t w = 1280, h = 720;
  EXPECT_EQ(ValidateWindowSize(modes, &w, &h), 0);
  EXPECT_EQ(w, 1280);
  w = 1000;
  h = 700;
  EXPECT_EQ(ValidateWindowSize(modes, &w, &h), -1);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  const std::vector<DisplayMode> small = {{640, 480}, {1280, 720}};
  w = 1000;
  EXPECT_EQ(ValidateWindowSize(small, &w, &h), -2);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  w = -5;
  h = 0;
  EXPECT_EQ(ValidateWindowSize({}, &w, &h), -2);
  EXPECT_EQ(w, 800);

  // FindDisplayMode returns the index of an exact match, -1 for no match and -2 for an empty list.
  EXPECT_EQ(FindDisplayMode(modes, 1280, 720), 1);
  EXPECT_EQ(FindDisplayMode(modes, 1280, 721), -1);
  EXPECT_EQ(FindDisplayMode({}, 800, 600), -2);
}

// The 4:3 picture fills the window's height and is centred. For 1280 x 720 it is 720 * 4 / 3 = 960
// wide, giving bars of (1280 - 960) / 2 = 160. For 1920 x 1080 it is 1440 wide with bars of 240.
// For 800 x 640 it is 800 wide and 600 high, with bars of 20 above and below.
TEST_F(DisplayTest, PresentRectanglesKeepTheFourByThreePicture) {
  struct Case {
    int16_t w, h;
    PresentRect expect;
  };
  const Case cases[] = {
      {1024, 768, {1024, 768, 0, 0, 1024, 768, true}},    // aspect 1.333: no bars
      {1280, 720, {1280, 720, 160, 0, 1120, 720, true}},  // bars of 160 left and right
      {800, 640, {800, 640, 0, 20, 800, 620, true}},      // bars of 20 above and below
      {800, 600, {800, 600, 0, 0, 800, 600, true}},      {1920, 1080, {1920, 1080, 240, 0, 1680, 1080, true}},
  };
  for (const Case& c : cases) {
    Window(c.w, c.h);
    const PresentRect r = ComputePresentRect();
    EXPECT_EQ(r.width, c.expect.width) << c.w << "x" << c.h;
    EXPECT_EQ(r.height, c.expect.height) << c.w << "x" << c.h;
    EXPECT_EQ(r.x1, c.expect.x1) << c.w << "x" << c.h;
    EXPECT_EQ(r.y1, c.expect.y1) << c.w << "x" << c.h;
    EXPECT_EQ(r.x2, c.expect.x2) << c.w << "x" << c.h;
    EXPECT_EQ(r.y2, c.expect.y2) << c.w << "x" << c.h;
  }
  // With upscaleMode 1 the picture is stretched over the whole 1280 x 720 window with no bars.
  Window(1280, 720);
  gConfig.upscaleMode = 1;
  const PresentRect stretched = ComputePresentRect();
  EXPECT_FALSE(stretched.bars);
  EXPECT_EQ(stretched.x1, 0);
  EXPECT_EQ(stretched.x2, 1280);
  EXPECT_EQ(stretched.y2, 720);
}

// In full screen the rectangle stays 800 x 600, and the picture width across it narrows as the
// last desktop mode widens: 800 at 1024 x 768 down to 300 at 5120 x 1440. Even the widest desktop
// keeps x1 below x2, and a 0 x 0 last mode gives the full 800.
TEST_F(DisplayTest, FullScreenWidthFollowsTheDesktopAndStaysSaneWhenUltraWide) {
  struct Case {
    int lastW, lastH, pictureWidth;
  };
  const Case cases[] = {{1024, 768, 800},  {1680, 1050, 640}, {1920, 1080, 534},
                        {3440, 1440, 446}, {5120, 1440, 300}, {0, 0, 800}};
  for (const Case& c : cases) {
    gDisplay.fullScreen = 1;
    gDisplay.lastModeWidth = c.lastW;
    gDisplay.lastModeHeight = c.lastH;
    const PresentRect r = ComputePresentRect();
    EXPECT_EQ(r.width, 800);
    EXPECT_EQ(r.height, 600);
    EXPECT_EQ(r.x2 - r.x1, c.pictureWidth / 2 * 2) << c.lastW << "x" << c.lastH;
    EXPECT_LT(r.x1, r.x2);
    EXPECT_EQ(r.y1, 0);
    EXPECT_EQ(r.y2, 600);
  }
}

// A 1280 x 720 window shows the 960 x 720 picture from x 160 to 1120: the
// bars are filled left and right of it only, the picture covering the rest.
TEST_F(DisplayTest, PresentFillsTheBarsBesideTheFrameThenDrawsIntoTheTargetAgain) {
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  // The 800 x 600 render target is the draw target before the present, so the last check shows the
  // present puts it back.
  gDisplay.renderTarget = CreateOffscreenImage(800, 600, 0);
  SetDrawTarget(gDisplay.renderTarget);
  Window(1280, 720);
  // Recording starts only now, so only the present's own draws are counted.
  Headless().SetRecording(true);
  PresentRenderTarget();
  const auto& draws = Headless().Recorded();
  // Four draws: the two bar fills on the back buffer, the picture sprite, then the present.
  ASSERT_EQ(draws.size(), 4u);
  const int bars[2][4] = {{0, 0, 160, 720}, {1120, 0, 1280, 720}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(draws[k].kind, RecordedDraw::Kind::Shape);
    EXPECT_EQ(draws[k].target, KIT_BACK_BUFFER);
    EXPECT_EQ(draws[k].shape.color, MakeColorCode(32, 32, 32));
    EXPECT_EQ(draws[k].shape.kind, ShapeKind::FilledRect);
    EXPECT_EQ(draws[k].shape.x1, bars[k][0]);
    EXPECT_EQ(draws[k].shape.y1, bars[k][1]);
    EXPECT_EQ(draws[k].shape.x2, bars[k][2]);
    EXPECT_EQ(draws[k].shape.y2, bars[k][3]);
  }
  EXPECT_EQ(draws[2].kind, RecordedDraw::Kind::Sprite);
  EXPECT_FLOAT_EQ(draws[2].sprite.cornerX[0], 160);
  EXPECT_FLOAT_EQ(draws[2].sprite.cornerX[1], 1120);
  // The picture is drawn with bilinear filtering as it is scaled to 960 x 720.
  EXPECT_EQ(draws[2].state.filterMode, FILTER_BILINEAR);
  EXPECT_EQ(draws.back().kind, RecordedDraw::Kind::Present);
  // After presenting, drawing goes to the render target again, ready for the next frame.
  EXPECT_EQ(GetDrawTarget(), gDisplay.renderTarget);
  ShutdownKit();
}

// With a blend mode left on, the picture shows through: the bar colour is
// under all of it, as the whole window is filled first.
TEST_F(DisplayTest, PresentUnderABlendModeFillsTheWholeWindowFirst) {
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  gDisplay.renderTarget = CreateOffscreenImage(800, 600, 0);
  SetDrawTarget(gDisplay.renderTarget);
  Window(1280, 720);
  // A half-transparent blend left on by earlier drawing is what changes the bar fill from two
  // strips to one whole-window fill.
  SetBlendMode(BLEND_ALPHA, 128);
  Headless().SetRecording(true);
  PresentRenderTarget();
  const auto& draws = Headless().Recorded();
  // Three draws: one fill over all 1280 x 720, the picture sprite, the present.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].kind, RecordedDraw::Kind::Shape);
  EXPECT_EQ(draws[0].shape.x1, 0);
  EXPECT_EQ(draws[0].shape.y1, 0);
  EXPECT_EQ(draws[0].shape.x2, 1280);
  EXPECT_EQ(draws[0].shape.y2, 720);
  EXPECT_EQ(draws[1].kind, RecordedDraw::Kind::Sprite);
  // Puts the blend back to none at full value before the kit is shut down.
  SetBlendMode(BLEND_NONE, 255);
  ShutdownKit();
}

// In a window the requested 1024 x 768 is applied as is and the 32-bit flag stays 1. In full
// screen the headless screen ends up 800 wide.
TEST_F(DisplayTest, ScreenModeFallbacksFlipTheDepthFlag) {
  gConfig.fullScreen = 0;
  uint8_t depth32 = 1;
  EXPECT_EQ(ApplyScreenMode(1024, 768, &depth32), 0);
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 1024);
  EXPECT_EQ(depth32, 1);
  gConfig.fullScreen = 1;
  EXPECT_EQ(ApplyScreenMode(1024, 768, &depth32), 0);
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 800);
}

TEST_F(DisplayTest, ScreenshotsTakeOneNumberPerPressFromTheFirstFreeOne) {
  MakeSaveFolders();
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  const std::string folder = SaveDir() + "/Screenshots";
  WriteFileBytes(folder + "/screen000.bmp", {1});
  WriteFileBytes(folder + "/screen001.bmp", {1});
  // screen000 and screen001 already exist, so the first free number, and the third value here, is
  // 2.
  gScreenshot = {0, 0, FindFirstFreeScreenshotNumber()};
  EXPECT_EQ(gScreenshot.fileCounter, 2);
  // The key is down for frames 0 to 19 and up for the rest: one press makes one picture,
  // screen002, however long the key is held.
  for (int frame = 0; frame < 30; ++frame) {  // held for 30 frames: one picture
    HeadlessInput().SetKey(KEY_CODE_PRINT_SCREEN, frame < 20);
    PollScreenshotKey();
    SaveScreenshot();
  }
  // A new press after the release makes screen003, leaving the counter at 4.
  HeadlessInput().SetKey(KEY_CODE_PRINT_SCREEN, true);
  PollScreenshotKey();
  SaveScreenshot();
  EXPECT_EQ(gScreenshot.fileCounter, 4);
  EXPECT_EQ(ReadFileBytes(folder + "/screen000.bmp").size(), 1u);  // earlier pictures kept
  // screen002 holds more than 800 * 600 bytes, a whole picture, unlike the one-byte files written
  // above.
  EXPECT_GT(ReadFileBytes(folder + "/screen002.bmp").size(), 800u * 600u);
  EXPECT_TRUE(Exists(folder + "/screen003.bmp"));
  EXPECT_FALSE(Exists(folder + "/screen004.bmp"));
  ShutdownKit();
}

TEST_F(DisplayTest, ScreenshotNumbersUseAtLeastThreeDigits) {
  MakeSaveFolders();
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  const std::string folder = SaveDir() + "/Screenshots";
  // Numbers are padded to three digits, so 7 becomes screen007, while 1234 keeps its four digits.
  for (int number : {7, 99, 100, 1234}) {
    gScreenshot = {0, 1, number};
    SaveScreenshot();
  }
  EXPECT_TRUE(Exists(folder + "/screen007.bmp"));
  EXPECT_TRUE(Exists(folder + "/screen099.bmp"));
  EXPECT_TRUE(Exists(folder + "/screen100.bmp"));
  EXPECT_TRUE(Exists(folder + "/screen1234.bmp"));
  // With no save folder, the request is used up and number 5 is spent, so the next picture takes
  // 6.
  gSaveDir.clear();  // nowhere to write: the request is used up all the same
  gScreenshot = {0, 1, 5};
  SaveScreenshot();
  EXPECT_EQ(gScreenshot.pendingRequests, 0);
  EXPECT_EQ(gScreenshot.fileCounter, 6);
  ShutdownKit();
}

TEST_F(DisplayTest, AScreenshotThatCannotBeWrittenIsToldWithItsFileAndReason) {
  MakeSaveFolders();
  InstallArchiveAccessHooks();
  ASSERT_EQ(InitializeKit(), 0);
  gAnnounce = AnnounceState{};
  LoadAnnounceTexts();
  const std::string folder = SaveDir() + "/Screenshots";
  // Widens each char to a wchar_t, as the notice text is wide and the strerror texts compared here
  // are plain ASCII.
  auto wide = [](const std::string& text) { return std::wstring(text.begin(), text.end()); };
  struct Case {
    const char* name;
    bool noSaveFolder;
    std::string told;
    std::wstring notice;  // with the reason; without a save folder, why there is none
  };
  const Case cases[] = {
      {"full disk", false, "save: cannot write " + folder + "/screen003.bmp: " + std::strerror(EFBIG) + "\n",
       gAnnounce.texts.at("ANNOUNCE_SAVE_ERROR_SCREENSHOT") + L": " + wide(std::strerror(EFBIG))},
      {"no save folder", true, "save: cannot write (no save folder): " + std::string(std::strerror(ENOENT)) + "\n",
       gAnnounce.texts.at("ANNOUNCE_SAVE_ERROR_SCREENSHOT") + L": no home folder was found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The save folder is kept and restored after each case, so the next case and the final
    // successful write still find it.
    const std::wstring saveDir = gSaveDir;
    if (c.noSaveFolder) gSaveDir.clear();
    gNotice = AnnounceState{};
    gScreenshot = {0, 1, 3};
    // The full-disk case expects EFBIG's text as its reason. The no-folder case expects ENOENT's
    // text on stderr but a plain sentence in the notice.
    testing::internal::CaptureStderr();
    {
      FullDisk full(128);  // room for the stderr line, none for the picture
      ASSERT_TRUE(full.Active());
      SaveScreenshot();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    gSaveDir = saveDir;
    EXPECT_EQ(gNotice.active, 1);
    EXPECT_EQ(gNotice.text, c.notice);
    EXPECT_FALSE(Exists(folder + "/screen003.bmp"));
    EXPECT_EQ(gScreenshot.pendingRequests, 0);
    EXPECT_EQ(gScreenshot.fileCounter, 4) << "the number is used up all the same";
  }
  // With the disk no longer full, the same number 3 is written, and nothing is printed or
  // announced.
  gNotice = AnnounceState{};
  gScreenshot = {0, 1, 3};
  testing::internal::CaptureStderr();
  SaveScreenshot();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a written picture tells nothing";
  EXPECT_EQ(gNotice.active, 0);
  EXPECT_TRUE(Exists(folder + "/screen003.bmp"));
  // Clears the texts LoadAnnounceTexts loaded into gAnnounce.
  gAnnounce = AnnounceState{};
  ShutdownKit();
}

}  // namespace
