// The ending and staff roll shown over the frozen field after the last stage.
#pragma once

#include <cstdint>

// 1 while the ending runs.
extern uint8_t gEndingActive;

void StartEnding();
// One ending step; the in-game scene calls it up to three times a frame.
void UpdateEnding();
void DrawEnding();
// Releases the ending's pictures, stops its music and clears gEndingActive.
void FreeEnding();
