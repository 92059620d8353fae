// Stage 2's music and the sound-effect slots it fills: the names its
// content plays them by. Its record (stage2_definition.cpp) lists the files.
#pragma once

// Its tracks, numbered after the shared ones and the earlier stages'.
constexpr int BGM_STAGE2 = 10;
constexpr int BGM_BOSS2 = 11;

// Its slots among the stage slots (SE_FIRST_STAGE_ID .. SE_LAST_STAGE_ID).
constexpr int SE_STAGE_27 = 27;
constexpr int SE_S2_CROW = 28;
constexpr int SE_S2_CLOTH = 29;
