// Stage 4's timeline: the intro words, two wave sections, the mid-boss's
// approach and its three phases while the field's camera pans left, right
// and back, the wait for its group to sink away, the boss's entry with the
// pre-boss talk, and the boss sections of the shared scheme (the fight, the
// boss down, the closing talk, the result), and the game over.
#include <algorithm>

#include "app/sound.h"
#include "platform/kit.h"
#include "play/player.h"
#include "play/run_state.h"
#include "presentation/conversation.h"
#include "presentation/words.h"
#include "stages/boss_sections.h"
#include "stages/stage4/stage4.h"
#include "stages/stage4/stage4_background.h"
#include "stages/stage4/stage4_sounds.h"
#include "stages/timeline.h"

namespace {

// Camera programme of the background: the climb while the mid-boss comes,
// the level flight of the boss fight.
constexpr int32_t kCameraClimb = 200;
constexpr int32_t kCameraLevel = 300;

// ---- section 1 --------------------------------------------------------------------

void RunIntro() {
  ShowIntroWords(WORD_STAGE4);
  if (gStage.sectionFrame >= 200) SetStageSection(2);
}

// ---- section 6: the mid-boss comes --------------------------------------------------

// Its silhouette crosses the field first, in silence, and the camera climbs.
void FlyOver() {
  if (Enemy* e = SpawnStage4TimelineEnemy(S4_SPAWN_FLY_OVER)) {
    e->pos = {0.0f, -400.0f};
    e->speed = 10.0f;
    e->scale = 0.75f;
  }
  RequestMusic(BGM_NONE, 0);
  gStage4Background.cameraPhase = kCameraClimb;
}

void SummonMidBoss() {
  if (Enemy* root = SpawnStage4TimelineEnemy(S4_MIDBOSS)) {
    root->pos = {0.0f, -700.0f};
    root->state = 0;
  }
  gStage.bossLinkActive = 1;
  gStage.chainInterval = 2;
  RequestMusic(BGM_STAGE4_EVENT, 1);
  gStage4Background.swayCue = 1;
}

void RunMidBossApproach() {
  if (gStage.sectionFrame == 150) FlyOver();
  RunStage4BombRain(50, 150, 450);
  if (gStage.sectionFrame == 600) SummonMidBoss();
  if (gStage.sectionFrame == 1200) SetStageSection(7);
}

// ---- sections 7 and 8: the pods ------------------------------------------------------

// One side of the mid-boss: the camera pans toward it while its pod and two
// guns fight, mirrored between the two sections.
struct PodPhase {
  int next;
  float side;   // -1 left, 1 right
  int rows[3];  // the pod and its two guns
};

const PodPhase kLeftPod = {
    8, -1.0f, {S4_ROW_MIDBOSS_LEFT_POD, S4_ROW_MIDBOSS_LEFT_OUTER_GUN, S4_ROW_MIDBOSS_LEFT_INNER_GUN}};
const PodPhase kRightPod = {
    9, 1.0f, {S4_ROW_MIDBOSS_RIGHT_POD, S4_ROW_MIDBOSS_RIGHT_OUTER_GUN, S4_ROW_MIDBOSS_RIGHT_INNER_GUN}};

constexpr float kPanStep = 0.5f;
constexpr float kPanLimit = 250.0f;

void PanToward(float side) {
  if (side < 0.0f && gStage.cameraX > -kPanLimit) gStage.cameraX = std::max(gStage.cameraX - kPanStep, -kPanLimit);
  if (side > 0.0f && gStage.cameraX < kPanLimit) gStage.cameraX = std::min(gStage.cameraX + kPanStep, kPanLimit);
}

// The side held out: its parts still standing fall idle, nobody is paid,
// and the heroine counts one boss passed without hyper.
void TimeOutPodPhase(const PodPhase& phase) {
  gStage.bossFormBroken = 0;
  gStage.bossKilled = 0;
  gStage.chainTimerRunning = 0;
  for (int row : phase.rows) {
    Enemy* part = FindEnemyByType(row);
    if (part != nullptr && part->state != S4_WRECKED) part->state = 0;
  }
  gPlayer.bossesWithoutHyper += 1;
  SetStageSection(phase.next);
  gStage.chainTimerRunning = 0;
}

// A part of the mid-boss is down (its bonus paid): the shots in the air go,
// and the heroine is safe until the next phase lets her be hit again.
void EndMidBossPhase(int next) {
  gStage.bossFormBroken = 0;
  gStage.bossKilled = 0;
  gStage.chainTimerRunning = 0;
  ClearField(CLEAR_BULLETS | CLEAR_MISSILES | CLEAR_HIT_ZONES);
  EndHyper(&gPlayer);
  SetStageSection(next);
  gStage.chainTimerRunning = 0;
  gStage.playerHittable = 0;
}

void RunPodPhase(const PodPhase& phase) {
  if (gStage.sectionFrame == 500) {
    gStage.chainTimerRunning = 1;
    gStage.chainInterval = 2;
  } else if (phase.side > 0.0f && gStage.sectionFrame == 100) {
    gStage.playerHittable = 1;
  }
  PanToward(phase.side);
  if (gStage.sectionFrame >= 4000) TimeOutPodPhase(phase);
  if (CheckBossDefeat()) {
    EndMidBossPhase(phase.next);
    return;
  }
  RunStage4PodPhaseWaves(phase.side);
}

// ---- section 9: the core ---------------------------------------------------------------

void PanBackToCentre() {
  if (gStage.cameraX > 0.0f) gStage.cameraX = std::max(gStage.cameraX - kPanStep, 0.0f);
  if (gStage.cameraX < 0.0f) gStage.cameraX = std::min(gStage.cameraX + kPanStep, 0.0f);
}

// The core is down: the link ends, the sway stops and the music falls silent.
void EndCorePhase() {
  gStage.bossLinkActive = 0;
  EndMidBossPhase(11);
  gStage4Background.swayCue = 0;
  RequestMusic(BGM_NONE, 0);
}

void RunCorePhase() {
  if (gStage.sectionFrame == 1200) {
    gStage.chainTimerRunning = 1;
    gStage.chainInterval = 2;
  } else if (gStage.sectionFrame == 500) {
    gStage.playerHittable = 1;
    ResetLinkDamage();
  }
  PanBackToCentre();
  // The rows below then see frame 0 of the next section, where none fires.
  if (CheckBossDefeat()) EndCorePhase();
  RunStage4CoreWaves();
}

// ---- section 11: the group sinks away, then the boss comes -------------------------

void EnterBoss() {
  SetStageSection(SECTION_BOSS_TALK);
  if (Enemy* boss = SpawnStage4TimelineEnemy(S4_BOSS)) {
    boss->hp = 6000;  // the gauge still measures the row's full hit points
    boss->code = S4_BOSS;
    boss->stateFrame = 0;
    boss->state = 0;
    boss->hittable = 0;
    boss->pos = {300.0f, 0.0f};
  }
  StartStoryConversation(L"stage041.txt");
  gStage.combatEnabled = 0;
  gStage.playerHittable = 1;
  gStage.pauseEnabled = 0;
  gStage.fireEnabled = 0;
}

void RunMidBossExit() {
  // The root has sunk out of the field: whatever it left behind goes too.
  if (gStage.bossKilled == 1) {
    ClearField(CLEAR_ALL);
    gStage.bossKilled = 0;
  }
  if (!gEnemies.empty()) return;
  EnterBoss();
}

// ---- sections 15 and 12: the boss fight ---------------------------------------------

void StartBossFight() {
  if (gStage.sectionFrame <= 250 || gConversationActive) return;
  EnterBossFight();
  gStage.chainInterval = 2;
  RequestMusic(BGM_BOSS4, 1);
  ResetLinkDamage();
  ShowSidePortraits(L".\\model\\SIDE\\side_zuli00.bmp", L".\\model\\SIDE\\side_zuli01.bmp",
                    L".\\model\\SIDE\\side_yuki00.bmp", L".\\model\\SIDE\\side_yuki01.bmp");
  gStage4Background.cameraPhase = kCameraLevel;
}

// The hammers and shields of the last form go down as kills; each is erased
// whatever its destroy answers, and the same index is looked at again.
void DestroyHammersAndShields() {
  for (int i = 0; i < static_cast<int>(gEnemies.size());) {
    Enemy* e = &gEnemies[static_cast<size_t>(i)];
    if (e->type != S4_ROW_HAMMER && e->type != S4_ROW_SHIELD) {
      ++i;
      continue;
    }
    CallStageDestroy(e, DESTROY_KILLED);
    // A destroy that spawns at the front may have moved the record.
    const int at = gEnemies.IndexOf(e, i);
    if (at >= 0) {
      EraseEnemyAt(at);
      i = at;
    }
  }
}

// At the kill the enemies stay; only the figure sinks away and its hammers
// and shields are shot down with the boss.
void ClearFieldAfterBossKill() {
  ClearField(CLEAR_BULLETS | CLEAR_MISSILES | CLEAR_LASERS | CLEAR_HIT_ZONES);
  if (Enemy* figure = FindEnemyByType(S4_ROW_FIGURE)) figure->state = 900;
  DestroyHammersAndShields();
}

}  // namespace

bool Stage4Timeline() {
  switch (gStage.stageSection) {
    case SECTION_INTRO: RunIntro(); return false;
    case 2: RunStage4FirstWaves(); return false;
    case 3: RunStage4SecondWaves(); return false;
    case 6: RunMidBossApproach(); return false;
    case 7: RunPodPhase(kLeftPod); return false;
    case 8: RunPodPhase(kRightPod); return false;
    case 9: RunCorePhase(); return false;
    case 11: RunMidBossExit(); return false;
    case SECTION_BOSS_TALK: StartBossFight(); return false;
    case SECTION_BOSS_TALK_2: ResumeBossFightAfterTalk(); return false;
    case SECTION_BOSS_FIGHT: RunBossFightClearingAtKill(ClearFieldAfterBossKill, false); return false;
    case SECTION_BOSS_DOWN: StartClosingTalkWhenStarsAreGone(L"stage043true.txt"); return false;
    case SECTION_CLEAR_TALK: TallyAfterClosingTalk(); return false;
    case SECTION_RESULT: return EndAfterResult();
    case SECTION_GAME_OVER: TallyAfterGameOver(); return false;
    default: return false;
  }
}
