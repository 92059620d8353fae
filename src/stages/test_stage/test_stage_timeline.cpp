// The test stage's timeline: a short wave, the test conversation, a boss
// fight that ends when the boss dies, and the tally once the stars are in.
//
// It ends like every other stage: a stage clear once the boss is down, and
// the result and game-over sections report the end once and fall silent
// (SECTION_NONE). Reporting it on every call would restart the fade-out on
// every frame, so the stage could never be left (pause is off by then).
#include "app/sound.h"
#include "platform/kit.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "records/result_screen.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/test_stage/test_stage.h"
#include "stages/timeline.h"

namespace {

constexpr int kWaveSection = 2;

void PlaceSpawn(int code, float x, float y) {
  const int index = CurrentStageDefinition()->spawnEnemy(code);
  if (index < 0 || index >= static_cast<int>(gEnemies.size())) return;
  gEnemies[index].pos = {x, y};
}

void RunWave() {
  if (gSectionFrame == 50) PlaceSpawn(100, 0.0f, -200.0f);
  if (gSectionFrame != 100) return;
  const float x = static_cast<float>(RandomInt(300) - 150);
  PlaceSpawn(200, x, -200.0f);
  PlaceSpawn(1000, 0.0f, -400.0f);
  // The test conversation ignores the skip-dialogue setting.
  if (gEndReason == END_NONE) StartConversation(L"会話テスト２.txt");
  gCombatEnabled = 0;
  gPauseEnabled = 0;
  SetStageSection(SECTION_BOSS_TALK);
}

void StartBossFight() {
  if (gConversationActive) return;
  gBossLinkActive = 1;
  gCombatEnabled = 1;
  gPauseEnabled = 1;
  PlaceSpawn(1100, 0.0f, -100.0f);
  RequestMusic(BGM_BOSS1, 1);
  SetStageSection(SECTION_BOSS_FIGHT);
}

void RunBossFight() {
  if (gBossFormBroken || gBossKilled) {
    gBossFormBroken = 0;
    DestroyAllButBoss();
    const int kind = gPlayer.hyper ? STAR_BIG : STAR_SMALL;
    const int everyOwner = ENEMY_ID_ALL;
    CancelAllBullets(kind);
    CancelHitZonesOfOwner(&everyOwner, kind);
  }
  if (gBossLinkActive) return;
  gPlayerMoveEnabled = 0;
  gCombatEnabled = 0;
  gPauseEnabled = 0;
  RequestMusic(BGM_NONE, 0);
  SetStageSection(SECTION_BOSS_DOWN);
}

void WaitForStars() {
  if (gSectionFrame < 100 || !gStars.Empty()) return;
  if (gEndReason == END_NONE) gEndReason = END_STAGE_CLEAR;
  TallyStageResult();
  RequestMusic(BGM_STAGE_CLEAR, 0);
  SetStageSection(SECTION_RESULT);
}

// The stage is over: report it once, then the timeline rests.
bool EndAfter(bool condition) {
  if (!condition) return false;
  SetStageSection(SECTION_NONE);
  return true;
}

}  // namespace

bool TestStageTimeline() {
  switch (gStageSection) {
    case SECTION_INTRO:
      if (gSectionFrame == 100) SetStageSection(kWaveSection);
      return false;
    case kWaveSection: RunWave(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_FIGHT: RunBossFight(); return false;
    case SECTION_BOSS_DOWN: WaitForStars(); return false;
    case SECTION_RESULT: return EndAfter(!gResultScreen.active);
    case SECTION_GAME_OVER: return EndAfter(gSectionFrame >= 201);
    default: return false;
  }
}
