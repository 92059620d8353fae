// One pass of the scene loop on each scene: what it draws and in which
// order. The scene draws first; the loop steps the fade and draws it outside
// the in-game scene, which draws it within its own layers (with the progress
// from before the step) and not again; the menu also draws it as its own
// last layer, so there it shows twice, before and after the step; then the
// notice bar (at the top, lower down while a stage is played), the
// frame-rate text and the present. Then where the notice bar stands over a
// stage: clear of all the player reads there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "assets/asset_manifest.h"
#include "frontend/logo_scene.h"
#include "frontend/menu_fixture.h"
#include "platform/kit3d.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "program/startup.h"
#include "records/result_screen.h"
#include "support/case_names.h"

namespace {

enum class FadeBefore { None, Running, Done };

// A fade of each kind the loop tells apart, as it stands before the pass.
// Running: darkening, half way, 20 frames long (drawn at 127 before the step,
// 140 after it). Done: a lightening fade that reached 1 on the last pass (at
// 0, when it is drawn at all).
void SetFade(FadeBefore fade) {
  ResetFade();
  if (fade == FadeBefore::Running) gFade = Fade{1, FADE_OUT, FADE_SPEED_FAST, 0.5f, 0};
  if (fade == FadeBefore::Done) gFade = Fade{1, FADE_IN, FADE_SPEED_FAST, 1.0f, 1};
}

constexpr uint32_t kFadeGrey = 0x101010;
constexpr int kLogoCoverOpacity = 255;  // the logo's own cover is the fade's grey: told apart by its opacity

// "scene", "fade <opacity>", "notice" (at the top), "notice lower down", "fps"
// or "present" for one draw.
std::string LoopPartOf(const RecordedDraw& draw) {
  if (draw.kind == RecordedDraw::Kind::Present) return "present";
  if (draw.kind == RecordedDraw::Kind::Text && draw.text.rfind(L"fps:", 0) == 0) return "fps";
  if (draw.kind == RecordedDraw::Kind::Shape && draw.shape.kind == ShapeKind::FilledRect) {
    const ShapeDraw& s = draw.shape;
    if (s.x1 == 0 && s.y1 == 0 && s.x2 == 800 && s.y2 == 600 && s.color == kFadeGrey &&
        draw.state.blendValue != kLogoCoverOpacity) {
      return "fade " + std::to_string(draw.state.blendValue);
    }
    // The notice bar at full height (half height 12): at the top, centre y 15, or lower down.
    if (s.x1 == 0 && s.x2 == 800 && s.y2 - s.y1 == 24 && s.color == 0) {
      return s.y1 == 3 ? "notice" : "notice lower down";
    }
  }
  return "scene";
}

// One pass of the loop: the window closes at its end.
void RunOnePass() {
  FpsCounter counter;
  InitFpsCounter(&counter, 60.0f);
  HeadlessInput().RequestClose();
  RunSceneLoop(&counter, ChooseFpsTextPlace());
}

struct LoopCase {
  const char* what;
  int scene;
  FadeBefore fade;
  bool showFps;
  const char* parts;  // the pass's draws, a run of the same part named once
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.what; }

class SceneLoopFixture : public MenuFixture {
 protected:
  // The scene as it stands some frames in: initialised, and in play its side
  // columns showing, so that the fade is seen between its layers.
  void EnterScene(int scene) {
    gSceneIndex = scene;
    gPrevSceneIndex = scene == SCENE_LOGO ? 0 : SCENE_LOGO;
    gSceneInitRequest = 1;
    if (scene == SCENE_LOGO) LogoScene();
    if (scene == SCENE_MENU) Frames(22);  // the menu's own fade-in is over
    if (scene == SCENE_GAME) {
      StartRun(0, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
      InitStage();
      gStage.fadeFieldOnly = 1;  // under the side columns
      gHudImages.sideLogo = MakeBlankPicture(16);
    }
    ASSERT_EQ(gSceneIndex, scene);
  }

  // A notice on the bar at full height, typed out whole.
  static void ShowFullNotice(const std::wstring& text) {
    gNotice.active = 1;
    gNotice.alpha = 1.0f;
    gNotice.yOffset = NOTICE_Y_OFFSET;
    gNotice.duration = NOTICE_DURATION;
    gNotice.text = text;
    gNotice.shown = text;
    gNotice.position = text.size();
  }
};

class SceneLoopTest : public SceneLoopFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(SceneLoopTest, DrawsTheSceneTheFadeOnceTheNoticeAndTheRateInTheirOrder) {
  const LoopCase& c = GetParam();
  EnterScene(c.scene);
  SetFade(c.fade);
  gConfig.showFps = c.showFps ? 1 : 0;
  ShowFullNotice(L"");
  StartDrawRecording();
  RunOnePass();
  Headless().SetRecording(false);

  std::string parts;
  std::string last;
  for (const RecordedDraw& draw : Headless().Recorded()) {
    const std::string part = LoopPartOf(draw);
    if (part == last) continue;
    parts += (parts.empty() ? "" : ", ") + part;
    last = part;
    if (part != "fps") continue;
    EXPECT_EQ(draw.shape.x1, c.showFps ? 690 : 800);
    EXPECT_EQ(draw.shape.y1, c.showFps ? 580 : 650);
    EXPECT_EQ(draw.shape.color, c.showFps ? MakeColorCode(0, 0, 0) : MakeColorCode(255, 255, 255));
  }
  EXPECT_EQ(parts, c.parts);
  if (c.fade == FadeBefore::Done) {
    EXPECT_EQ(gFade.active, 0) << "a finished fade ends on the pass after it finished";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoopTest,
    ::testing::Values(
        LoopCase{"logo without a fade", SCENE_LOGO, FadeBefore::None, false, "scene, notice, fps, present"},
        LoopCase{"logo fading", SCENE_LOGO, FadeBefore::Running, false, "scene, fade 140, notice, fps, present"},
        LoopCase{"logo fade done", SCENE_LOGO, FadeBefore::Done, false, "scene, notice, fps, present"},
        LoopCase{"logo fading with the rate shown", SCENE_LOGO, FadeBefore::Running, true,
                 "scene, fade 140, notice, fps, present"},
        LoopCase{"menu without a fade", SCENE_MENU, FadeBefore::None, false, "scene, notice, fps, present"},
        LoopCase{"menu fading", SCENE_MENU, FadeBefore::Running, false,
                 "scene, fade 127, fade 140, notice, fps, present"},
        LoopCase{"menu fade done", SCENE_MENU, FadeBefore::Done, false, "scene, fade 0, notice, fps, present"},
        LoopCase{"menu fading with the rate shown", SCENE_MENU, FadeBefore::Running, true,
                 "scene, fade 127, fade 140, notice, fps, present"},
        LoopCase{"game without a fade", SCENE_GAME, FadeBefore::None, false, "scene, notice lower down, fps, present"},
        LoopCase{"game fading", SCENE_GAME, FadeBefore::Running, false,
                 "scene, fade 127, scene, notice lower down, fps, present"},
        // The scene still sees the finished fade and draws it (at 0); the loop then ends it.
        LoopCase{"game fade done", SCENE_GAME, FadeBefore::Done, false,
                 "scene, fade 0, scene, notice lower down, fps, present"},
        LoopCase{"game fading with the rate shown", SCENE_GAME, FadeBefore::Running, true,
                 "scene, fade 127, scene, notice lower down, fps, present"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return NameFromLabel(info.param.what); });

// A place on the screen, right and bottom exclusive.
struct ScreenRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const ScreenRect& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

// Where each picture and filled rectangle of `draws` landed; a dimming of the
// whole screen, from which nothing is read, left out.
std::vector<ScreenRect> PlacesDrawn(const std::vector<RecordedDraw>& draws) {
  std::vector<ScreenRect> places;
  for (const RecordedDraw& draw : draws) {
    if (draw.kind == RecordedDraw::Kind::Sprite) {
      const SpriteDraw& s = draw.sprite;
      places.push_back({*std::min_element(s.cornerX, s.cornerX + 4), *std::min_element(s.cornerY, s.cornerY + 4),
                        *std::max_element(s.cornerX, s.cornerX + 4), *std::max_element(s.cornerY, s.cornerY + 4)});
    }
    const ShapeDraw& s = draw.shape;
    if (draw.kind == RecordedDraw::Kind::Shape && s.kind == ShapeKind::FilledRect &&
        !(s.x1 <= 0 && s.y1 <= 0 && s.x2 >= 800 && s.y2 >= 600)) {
      places.push_back(
          {static_cast<float>(s.x1), static_cast<float>(s.y1), static_cast<float>(s.x2), static_cast<float>(s.y2)});
    }
  }
  return places;
}

// The notice bar over a stage, with the stand-in HUD pictures at their own
// sizes and every count at its widest.
class NoticePlaceTest : public SceneLoopFixture {
 protected:
  void SetUp() override {
    SceneLoopFixture::SetUp();
    struct stat info = {};
    const std::string staged = AssetStagingDir();
    if (stat(staged.c_str(), &info) != 0) GTEST_SKIP() << "no staged stand-in assets in this build";
    ASSERT_TRUE(SetWorkingFolder(std::wstring(staged.begin(), staged.end())));
    EnterScene(SCENE_GAME);
    gAnnounce.font = CreateFontToHandle(L"MS Gothic", 16, 4, 3, -1, -1, 0, -1);  // as start-up makes it
    gPlayer.totalScore = 999999999;
    gPlayer.lives = 8;
    gPlayer.chain = 9999;
    gPlayer.hyperGauge = HYPER_GAUGE_MAX;
  }

  // What one frame's draw call puts on the screen.
  static std::vector<RecordedDraw> DrawsOf(void (*draw)()) {
    StartDrawRecording();
    draw();
    Headless().SetRecording(false);
    return Headless().Recorded();
  }

  // The notice bar as one pass of the loop draws it: the narrowest black
  // band across the screen under the notice's text.
  static ScreenRect NoticeBarDrawn() {
    const std::wstring text = L"A notice the player must read";
    ShowFullNotice(text);
    StartDrawRecording();
    RunOnePass();
    Headless().SetRecording(false);
    int textY = -1000;
    for (const RecordedDraw& draw : Headless().Recorded()) {
      if (draw.kind == RecordedDraw::Kind::Text && draw.text == text) textY = draw.shape.y1;
    }
    ScreenRect bar = {0.0f, 0.0f, 800.0f, 1e6f};
    for (const RecordedDraw& draw : Headless().Recorded()) {
      const ShapeDraw& s = draw.shape;
      if (draw.kind == RecordedDraw::Kind::Shape && s.kind == ShapeKind::FilledRect && s.x1 == 0 && s.x2 == 800 &&
          s.color == 0 && s.y1 <= textY && textY < s.y2 && s.y2 - s.y1 < bar.bottom - bar.top) {
        bar = {0.0f, static_cast<float>(s.y1), 800.0f, static_cast<float>(s.y2)};
      }
    }
    EXPECT_LT(bar.bottom, 1e6f) << "no notice bar drawn";
    return bar;
  }
};

// During play the notice bar stands where it hides nothing the player reads:
// none of the HUD's pictures (score, lives, chain dial, hyper ring, chain
// count) and, while the pause menu is open, none of its bands, items and bar.
TEST_F(NoticePlaceTest, DuringPlayTheNoticeBarHidesNothingThePlayerReads) {
  struct PlayCase {
    const char* label;
    bool paused;
  };
  for (const PlayCase& c : {PlayCase{"playing", false}, PlayCase{"paused", true}}) {
    SCOPED_TRACE(c.label);
    if (c.paused) {
      gPlayUiInput[INPUT_PAUSE] = KEY_PRESSED;
      OpenPauseMenu();
      gPlayUiInput[INPUT_PAUSE] = KEY_RELEASED;
      // Its items slide in and its bar fades in, as the scene loop steps them.
      for (int frame = 0; frame < 100 && (gPauseMenu.itemOffset[2] > 0 || gAnnounce.alpha < 1.0f); ++frame) {
        UpdatePauseMenu();
        UpdateAnnounce();
      }
      ASSERT_EQ(gPauseMenu.state, PAUSE_OPEN);
    }
    std::vector<ScreenRect> read = PlacesDrawn(DrawsOf(DrawHud));
    ASSERT_GE(read.size(), 9u + 8u + 4u) << "every score digit, life and chain digit drawn";
    if (c.paused) {
      const std::vector<ScreenRect> pause = PlacesDrawn(DrawsOf(DrawPauseMenu));
      ASSERT_FALSE(pause.empty());
      read.insert(read.end(), pause.begin(), pause.end());
    }
    const ScreenRect bar = NoticeBarDrawn();
    EXPECT_GE(bar.top, 0.0f) << "on the screen: " << bar;
    EXPECT_LE(bar.bottom, 600.0f) << "on the screen: " << bar;
    for (const ScreenRect& place : read) EXPECT_FALSE(bar.Overlaps(place)) << bar << " hides " << place;
  }
}

// Over the stage's result screen, where no HUD is drawn, the notice stays at
// the top, as over every other scene.
TEST_F(NoticePlaceTest, OverTheResultScreenTheNoticeBarStaysAtTheTop) {
  gResultScreen.active = 1;
  const ScreenRect bar = NoticeBarDrawn();
  EXPECT_EQ(bar.top, 585 + NOTICE_Y_OFFSET - 12);
  EXPECT_EQ(bar.bottom, 585 + NOTICE_Y_OFFSET + 12);
}

// A model that failed to load anywhere but at a stage start is told after
// the frame it failed in, as a stage start tells its own (this program has
// no model reader: every model is refused).
class SceneLoopModelTest : public MenuFixture {};

TEST_F(SceneLoopModelTest, AModelThatFailedOutsideAStageStartIsToldAfterItsFrame) {
  gSceneIndex = SCENE_LOGO;
  gSceneInitRequest = 1;
  EXPECT_EQ(LoadModelFile(L".\\model\\3D\\nowhere.x"), -1);
  testing::internal::CaptureStderr();
  RunOnePass();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("model: model/3D/nowhere.x could not be loaded: no model reader in this program\n"),
            std::string::npos)
      << told;
  EXPECT_EQ(gNotice.text, gAnnounce.texts.at("ANNOUNCE_MODEL_NOT_LOADED") + L": model/3D/nowhere.x");
  testing::internal::CaptureStderr();
  RunOnePass();
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("model: "), std::string::npos) << "told once";
}

}  // namespace
