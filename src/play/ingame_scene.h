// The in-game scene: stage start, one of four branches per frame (pause menu,
// running cut-ins, ending, or one game step), the frame drawn in its fixed
// layer order, and stage exit with the switch to the next stage or the menu.
#pragma once

// The scene function of slot SCENE_GAME.
void RunInGameScene();
// The first frame of a stage (run when the scene's init request is set).
void InitStage();
// Tears the stage down and switches scene by the end reason.
void ExitStage();
// Sets up the run record for a new run or a replay from gRunSettings.
void PrepareRunStart();
// One game step: input, every update in its order, collisions, timeline.
void RunGameStep();
void DrawInGameFrame();
