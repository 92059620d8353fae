// Stage 3's timeline: the intro words, three wave sections, the top-hat
// mid-boss, a fourth wave section, a rain of bats before the boss's entry,
// and the boss sections of the shared scheme (the fight, the boss down, the
// closing talk, the result), and the game over.
#include "app/sound.h"
#include "platform/kit.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/enemy_state.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/stage3_background.h"
#include "stages/stage3/stage3_sounds.h"
#include "stages/timeline.h"

namespace {

Enemy* Place(int code, Point at) {
  Enemy* e = SpawnStage3Enemy(code);
  if (e != nullptr) e->pos = at;
  return e;
}

// ---- section 1 --------------------------------------------------------------------

void RunIntro() {
  ShowIntroWords(WORD_STAGE3);
  if (gStage.sectionFrame >= 200) {
    SetStageSection(2);
    gStage3Background.cues.highView = 0;
  }
}

// ---- section 13: the top hat --------------------------------------------------------

// The hat and its two gloves; the gloves find their own places around it.
void SummonMidBoss() {
  Place(S3_MID_BOSS, {0.0f, -50.0f});
  for (uint8_t side = 0; side <= 1; ++side) {
    if (Enemy* glove = SpawnStage3Enemy(S3_GLOVE)) glove->side = side;
  }
  gStage.bossLinkActive = 1;
  gStage.chainInterval = 2;
  ResetLinkDamage();
}

// The hat is down: the gloves and every other enemy go with their rewards,
// and night falls over the town.
void EndMidBoss() {
  gStage.bossLinkActive = 0;
  gStage.bossFormBroken = 0;
  gStage.bossKilled = 0;
  gStage.chainTimerRunning = 0;
  gStage.chainInterval = 1;
  ClearField(CLEAR_ALL);
  EndHyper(&gPlayer);
  ResetLinkDamage();
  SetStageSection(7);
  gStage3Background.cues.nightfall = 1;
}

void RunMidBossSection() {
  if (gStage.sectionFrame == 100) SummonMidBoss();
  if (CheckBossDefeat()) EndMidBoss();
}

// ---- section 11: bats, then the boss ------------------------------------------------

// The draws are x, then the heading, then the speed.
void Bat() {
  const float x = static_cast<float>(RandomInt(400) - 200);
  Enemy* bat = Place(S3_BAT, {x, -350.0f});
  if (bat == nullptr) return;
  bat->baseAngle = static_cast<float>(RandomInt(10)) / 100.0f + MATH_PI_F / 2.0f - 0.05f;
  bat->speed = static_cast<float>(RandomInt(10)) / 10.0f + 3.0f;
}

// The boss comes down while the pre-boss talk runs; nobody fights meanwhile.
void EnterBoss() {
  SetStageSection(SECTION_BOSS_TALK);
  EndHyper(&gPlayer);
  if (Enemy* boss = Place(S3_BOSS, {0.0f, -350.0f})) boss->state = 0;
  StartStoryConversation(L"stage031.txt");
  HoldTheFight();
}

void RunBatsAndBossEntry() {
  const int t = gStage.sectionFrame;
  if (t == 400) gStage.chainTimerRunning = 1;
  if (t >= 265 && t <= 1000 && (t - 265) % 15 == 0) Bat();
  if (t > 1000 && gStage.chainTimerRunning == 1 && gEnemies.empty()) gStage.chainTimerRunning = 0;
  if (t == 1500) EnterBoss();
}

// ---- sections 15 and 12: the boss fight ---------------------------------------------

void StartBossFight() {
  if (gConversationActive) return;
  EnterBossFight();
  gStage.chainInterval = 2;
  RequestMusic(BGM_BOSS3, 1);
  ShowSidePortraits(L".\\model\\SIDE\\side_zuli00.bmp", L".\\model\\SIDE\\side_zuli01.bmp",
                    L".\\model\\SIDE\\side_krila00.bmp", L".\\model\\SIDE\\side_krila00.bmp");
}

// The chairs and fireballs of the last form go down as kills; each is erased
// whatever its destroy answers, and the same index is looked at again.
void DestroyChairsAndFireballs() {
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* e = &gEnemies[static_cast<size_t>(i)];
    if (e->type != S3_ROW_CHAIR && e->type != S3_ROW_FIREBALL) {
      ++i;
      continue;
    }
    Stage3DestroyEnemy(e, DESTROY_KILLED);
    // A destroy that spawns at the front may have moved the record.
    const int at = gEnemies.IndexOf(e, i);
    if (at >= 0) {
      EraseEnemyAt(at);
      i = at;
    }
  }
}

// At the kill the enemies stay; only the lion fades off and the chairs and
// fireballs are shot down with it.
void ClearFieldAfterBossKill() {
  ClearField(CLEAR_BULLETS | CLEAR_MISSILES | CLEAR_LASERS | CLEAR_HIT_ZONES);
  // The lion is always out by the last form's death; a missing one is no harm.
  // Its fading counts its own frames from the kill (the crash of lines at
  // the tenth), so the state starts afresh.
  if (Enemy* lion = FindEnemyByType(S3_ROW_LION)) ChangeState(lion, 900);
  DestroyChairsAndFireballs();
}

}  // namespace

bool Stage3Timeline() {
  switch (gStage.stageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2: RunStage3FirstWaves(); return false;
    case 3: RunStage3SecondWaves(); return false;
    case SECTION_SUB_BOSS: RunMidBossSection(); return false;
    case 7: RunStage3ThirdWaves(); return false;
    case 11: RunBatsAndBossEntry(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_FIGHT: RunBossFightClearingAtKill(ClearFieldAfterBossKill, true); return false;
    case SECTION_BOSS_DOWN: StartClosingTalkWhenStarsAreGone(L"stage033.txt"); return false;
    case SECTION_CLEAR_TALK: TallyAfterClosingTalk(); return false;
    case SECTION_RESULT: return EndAfterResult();
    case SECTION_GAME_OVER: TallyAfterGameOver(); return false;
    default: return false;
  }
}
