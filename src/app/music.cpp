// The music service: one track at a time, changed by request with a fade.
#include <string>

#include "app/config.h"
#include "app/sound.h"
#include "platform/kit.h"

BgmState gBgm = {0, 0, 0, BGM_FADE_FULL, -1};

const wchar_t* gBgmFiles[BGM_COUNT] = {};
int32_t gBgmLoopStart[BGM_COUNT] = {};
const float gBgmVolumeTable[11] = {0, 4, 8, 12, 16, 24, 32, 48, 64, 128, 255};

namespace {

struct BgmRow {
  int id;
  const wchar_t* file;
  int32_t loopStart;  // samples, -1 none
};

const BgmRow kBgmRows[] = {
    {BGM_TITLE, L"loop_5.wav", -1},
    {BGM_SETUP, L"loop_92f.wav", -1},
    {BGM_RABBIT_ROOM, L"loop001_loop.wav", 686080},
    {BGM_RECORDS, L"新生活_loop.wav", 2171008},
    {BGM_ENDING, L"tw014_short.wav", -1},
    {BGM_STAGE_CLEAR, L"st016.mp3", -1},
    {BGM_GAME_OVER, L"st010a.mp3", -1},
    {BGM_STAGE1, L"lucky_star_loop.wav", 523776},
    {BGM_BOSS1, L"spmo_blaze_loop.wav", 598912},
    {BGM_STAGE2, L"Fine way_loop.wav", 628576},
    {BGM_BOSS2, L"loop_52.wav", -1},
    {BGM_STAGE3, L"toybox_loop.wav", 1940640},
    {BGM_BOSS3, L"loop_143.wav", -1},
    {BGM_STAGE4, L"starting.mp3", -1},
    {BGM_STAGE4_EVENT, L"loop_8.wav", -1},
    {BGM_BOSS4, L"spmo_oyh_loop.wav", 1023040},
    {BGM_STAGE5, L"pelk_dreamland_loop.wav", -1},
    {BGM_STAGE5_EVENT, L"st008.mp3", -1},
    {BGM_BOSS5, L"pelk_return_to_the_earth_loop.wav", 2299456},
    {BGM_FINAL_BOSS, L"pelk_comeback_loop.wav", 2769216},
};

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
}

}  // namespace

void InitBgmTable() {
  gBgm = {0, 0, 0, BGM_FADE_FULL, -1};
  for (int id = 0; id < BGM_COUNT; ++id) {
    gBgmFiles[id] = nullptr;
    gBgmLoopStart[id] = -1;
  }
  for (const BgmRow& row : kBgmRows) {
    gBgmFiles[row.id] = row.file;
    gBgmLoopStart[row.id] = row.loopStart;
  }
}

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
