// Stage start and stage exit. Start resets the run state, loads the stage's
// pictures, sounds and background and seeds the random generator with 0, so
// every stage repeats the same sequence; exit frees all of it, writes what
// the result screen asked for, carries a live clear over to the next stage
// and switches scene by the end reason.
#include "app/asset_check.h"
#include "app/config.h"
#include "app/fade.h"
#include "app/run_settings.h"
#include "app/scene.h"
#include "app/sound.h"
#include "ingame/ingame_scene.h"
#include "ingame/run_hash.h"
#include "platform/kit.h"
#include "platform/kit_memory.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/field.h"
#include "play/formations.h"
#include "play/hit_zones.h"
#include "play/hud.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/player_draw.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/stage_presentation.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "records/save_files.h"
#include "stages/timeline.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

void LoadStageImages() {
  LoadPlayerImages(&gPlayerImages);
  LoadRbitImages(&gRbitImages);
  LoadEnemyImages(gRun.stageIndex);
  LoadStarImages();
  LoadBulletImages(&gBulletImages);
  LoadMissileImages(&gMissileImages, gRun.stageIndex);
  LoadShotImages(&gShotImages);
  LoadEffectImages();
  LoadLaserImages(&gLaserImages, gRun.stageIndex);
  for (std::vector<int>& pictures : gBulletTrailImages) pictures.clear();
}

void FreeStageImages() {
  FreePlayerImages(&gPlayerImages);
  FreeRbitImages(&gRbitImages);
  FreeEnemyImages();
  FreeBulletImages(&gBulletImages);
  FreeMissileImages(&gMissileImages);
  FreeLaserImages(&gLaserImages);
  FreeBulletTrailImages();
  FreeShotImages(&gShotImages);
  FreeEffectImages();
  FreeHudImages();
}

void RequestStageMusic() {
  const StageDefinition* stage = CurrentStageDefinition();
  const int id = stage != nullptr ? stage->music : BGM_NONE;
  if (id == BGM_NONE) return;
  gBgm.requested = id;
  if (gBgm.current == id) gBgm.current = 0;  // the track starts again
  gBgm.loop = 1;
}

void FreeStageShow() {
  gBalloons.Clear();
  FreeStagePresentation();
  if (const StageDefinition* stage = CurrentStageDefinition()) stage->freeBackground();
}

void WriteRequestedReplay() {
  if (gReplaySavePending) SaveRequestedReplay(gRunSettings.mode == MODE_CONQUEST, gRun.stageIndex);
}

void CarryOverToNextStage() {
  if (gRunSettings.playMode != PLAY_LIVE || gStage.endReason != END_STAGE_CLEAR) return;
  const int next = gRun.stageIndex + 1;
  if (next < 1 || next >= STAGE_SLOT_COUNT) return;
  StageStartState& state = gReplayHeader.stages[next];
  state.startLives = gPlayer.lives;
  state.startRbits = gPlayer.rbitCount;
  state.startExtendIndex = gPlayer.extendIndex;
  state.previousStageScore = gReplayHeader.stages[next - 1].score;
  state.score = 0;
  state.maxChain = 0;
  state.smallStars = 0;
  state.bigStars = 0;
  state.burstStars = 0;
  state.cleared = 0;
}

bool ReplayHasWords(int slot) { return slot >= 0 && slot < STAGE_SLOT_COUNT && gReplayHeader.wordCounts[slot] != 0; }

// Advances the stage index as the end reason says; returns the next scene.
int NextSceneAfterStage() {
  switch (gStage.endReason) {
    case END_ALL_CLEAR: gRun.stageIndex += 1; return SCENE_MENU;
    case END_STAGE_CLEAR:
      gRun.stageIndex += 1;
      if (gRunSettings.playMode == PLAY_LIVE) return SCENE_GAME;
      return ReplayHasWords(gRun.stageIndex) ? SCENE_GAME : SCENE_MENU;
    case END_RETRY: PrepareRunStart(); return SCENE_GAME;
    default: return SCENE_MENU;
  }
}

}  // namespace

PlayerStart StagePlayerStart(int stageIndex) {
  static const StageStartState kNone = {};
  const bool listed = stageIndex >= 0 && stageIndex < STAGE_SLOT_COUNT;
  const StageStartState& stage = listed ? gReplayHeader.stages[stageIndex] : kNone;
  PlayerStart start = {};
  start.lives = stage.startLives;
  start.rbits = stage.startRbits;
  start.extendIndex = stage.startExtendIndex;
  start.changeMode = gReplayHeader.control;
  start.style = gReplayHeader.style;
  start.autoSlow = gReplayHeader.slow;
  for (int slot = 0; slot < 3; ++slot) start.formationIds[slot] = gReplayHeader.formations[slot];
  for (int k = 1; k <= stageIndex - 1 && k < STAGE_SLOT_COUNT; ++k) {
    start.earlierStagesScore += static_cast<uint32_t>(gReplayHeader.stages[k].score);
  }
  return start;
}

void ResetStageState() {
  // The first stage of a run fades in over the whole screen, later ones over the field only.
  StartStageState(gRun.stageIndex != gRunSettings.startStage);
  ResetResultScreenForStage();
  ResetPauseMenu();
  InitPlayer(&gPlayer, 0, StagePlayerStart(gRun.stageIndex));
  // The missiles are left as they are: the last stage's exit emptied them.
  EmptyFieldObjects(0);
  ResetScreenEffectsForStage();
  gBalloons.Clear();
  ResetPresentationForStage();
  ResetAuraAngles();
}

void InitStage() {
  ResetStageState();
  if (const StageDefinition* stage = CurrentStageDefinition()) {
    stage->loadBackground();
    TellFailedModels();
    LoadStageSe(stage->soundEffects);
  }
  LoadStageImages();
  LoadHudImages(gRunSettings.style);
  gSceneInitRequest = 0;
  gFade.type = FADE_IN;
  gFade.active = 1;
  gFade.progress = 0.0f;
  gFade.done = 0;
  gFade.speed = FADE_SPEED_SLOW;
  SeedStageRandom();
  RequestStageMusic();
}

void SeedStageRandom() {
  SeedRandom(0);
  // Until the first step ends, the generator as a step leaves it is the seeded one.
  NoteGameStepRandomState();
}

void ExitStage() {
  FreeStageImages();
  EmptyFieldObjects(1);
  DeleteHandle(gScreenFlash.captureImage, 0);
  gScreenFlash.captureImage = -1;
  FreeStageShow();
  FreeStageSe();
  WriteRequestedReplay();
  CarryOverToNextStage();
  if (gRunSettings.mode == MODE_CONQUEST && gConquestSavePending) StoreConquestProgress();
  // The stage's pictures, sounds and models are gone.
  ReturnFreedMemoryToSystem();
  const int next = NextSceneAfterStage();
  gPrevSceneIndex = SCENE_GAME;
  gSceneIndex = next;
  gSceneInitRequest = 1;
}
