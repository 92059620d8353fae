// A stage played by a script for the benchmarks: an Arcade run on Super from
// the given stage, and a heroine who shoots all the time, steers under her
// target and starts the hyper when it is ready.
#pragma once

#include <cstddef>

// Sets up the run and switches to the in-game scene (its init request set).
void StartScriptedRun(int stage);
// The keys of one frame, on the headless keyboard.
void ScriptKeys(int frame);
// Everything on the field: enemies, bullets, shots, stars and effects.
size_t FieldObjects();
