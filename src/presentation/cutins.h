// Boss cut-ins: short picture sequences that freeze play while a boss shows
// itself. Each cut-in is four functions; each stage's record lists its own
// (play/stage_definition.h) under numbers counted across every stage, by
// which its content starts them.
#pragma once

#include <cstdint>
#include <vector>

using CutinFunction = void (*)();
// True while the cut-in goes on; false once it has ended and freed its pictures.
using CutinUpdateFunction = bool (*)();

struct CutinFunctions {
  CutinFunction start;
  CutinFunction free;
  CutinUpdateFunction update;
  CutinFunction draw;
};

// One past the highest cut-in number any stage holds.
int CutinCount();
// The functions of cut-in `id`, null for a number no stage holds.
const CutinFunctions* FindCutin(int id);

// At least one cut-in runs: the in-game scene runs no game step while set.
extern uint8_t gCutinRunning;
// A flag per cut-in number, 1 while it runs; as many as CutinCount(), from
// when the stages are installed (SizeCutinFlags).
extern std::vector<uint8_t> gCutinActive;

// Gives every cut-in number the stages hold a flag, all clear.
void SizeCutinFlags();
// Starts cut-in `index` and freezes play until it ends.
void StartCutin(int index);
// One frame of every running cut-in, in number order; run instead of the game step.
void UpdateCutins();
// Draws every running cut-in, in number order.
void DrawCutins();
// Frees the pictures of every running cut-in (their flags stay).
void FreeRunningCutins();
