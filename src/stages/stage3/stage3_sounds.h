// Stage 3's music and the sound-effect slots it fills: the names its
// content plays them by. Its record (stage3_definition.cpp) lists the files.
#pragma once

// Its tracks, numbered after the shared ones and the earlier stages'.
constexpr int BGM_STAGE3 = 12;
constexpr int BGM_BOSS3 = 13;

// Its slots among the stage slots (SE_FIRST_STAGE_ID .. SE_LAST_STAGE_ID).
constexpr int SE_S3_WINGS = 30;
constexpr int SE_STAGE_31 = 31;
constexpr int SE_STAGE_32 = 32;
constexpr int SE_STAGE_33 = 33;
constexpr int SE_S3_FOOTSTEP = 34;
constexpr int SE_S3_ROAR = 35;
constexpr int SE_STAGE_36 = 36;
constexpr int SE_S3_BOMB = 37;
constexpr int SE_S3_BOMB2 = 38;
constexpr int SE_STAGE_39 = 39;
