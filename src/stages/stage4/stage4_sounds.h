// Stage 4's music and the sound-effect slots it fills: the names its
// content plays them by. Its record (stage4_definition.cpp) lists the files.
#pragma once

// Its tracks, numbered after the shared ones and the earlier stages'.
constexpr int BGM_STAGE4 = 14;
constexpr int BGM_STAGE4_EVENT = 15;
constexpr int BGM_BOSS4 = 16;

// Its slots among the stage slots (SE_FIRST_STAGE_ID .. SE_LAST_STAGE_ID).
constexpr int SE_STAGE_40 = 40;
constexpr int SE_STAGE_41 = 41;
constexpr int SE_S4_BOING = 42;
constexpr int SE_STAGE_43 = 43;
constexpr int SE_S4_EXPLOSION = 44;
constexpr int SE_S4_BURST = 45;
constexpr int SE_S4_BOMB = 46;
constexpr int SE_S4_HELICOPTER = 48;
