// One pass of the scene loop on each scene: what it draws and in which
// order. The scene draws first; the loop steps the fade and draws it outside
// the in-game scene, which draws it within its own layers (with the progress
// from before the step) and not again; the menu also draws it as its own
// last layer, so there it shows twice, before and after the step; then the
// notice bar, the frame-rate text and the present.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "frontend/logo_scene.h"
#include "frontend/menu_fixture.h"
#include "platform/kit3d.h"
#include "play/hud.h"
#include "program/startup.h"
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

// "scene", "fade <opacity>", "notice", "fps" or "present" for one draw.
std::string LoopPartOf(const RecordedDraw& draw) {
  if (draw.kind == RecordedDraw::Kind::Present) return "present";
  if (draw.kind == RecordedDraw::Kind::Text && draw.text.rfind(L"fps:", 0) == 0) return "fps";
  if (draw.kind == RecordedDraw::Kind::Shape && draw.shape.kind == ShapeKind::FilledRect) {
    const ShapeDraw& s = draw.shape;
    if (s.x1 == 0 && s.y1 == 0 && s.x2 == 800 && s.y2 == 600 && s.color == kFadeGrey &&
        draw.state.blendValue != kLogoCoverOpacity) {
      return "fade " + std::to_string(draw.state.blendValue);
    }
    // The notice bar at full height: centre y 15, half height 12.
    if (s.x1 == 0 && s.y1 == 3 && s.x2 == 800 && s.y2 == 27 && s.color == 0) return "notice";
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

class SceneLoopTest : public MenuFixture, public ::testing::WithParamInterface<LoopCase> {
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
};

TEST_P(SceneLoopTest, DrawsTheSceneTheFadeOnceTheNoticeAndTheRateInTheirOrder) {
  const LoopCase& c = GetParam();
  EnterScene(c.scene);
  SetFade(c.fade);
  gConfig.showFps = c.showFps ? 1 : 0;
  gNotice.active = 1;
  gNotice.alpha = 1.0f;
  gNotice.yOffset = NOTICE_Y_OFFSET;
  gNotice.duration = NOTICE_DURATION;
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
        LoopCase{"game without a fade", SCENE_GAME, FadeBefore::None, false, "scene, notice, fps, present"},
        LoopCase{"game fading", SCENE_GAME, FadeBefore::Running, false, "scene, fade 127, scene, notice, fps, present"},
        // The scene still sees the finished fade and draws it (at 0); the loop then ends it.
        LoopCase{"game fade done", SCENE_GAME, FadeBefore::Done, false, "scene, fade 0, scene, notice, fps, present"},
        LoopCase{"game fading with the rate shown", SCENE_GAME, FadeBefore::Running, true,
                 "scene, fade 127, scene, notice, fps, present"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return NameFromLabel(info.param.what); });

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
