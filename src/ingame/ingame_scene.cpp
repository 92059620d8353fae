// The in-game scene's frame: exactly one of four branches (pause menu,
// running cut-ins, ending, or one game step), then either stage exit once the
// stage has ended and its fade-out is done, or the draw.
#include "ingame/ingame_scene.h"

#include "app/fade.h"
#include "app/input.h"
#include "app/scene.h"
#include "ingame/collisions.h"
#include "ingame/run_hash.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy_bullets.h"
#include "play/hit_zones.h"
#include "play/pause_menu.h"
#include "play/player.h"
#include "play/popups.h"
#include "play/run_state.h"
#include "play/screen_fx.h"
#include "play/shots.h"
#include "play/stage_definition.h"
#include "play/stars.h"
#include "presentation/conversation.h"
#include "presentation/cutins.h"
#include "presentation/ending.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"
#include "records/replay_file.h"
#include "records/result_screen.h"
#include "weapons/bullet_trails.h"
#include "weapons/lasers.h"
#include "weapons/missiles.h"

namespace {

// Sections in which no replay word is recorded; they only come at a stage's end.
bool RecordsReplayWords(int section) { return section != 0 && section != 20 && section != 21; }

// A replay takes each step's word from the replay and records nothing; a live run reads pad 0 and
// appends the word to the current stage's replay slot, giving one word per game step. It appends
// only in sections that record and for a stage index inside the slots. Either way,
// UpdateInputStates turns the word into gPlayInput, which the rest of the step reads.
void ReadPlayInput() {
  ActionMask word = 0;
  if (gPlayMode == PLAY_REPLAY) {
    word = GetReplayInputWord();
  } else {
    ReadActionMask(0, &word);
    if (RecordsReplayWords(gStageSection) && gStageIndex >= 0 && gStageIndex < STAGE_SLOT_COUNT) {
      gReplayInput[gStageIndex].push_back(word);
    }
  }
  UpdateInputStates(word, &gPlayInput, 0);
}

// The field objects update in this fixed order each step, enemies first; the run hash and replays
// rely on the order staying the same.
void UpdateFieldObjects() {
  UpdateEnemies();
  UpdatePlayerShots();
  UpdateBullets();
  UpdateMissiles();
  UpdateLasers();
  UpdateBulletTrails();
  UpdateStars();
  UpdateEffects();
  UpdateScorePopups();
}

void Collide() {
  // No collision pass runs once the stage has an end reason or while combat is off. The heroine is
  // tested only while hittable, and only after both shot passes.
  if (gEndReason != END_NONE || !gCombatEnabled) return;
  CollideShotsWithEnemies();
  CollideShotsWithMissiles();
  if (gPlayerHittable) CheckPlayerHit();
}

void StartStageFadeOut() {
  gFadeFieldOnly = 1;
  // Game over and all clear clear the field-only flag; every other end reason leaves it set.
  if (gEndReason == END_GAME_OVER || gEndReason == END_ALL_CLEAR) gFadeFieldOnly = 0;
  gFade.type = FADE_OUT;
  gFade.speed = FADE_SPEED_SLOW;
  // Resetting progress and done makes RunInGameScene's exit check (end reason set, fade active and
  // done) wait for this new fade to finish.
  gFade.progress = 0.0f;
  gFade.done = 0;
  gFade.active = 1;
}

void RunTimeline() {
  const StageDefinition* stage = CurrentStageDefinition();
  // Nothing happens with no stage, no timeline callback, or a false return; a true return starts
  // the ending or the fade-out.
  if (stage == nullptr || stage->timeline == nullptr || !stage->timeline()) return;
  // A live all clear runs the ending, which starts its own fade at its end.
  if (gEndReason == END_ALL_CLEAR && gPlayMode == PLAY_LIVE) {
    StartEnding();
  } else {
    StartStageFadeOut();
  }
}

void RunEndingSteps() {
  UpdateEnding();
  // Holding slow or formation cycle (a state above KEY_RELEASED) each adds one more ending update,
  // so the ending can run up to three updates a frame. gEndingActive is checked again because an
  // earlier update may have finished it.
  if (gEndingActive && gPlayUiInput[INPUT_SLOW] > KEY_RELEASED) UpdateEnding();
  if (gEndingActive && gPlayUiInput[INPUT_FORMATION_CYCLE] > KEY_RELEASED) UpdateEnding();
}

}  // namespace

void RunGameStep() {
  ReadPlayInput();
  UpdatePlayer();
  // The hit zones are emptied after the heroine's update and before the field updates, so Collide
  // later in this step sees only zones added after this point.
  ClearHitZones();
  UpdateFieldObjects();
  StepScreenFlash();
  UpdateScreenShake();
  UpdateBalloons();
  UpdateWords();
  UpdateSidePortraits();
  Collide();
  RunTimeline();
  if (gResultScreen.active) UpdateResultScreen();
  if (const StageDefinition* stage = CurrentStageDefinition()) {
    stage->updateBackground();
  }
  StepConversation(&gPlayInput);
  // Both frame counters advance only after every update and the timeline have seen their old
  // values.
  gStageFrame += 1;
  gSectionFrame += 1;
  // The generator is noted after every update that draws from it, so the hash holds exactly where
  // this step left it.
  NoteGameStepRandomState();
  // The menu opens only at the end of a whole step, and only with no end reason, no conversation
  // and pausing enabled.
  if (gEndReason == END_NONE && !gConversationActive && gPauseEnabled) OpenPauseMenu();
}

void RunInGameScene() {
  if (gSceneInitRequest == 1) InitStage();
  ActionMask live = 0;
  ReadActionMask(0, &live);
  // This second, live input record (gPlayUiInput) is read on every frame, replays included; it
  // drives the pause menu and the ending's speed-up, apart from the step input.
  UpdateInputStates(live, &gPlayUiInput, 1);
  // Exactly one branch runs: an open pause menu freezes everything else, running cut-ins move only
  // their own presentation, and the ending replaces the game step.
  if (gPauseMenu.open) {
    UpdatePauseMenu();
  } else if (gCutinRunning) {
    UpdateCutins();
    UpdateWords();
    UpdateSidePortraits();
  } else if (gEndingActive) {
    RunEndingSteps();
  } else {
    RunGameStep();
  }
  // Once an end reason is set and its fade is active and done, the stage is torn down and this
  // frame draws nothing.
  if (gEndReason != END_NONE && gFade.active && gFade.done) {
    ExitStage();
    return;
  }
  DrawInGameFrame();
}
