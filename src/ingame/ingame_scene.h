// The in-game scene: stage start, one of four branches per frame (pause menu,
// running cut-ins, ending, or one game step), the frame drawn in its fixed
// layer order, and stage exit with the switch to the next stage or the menu.
#pragma once

#include "play/player.h"

// The scene function of slot SCENE_GAME.
void RunInGameScene();
// Puts everything that lives for one stage back to its start, each owner by
// its own reset: a fresh stage record (gStage), the heroine, the field's
// pools, the pause menu, the result screen's flags, the screen effects, the
// cut-ins, words, side portraits and conversation. The stage start runs it
// first; tests start from it too. The run record (gRun) comes from
// PrepareRunStart, the stage's pictures and background from InitStage.
void ResetStageState();
// What the heroine starts the stage at this index with: the run record's
// options and the stage's start record (all zero for an index outside the
// record's slots), and the scores of the run's stages before it.
PlayerStart StagePlayerStart(int stageIndex);
// The first frame of a stage (run when the scene's init request is set):
// ResetStageState, then the stage's loads, the fade-in and the seeded generator.
void InitStage();
// Seeds the shared generator with 0, as every stage starts, so each stage
// repeats the same sequence.
void SeedStageRandom();
// Tears the stage down and switches scene by the end reason.
void ExitStage();
// Sets up the run record (gRun) and the run's records for a new run or a
// replay from gRunSettings: their one owner.
void PrepareRunStart();
// One game step: input, every update in its order, collisions, timeline.
void RunGameStep();
void DrawInGameFrame();
// True while the frame shows the HUD (score, lives, chain dial, hyper ring
// and chain count across the top): the stage in play, not its result screen.
bool InGameHudShown();
// Where the notice bar stands over the in-game frame: while the HUD shows, low
// over the field, where nothing the player reads is drawn; else at the top,
// as over every other scene.
int InGameNoticeYOffset();
