// The logo scene: "farune.bmp" first, then "kelvo.bmp". Accept shortens the
// time a logo stays uncovered; each logo needs its own press.
#include "frontend/logo_scene.h"

#include "app/scene.h"
#include "platform/kit.h"

LogoSceneRecord gLogoScene = {};

namespace {

constexpr int kFirstHoldFrames = 150;  // the first logo stays covered this long
constexpr int kShownFrames = 199;      // a logo is shown until the frames exceed this
constexpr float kCoverStep = 0.025f;
constexpr int kDark = 16;

// Falls toward 0; true (and exactly 0) when it got there.
bool Uncover() {
  gLogoScene.cover -= kCoverStep;
  if (gLogoScene.cover > 0.0f) return false;
  gLogoScene.cover = 0.0f;
  return true;
}

// Rises toward 1; true (and exactly 1) when it got there.
bool Cover() {
  gLogoScene.cover += kCoverStep;
  if (gLogoScene.cover < 1.0f) return false;
  gLogoScene.cover = 1.0f;
  return true;
}

void EnterState(int state) {
  gLogoScene.state = state;
  gLogoScene.stateFrames = 0;
}

bool ShownLongEnough() {
  return gLogoScene.stateFrames > kShownFrames || gLogoScene.input[INPUT_ACCEPT] == KEY_PRESSED;
}

// One step of the state table; true when the scene is over.
bool StepLogoState() {
  switch (gLogoScene.state) {
    case LOGO_FIRST_UNCOVER:
      if (gLogoScene.stateFrames > kFirstHoldFrames && Uncover()) EnterState(LOGO_FIRST_SHOWN);
      break;
    case LOGO_FIRST_SHOWN:
      if (ShownLongEnough()) EnterState(LOGO_FIRST_COVER);
      break;
    case LOGO_FIRST_COVER:
      if (Cover()) EnterState(LOGO_SECOND_UNCOVER);
      break;
    case LOGO_SECOND_UNCOVER:
      if (Uncover()) EnterState(LOGO_SECOND_SHOWN);
      break;
    case LOGO_SECOND_SHOWN:
      if (ShownLongEnough()) EnterState(LOGO_SECOND_COVER);
      break;
    case LOGO_SECOND_COVER: return Cover();
    default: break;
  }
  return false;
}

void LeaveLogoScene() {
  for (int& image : gLogoScene.images) {
    if (image != -1) DeleteHandle(image);
    image = -1;
  }
  gPrevSceneIndex = SCENE_LOGO;
  gSceneIndex = SCENE_MENU;
  gSceneInitRequest = 1;
}

}  // namespace

void InitLogoScene() {
  gLogoScene.frameCount = 0;
  gLogoScene.state = LOGO_FIRST_UNCOVER;
  gLogoScene.stateFrames = 0;
  gLogoScene.cover = 1.0f;
  gLogoScene.images[0] = LoadImageFile(L".\\model\\LOGO\\kelvo.bmp", 0);
  gLogoScene.images[1] = LoadImageFile(L".\\model\\LOGO\\farune.bmp", 0);
  gSceneInitRequest = 0;
}

void LogoScene() {
  if (gSceneInitRequest == 1) InitLogoScene();
  ++gLogoScene.frameCount;
  ++gLogoScene.stateFrames;
  ActionMask mask = 0;
  ReadActionMask(0, &mask);
  UpdateInputStates(mask, &gLogoScene.input, 1);
  if (StepLogoState()) {
    LeaveLogoScene();
    return;
  }
  DrawLogoScene();
}

bool LogoSceneCovered() { return gLogoScene.cover >= 1.0f; }

void DrawLogoScene() {
  const uint32_t dark = MakeColorCode(kDark, kDark, kDark);
  DrawRectangle(0, 0, 800, 600, MakeColorCode(255, 255, 255), 1);
  const int logo = gLogoScene.state < LOGO_SECOND_UNCOVER ? gLogoScene.images[1] : gLogoScene.images[0];
  DrawImageRotated(400, 300, 1.0, 0.0, logo, 0);
  SetBlendMode(BLEND_ALPHA, static_cast<int>(gLogoScene.cover * 255.0f));
  DrawRectangle(0, 0, 800, 600, dark, 1);
  SetBlendMode(BLEND_NONE, 255);
  DrawRectangle(0, 0, 800, 120, dark, 1);
  DrawRectangle(0, 480, 800, 600, dark, 1);
}
