// The scene loop and its per-frame services, in their fixed order.
#include "app/announce.h"
#include "app/asset_check.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/scene.h"
#include "app/sound.h"
#include "frontend/logo_scene.h"
#include "ingame/ingame_scene.h"
#include "platform/kit.h"
#include "platform/steam_client.h"
#include "program/scene_table.h"
#include "program/startup.h"
#include "records/steam_services.h"

namespace {

constexpr int kFpsMeasureWindowMs = 800;

// Steam callbacks run only for services that initialised, so nothing is
// pumped for a client that was never set up.
void RunSteamCallbacks() {
  if (gSteam && gSteam->initialised && SteamAPI_IsSteamRunning()) SteamAPI_RunCallbacks();
}

// Whether the screen shows the player a picture in `scene`: not while the
// logo scene's cover hides its logo whole, as it does for the first seconds
// of every start. A fade darkens the whole screen for one frame at most.
bool PictureShown(int scene) { return scene != SCENE_LOGO || !LogoSceneCovered(); }

int NoticeYOffset(int scene) { return scene == SCENE_GAME ? InGameNoticeYOffset() : NOTICE_Y_OFFSET; }

}  // namespace

void InitFpsCounter(FpsCounter* counter, float framesPerSecond) {
  counter->frameTime = static_cast<int32_t>(1000 / framesPerSecond);
  counter->lastFrameTime = 0;
  counter->frames = 0.0f;
  counter->fps = 0.0f;
  counter->measureWindow = kFpsMeasureWindowMs;
  counter->lastMeasureTime = 0;
}

FpsTextPlace ChooseFpsTextPlace() {
  if (gConfig.showFps == 1) return {690, 580, MakeColorCode(0, 0, 0)};
  return {800, 650, MakeColorCode(255, 255, 255)};
}

void PaceFrame(FpsCounter* counter) {
  counter->frames += 1.0f;
  const int32_t elapsed = counter->lastFrameTime - counter->lastMeasureTime;
  if (elapsed > counter->measureWindow) {
    counter->fps = counter->frames / elapsed * 1000;
    counter->frames = 0.0f;
    counter->lastMeasureTime = counter->lastFrameTime;
  }
  // A slow pass is not made up later: the game then runs slower.
  const int wait = counter->frameTime - (GetMillisecondCount() - counter->lastFrameTime);
  if (wait > 0) WaitMilliseconds(wait);
  counter->lastFrameTime = GetMillisecondCount();
}

void RunSceneLoop(FpsCounter* counter, const FpsTextPlace& fpsText) {
  while (gSceneIndex != SCENE_QUIT) {
    const int scene = RunCurrentScene();
    TellFailedModels();
    // The in-game scene draws the fade within its own layer order.
    if (StepFade() && scene != SCENE_GAME) DrawFade();
    DrawNotice(NoticeYOffset(scene));  // over the scene and its fade: the player must see it
    UpdateBgm();
    OpenSeGates();
    UpdateAnnounce();
    // A notice waits, neither starting nor counting down, until the player
    // can see it: the start's first notice is not spent in the dark.
    if (PictureShown(scene)) UpdateNotice();
    PaceFrame(counter);
    DrawFormattedText(fpsText.x, fpsText.y, fpsText.color, L"fps:%0.1f", static_cast<double>(counter->fps));
    RunSteamCallbacks();
    PresentRenderTarget();
    PollScreenshotKey();
    SaveScreenshot();
    if (ProcessWindowMessages() != 0) break;
  }
}
