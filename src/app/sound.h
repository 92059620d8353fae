// Music and sound effects. Music is requested by writing gBgm.requested and
// gBgm.loop (or RequestBgm); the music service fades the old track out over
// 128 frames and starts the new one. Sound effects sit in 59 numbered slots;
// each starts at most once per frame (its gate) and optionally not again for a
// number of frames (its cooldown).
#pragma once

#include <cstdint>

#include "app/row_list.h"

// The tracks every scene may play. A stage's own tracks are listed in its
// record (play/stage_definition.h) under ids of their own from
// BGM_SHARED_COUNT on: the service tells tracks apart by id alone.
enum BgmId {
  BGM_NONE = 0,
  BGM_TITLE = 1,
  BGM_SETUP = 2,
  BGM_RABBIT_ROOM = 3,
  BGM_RECORDS = 4,
  BGM_ENDING = 5,
  BGM_STAGE_CLEAR = 6,
  BGM_GAME_OVER = 7,
};
constexpr int BGM_SHARED_COUNT = 8;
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

// One track: its file under ".\bgm\" (null for BGM_NONE) and its loop
// start in samples (-1: none).
struct BgmTrack {
  int32_t id;
  const wchar_t* file;
  int32_t loopStart;
};

// The stages' tracks sit above the service: the stage registry installs the
// lookup of them (by id, null for an id no stage holds) when it is installed.
using StageTrackLookup = const BgmTrack* (*)(int id);
void InstallStageTracks(StageTrackLookup lookup);
// The shared track or the stage track with this id, null for none.
const BgmTrack* FindBgmTrack(int id);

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
};
constexpr int SE_COUNT = 59;
// Ids 23..57 belong to the stage being played: each stage names its own
// (stages/stageN/stageN_sounds.h) and lists them in its record.
constexpr int SE_FIRST_STAGE_ID = 23;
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
