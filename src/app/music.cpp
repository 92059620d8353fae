// The music service: one track at a time, changed by request with a fade.
#include <string>

#include "app/config.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "platform/kit_memory.h"

BgmState gBgm = {0, 0, 0, BGM_FADE_FULL, -1};

// File names under ".\\bgm\\", indexed by BgmId.
const wchar_t* const gBgmFiles[BGM_COUNT] = {
    nullptr,
    L"loop_5.wav",
    L"loop_92f.wav",
    L"loop001_loop.wav",
    L"新生活_loop.wav",
    L"tw014_short.wav",
    L"st016.mp3",
    L"st010a.mp3",
    L"lucky_star_loop.wav",
    L"spmo_blaze_loop.wav",
    L"Fine way_loop.wav",
    L"loop_52.wav",
    L"toybox_loop.wav",
    L"loop_143.wav",
    L"starting.mp3",
    L"loop_8.wav",
    L"spmo_oyh_loop.wav",
    L"pelk_dreamland_loop.wav",
    L"st008.mp3",
    L"pelk_return_to_the_earth_loop.wav",
    L"pelk_comeback_loop.wav",
};
// Samples; -1: the track has no loop point.
const int32_t gBgmLoopStart[BGM_COUNT] = {
    -1,       // BGM_NONE
    -1,       // BGM_TITLE
    -1,       // BGM_SETUP
    686080,   // BGM_RABBIT_ROOM
    2171008,  // BGM_RECORDS
    -1,       // BGM_ENDING
    -1,       // BGM_STAGE_CLEAR
    -1,       // BGM_GAME_OVER
    523776,   // BGM_STAGE1
    598912,   // BGM_BOSS1
    628576,   // BGM_STAGE2
    -1,       // BGM_BOSS2
    1940640,  // BGM_STAGE3
    -1,       // BGM_BOSS3
    -1,       // BGM_STAGE4
    -1,       // BGM_STAGE4_EVENT
    1023040,  // BGM_BOSS4
    -1,       // BGM_STAGE5
    -1,       // BGM_STAGE5_EVENT
    2299456,  // BGM_BOSS5
    2769216,  // BGM_FINAL_BOSS
};
const float gBgmVolumeTable[11] = {0, 4, 8, 12, 16, 24, 32, 48, 64, 128, 255};

namespace {

// The configured level as a table index; a level the table does not hold
// plays at the default level.
float BgmLevelVolume() {
  const int level = gConfig.bgmVolume <= 10 ? gConfig.bgmVolume : 5;
  return gBgmVolumeTable[level];
}

bool ValidBgmId(int id) { return id >= 0 && id < BGM_COUNT; }

void ReleaseTrack() {
  if (gBgm.handle == -1) return;
  StopSoundHandle(gBgm.handle);
  DeleteHandle(gBgm.handle);
  gBgm.handle = -1;
}

void StartTrack(int id) {
  const std::wstring path = std::wstring(L".\\bgm\\") + gBgmFiles[id];
  gBgm.handle = LoadSoundFile(path.c_str(), 1);
  // A loop start of -1 clears the point, so a looped track without one
  // restarts from its beginning.
  if (gBgm.loop == 1 || gBgmLoopStart[id] != -1) SetSoundLoopStart(gBgmLoopStart[id], gBgm.handle);
  gBgm.fade = BGM_FADE_FULL;
  SetSoundVolume(static_cast<int>(BgmLevelVolume() * 4.0), gBgm.handle);
  PlaySoundHandle(gBgm.handle, gBgm.loop == 1 ? PLAY_TYPE_LOOP : PLAY_TYPE_BACK, 0);
  // The last track's samples and what the load read through are free again.
  ReturnFreedMemoryToSystem();
}

}  // namespace

void ResetBgm() { gBgm = {0, 0, 0, BGM_FADE_FULL, -1}; }

void RequestBgm(int id, int flags) {
  if ((flags & BGM_FLAG_RESTART) && gBgm.current == id) gBgm.current = 0;
  gBgm.requested = id;
  gBgm.loop = static_cast<uint8_t>((flags / 4) & 1);
}

void UpdateBgm() {
  if (gBgm.requested == gBgm.current) {
    // A request that came back to the playing track before its fade ended
    // brings the track back up instead of leaving it at the reduced level.
    if (gBgm.handle != -1 && gBgm.fade < BGM_FADE_FULL) {
      gBgm.fade += 1;
      ApplyBgmVolume();
    }
    return;
  }
  if (gBgm.fade > 0) {
    gBgm.fade -= 1;
    if (gBgm.handle != -1) ApplyBgmVolume();
    if (gBgm.fade > 0 && gBgm.current != 0) return;
  }
  ReleaseTrack();
  gBgm.current = gBgm.requested;
  if (gBgm.current == 0) return;
  if (!ValidBgmId(gBgm.current) || !gBgmFiles[gBgm.current]) return;  // no such track: silence
  StartTrack(gBgm.current);
}

void ApplyBgmVolume() {
  if (gBgm.handle == -1) return;
  SetSoundVolume(static_cast<int>(gBgm.fade * 0.03125 * BgmLevelVolume()), gBgm.handle);
}

void FreeMusic() { ReleaseTrack(); }
