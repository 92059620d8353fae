// The sections every stage's timeline runs alike.
#include "stages/boss_sections.h"

#include "app/sound.h"
#include "platform/kit.h"
#include "play/enemies.h"
#include "play/player.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/result_screen.h"
#include "stages/timeline.h"

void ShowBossBreak() {
  StartScreenFlash(30, BLEND_ADD, 0.5f);
  StartScreenShake(20, 20);
  PlaySe(SE_BANG);
}

// hp and maxHp both take the new value, so the gauge starts full. state and stateFrame return to
// 0, so the next form's update starts from its entry. bossFormBroken tells
// RunBossFightClearingAtKill to clear the whole field.
void RecodeBossForm(Enemy* boss, int hp, int code) {
  boss->hp = boss->maxHp = hp;
  boss->code = code;
  boss->stateFrame = 0;
  boss->state = 0;
  boss->hittable = 0;
  gStage.bossFormBroken = 1;
}

// Called every frame of the section; the equality tests spawn each word exactly once, at frames
// 100 and 120.
void ShowIntroWords(int stageWord) {
  if (gStage.sectionFrame == 100) {
    const Point at = {0.0f, -30.0f};
    SpawnWord(&at, stageWord);
  }
  if (gStage.sectionFrame == 120) {
    const Point at = {0.0f, 30.0f};
    SpawnWord(&at, WORD_GET_READY);
  }
}

void ShowSidePortrait(SidePortrait* portrait, const wchar_t* path, const wchar_t* secondPath) {
  portrait->alpha = 0.0f;
  portrait->spare0 = 0;
  portrait->spare1 = 0;
  portrait->state = PORTRAIT_FADE_IN;
  portrait->picture = LoadImageFile(path, 0);
  portrait->picture2 = LoadImageFile(secondPath, 0);
  portrait->visible = 1;
}

void ShowSidePortraits(const wchar_t* left, const wchar_t* leftSecond, const wchar_t* right,
                       const wchar_t* rightSecond) {
  ShowSidePortrait(&gSidePortraits[SIDE_PORTRAIT_LEFT], left, leftSecond);
  ShowSidePortrait(&gSidePortraits[SIDE_PORTRAIT_RIGHT], right, rightSecond);
}

void HoldTheFight() {
  gStage.combatEnabled = 0;
  gStage.pauseEnabled = 0;
  gStage.fireEnabled = 0;
  gStage.chainTimerRunning = 0;
}

// The link is raised before the section changes. The chain timer is not restarted here; the boss
// scripts set it again during their legs.
void EnterBossFight() {
  gStage.bossLinkActive = 1;
  SetStageSection(SECTION_BOSS_FIGHT);
  gStage.combatEnabled = 1;
  gStage.pauseEnabled = 1;
  gStage.fireEnabled = 1;
}

// Polled each frame, so the fight restarts on the first frame after the conversation ends.
void ResumeBossFightAfterTalk() {
  if (!gConversationActive) EnterBossFight();
}

void ClearFieldAfterBossBreak() {
  gStage.bossFormBroken = 0;
  gStage.chainTimerRunning = 0;
  ClearField(CLEAR_ALL);
  EndHyper(&gPlayer);
  ResetLinkDamage();
}

// The clearing runs only when CheckBossDefeat reports: a broken form clears everything, while a
// kill runs clearAtKill. bossKilled is tested again outside that check and reset to 0, so boss
// down is entered once per kill.
void RunBossFightClearingAtKill(void (*clearAtKill)(), bool dropLink) {
  if (CheckBossDefeat()) {
    if (gStage.bossFormBroken == 1) ClearField(CLEAR_ALL);
    if (gStage.bossKilled == 1) clearAtKill();
    ResetLinkDamage();
    EndHyper(&gPlayer);
    gStage.bossFormBroken = 0;
    gStage.chainTimerRunning = 0;
  }
  if (gStage.bossKilled != 1) return;
  gStage.bossKilled = 0;
  if (dropLink) gStage.bossLinkActive = 0;
  EnterBossDown();
}

// Unlike HoldTheFight, this also stops the heroine's movement.
void EnterBossDown() {
  SetStageSection(SECTION_BOSS_DOWN);
  gStage.playerMoveEnabled = 0;
  gStage.combatEnabled = 0;
  gStage.pauseEnabled = 0;
  gStage.fireEnabled = 0;
  RequestMusic(BGM_NONE, 0);
  gSidePortraits[SIDE_PORTRAIT_LEFT].state = PORTRAIT_FADE_OUT;
  gSidePortraits[SIDE_PORTRAIT_RIGHT].state = PORTRAIT_FADE_OUT;
}

// Both must hold: the section is at least 100 frames old and no stars remain, so the talk waits
// for the last star.
void StartClosingTalkWhenStarsAreGone(const wchar_t* scriptName) {
  if (gStage.sectionFrame < 100 || !gStars.Empty()) return;
  StartStoryConversation(scriptName);
  SetStageSection(SECTION_CLEAR_TALK);
  gStage.endReason = END_STAGE_CLEAR;
}

void TallyAfterClosingTalk() {
  if (gConversationActive) return;
  SetStageSection(SECTION_RESULT);
  TallyStageResult();
  RequestMusic(BGM_STAGE_CLEAR, 0);
}

// The equality test runs the tally once, at frame 200, before the section becomes the result.
void TallyAfterGameOver() {
  if (gStage.sectionFrame != 200) return;
  TallyStageResult();
  SetStageSection(SECTION_RESULT);
  EmptyFieldAfterGameOver();
}

bool EndAfterResult() {
  if (gResultScreen.active) return false;
  // The stage is over: report it once, then the timeline rests.
  SetStageSection(SECTION_NONE);
  return true;
}

// Only an armour value of exactly 1 is cleared, so repeated calls play the sound once.
void DropArmour(Enemy* boss) {
  if (boss->armoured != 1) return;
  boss->armoured = 0;
  PlaySe(SE_PATTERN_CHANGE);
}
