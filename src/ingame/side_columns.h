// The two decorated side columns beside the field, drawn on every in-game
// frame, paused ones included.
#pragma once

// The two decorated side columns with their scrolling pattern, the side
// portraits and the logos; advances the pattern on every drawn frame.
void DrawSideColumns();

// Phase 0..1 of the side columns' scrolling pattern, kept between frames.
extern float gSidePatternPhase;
