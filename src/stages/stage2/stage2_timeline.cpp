// Stage 2's timeline: the intro words, the wave sections around the
// mid-boss, the boss entry and the boss sections of the shared scheme (the
// fight with its falling flowers, the third form's talk, the boss down, the
// closing talk, the result), and the game over.
#include "app/run_settings.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/stage2_background.h"
#include "stages/stage2/stage2_sounds.h"
#include "stages/stage_common.h"
#include "stages/timeline.h"

namespace {

void RunIntro() {
  ShowIntroWords(WORD_STAGE2);
  if (gStage.sectionFrame >= 200) SetStageSection(2);
}

void StartBossFight() {
  if (gStage.sectionFrame <= 250 || gConversationActive) return;
  EnterBossFight();
  gStage.chainInterval = 2;
  RequestMusic(BGM_BOSS2, 1);
  gStage2Background.plazaCue = 1;
  ResetLinkDamage();
  ShowSidePortraits(L".\\model\\SIDE\\side_zuli00.bmp", L".\\model\\SIDE\\side_zuli01.bmp",
                    L".\\model\\SIDE\\side_kyosuke00.bmp", L".\\model\\SIDE\\side_kyosuke00.bmp");
}

// While the boss is in its second form, spinning flowers fall by turns down-left and down-right.
void DropSpinningFlower() {
  static const int kPeriod[4] = {400, 300, 200, 200};
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr || boss->code != S2_BOSS_SECOND) return;
  const int period = kPeriod[gRun.difficulty];
  const int t = gStage.sectionFrame;
  if (t % period != 0) return;
  const float x = static_cast<float>(RandomInt(400) - 200);
  Enemy* flower = SpawnStage2Enemy(S2_SPINNING_FLOWER);
  if (flower == nullptr) return;
  const bool even = (t / period) % 2 == 0;
  flower->pos = {x, -350.0f};
  flower->speed = gRun.difficulty == DIFFICULTY_EASY ? 2.0f : 2.5f;
  flower->baseAngle = even ? 2.513274f : 0.6283185f;
  flower->side = even ? 0 : 1;
  flower->angle = flower->baseAngle;
}

void RunBossFight() {
  DropSpinningFlower();
  if (CheckBossDefeat()) ClearFieldAfterBossBreak();
  if (gStage.bossKilled != 1) return;
  gStage.bossKilled = 0;
  EnterBossDown();
}

}  // namespace

bool Stage2Timeline() {
  switch (gStage.stageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2: RunStage2FirstWaves(); return false;
    case SECTION_SUB_BOSS: RunStage2MidBossSection(); return false;
    case 4: RunStage2SecondWaves(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_TALK_2: ResumeBossFightAfterTalk(); return false;
    case SECTION_BOSS_FIGHT: RunBossFight(); return false;
    case SECTION_BOSS_DOWN: StartClosingTalkWhenStarsAreGone(L"stage023.txt"); return false;
    case SECTION_CLEAR_TALK: TallyAfterClosingTalk(); return false;
    case SECTION_RESULT: return EndAfterResult();
    case SECTION_GAME_OVER: TallyAfterGameOver(); return false;
    default: return false;
  }
}
