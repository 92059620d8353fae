// Stage 1's music and the sound-effect slots it fills: the names its
// content plays them by. Its record (stage1_definition.cpp) lists the files.
#pragma once

// Its tracks, numbered after the shared ones and the earlier stages'.
constexpr int BGM_STAGE1 = 8;
constexpr int BGM_BOSS1 = 9;

// Its slots among the stage slots (SE_FIRST_STAGE_ID .. SE_LAST_STAGE_ID).
constexpr int SE_S1_BOING = 23;
constexpr int SE_S1_FOOTSTEP = 24;
constexpr int SE_STAGE_25 = 25;
constexpr int SE_S1_SPARKLE = 26;
