// Stage 1's timeline: the intro words, the wave sections, the boss entry and
// the boss sections of the shared scheme (the fight, the third form's talk,
// the boss down, the closing talk, the result), and the game over.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "stages/stage1.h"
#include "stages/stage_tables.h"
#include "stages/timeline.h"

namespace {

void RunIntro() {
  if (gSectionFrame == 100) {
    const Point at = {0.0f, -30.0f};
    SpawnWord(&at, WORD_STAGE1);
  }
  if (gSectionFrame == 120) {
    const Point at = {0.0f, 30.0f};
    SpawnWord(&at, WORD_GET_READY);
  }
  if (gSectionFrame >= 200) SetStageSection(2);
}

// The fight (re)starts: the boss link, section 12, and the heroine may fight.
void EnterFight() {
  gBossLinkActive = 1;
  SetStageSection(SECTION_BOSS_FIGHT);
  gCombatEnabled = 1;
  gPauseEnabled = 1;
  gFireEnabled = 1;
}

void StartBossFight() {
  if (gConversationActive) return;
  EnterFight();
  gChainInterval = 2;
  gChainTimerRunning = 0;
  RequestMusic(BGM_BOSS1, 1);
  ShowSidePortrait(&gSidePortraits[SIDE_PORTRAIT_LEFT], L".\\model\\SIDE\\side_zuli00.bmp",
               L".\\model\\SIDE\\side_zuli01.bmp");
  ShowSidePortrait(&gSidePortraits[SIDE_PORTRAIT_RIGHT], L".\\model\\SIDE\\side_syura00.bmp",
               L".\\model\\SIDE\\side_syura00.bmp");
  ResetLinkDamage();
}

void RunBossFight() {
  if (CheckBossDefeat()) {
    gBossFormBroken = 0;
    gChainTimerRunning = 0;
    ClearField(CLEAR_ALL);
    EndHyper(&gPlayer);
    ResetLinkDamage();
  }
  // The boss's own death ends the link.
  if (gBossLinkActive) return;
  SetStageSection(SECTION_BOSS_DOWN);
  gPlayerMoveEnabled = 0;
  gCombatEnabled = 0;
  gPauseEnabled = 0;
  gFireEnabled = 0;
  RequestMusic(BGM_NONE, 0);
  gSidePortraits[SIDE_PORTRAIT_LEFT].state = PORTRAIT_FADE_OUT;
  gSidePortraits[SIDE_PORTRAIT_RIGHT].state = PORTRAIT_FADE_OUT;
}

// The third form's talk is over: back to the fight (portraits and music stay).
void ResumeBossFight() {
  if (!gConversationActive) EnterFight();
}

void WaitForStars() {
  if (gSectionFrame < 100 || !gStars.Empty()) return;
  StartStoryConversation(L"stage013.txt");
  SetStageSection(SECTION_CLEAR_TALK);
  gEndReason = END_STAGE_CLEAR;
}

void TallyAfterTalk() {
  if (gConversationActive) return;
  SetStageSection(SECTION_RESULT);
  TallyStageResult();
  RequestMusic(BGM_STAGE_CLEAR, 0);
}

void EndAfterGameOver() {
  if (gSectionFrame != 200) return;
  TallyStageResult();
  SetStageSection(SECTION_RESULT);
  EmptyFieldAfterGameOver();
}

}  // namespace

void ShowSidePortrait(SidePortrait* portrait, const wchar_t* path, const wchar_t* secondPath) {
  portrait->alpha = 0.0f;
  portrait->spare0 = 0;
  portrait->spare1 = 0;
  portrait->state = PORTRAIT_FADE_IN;
  portrait->picture = LoadImageFile(path, 0);
  portrait->picture2 = LoadImageFile(secondPath, 0);
  portrait->visible = 1;
}

void EnterStage1Boss() {
  if (Enemy* boss = SpawnStage1Enemy(S1_BOSS)) {
    boss->pos = {0.0f, -400.0f};
    boss->hittable = 0;
  }
  SetStageSection(SECTION_BOSS_TALK);
  StartStoryConversation(L"stage011.txt");
  gCombatEnabled = 0;
  gPauseEnabled = 0;
  gFireEnabled = 0;
  gChainTimerRunning = 0;
  EndHyper(&gPlayer);
}

bool Stage1Timeline() {
  switch (gStageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2:
    case 3:
    case 4: RunStage1WaveSection(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_TALK_2: ResumeBossFight(); return false;
    case SECTION_BOSS_FIGHT: RunBossFight(); return false;
    case SECTION_BOSS_DOWN: WaitForStars(); return false;
    case SECTION_CLEAR_TALK: TallyAfterTalk(); return false;
    case SECTION_RESULT:
      if (gResultScreen.active) return false;
      // The stage is over: report it once, then the timeline rests.
      SetStageSection(SECTION_NONE);
      return true;
    case SECTION_GAME_OVER: EndAfterGameOver(); return false;
    default: return false;
  }
}
