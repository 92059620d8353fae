#include "scripted_run.h"

#include "app/config.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/start_settings.h"
#include "ingame/ingame_scene.h"
#include "platform/headless/headless_backend.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/formations.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/shots.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "stages/timeline.h"
#include "support/arcade_run.h"

namespace {

// The x the heroine lines up under: the boss while it can be hit, else the
// lowest enemy that can, else the centre.
float TargetX() {
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss && boss->hittable) return boss->pos.x;
  const Enemy* lowest = nullptr;
  for (const Enemy& e : gEnemies) {
    if (!e.hittable || e.pos.x > 240.0f || e.pos.x < -240.0f || e.pos.y < -300.0f) continue;
    if (!lowest || e.pos.y > lowest->pos.y) lowest = &e;
  }
  return lowest ? lowest->pos.x : 0.0f;
}

void Hold(int action, bool down) { HeadlessInput().SetKey(gConfig.keys[action], down); }

}  // namespace

void StartScriptedRun(int stage) {
  SetDefaultConfig(&gConfig);
  SetDefaultKeyBindings(gConfig.keys);
  gConfig.darkenBackground = 1;
  InitInput();
  ResetStartSettings();
  StartLiveArcadeRun(stage, STYLE_ORTHODOX, DIFFICULTY_SUPER);
  EnterGameScene();
}

// Taps the shot key through conversations and the result, and right (for
// "no") at the result's questions.
void ScriptKeys(int frame) {
  HeadlessInput().ReleaseAllKeys();
  if (gStageSection == SECTION_RESULT || gConversationActive) {
    Hold(ACTION_SHOT, frame % 8 < 2);
    Hold(ACTION_RIGHT, gStageSection == SECTION_RESULT && frame % 8 >= 4 && frame % 8 < 6);
    return;
  }
  Hold(ACTION_SHOT, true);
  const float target = TargetX();
  Hold(ACTION_RIGHT, gPlayer.x < target - 6.0f);
  Hold(ACTION_LEFT, gPlayer.x > target + 6.0f);
  Hold(ACTION_HYPER, gPlayer.hyperGauge >= HYPER_READY_GAUGE && !gPlayer.hyper && frame % 2 == 0);
}

size_t FieldObjects() {
  return gEnemies.size() + gEnemyBullets.Count() + gPlayerShots.Count() + gStars.Count() + gEffects.Count();
}
