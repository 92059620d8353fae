// The stage registry: every stage the game has, by stage index, and the
// weapon steps the play field reaches from below them.
#pragma once

// Installs the list of stage records into the play field's registry
// (play/stage_definition.h) and the bullet trails' cancel into the hyper
// (play/player.h). Every program that plays a stage calls it once before
// the first stage starts: the game's start-up, the tools and the test
// programs.
void InstallStages();
