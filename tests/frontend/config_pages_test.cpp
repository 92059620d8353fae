// The configuration and key-configuration pages, driven at the headless
// keyboard and pad: rows and values, the volume previews, leaving through the
// last row (display rebuild, music, "game.cfg"), and binding keys and pad
// codes with their swaps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "app/display.h"
#include "menu_fixture.h"
#include "platform/kit_handles.h"
#include "program/startup.h"
#include "support/bmp_writer.h"
#include "support/recorded_draws.h"
#include "support/stored_fields.h"

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_A = 30;
constexpr int KEY_Q = 16;

class ConfigPagesTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    gDisplayModes = {{800, 600}, {1024, 768}, {1280, 720}};
    gConfig.windowWidth = 800;
    gConfig.windowHeight = 600;
    gConfig.colorDepth32 = 1;
    gConfig.fullScreen = 0;
    gConfig.version = CONFIG_VERSION;
    SetConfigFilePadDefaults(&gConfig);
    HeadlessInput().SetDirectPad(false, PadDigitalState{});
  }
  void TearDown() override {
    HeadlessInput().SetDirectPad(false, PadDigitalState{});
    MenuFixture::TearDown();
  }

  void ToConfigPage() {
    ToMainMenu();
    ChooseMainItem(5);
    ASSERT_EQ(gMenu.state, MENU_CONFIG);
  }
  void ToRow(int row) {
    while (gMenu.configCursor != row) Press(KEY_DOWN);
  }
  void ToKeyConfigPage() {
    ToConfigPage();
    ToRow(CONFIG_CONTROLLER);
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.state, MENU_KEY_CONFIG);
  }
  void ToKeyRow(int row) {
    while (gMenu.keyConfigCursor != row) Press(KEY_DOWN);
  }
  // Accept on the row, then the frame in which the pad shows `pad` (and the
  // key, when given, goes down).
  void BindWith(int row, const PadDigitalState& pad, int key = -1) {
    ToKeyRow(row);
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.bindWaiting, 1);
    HeadlessInput().SetDirectPad(true, pad);
    if (key >= 0) HeadlessInput().SetKey(key, true);
    Frame();
    pressPlayed_ = played_;
    HeadlessInput().SetDirectPad(false, PadDigitalState{});
    if (key >= 0) HeadlessInput().SetKey(key, false);
    Frame();
  }
  int32_t EditButton(int action) const { return gMenu.padBindingEdit[2 + action - PAD_DIRECTION_COUNT]; }
  GameConfig StoredConfig() const {
    const std::vector<uint8_t> bytes = ReadFileBytes(SavePath("game.cfg"));
    GameConfig stored = {};
    EXPECT_EQ(bytes.size(), static_cast<size_t>(CONFIG_FILE_SIZE));
    if (bytes.size() == CONFIG_FILE_SIZE) DecodeConfig(bytes.data(), &stored);
    return stored;
  }
};

TEST_F(ConfigPagesTest, EnteringStopsTheMusicAndFullScreenHidesTheWindowSizeRow) {
  ToConfigPage();
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  EXPECT_EQ(gAnnounce.text, L"Change display mode");
  EXPECT_EQ(gMenu.modeIndex, 0);
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.configCursor, CONFIG_WINDOW);
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.configEdit.modeIndex, 1);
  Press(KEY_UP);
  Press(KEY_LEFT);  // full screen: the size copy goes back
  EXPECT_EQ(gMenu.configEdit.fullScreen, 1);
  EXPECT_EQ(gMenu.configEdit.modeIndex, 0);
  EXPECT_EQ(gConfig.fullScreen, 0);  // only the copy until the page is left
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.configCursor, CONFIG_ASPECT);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.configCursor, CONFIG_SCREEN);
  Press(KEY_UP);
  EXPECT_EQ(gMenu.configCursor, CONFIG_MENU);
  Press(KEY_DOWN);
  EXPECT_EQ(gMenu.configCursor, CONFIG_SCREEN);
}

TEST_F(ConfigPagesTest, TwoValuedRowsActAtOnceAndBothKeysEndOnTheRightHandValue) {
  struct Case {
    int row;
    uint8_t* value;
    uint8_t left, right;
  };
  ToConfigPage();
  const Case cases[] = {
      {CONFIG_FPS, &gConfig.showFps, 1, 0},
      {CONFIG_DARK, &gConfig.darkenBackground, 1, 0},
      {CONFIG_BLUR, &gConfig.motionBlur, 1, 0},
      {CONFIG_SKIP, &gConfig.skipDialogue, 1, 0},
      {CONFIG_COLOR, &gMenu.configEdit.colorDepth32, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ToRow(c.row);
    Press(KEY_RIGHT);
    EXPECT_EQ(*c.value, c.right);
    Press(KEY_LEFT);
    EXPECT_EQ(*c.value, c.left);
    EXPECT_TRUE(Played(SE_CURSOR));
    HeadlessInput().SetKey(KEY_LEFT, true);
    HeadlessInput().SetKey(KEY_RIGHT, true);
    Frame();
    HeadlessInput().ReleaseAllKeys();
    Frame();
    EXPECT_EQ(*c.value, c.right);
  }
  ToRow(CONFIG_ASPECT);
  Press(KEY_RIGHT);
  EXPECT_EQ(gConfig.upscaleMode, 1);
  Press(KEY_LEFT);
  EXPECT_EQ(gConfig.upscaleMode, 0);
}

TEST_F(ConfigPagesTest, VolumesAreHeardWhileTheyChange) {
  ToConfigPage();
  ToRow(CONFIG_SE);
  gConfig.seVolume = 1;
  Press(KEY_LEFT);
  EXPECT_EQ(gConfig.seVolume, 0);
  EXPECT_FALSE(Played(SE_CURSOR));  // the change to 0 is already silent
  Press(KEY_LEFT);
  EXPECT_EQ(gConfig.seVolume, 0);
  Press(KEY_RIGHT);
  EXPECT_EQ(gConfig.seVolume, 1);
  EXPECT_TRUE(Played(SE_CURSOR));
  gConfig.seVolume = 10;
  Press(KEY_RIGHT);
  EXPECT_EQ(gConfig.seVolume, 10);
  Press(KEY_DOWN);
  gConfig.bgmVolume = 5;
  Press(KEY_RIGHT);
  EXPECT_EQ(gConfig.bgmVolume, 6);
  EXPECT_EQ(gBgm.requested, BGM_SETUP);
  Press(KEY_DOWN);  // moving on ends the preview
  EXPECT_EQ(gBgm.requested, BGM_NONE);
}

TEST_F(ConfigPagesTest, CancelOnlyMovesToTheLastRowWhichLeavesAndWritesTheFile) {
  ToConfigPage();
  ToRow(CONFIG_SKIP);
  Press(KEY_LEFT);
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_CONFIG);
  EXPECT_EQ(gMenu.configCursor, CONFIG_MENU);
  EXPECT_TRUE(Played(SE_CANCEL));
  EXPECT_EQ(gAnnounce.text, L"Return to the main menu");
  const int renderTarget = gDisplay.renderTarget;
  gBgm.current = BGM_TITLE;
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
  EXPECT_EQ(gBgm.current, 0);                      // restarted from its beginning
  EXPECT_EQ(gDisplay.renderTarget, renderTarget);  // no display change: nothing rebuilt
  EXPECT_EQ(StoredConfig().skipDialogue, 1);
  EXPECT_EQ(StoredConfig().windowWidth, 800);
}

TEST_F(ConfigPagesTest, ADisplayChangeRebuildsTheTargetPicturesAndFontsWithoutPilingFontsUp) {
  WritePicture("model/MENU/logo.bmp", 4, 4);
  WritePicture("model/MENU/pad_button.bmp", 4, 4);
  ToConfigPage();
  std::vector<int> oldFonts;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    oldFonts.push_back(gMenu.font);
    oldFonts.push_back(gAnnounce.font);
    gMenu.configCursor = CONFIG_WINDOW;
    Press(KEY_RIGHT);
    gMenu.configCursor = CONFIG_MENU;
    Press(KEY_ACCEPT);
    ASSERT_EQ(gMenu.state, MENU_MAIN);
    const DisplayMode& mode = gDisplayModes[static_cast<size_t>((round + 1) % 3)];
    EXPECT_EQ(gConfig.windowWidth, mode.width);
    EXPECT_EQ(gConfig.windowHeight, mode.height);
    EXPECT_EQ(HeadlessInput().ScreenWidth(), mode.width);
    EXPECT_DOUBLE_EQ(gDisplay.windowAspect, static_cast<double>(mode.width) / mode.height);
    EXPECT_NE(FindHandle(gDisplay.renderTarget, HandleKind::RenderTarget), nullptr);
    EXPECT_NE(FindHandle(gMenu.images.logo, HandleKind::Image), nullptr);
    EXPECT_NE(FindHandle(gAnnounce.iconImage, HandleKind::Image), nullptr);
    EXPECT_NE(FindHandle(gMenu.font, HandleKind::Font), nullptr);
    EXPECT_NE(FindHandle(gAnnounce.font, HandleKind::Font), nullptr);
    EXPECT_EQ(StoredConfig().windowWidth, mode.width);
    Frames(21);
    ChooseMainItem(5);
  }
  int liveOld = 0;
  for (int font : oldFonts) {
    if (font != gMenu.font && font != gAnnounce.font && FindHandle(font, HandleKind::Font)) ++liveOld;
  }
  EXPECT_EQ(liveOld, 0);
}

// The colour the key made see-through in a picture's texture (-1: none).
int SeeThroughColour(int image) {
  const HandleEntry* entry = FindHandle(image, HandleKind::Image);
  return entry ? Headless().TextureKeyColour(entry->backendId) : -2;
}

// Start-up loads the announce bar's icon sheet before it sets the game's
// colour key, so the icons stand on see-through black. A display change
// reloads the sheet: the icons must not stand on black boxes afterwards,
// and every other picture keeps the game's key.
TEST_F(ConfigPagesTest, ADisplayChangeReloadsTheIconSheetUnderTheKeyOfItsFirstLoad) {
  constexpr int kGameKey = 0x209090;
  WritePicture("model/MENU/pad_button.bmp", MakeBmp(8, 8, 24, 0x000000, kGameKey));
  BuildStartupTables();
  const int startIcons = SeeThroughColour(gAnnounce.iconImage);
  ASSERT_EQ(startIcons, 0x000000);
  ToConfigPage();
  EXPECT_EQ(SeeThroughColour(gMenu.images.padButton), kGameKey);
  gMenu.configCursor = CONFIG_WINDOW;
  Press(KEY_RIGHT);
  gMenu.configCursor = CONFIG_MENU;
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.state, MENU_MAIN);
  ASSERT_EQ(gConfig.windowWidth, 1024);
  EXPECT_EQ(SeeThroughColour(gAnnounce.iconImage), startIcons);
  EXPECT_EQ(SeeThroughColour(gMenu.images.padButton), kGameKey);
  int r = 0, g = 0, b = 0;
  GetTransparentColor(&r, &g, &b);
  EXPECT_EQ((r << 16) | (g << 8) | b, kGameKey);  // for every picture loaded from now on
}

TEST_F(ConfigPagesTest, FullScreenAndDepthFollowThePlatformsAnswer) {
  ToConfigPage();
  Press(KEY_LEFT);  // full screen
  ToRow(CONFIG_COLOR);
  Press(KEY_RIGHT);  // 16-bit
  ToRow(CONFIG_MENU);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gConfig.fullScreen, 1);
  EXPECT_EQ(gDisplay.fullScreen, 1);
  EXPECT_FALSE(HeadlessInput().Windowed());
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 800);
  EXPECT_EQ(gConfig.colorDepth32, 0);
  EXPECT_EQ(gConfig.windowWidth, 800);
  EXPECT_EQ(StoredConfig().fullScreen, 1);
  EXPECT_EQ(StoredConfig().colorDepth32, 0);
}

TEST_F(ConfigPagesTest, AnUnlistedWindowSizeIsKeptAndItsRowIsInert) {
  gConfig.windowWidth = 1000;
  gConfig.windowHeight = 700;
  ToConfigPage();
  EXPECT_EQ(gMenu.modeIndex, -1);
  Press(KEY_DOWN);
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.configEdit.modeIndex, -1);
  ToRow(CONFIG_COLOR);
  Press(KEY_RIGHT);  // a depth change applies the screen mode at the configured size
  ToRow(CONFIG_MENU);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gConfig.windowWidth, 1000);
  EXPECT_EQ(gConfig.windowHeight, 700);
  EXPECT_EQ(HeadlessInput().ScreenWidth(), 1000);
  gDisplayModes.clear();
  Frames(21);
  ChooseMainItem(5);
  EXPECT_EQ(gMenu.modeIndex, -2);
  Press(KEY_DOWN);
  Press(KEY_LEFT);
  ToRow(CONFIG_MENU);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gConfig.windowWidth, 1000);
}

TEST_F(ConfigPagesTest, KeyBindingsSwapAcceptWithCancelAndRefuseWhatCannotBeBound) {
  ToKeyConfigPage();
  EXPECT_EQ(gAnnounce.text, L"Press Accept to change this action's keybind");
  const int32_t acceptKey = gConfig.keys[ACTION_ACCEPT];
  const int32_t cancelKey = gConfig.keys[ACTION_CANCEL];
  BindWith(ACTION_ACCEPT, PadDigitalState{}, cancelKey);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_ACCEPT], cancelKey);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_CANCEL], acceptKey);
  EXPECT_EQ(gMenu.bindWaiting, 0);
  EXPECT_TRUE(Played(SE_DECIDE));
  EXPECT_EQ(gConfig.keys[ACTION_ACCEPT], acceptKey);  // only the copy so far
  // Enter may not cancel: refused, still waiting.
  ToKeyRow(ACTION_CANCEL);
  Press(KEY_ACCEPT);  // the menu still reads the stored bindings
  ASSERT_EQ(gMenu.bindWaiting, 1);
  Press(KEY_CODE_ENTER);
  EXPECT_EQ(gMenu.bindWaiting, 1);
  EXPECT_TRUE(Played(SE_ERROR));
  Press(KEY_Q);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_CANCEL], KEY_Q);
  EXPECT_EQ(gMenu.keyNames[ACTION_CANCEL], L"Q");
}

TEST_F(ConfigPagesTest, EscapeAbandonsTheCaptureAndMovesToCancel) {
  ToKeyConfigPage();
  ToKeyRow(ACTION_SHOT);
  Press(KEY_ACCEPT);
  ASSERT_EQ(gMenu.bindWaiting, 1);
  EXPECT_EQ(gAnnounce.text, L"Press the key you want to bind (ESC to cancel)");
  const int32_t shotKey = gMenu.keyBindingEdit[ACTION_SHOT];
  Press(KEY_ESCAPE);
  EXPECT_EQ(gMenu.bindWaiting, 0);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_SHOT], shotKey);
  EXPECT_EQ(gMenu.keyConfigCursor, KEY_CONFIG_CANCEL);
  EXPECT_TRUE(Played(SE_CANCEL));
}

TEST_F(ConfigPagesTest, PadCodesShareOrSwapByTheRulesAndAHeldStickComesBeforeTheKeyboard) {
  ToKeyConfigPage();
  const int32_t acceptButton = EditButton(ACTION_ACCEPT);
  const int32_t cancelButton = EditButton(ACTION_CANCEL);
  // Shot takes cancel's button: both keep it.
  BindWith(ACTION_SHOT, PadDigitalState{16 << cancelButton});
  EXPECT_EQ(EditButton(ACTION_SHOT), cancelButton);
  EXPECT_EQ(EditButton(ACTION_CANCEL), cancelButton);
  // Accept takes cancel's button: the two swap.
  BindWith(ACTION_ACCEPT, PadDigitalState{16 << cancelButton});
  EXPECT_EQ(EditButton(ACTION_ACCEPT), cancelButton);
  EXPECT_EQ(EditButton(ACTION_CANCEL), acceptButton);
  EXPECT_EQ(gMenu.keyNames[ACTION_COUNT + ACTION_ACCEPT], PadCodeName(cancelButton));
  // A held stick binds as the analog code; the key of the same frame is not taken.
  PadDigitalState stick;
  stick.rightX = 1000;
  const int32_t slowKey = gMenu.keyBindingEdit[ACTION_SLOW];
  BindWith(ACTION_SLOW, stick, KEY_A);
  EXPECT_EQ(EditButton(ACTION_SLOW), PAD_ANALOG2_RIGHT);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_SLOW], slowKey);
  // The left stick seen again as the pad's direction binds as the stick.
  PadDigitalState both;
  both.stickX = -1000;
  both.buttons = static_cast<int>(PAD_BIT_LEFT);
  BindWith(ACTION_HYPER, both);
  EXPECT_EQ(EditButton(ACTION_HYPER), PAD_ANALOG1_LEFT);
}

TEST_F(ConfigPagesTest, OkStoresTheBindingsResetRestoresDefaultsAndCancelDropsEverything) {
  ToKeyConfigPage();
  BindWith(ACTION_SHOT, PadDigitalState{}, KEY_A);
  ToKeyRow(KEY_CONFIG_OK);
  EXPECT_EQ(gAnnounce.text, L"Change settings to use this button layout");
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_CONFIG);
  EXPECT_EQ(gMenu.configCursor, CONFIG_CONTROLLER);
  EXPECT_EQ(gConfig.keys[ACTION_SHOT], KEY_A);
  EXPECT_NE(access(SavePath("game.cfg").c_str(), F_OK), 0);  // saved only when the page is left
  Press(KEY_ACCEPT);
  ToKeyRow(KEY_CONFIG_RESET);
  Press(KEY_ACCEPT);
  int32_t defaults[ACTION_COUNT];
  SetDefaultKeyBindings(defaults);
  EXPECT_EQ(gMenu.keyBindingEdit[ACTION_SHOT], defaults[ACTION_SHOT]);
  EXPECT_EQ(gMenu.padBindingEdit[2 + PAD_BUTTON_ACTION_COUNT], PAD_ANALOG1_UP);
  EXPECT_EQ(gMenu.state, MENU_KEY_CONFIG);
  // CANCEL: the reset is dropped, and so is a pending display edit.
  gMenu.configEdit.fullScreen = 1;
  Press(KEY_DOWN);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_CONFIG);
  EXPECT_EQ(gConfig.keys[ACTION_SHOT], KEY_A);
  EXPECT_EQ(gMenu.configEdit.fullScreen, 0);
  EXPECT_TRUE(Played(SE_CANCEL));
  ToRow(CONFIG_MENU);
  Press(KEY_ACCEPT);
  EXPECT_EQ(StoredConfig().keys[ACTION_SHOT], KEY_A);
}

}  // namespace

namespace {

// Rows 0..10 stand 30 px apart from y 150; the leave row 11 stands at 490,
// not at 480. Each label is drawn 16 px above its row's centre.
TEST_F(ConfigPagesTest, TheLeaveRowStandsApartAt490) {
  WritePicture("model/MENU/config_item.bmp", 256, 384);
  ToConfigPage();
  Frames(80);
  const int sheet = TextureOfHandle(gMenu.images.configItem);
  std::map<float, float> labelTops;  // by source y (32 x row): top of the label
  for (const RecordedDraw& draw : DrawnFrame()) {
    const SpriteDraw& s = draw.sprite;
    if (draw.kind == RecordedDraw::Kind::Sprite && s.texture == sheet && s.srcX == 0.0f && s.srcW == 255.0f) {
      labelTops[s.srcY] = s.cornerY[0];
    }
  }
  ASSERT_EQ(labelTops.size(), 12u);
  EXPECT_EQ(labelTops[0.0f], 134.0f);
  EXPECT_EQ(labelTops[32.0f * 9], 404.0f);
  EXPECT_EQ(labelTops[32.0f * 10], 434.0f);
  EXPECT_EQ(labelTops[32.0f * 11], 474.0f);
}

// Twelve rows are drawn, so the last row is on screen while it is chosen.
TEST_F(ConfigPagesTest, TheKeyPageDrawsItsLastRowWhenItIsChosen) {
  WritePicture("model/MENU/controller_item.bmp", 632, 480);
  ToKeyConfigPage();
  Press(KEY_UP);
  ASSERT_EQ(gMenu.keyConfigCursor, KEY_CONFIG_CANCEL);
  Frames(80);
  const int sheet = TextureOfHandle(gMenu.images.controllerItem);
  std::vector<float> labelRows;  // source y of the labels drawn
  for (const RecordedDraw& draw : DrawnFrame()) {
    const SpriteDraw& s = draw.sprite;
    if (draw.kind == RecordedDraw::Kind::Sprite && s.texture == sheet) labelRows.push_back(s.srcY);
  }
  ASSERT_EQ(labelRows.size(), 12u);
  EXPECT_EQ(labelRows.front(), 32.0f * 5);                         // action row 5 first
  EXPECT_EQ(labelRows.back(), 32.0f * KEY_CONFIG_CANCEL - 64.0f);  // CANCEL last
}

// "game.cfg" as start-up read it, then changed on the configuration page and
// written when the page is left: every field at its offset. The file holds a
// value in every field that differs from its default and from its
// neighbours, keys the menu is then driven with included, and the page
// changes every setting it shows.
TEST_F(ConfigPagesTest, LeavingThePageWritesEveryFieldAtItsOffset) {
  constexpr int kUp = 17, kDown = 31, kLeft = 30, kRight = 32, kAccept = 57;
  const std::vector<uint8_t> keys = Le32s({kUp, kDown, kLeft, kRight, kAccept, 14, 36, 37, 38, 22, 23, 24, 25, 59});
  std::vector<uint8_t> file = Le32s({0x11223344, 0x55667788, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  file.insert(file.end(), keys.begin(), keys.end());
  const std::vector<uint8_t> bytes104 = {0, 1,    0x6A, 0x6B, 0,    0,    0,    2,    9,    0,
                                         1, 0x73, 0,    0x75, 0x00, 0x04, 0x00, 0x03, 0x7A, 0x7B};
  file.insert(file.end(), bytes104.begin(), bytes104.end());
  const std::vector<uint8_t> tail = Le32s({1305, 21, 20, 23, 22});
  file.insert(file.end(), tail.begin(), tail.end());
  ASSERT_EQ(file.size(), 144u);
  WriteFileBytes(SavePath("game.cfg"), file);
  ASSERT_FALSE(LoadOrCreateConfig());

  auto press = [this](int key, int times = 1) {
    for (int i = 0; i < times; ++i) Press(key);
  };
  EnterMenu();
  press(kAccept);
  Frames(21);
  while (gMenu.mainCursor != 5) press(kRight);
  press(kAccept);
  ASSERT_EQ(gMenu.state, MENU_CONFIG);
  press(kDown);
  press(kRight);  // 1024 x 768 -> 1280 x 720
  press(kDown);
  press(kRight);  // stretch
  press(kDown);
  press(kRight);  // 16-bit colour
  press(kDown);
  press(kLeft);  // frame rate shown
  press(kDown);
  press(kLeft);  // background darkened
  press(kDown);
  press(kRight);  // no motion blur
  press(kDown);
  press(kLeft);  // dialogue skipped
  press(kDown);
  press(kLeft, 3);  // effects 9 -> 6
  press(kDown);
  press(kRight, 2);  // music 2 -> 4
  press(kDown, 2);
  ASSERT_EQ(gMenu.configCursor, CONFIG_MENU);
  press(kAccept);
  ASSERT_EQ(gMenu.state, MENU_MAIN);

  const std::vector<uint8_t> written = ReadFileBytes(SavePath("game.cfg"));
  ASSERT_EQ(written.size(), 144u);
  ExpectFields(written, {
                            {"reserved", 0, Le32s({0x11223344, 0x55667788})},
                            {"pad buttons", 8, Le32s({3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
                            {"keys", 48, keys},
                            {"full screen", 104, {0}},
                            {"32-bit colour", 105, {0}},
                            {"reserved 106 and 107", 106, {0x6A, 0x6B}},
                            {"upscale mode", 108, Le16(1)},
                            {"frame rate shown", 110, {1}},
                            {"music volume", 111, {4}},
                            {"effect volume", 112, {6}},
                            {"background darkened", 113, {1}},
                            {"motion blur", 114, {0}},
                            {"reserved 115", 115, {0x73}},
                            {"dialogue skipped", 116, {1}},
                            {"reserved 117", 117, {0x75}},
                            {"window width", 118, Le16(1280)},
                            {"window height", 120, Le16(720)},
                            {"reserved 122", 122, {0x7A, 0x7B}},
                            {"version", 124, Le32(1305)},
                            {"pad directions", 128, Le32s({21, 20, 23, 22})},
                        });
}

}  // namespace
