// Stage 5's timeline, the last stage: the intro words, three wave sections,
// the mid-boss, the bumpers, then the boss with its three forms, the wait
// while the final form talks and hands over the final formation, its fight,
// the last talk and the all clear, and the game over.
#include "app/sound.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/stage5/stage5.h"
#include "stages/stage5/stage5_background.h"
#include "stages/stage5/stage5_sounds.h"
#include "stages/timeline.h"

namespace {

constexpr int kFinalFormBonus = 500000;

// ---- section 1 --------------------------------------------------------------------

void RunIntro() {
  ShowIntroWords(WORD_FINAL_STAGE);
  if (gStage.sectionFrame >= 200 && gEnemies.empty()) SetStageSection(2);
}

// ---- section 7: the mid-boss --------------------------------------------------------

// It comes in unseen and small; its behaviour brings it up. The camera tilts
// up into the sky.
void SummonMidBoss() {
  if (Enemy* head = SpawnStage5Enemy(S5_MID_BOSS)) {
    head->pos = {0.0f, -500.0f};
    head->angle = MATH_PI_F / 2.0f;
    head->state = 0;
    head->scale = 0.0f;
    head->alpha = 0.0f;
    head->hittable = 0;
  }
  gStage.bossLinkActive = 1;
  gStage.bossKilled = 0;
  gStage.chainInterval = 2;
  gStage5Background.phase = 100;
}

// On the kill frame both steps run, so the field is cleared twice.
void RunMidBossSection() {
  if (gStage.sectionFrame == 100) SummonMidBoss();
  if (CheckBossDefeat()) {
    ClearField(CLEAR_ALL);
    EndHyper(&gPlayer);
    gStage.bossFormBroken = 0;
    gStage.chainTimerRunning = 0;
  }
  if (gStage.bossKilled != 1) return;
  gStage.bossKilled = 0;
  gStage.bossLinkActive = 0;
  gStage.chainInterval = 1;
  ClearField(CLEAR_ALL);
  SetStageSection(9);
  gStage5Background.phase = 200;
  gStage5Background.timer = 0;
}

// ---- sections 15 and 12: the boss ---------------------------------------------------

// The boss record (id 11) goes to the front of the field, above it.
void SummonBoss() {
  if (Enemy* boss = SpawnStage5Enemy(S5_BOSS)) {
    boss->pos = {0.0f, -350.0f};
    boss->hittable = 0;
    boss->code = S5_BOSS;
    boss->state = 0;
  }
}

// The boss comes down during the pre-boss talk; then the fight starts.
void RunBossApproach() {
  if (gStage.sectionFrame == 250) {
    StartStoryConversation(L"stage051.txt");
    gStage.combatEnabled = 0;
    gStage.pauseEnabled = 0;
    gStage.fireEnabled = 0;
    SummonBoss();
  }
  if (gStage.sectionFrame <= 250 || gConversationActive) return;
  EnterBossFight();
  gStage.chainInterval = 2;
  RequestMusic(BGM_BOSS5, 1);
  ResetLinkDamage();
  ShowSidePortraits(L".\\model\\SIDE\\side_zuli00.bmp", L".\\model\\SIDE\\side_zuli01.bmp",
                    L".\\model\\SIDE\\side_sb00.bmp", L".\\model\\SIDE\\side_sb01.bmp");
}

// The third form became the final form: the music stops and nobody fights
// while it talks.
void WaitForFinalForm() {
  SetStageSection(SECTION_BOSS_TALK_2);
  RequestMusic(BGM_NONE, 0);
  gStage.combatEnabled = 0;
  gStage.pauseEnabled = 0;
  gStage.fireEnabled = 0;
  gSidePortraits[SIDE_PORTRAIT_LEFT].state = PORTRAIT_FADE_OUT;
  gSidePortraits[SIDE_PORTRAIT_RIGHT].state = PORTRAIT_FADE_OUT;
}

void RunBossFight() {
  if (CheckBossDefeat()) {
    if (gStage.bossKilled == 1) WaitForFinalForm();
    gStage.bossKilled = 0;
    ClearFieldAfterBossBreak();
  }
  if (gStage.bossClearRequest == 1) {
    ClearField(CLEAR_ALL);
    gStage.bossClearRequest = 0;
    gStage.chainTimerRunning = 0;
  }
}

// ---- sections 16 and 13: the final form ---------------------------------------------

// The final form says when it is ready; until then there is no time limit.
// The music is the final form's own.
void RunFinalFormWait() {
  const Enemy* boss = FindEnemyById(ENEMY_ID_BOSS);
  if (boss == nullptr || boss->state < 100) return;
  gStage.bossLinkActive = 1;
  SetStageSection(SECTION_SUB_BOSS);
  gStage.combatEnabled = 1;
  gStage.pauseEnabled = 1;
  gStage.fireEnabled = 1;
  ResetLinkDamage();
  ShowSidePortraits(L".\\model\\SIDE\\side_zuliw00.bmp", L".\\model\\SIDE\\side_zuliw01.bmp",
                    L".\\model\\SIDE\\side_sbw00.bmp", L".\\model\\SIDE\\side_sbw01.bmp");
}

// The final form's death pays its own bonus, hyper or not, and counts no
// boss beaten without hyper.
void RunFinalFormFight() {
  if (gStage.bossKilled != 1) return;
  gStage.bossKilled = 0;
  const Point upper = {0.0f, -35.0f};
  const Point lower = {0.0f, 35.0f};
  SpawnWord(&upper, WORD_HYPER_FINISH);
  SpawnWord(&lower, WORD_BREAK_DOWN);
  gPlayer.bonusScore += kFinalFormBonus;
  ClearField(CLEAR_ALL);
  EnterBossDown();
}

// ---- sections 19 and 18: the end -----------------------------------------------------

void StartLastTalkWhenStarsAreGone() {
  if (gStage.sectionFrame < 100 || !gStars.Empty()) return;
  StartStoryConversation(L"stage053.txt");
  SetStageSection(SECTION_LAST_TALK);
  gStage.endReason = END_ALL_CLEAR;
}

}  // namespace

bool Stage5Timeline() {
  switch (gStage.stageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2: RunStage5FirstWaves(); return false;
    case 3: RunStage5HeavyCraft(); return false;
    case 4: RunStage5MixedWaves(); return false;
    case 7: RunMidBossSection(); return false;
    case 9: RunStage5Bumpers(); return false;
    case SECTION_BOSS_TALK: RunBossApproach(); return false;
    case SECTION_BOSS_FIGHT: RunBossFight(); return false;
    case SECTION_BOSS_TALK_2: RunFinalFormWait(); return false;
    case SECTION_SUB_BOSS: RunFinalFormFight(); return false;
    case SECTION_BOSS_DOWN: StartLastTalkWhenStarsAreGone(); return false;
    case SECTION_LAST_TALK: TallyAfterClosingTalk(); return false;
    case SECTION_RESULT: return EndAfterResult();
    case SECTION_GAME_OVER: TallyAfterGameOver(); return false;
    default: return false;
  }
}
