// The pause menu driven through the headless keyboard and pad: opening,
// the items sliding in, the cursor with its auto-repeat and announce lines,
// closing by cancel, pause or return, retry and exit, and its drawing.
#include <string>
#include <vector>

#include "app/announce.h"
#include "archive/archive_test_support.h"
#include "formations_fixture.h"
#include "platform/kit_handles.h"
#include "play/pause_menu.h"

namespace {

// Fills the four announce texts and loads one small wave file as the decide, cancel and cursor
// sounds, so PlayCount can read how often each played. Then runs one frame before each test.
class PauseMenuTest : public FormationsTest {
 protected:
  void SetUp() override {
    FormationsTest::SetUp();
    gAnnounce.texts["ANNOUNCE_PAUSE_RETURN"] = L"return";
    gAnnounce.texts["ANNOUNCE_PAUSE_RETRY"] = L"retry";
    gAnnounce.texts["ANNOUNCE_PAUSE_RESTART"] = L"restart";
    gAnnounce.texts["ANNOUNCE_PAUSE_EXIT"] = L"exit";
    // A 12-byte RIFF/WAVE header written to a temporary folder; all three sound ids load this one
    // file.
    const uint8_t wave[12] = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    sounds_.WriteFile("se.wav", std::vector<uint8_t>(wave, wave + sizeof(wave)));
    const std::string path = sounds_.path() + "/se.wav";
    for (int id : {SE_DECIDE, SE_CANCEL, SE_CURSOR}) {
      gSeHandles[id] = LoadSoundFile(std::wstring(path.begin(), path.end()).c_str(), 1);
    }
    gConfig.seVolume = 5;
    RunFrame();
  }

  // Deletes the sound handles and resets them to -1, empties the announce state and turns the
  // direct pad off, so the next test starts from keyboard input alone.
  void TearDown() override {
    for (int id : {SE_DECIDE, SE_CANCEL, SE_CURSOR}) {
      DeleteHandle(gSeHandles[id]);
      gSeHandles[id] = -1;
    }
    gAnnounce.texts.clear();
    gAnnounce.text.clear();
    HeadlessInput().SetDirectPad(false, PadDigitalState{});
    FormationsTest::TearDown();
  }

  // Follows the sound's handle to the headless audio's record. Either failed lookup gives -1,
  // which no real play count can equal.
  static int PlayCount(int se) {
    HandleEntry* entry = FindHandle(gSeHandles[se], HandleKind::Sound);
    const HeadlessAudio::Sound* sound = entry ? HeadlessSound().Find(entry->backendId) : nullptr;
    return sound ? sound->playCount : -1;
  }

  // Holds the keys for one frame of the scene.
  static void Frame(ActionMask word) {
    HoldKeys(word);
    RunFrame();
  }

  // Presses pause for one frame and then releases it, so the next pause press counts as a fresh
  // one.
  static void OpenMenu() {
    Frame(kPause);
    Frame(0);
  }

  archive_test::TempFolder sounds_;
};

TEST_F(PauseMenuTest, AFreshPressOpensTheMenuAndItsItemsSlideInOneAfterTheOther) {
  Frame(kPause);
  ASSERT_EQ(gPauseMenu.open, 1);
  EXPECT_EQ(gPauseMenu.state, PAUSE_OPEN);
  EXPECT_EQ(gPauseMenu.cursor, PAUSE_ITEM_RETURN);
  EXPECT_EQ(gPauseMenu.alpha, 0.0f);
  EXPECT_EQ(gPauseMenu.itemOffset[2], 20);
  EXPECT_EQ(gAnnounce.text, L"return");
  const int stageFrame = gStage.stageFrame;
  struct Expect {
    int frames;  // menu frames run so far
    float alpha;
    int offsets[3];
  };
  // Alpha rises 0.05 per frame up to 1 at frame 20. Each offset starts at 20 and drops one per
  // frame: item 0 from frame 2, item 1 four frames later, item 2 eight later. At frame 10 that
  // gives 11, 15 and 19.
  const Expect expected[] = {{1, 0.05f, {20, 20, 20}}, {2, 0.1f, {19, 20, 20}}, {6, 0.3f, {15, 19, 20}},
                             {10, 0.5f, {11, 15, 19}}, {20, 1.0f, {1, 5, 9}},   {30, 1.0f, {0, 0, 0}}};
  int frames = 0;
  for (const Expect& e : expected) {
    while (frames < e.frames) {
      Frame(kPause);  // held, not pressed again: it does not close the menu
      ++frames;
    }
    EXPECT_NEAR(gPauseMenu.alpha, e.alpha, 1e-5) << frames;
    for (int item = 0; item < 3; ++item) EXPECT_EQ(gPauseMenu.itemOffset[item], e.offsets[item]) << frames;
  }
  EXPECT_EQ(gPauseMenu.state, PAUSE_OPEN);
  EXPECT_EQ(gStage.stageFrame, stageFrame) << "play is frozen";
}

TEST_F(PauseMenuTest, HoldingDownMovesTheCursorOnTheFirstFrameAfter24ThenEvery8AndWraps) {
  OpenMenu();
  const int sounds = PlayCount(SE_CURSOR);
  std::vector<int> moves;
  int cursor = gPauseMenu.cursor;
  for (int frame = 0; frame < 50; ++frame) {
    Frame(kDown);
    if (gPauseMenu.cursor != cursor) moves.push_back(frame);
    cursor = gPauseMenu.cursor;
  }
  // Down moves on the first held frame, then after 24 held frames and every 8 after that, each
  // move with a cursor sound. Five moves from return wrap to 5 mod 3 = 2.
  EXPECT_EQ(moves, std::vector<int>({0, 24, 32, 40, 48}));
  EXPECT_EQ(gPauseMenu.cursor, 5 % 3);
  EXPECT_EQ(PlayCount(SE_CURSOR), sounds + 5);
  // Releasing between presses makes each up a fresh press that moves the cursor once and announces
  // the new item.
  Frame(0);
  Frame(kUp);
  EXPECT_EQ(gPauseMenu.cursor, 1);
  EXPECT_EQ(gAnnounce.text, L"retry");
  Frame(0);
  Frame(kUp);
  Frame(0);
  Frame(kUp);
  EXPECT_EQ(gPauseMenu.cursor, PAUSE_ITEM_EXIT) << "up from return wraps to exit";
  EXPECT_EQ(gAnnounce.text, L"exit");
}

TEST_F(PauseMenuTest, CancelPauseOrReturnCloseTheMenuIn20FramesAndPlayResumes) {
  for (ActionMask closer : {kCancel, kPause, kAccept}) {
    OpenMenu();
    // Running past the 20-frame fade-in means the close starts from a fully shown menu.
    for (int i = 0; i < 25; ++i) Frame(0);
    const int cancels = PlayCount(SE_CANCEL);
    const int stageFrame = gStage.stageFrame;
    Frame(closer);
    EXPECT_EQ(gPauseMenu.state, PAUSE_CLOSING) << closer;
    EXPECT_EQ(PlayCount(SE_CANCEL), cancels + 1);
    int frames = 1;
    while (gPauseMenu.open && frames < 100) {
      Frame(0);
      ++frames;
    }
    EXPECT_EQ(frames, 21) << closer << ": the closing frame, then 20 frames of fading";
    EXPECT_EQ(gStage.stageFrame, stageFrame) << "still frozen while closing";
    EXPECT_EQ(gStage.endReason, END_NONE);
    // The first frame after the menu shuts runs the stage again.
    Frame(0);
    EXPECT_EQ(gStage.stageFrame, stageFrame + 1) << "play resumes on the next frame";
  }
}

TEST_F(PauseMenuTest, RetryAndExitEndTheStageWithAFadeWhileTheMenuClosesIn20Frames) {
  struct Case {
    int downs;
    int reason;
    uint8_t fieldOnly;
  };
  // Retry keeps the stage's fadeFieldOnly of 1 while exit clears it to 0. Both stop movement and
  // combat and start a fade out at speed 0.0125.
  for (const Case& c : {Case{1, END_RETRY, 1}, Case{2, END_QUIT, 0}}) {
    StartStage();
    gStage.fadeFieldOnly = 1;
    Frame(0);
    OpenMenu();
    for (int i = 0; i < 25; ++i) Frame(0);  // fully shown
    for (int i = 0; i < c.downs; ++i) {
      Frame(kDown);
      Frame(0);
    }
    const int decides = PlayCount(SE_DECIDE);
    Frame(kAccept);
    EXPECT_EQ(gStage.endReason, c.reason);
    EXPECT_EQ(gStage.fadeFieldOnly, c.fieldOnly);
    EXPECT_EQ(gStage.playerMoveEnabled, 0);
    EXPECT_EQ(gStage.combatEnabled, 0);
    EXPECT_EQ(gFade.type, FADE_OUT);
    EXPECT_FLOAT_EQ(gFade.speed, 0.0125f);
    EXPECT_EQ(PlayCount(SE_DECIDE), decides + 1);
    for (int i = 0; i < 19; ++i) Frame(0);
    EXPECT_EQ(gPauseMenu.open, 1);
    Frame(0);
    EXPECT_EQ(gPauseMenu.open, 0) << "closed 20 frames after the choice";
    const int stageFrame = gStage.stageFrame;
    Frame(0);
    EXPECT_EQ(gStage.stageFrame, stageFrame + 1) << "play runs on under the fade";
    // After 21 frames at 0.0125 the fade has covered about 0.26, so it is not done.
    EXPECT_EQ(gFade.done, 0);
  }
}

TEST_F(PauseMenuTest, InAReplayTheSecondItemRestarts) {
  gRun.playMode = PLAY_REPLAY;
  gHudImages.pauseLabels = MakePicture(160);
  OpenMenu();
  Frame(kDown);
  EXPECT_EQ(gAnnounce.text, L"restart");
  StartRecording();
  DrawPauseMenu();
  const int labels = TextureOf(gHudImages.pauseLabels);
  std::vector<float> rows;
  for (const RecordedDraw& d : Sprites()) {
    if (d.sprite.texture == labels) rows.push_back(d.sprite.srcY);
  }
  // The second label row switches with the mode: replay shows row 40 where live play shows row 20.
  EXPECT_EQ(rows, std::vector<float>({0.0f, 40.0f, 60.0f}));
  gRun.playMode = PLAY_LIVE;
}

TEST_F(PauseMenuTest, ThePadOpensMovesAndChoosesLikeTheKeyboard) {
  ASSERT_EQ(gConfig.padButtons[ACTION_PAUSE - PAD_DIRECTION_COUNT], 7);
  ASSERT_EQ(gConfig.padButtons[ACTION_ACCEPT - PAD_DIRECTION_COUNT], 0);
  ASSERT_EQ(gConfig.padDirections[ACTION_DOWN], PAD_DOWN);
  auto pad = [](int buttons) {
    PadDigitalState state;
    state.buttons = buttons;
    HeadlessInput().SetDirectPad(true, state);
    RunFrame();
  };
  // Keeps the keyboard idle, so only the pad drives these frames.
  HoldKeys(0);
  // Button n is bit n + 4 of the pad word, above the direction bits where 0x1 is down. 16 << 7 is
  // therefore button 7, the pause button.
  pad(16 << 7);
  ASSERT_EQ(gPauseMenu.open, 1);
  pad(0);
  pad(0x1);  // down
  EXPECT_EQ(gPauseMenu.cursor, PAUSE_ITEM_RETRY);
  pad(0);
  pad(0x1);
  pad(0);
  pad(16 << 0);  // button 1 accepts
  // Two downs from return reach exit, so accepting there quits the stage.
  EXPECT_EQ(gStage.endReason, END_QUIT);
}

TEST_F(PauseMenuTest, TheMenuDimsTheFrameAndDrawsItsBandAndItemsAtTheirSlide) {
  gHudImages.pauseLabels = MakePicture(160);
  gHudImages.itemNames = MakePicture(256);
  StartRecording();
  DrawPauseMenu();
  EXPECT_TRUE(Headless().Recorded().empty()) << "nothing while closed";
  OpenMenu();
  for (int i = 0; i < 8; ++i) Frame(0);
  Frame(kDown);  // the tenth menu frame: cursor on retry, alpha 0.5, offsets 11, 15, 19
  ASSERT_NEAR(gPauseMenu.alpha, 0.5f, 1e-5);
  const float alpha = gPauseMenu.alpha;
  Headless().ClearRecorded();
  DrawPauseMenu();
  const std::vector<RecordedDraw> shapes = Shapes();
  ASSERT_GE(shapes.size(), 5u);
  // The first shape dims the whole frame in black at alpha × 128; the second is the band from 146
  // to 194 at alpha × 255.
  EXPECT_EQ(shapes[0].shape.y2, 600);
  EXPECT_EQ(shapes[0].shape.color, 0u);
  EXPECT_EQ(shapes[0].state.blendValue, static_cast<int>(alpha * 128));
  EXPECT_EQ(shapes[1].shape.y1, 146);
  EXPECT_EQ(shapes[1].shape.y2, 194);
  EXPECT_EQ(shapes[1].shape.color, 0xFBDD7Cu);
  EXPECT_EQ(shapes[1].state.blendValue, static_cast<int>(alpha * 255));
  // Items sit at 225, 275 and 325 plus the square of their slide offset: 11² = 121, 15² = 225, 19²
  // = 361.
  const int itemTops[3] = {225 + 121, 275 + 225, 325 + 361};
  std::vector<RecordedDraw> bars;
  for (const RecordedDraw& d : shapes) {
    if (d.shape.color == 0xFBDD7Cu && d.shape.y2 - d.shape.y1 == 30) bars.push_back(d);
  }
  ASSERT_EQ(bars.size(), 3u);
  for (int item = 0; item < 3; ++item) {
    EXPECT_EQ(bars[item].shape.y1, itemTops[item]) << item;
    // The bar under the cursor is scaled from 255 and the others from 64, each times the menu
    // alpha.
    const int barAlpha = static_cast<int>(alpha * (item == PAUSE_ITEM_RETRY ? 255 : 64));
    EXPECT_EQ(bars[item].state.blendValue, barAlpha) << item;
  }
  const std::vector<RecordedDraw> labels = SpritesOf(gHudImages.pauseLabels);
  ASSERT_EQ(labels.size(), 3u);
  // Each label is drawn at x 300, 5 below its bar's top.
  EXPECT_FLOAT_EQ(Top(labels[0]), itemTops[0] + 5);
  EXPECT_FLOAT_EQ(Left(labels[0]), 300.0f);
  EXPECT_FLOAT_EQ(labels[1].sprite.srcY, 20.0f) << "retry in live play";
  EXPECT_EQ(SpritesOf(gHudImages.itemNames).size(), 1u);
}

}  // namespace
