// The logo scene's timing and its accept key.
#include <gtest/gtest.h>

#include "frontend/logo_scene.h"
#include "menu_fixture.h"

namespace {

// Drives the logo scene one frame per LogoScene call, with the key state set through the headless
// input between frames.
class LogoSceneTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    gSceneIndex = SCENE_LOGO;
    // The init request makes the first LogoScene call set the scene up, so each test starts from
    // the first logo's uncover.
    gSceneInitRequest = 1;
    gPrevSceneIndex = 0;
  }
  // Frames until the scene hands over to the menu (at most `limit`).
  int FramesUntilMenu(int limit) {
    int frames = 0;
    // The limit keeps a scene that never hands over from looping forever; the count then equals
    // the limit.
    while (gSceneIndex == SCENE_LOGO && frames < limit) {
      LogoScene();
      ++frames;
    }
    return frames;
  }
  void PressAccept() {
    // The key is released after its one frame, so the next call is a fresh press and not a held
    // key.
    HeadlessInput().SetKey(KEY_ACCEPT, true);
    LogoScene();
    HeadlessInput().SetKey(KEY_ACCEPT, false);
  }
};

TEST_F(LogoSceneTest, WithoutInputTheTwoLogosTake714Frames) {
  WritePicture("model/LOGO/farune.bmp", 40, 20);
  WritePicture("model/LOGO/kelvo.bmp", 40, 20);
  const int textures = Headless().LiveTextures();
  // The phases add up as 191 + 200 + 41 + 41 + 200 + 41 (the second cover) = 714 frames.
  EXPECT_EQ(FramesUntilMenu(2000), 714);
  EXPECT_EQ(gSceneIndex, SCENE_MENU);
  EXPECT_EQ(gPrevSceneIndex, SCENE_LOGO);
  EXPECT_EQ(gSceneInitRequest, 1);
  EXPECT_EQ(Headless().LiveTextures(), textures);  // both logos released
  EXPECT_EQ(gFade.active, 0);                      // the logos leave the screen fade alone
}

TEST_F(LogoSceneTest, EachPhaseLastsAsTabled) {
  struct Phase {
    int state;
    int frames;  // frames spent in the state
  };
  const Phase phases[] = {{LOGO_FIRST_UNCOVER, 191},
                          {LOGO_FIRST_SHOWN, 200},
                          {LOGO_FIRST_COVER, 41},
                          {LOGO_SECOND_UNCOVER, 41},
                          {LOGO_SECOND_SHOWN, 200}};
  for (const Phase& phase : phases) {
    int frames = 0;
    // The do-while counts the frame that leaves a state as part of that state's phase.
    do {
      LogoScene();
      ++frames;
    } while (gLogoScene.state == phase.state);
    EXPECT_EQ(frames, phase.frames) << phase.state;
  }
  EXPECT_EQ(gLogoScene.state, LOGO_SECOND_COVER);
  EXPECT_FLOAT_EQ(gLogoScene.cover, 0.0f);  // it starts to rise on the next frame
}

TEST_F(LogoSceneTest, AcceptShortensOnlyAnUncoveredLogoAndEachNeedsItsOwnPress) {
  // All 150 presses fall within the 191-frame first uncover, and the cover stays full, so they
  // change nothing.
  for (int i = 0; i < 150; ++i) PressAccept();
  EXPECT_EQ(gLogoScene.state, LOGO_FIRST_UNCOVER);
  EXPECT_FLOAT_EQ(gLogoScene.cover, 1.0f);
  while (gLogoScene.state == LOGO_FIRST_UNCOVER) LogoScene();
  // One frame into the first logo's shown phase, where a fresh press moves straight on to its
  // cover.
  LogoScene();
  PressAccept();
  EXPECT_EQ(gLogoScene.state, LOGO_FIRST_COVER);
  // Held from here on: the second logo waits its full time.
  HeadlessInput().SetKey(KEY_ACCEPT, true);
  while (gLogoScene.state != LOGO_SECOND_SHOWN) LogoScene();
  int shown = 0;
  while (gLogoScene.state == LOGO_SECOND_SHOWN) {
    LogoScene();
    ++shown;
  }
  EXPECT_EQ(shown, 200);
  HeadlessInput().SetKey(KEY_ACCEPT, false);
}

TEST_F(LogoSceneTest, DrawsTheWhiteScreenTheLogoTheCoverAndTheBars) {
  WritePicture("model/LOGO/farune.bmp", 40, 20);
  Headless().SetRecording(true);
  LogoScene();
  std::vector<RecordedDraw> draws = Headless().Recorded();
  Headless().SetRecording(false);
  Headless().ClearRecorded();
  // The five draws are the white screen, the logo, the cover and the top and bottom bars.
  ASSERT_EQ(draws.size(), 5u);
  EXPECT_EQ(draws[0].shape.color, MakeColorCode(255, 255, 255));
  EXPECT_EQ(draws[1].kind, RecordedDraw::Kind::Sprite);
  EXPECT_FALSE(draws[1].sprite.useColorKey);
  EXPECT_FLOAT_EQ(draws[1].sprite.cornerX[0], 380.0f);
  EXPECT_EQ(draws[2].state.blendValue, 255);  // fully covered at first
  EXPECT_EQ(draws[3].shape.y2, 120);
  EXPECT_EQ(draws[4].shape.y1, 480);
}

}  // namespace
