// Music and sound effects. Music is requested by writing gBgm.requested and
// gBgm.loop (or RequestBgm); the music service fades the old track out over
// 128 frames and starts the new one. Sound effects sit in 59 numbered slots;
// each starts at most once per frame (its gate) and optionally not again for a
// number of frames (its cooldown).
#pragma once

#include <cstdint>

#include "app/row_list.h"

enum BgmId {
  BGM_NONE = 0,
  BGM_TITLE = 1,
  BGM_SETUP = 2,
  BGM_RABBIT_ROOM = 3,
  BGM_RECORDS = 4,
  BGM_ENDING = 5,
  BGM_STAGE_CLEAR = 6,
  BGM_GAME_OVER = 7,
  BGM_STAGE1 = 8,
  BGM_BOSS1 = 9,
  BGM_STAGE2 = 10,
  BGM_BOSS2 = 11,
  BGM_STAGE3 = 12,
  BGM_BOSS3 = 13,
  BGM_STAGE4 = 14,
  BGM_STAGE4_EVENT = 15,
  BGM_BOSS4 = 16,
  BGM_STAGE5 = 17,
  BGM_STAGE5_EVENT = 18,
  BGM_BOSS5 = 19,
  BGM_FINAL_BOSS = 20,
};
constexpr int BGM_COUNT = 21;
constexpr int BGM_FADE_FULL = 128;
constexpr int BGM_FLAG_RESTART = 2;
constexpr int BGM_FLAG_LOOP = 4;

struct BgmState {
  int32_t current;    // BgmId playing (0 = none)
  int32_t requested;  // BgmId wanted
  uint8_t loop;       // 1 = loop the requested track, 0 = play it once
  int32_t fade;       // frames, 128 = full
  int32_t handle;     // sound handle, -1 = none
};
extern BgmState gBgm;

// File names in ".\bgm\" (null for BGM_NONE) and loop starts in samples (-1 none).
extern const wchar_t* const gBgmFiles[BGM_COUNT];
extern const int32_t gBgmLoopStart[BGM_COUNT];
extern const float gBgmVolumeTable[11];

enum SeId {
  SE_DECIDE = 1,
  SE_CANCEL = 2,
  SE_CURSOR = 3,
  SE_ERROR = 4,
  SE_AWARD = 5,
  SE_SHOT = 6,
  SE_SHOT_ALT = 7,
  SE_FLASH = 8,
  SE_HYPER_BREAK = 9,
  SE_MISS = 10,
  SE_STAR_GET = 11,
  SE_EXTEND = 12,
  SE_RBIT_GAIN = 13,
  SE_ENEMY_DESTROY = 14,
  SE_EXPLOSION = 15,
  SE_BANG = 16,
  SE_LASER = 18,
  SE_BEEP = 19,
  SE_PATTERN_CHANGE = 20,
  SE_ALARM = 21,
  SE_S1_BOING = 23,
  SE_S1_FOOTSTEP = 24,
  SE_STAGE_25 = 25,
  SE_S1_SPARKLE = 26,
  SE_STAGE_27 = 27,
  SE_S2_CROW = 28,
  SE_S2_CLOTH = 29,
  SE_S3_WINGS = 30,
  SE_STAGE_31 = 31,
  SE_STAGE_32 = 32,
  SE_STAGE_33 = 33,
  SE_S3_FOOTSTEP = 34,
  SE_S3_ROAR = 35,
  SE_STAGE_36 = 36,
  SE_S3_BOMB = 37,
  SE_S3_BOMB2 = 38,
  SE_STAGE_39 = 39,
  SE_STAGE_40 = 40,
  SE_STAGE_41 = 41,
  SE_S4_BOING = 42,
  SE_STAGE_43 = 43,
  SE_S4_EXPLOSION = 44,
  SE_S4_BURST = 45,
  SE_S4_BOMB = 46,
  SE_S4_HELICOPTER = 48,
  SE_S5_ROCK = 49,
  SE_S5_BOOM = 50,
  SE_STAGE_51 = 51,
  SE_S5_BOMB = 52,
  SE_S5_SWEEP = 53,
  SE_S5_BOING = 54,
  SE_S5_SHIP = 56,
  SE_STAGE_57 = 57,
};
constexpr int SE_COUNT = 59;
constexpr int SE_FIRST_STAGE_ID = 23;  // ids 23..57 belong to a stage
constexpr int SE_LAST_STAGE_ID = 57;

// One effect's file under ".\se\": its slot and how many instances may
// sound at once. The service holds the table of those every scene uses;
// each stage's record lists its own.
struct SeFile {
  int id;
  const wchar_t* file;
  int buffers;
};

// The effects' state.
extern int32_t gSeHandles[SE_COUNT];   // -1 = empty
extern uint8_t gSeReady[SE_COUNT];     // 1 = may start this frame
extern int32_t gSeCooldown[SE_COUNT];  // frames before PlaySeWithCooldown may start it again

// Music. Puts the service back to silence with nothing requested (the loaded
// track, if any, is not released: FreeMusic does that).
void ResetBgm();
// flags: BGM_FLAG_RESTART restarts the track when it is the current one,
// BGM_FLAG_LOOP loops it.
void RequestBgm(int id, int flags);
void UpdateBgm();
void ApplyBgmVolume();
// Stops and releases the loaded track.
void FreeMusic();

// Sound effects. Empties every slot (without releasing), opens every gate
// and clears every cooldown.
void ResetSeSlots();
// Resets the slots, then loads the effects every scene uses.
void LoadCommonSe();
// Loads a stage's effects (the list of its record) and applies the volume;
// an empty list does nothing.
void LoadStageSe(RowList<SeFile> effects);
// Releases the stage effects (ids 23..57), as stage exit does.
void FreeStageSe();
// Starts the effect when the effect volume is not 0, the slot holds a sound
// and its gate is open; closes the gate and clears the cooldown.
void PlaySe(int id);
// The same, only when the cooldown is 0; sets the cooldown to `frames`.
void PlaySeWithCooldown(int id, int frames);
// True when PlaySe(id) would start the effect now (for play sites that start
// it themselves: they then call MarkSePlayed).
bool CanPlaySe(int id);
void MarkSePlayed(int id);
void ApplySeVolume();
// The scene loop's per-frame step: opens every gate and counts cooldowns down.
void OpenSeGates();
// Shutdown: releases every effect and the music.
void FreeAllSound();
