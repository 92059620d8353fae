// Stage 5's music and the sound-effect slots it fills: the names its
// content plays them by. Its record (stage5_definition.cpp) lists the files.
#pragma once

// Its tracks, numbered after the shared ones and the earlier stages'.
constexpr int BGM_STAGE5 = 17;
constexpr int BGM_STAGE5_EVENT = 18;
constexpr int BGM_BOSS5 = 19;
constexpr int BGM_FINAL_BOSS = 20;

// Its slots among the stage slots (SE_FIRST_STAGE_ID .. SE_LAST_STAGE_ID).
constexpr int SE_S5_ROCK = 49;
constexpr int SE_S5_BOOM = 50;
constexpr int SE_STAGE_51 = 51;
constexpr int SE_S5_BOMB = 52;
constexpr int SE_S5_SWEEP = 53;
constexpr int SE_S5_BOING = 54;
constexpr int SE_S5_SHIP = 56;
constexpr int SE_STAGE_57 = 57;
