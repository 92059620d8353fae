// The menu frame and the title and main menu pages.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using MenuSceneTest = MenuFixture;

// Enters by hand rather than through EnterMenu so the state can be checked after the single frame
// that serves the init request, before any fade-in wait.
TEST_F(MenuSceneTest, EntryOpensTheTitleSilentlyBehindAFadeWithAFullBackground) {
  gSceneIndex = SCENE_MENU;
  gPrevSceneIndex = SCENE_LOGO;
  gSceneInitRequest = 1;
  Frame();
  EXPECT_EQ(gSceneInitRequest, 0);
  EXPECT_EQ(gMenu.state, MENU_TITLE);
  EXPECT_EQ(gFade.active, 1);
  EXPECT_EQ(gFade.type, FADE_IN);
  // Coming from the logos requests no music; BGM_TITLE is requested only once the title's accept
  // opens the main menu.
  EXPECT_EQ(gBgm.requested, BGM_NONE);
  // 1000 steps before the first frame, plus this frame's spawn: about 31 alive.
  EXPECT_GE(gMenu.particles.size(), 30u);
  EXPECT_LE(gMenu.particles.size(), 32u);
  // 301 is the longest a particle lives: the particle test below sees one removed on the update
  // after it reaches age 301.
  for (const MenuParticle& p : gMenu.particles) EXPECT_LE(p.age, 301);
  // Keys during the fade-in do nothing.
  HeadlessInput().SetKey(KEY_ACCEPT, true);
  // With the first frame these make 20 frames of fade-in; EnterMenu waits 22 before any key
  // counts.
  Frames(19);
  EXPECT_EQ(gMenu.state, MENU_TITLE);
  // The key is held the whole time, yet the accept slot still reads KEY_IDLE, so the input itself
  // is not taken in during the fade.
  EXPECT_EQ(gMenu.input[INPUT_ACCEPT], KEY_IDLE);
  HeadlessInput().SetKey(KEY_ACCEPT, false);
}

TEST_F(MenuSceneTest, TheLetterGridHoldsTheCodesRowByRow) {
  EnterMenu();
  // Ten columns by six rows; -1 marks an empty cell, and the codes run on past each one, so cell
  // 30, the first digit, holds 26.
  const int expected[60] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   // A-J
      10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // K-T
      20, 21, 22, 23, 24, 25, -1, -1, -1, -1,  // U-Z
      26, 27, 28, 29, 30, 31, 32, 33, 34, 35,  // digits
      36, 37, 38, 39, 40, 41, 42, 43, 44, 45,  // signs
      46, 47, 48, 49, -1, -1, -1, 50, 51, 52,  // signs, blank, delete, end
  };
  ASSERT_EQ(gMenu.letterGrid.size(), 60u);
  for (int c = 0; c < 60; ++c) EXPECT_EQ(gMenu.letterGrid[c], expected[c]) << c;
}

TEST_F(MenuSceneTest, TitleAcceptOpensTheMainMenuWhichIgnoresKeysFor21Frames) {
  EnterMenu();
  // Press takes two frames, a down frame and an up frame, so the page is two frames old
  // afterwards.
  Press(KEY_ACCEPT);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  EXPECT_TRUE(Played(SE_DECIDE));
  EXPECT_EQ(gBgm.requested, BGM_TITLE);
  EXPECT_EQ(gBgm.loop, 1);
  EXPECT_GT(gMenu.flashAlpha, 0.9f);
  EXPECT_EQ(gAnnounce.text, L"Play each stage in order from the beginning");
  // stateFrames is 2 after the press; a right press now is ignored.
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.mainCursor, 0);
  // Brings the page to 21 frames old (2 from the accept, 2 from the ignored right, 17 here), so
  // the next press falls past the gate.
  Frames(17);
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.mainCursor, 1);
  EXPECT_TRUE(Played(SE_CURSOR));
  EXPECT_NEAR(gMenu.mainScroll, 0.8f, 1e-6);  // set to 1, then eased toward 0 on both frames
  EXPECT_EQ(gAnnounce.text, L"Conquer each stage while saving your progress");
}

TEST_F(MenuSceneTest, TheCarouselWrapsBothWays) {
  // Left from item 0 wraps to 7, the last of the eight items 0 to 7.
  ToMainMenu();
  Press(KEY_LEFT);
  EXPECT_EQ(gMenu.mainCursor, 7);
  EXPECT_EQ(gAnnounce.text, L"Exit the game");
  Press(KEY_RIGHT);
  EXPECT_EQ(gMenu.mainCursor, 0);
}

TEST_F(MenuSceneTest, EachMainItemLeadsToItsPage) {
  struct Case {
    int item;
    int state;  // the state the accept opens
    int bgm;
    int settled;  // the state a frame later (the room's talk ends at once without its script)
  };
  const Case cases[] = {
      {0, MENU_DIFFICULTY, BGM_SETUP, MENU_DIFFICULTY},
      {1, MENU_CONQUEST_SAVES, BGM_SETUP, MENU_CONQUEST_SAVES},
      {2, MENU_ROOM_TALK, BGM_RABBIT_ROOM, MENU_ROOM},
      {3, MENU_RECORD, BGM_RECORDS, MENU_RECORD},
      {4, MENU_NO_REPLAYS, BGM_RECORDS, MENU_NO_REPLAYS},
      {5, MENU_CONFIG, BGM_NONE, MENU_CONFIG},
      {6, MENU_MANUAL, BGM_NONE, MENU_MANUAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ToMainMenu();
    while (gMenu.mainCursor != c.item) Press(KEY_RIGHT);
    gBgm.current = c.bgm;  // already playing: the page starts it again from its beginning
    HeadlessInput().SetKey(KEY_ACCEPT, true);
    // A single held frame rather than Press, so the page's state is read before a second frame can
    // move the room talk on, and played_ holds exactly the accept frame's sounds.
    Frame();
    HeadlessInput().SetKey(KEY_ACCEPT, false);
    EXPECT_EQ(gMenu.state, c.state);
    EXPECT_EQ(played_.count(SE_DECIDE), 1u);
    // Item 6, the manual, is left out of the music checks.
    if (c.item != 6) {
      EXPECT_EQ(gBgm.requested, c.bgm);
    }
    if (c.item != 6 && c.bgm != BGM_NONE) {
      // A current track of 0 shows that the page stopped the track already playing so that it
      // starts again.
      EXPECT_EQ(gBgm.current, 0);
    }
    Frame();
    EXPECT_EQ(gMenu.state, c.settled);
  }
}

TEST_F(MenuSceneTest, ArcadeAndConquestItemsStartTheRunSettings) {
  ToMainMenu();
  // The arcade item overwrites any earlier difficulty with DIFFICULTY_EASY, as the next checks
  // show.
  gRunSettings.difficulty = 3;
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.mode, MODE_ARCADE);
  EXPECT_EQ(gRunSettings.playMode, PLAY_LIVE);
  EXPECT_EQ(gRunSettings.difficulty, DIFFICULTY_EASY);
  EXPECT_EQ(gRunSettings.startStage, 1);
  // Row 0 starts at 20 and moves one step a frame, so after the press's two frames it stands at
  // 19.
  EXPECT_EQ(gMenu.difficultySlide[0], 19);
  EXPECT_EQ(gAnnounce.text, L"Select a difficulty");
  Press(KEY_CANCEL);
  EXPECT_EQ(gMenu.state, MENU_MAIN);
  // Back on the main menu the input gate applies again, so 21 frames pass before the right press.
  Frames(21);
  Press(KEY_RIGHT);
  Press(KEY_ACCEPT);
  EXPECT_EQ(gRunSettings.mode, MODE_CONQUEST);
  EXPECT_EQ(gRunSettings.difficulty, DIFFICULTY_NORMAL);
  EXPECT_EQ(gAnnounce.text, L"Select a file");
}

TEST_F(MenuSceneTest, ExitFadesOutAndEndsTheProgramAfterTheFade) {
  ToMainMenu();
  // Counted before the exit, so the check after the scene leaves shows no texture is left over
  // from the menu.
  const int textures = Headless().LiveTextures();
  ChooseMainItem(7);
  EXPECT_EQ(gMenu.state, MENU_LEAVE);
  EXPECT_EQ(gMenu.leaveTarget, MENU_TARGET_QUIT);
  EXPECT_EQ(gFade.type, FADE_OUT);
  // The press took two frames; 81 steps to dark, one to switch the fade off,
  // and the scene leaves on the next.
  Frames(80);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  Press(KEY_ACCEPT);  // no page reacts while the fade runs
  EXPECT_EQ(gSceneIndex, SCENE_QUIT);
  EXPECT_EQ(gPrevSceneIndex, SCENE_MENU);
  EXPECT_EQ(gSceneInitRequest, 1);
  // At most as many textures live as before the exit: the menu frees what it loaded when the scene
  // ends.
  EXPECT_LT(Headless().LiveTextures(), textures + 1);
  EXPECT_TRUE(gMenu.particles.empty());
}

TEST_F(MenuSceneTest, TheRoomGreetingIsChosenByTheFrameCountAndPlayedToItsEnd) {
  // Two greeting scripts whose only text action is "usual" or "rare", so the first action's text
  // shows which script was loaded.
  WriteScript("shop00.txt",
              L"<act>\r\n<text>\r\ntype\t= 通常\r\nturn\t= なし\r\nposX\t= 0\r\nposY\t= 0\r\n"
              L"usual\r\n</act>\r\n<act>\r\n</act>\r\n[EOF]\r\n");
  WriteScript("shop01.txt",
              L"<act>\r\n<text>\r\ntype\t= 通常\r\nturn\t= なし\r\nposX\t= 0\r\nposY\t= 0\r\n"
              L"rare\r\n</act>\r\n<act>\r\n</act>\r\n[EOF]\r\n");
  // Each round adds 0 to 4 extra frames before the accept, so the greeting is chosen at different
  // frame counts; the expected text follows frameCount % 5 as read just before the accept frame.
  for (int round = 0; round < 5; ++round) {
    ToMainMenu();
    while (gMenu.mainCursor != 2) Press(KEY_RIGHT);
    Frames(round);
    const bool multipleOfFive = gMenu.frameCount % 5 == 0;
    HeadlessInput().SetKey(KEY_ACCEPT, true);
    Frame();
    HeadlessInput().SetKey(KEY_ACCEPT, false);
    ASSERT_EQ(gMenu.state, MENU_ROOM_TALK);
    ASSERT_EQ(gConversationActive, 1);
    EXPECT_EQ(gConversation.actions.at(0).text, multipleOfFive ? L"rare" : L"usual");
    // The room waits for the talk: 20 frames in, a press, 20 frames out.
    Frames(25);
    EXPECT_EQ(gMenu.state, MENU_ROOM_TALK);
    Press(KEY_ACCEPT);
    // The press took two frames, so after these 18 the talk is 20 frames into its closing and
    // still running; two more end it.
    Frames(18);
    EXPECT_EQ(gMenu.state, MENU_ROOM_TALK);
    Frames(2);
    EXPECT_EQ(gConversationActive, 0);
    EXPECT_EQ(gMenu.state, MENU_ROOM);
  }
}

TEST_F(MenuSceneTest, AfterARunTheMenuOpensByHowTheRunEnded) {
  struct Case {
    int mode, playMode, endReason, state;
  };
  const Case cases[] = {
      {MODE_ARCADE, PLAY_LIVE, END_ALL_CLEAR, MENU_RECORD},
      {MODE_ARCADE, PLAY_LIVE, END_GAME_OVER, MENU_RECORD},
      {MODE_ARCADE, PLAY_LIVE, END_QUIT, MENU_TITLE},
      {MODE_CONQUEST, PLAY_LIVE, END_STAGE_CLEAR, MENU_TITLE},
      // No replay is left in the folder to come back to: the notice shows.
      {MODE_ARCADE, PLAY_REPLAY, END_QUIT, MENU_NO_REPLAYS},
  };
  for (const Case& c : cases) {
    gRunSettings.mode = c.mode;
    gRunSettings.playMode = c.playMode;
    gRunSettings.difficulty = DIFFICULTY_HARD;
    gStage.endReason = c.endReason;
    gSceneIndex = SCENE_MENU;
    gPrevSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    // Left as the state it had when the scene was left for the run, so the test shows that
    // InitMenuScene replaces it.
    gMenu.state = MENU_LEAVE;
    InitMenuScene();
    EXPECT_EQ(gMenu.state, c.state);
    EXPECT_EQ(gMenu.stateFrames, 0);
    if (c.state == MENU_RECORD) {
      EXPECT_EQ(gMenu.recordDifficulty, DIFFICULTY_HARD);
      // Row 10 has not begun its slide yet, so it still stands at its start of 20.
      EXPECT_EQ(gMenu.recordSlide[10], 20);
      EXPECT_EQ(gBgm.requested, BGM_RECORDS);
      EXPECT_EQ(gAnnounce.text, L"\u2190\u30fb\u2192: Change Record Difficulty");
    }
    // Runs the same entry a second time through the scene loop's init request, which must give the
    // same page as the direct call.
    LeaveMenuScene();
    gSceneIndex = SCENE_MENU;
    gPrevSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    Frame();
    EXPECT_EQ(gMenu.state, c.state) << c.mode << c.playMode << c.endReason;
    LeaveMenuScene();
  }
}

TEST_F(MenuSceneTest, PanelsFadeByStateAndRowsSlideInOneAfterAnother) {
  ToMainMenu();
  EXPECT_FLOAT_EQ(gMenu.mainAlpha, 1.0f);
  EXPECT_FLOAT_EQ(gMenu.titleAlpha, 1.0f);
  HeadlessInput().SetKey(KEY_ACCEPT, true);
  Frame();  // the state change shows in the panels of the same frame
  HeadlessInput().SetKey(KEY_ACCEPT, false);
  // Panel values step by 0.1 a frame, so after one frame the difficulty panel has risen from 0 to
  // 0.1 and the title has fallen from 1 to 0.9.
  EXPECT_NEAR(gMenu.difficultyAlpha, 0.1f, 1e-6);
  EXPECT_NEAR(gMenu.titleAlpha, 0.9f, 1e-6);
  EXPECT_NEAR(gMenu.mainRaise, 0.1f, 1e-6);
  EXPECT_EQ(gMenu.difficultySlide[0], 20);  // row i starts once the page is 4i frames old
  Frames(4);
  // Four frames later row 0 has moved 4 steps to 16 while row 1, starting at page age 4, has not
  // moved yet.
  EXPECT_EQ(gMenu.difficultySlide[0], 16);
  EXPECT_EQ(gMenu.difficultySlide[1], 20);
  Frame();
  EXPECT_EQ(gMenu.difficultySlide[1], 19);
  // Row 3 starts only at page age 12, so at age 5 it still stands at 20.
  EXPECT_EQ(gMenu.difficultySlide[3], 20);
  // Forty frames are enough: the last row checked starts at age 12 and needs 20 steps.
  Frames(40);
  for (int32_t slide : gMenu.difficultySlide) EXPECT_EQ(slide, 0);
  Press(KEY_CANCEL);  // leaving: every row slides out together
  // On leaving, every row moves one step a frame from 0 toward -20, so after the cancel's two
  // frames each stands at -2.
  EXPECT_EQ(gMenu.difficultySlide[0], -2);
  EXPECT_EQ(gMenu.difficultySlide[3], -2);
  Frames(30);
  EXPECT_EQ(gMenu.difficultySlide[3], -20);
  EXPECT_FLOAT_EQ(gMenu.difficultyAlpha, 0.0f);
  EXPECT_FLOAT_EQ(gMenu.mainRaise, 0.0f);
}

TEST_F(MenuSceneTest, ParticlesSpawnEveryTenFramesAndLiveThreeHundredOneFrames) {
  SeedRandom(0);
  SpawnMenuParticle();
  ASSERT_EQ(gMenu.particles.size(), 1u);
  EXPECT_FLOAT_EQ(gMenu.particles[0].angle, 0.0f);
  // The angle moves on by 30 plus a draw of 0..60.
  SeedRandom(0);
  // Reseeding replays the draw the spawn made; a draw of 45, for example, gives a step of 75 and a
  // spawn angle of 75.
  const int step = 30 + RandomInt(60);
  EXPECT_EQ(gMenu.spawnAngle, step % 360);
  for (int i = 0; i < 301; ++i) UpdateMenuParticles();
  ASSERT_EQ(gMenu.particles.size(), 1u);
  EXPECT_EQ(gMenu.particles[0].age, 301);
  EXPECT_FLOAT_EQ(gMenu.particles[0].alpha, 1.0f);
  // Starting at x 400 and moving 2 a frame, 301 updates give 400 + 602 = 1002.
  EXPECT_NEAR(gMenu.particles[0].x, 400.0f + 2.0f * 301, 0.01f);
  UpdateMenuParticles();
  EXPECT_TRUE(gMenu.particles.empty());
}

TEST_F(MenuSceneTest, DrawingPutsTheCarouselLowInTheMainMenuAndLiftedElsewhere) {
  // A real sheet is written so the carousel's sprites are drawn with their source rectangles and
  // can be picked out by them.
  WritePicture("model/MENU/menu_item.bmp", 512, 512);
  ToMainMenu();
  auto frameTops = [this]() {
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    Frame();
    Headless().SetRecording(false);
    std::vector<int> tops;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      // Carousel items are told apart from other sprites by a source y of 348 and a source width
      // of 279.
      if (draw.kind == RecordedDraw::Kind::Sprite && draw.sprite.srcY == 348.0f && draw.sprite.srcW == 279.0f) {
        tops.push_back(static_cast<int>(draw.sprite.cornerY[0]));
      }
    }
    return tops;
  };
  std::vector<int> tops = frameTops();
  ASSERT_EQ(tops.size(), 5u);  // five items around the cursor
  for (int top : tops) EXPECT_EQ(top, 448);
  Press(KEY_ACCEPT);
  // Twelve frames after the accept's down frame, the lift has finished.
  Frames(10);
  tops = frameTops();
  ASSERT_EQ(tops.size(), 5u);
  for (int top : tops) EXPECT_EQ(top, 68);  // lifted to y 100 on the set-up pages
  // Clears the recorded draws so none carry over past this test.
  Headless().ClearRecorded();
}

}  // namespace
