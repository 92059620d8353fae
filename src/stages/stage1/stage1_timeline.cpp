// Stage 1's timeline: the intro words, the wave sections, the boss entry and
// the boss sections of the shared scheme (the fight, the third form's talk,
// the boss down, the closing talk, the result), and the game over.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/stage1_sounds.h"
#include "stages/timeline.h"

namespace {

void RunIntro() {
  ShowIntroWords(WORD_STAGE1);
  if (gSectionFrame >= 200) SetStageSection(2);
}

void StartBossFight() {
  if (gConversationActive) return;
  EnterBossFight();
  gChainInterval = 2;
  gChainTimerRunning = 0;
  RequestMusic(BGM_BOSS1, 1);
  ShowSidePortraits(L".\\model\\SIDE\\side_zuli00.bmp", L".\\model\\SIDE\\side_zuli01.bmp",
                    L".\\model\\SIDE\\side_syura00.bmp", L".\\model\\SIDE\\side_syura00.bmp");
  ResetLinkDamage();
}

void RunBossFight() {
  if (CheckBossDefeat()) ClearFieldAfterBossBreak();
  // The boss's own death ends the link.
  if (!gBossLinkActive) EnterBossDown();
}

}  // namespace

void EnterStage1Boss() {
  if (Enemy* boss = SpawnStage1Enemy(S1_BOSS)) {
    boss->pos = {0.0f, -400.0f};
    boss->hittable = 0;
  }
  SetStageSection(SECTION_BOSS_TALK);
  StartStoryConversation(L"stage011.txt");
  HoldTheFight();
  EndHyper(&gPlayer);
}

bool Stage1Timeline() {
  switch (gStageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2:
    case 3:
    case 4: RunStage1WaveSection(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_TALK_2: ResumeBossFightAfterTalk(); return false;
    case SECTION_BOSS_FIGHT: RunBossFight(); return false;
    case SECTION_BOSS_DOWN: StartClosingTalkWhenStarsAreGone(L"stage013.txt"); return false;
    case SECTION_CLEAR_TALK: TallyAfterClosingTalk(); return false;
    case SECTION_RESULT: return EndAfterResult();
    case SECTION_GAME_OVER: TallyAfterGameOver(); return false;
    default: return false;
  }
}
