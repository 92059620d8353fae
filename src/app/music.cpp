// The music service: one track at a time, changed by request with a fade.
#include <string>

#include "app/config.h"
#include "app/sound.h"
#include "platform/kit.h"
#include "platform/kit_memory.h"

BgmState gBgm = {0, 0, 0, BGM_FADE_FULL, -1};

// The shared tracks, by BgmId.
const BgmTrack kSharedTracks[BGM_SHARED_COUNT] = {
    {BGM_NONE, nullptr, -1},
    {BGM_TITLE, L"loop_5.wav", -1},
    {BGM_SETUP, L"loop_92f.wav", -1},
    {BGM_RABBIT_ROOM, L"loop001_loop.wav", 686080},
    {BGM_RECORDS, L"新生活_loop.wav", 2171008},
    {BGM_ENDING, L"tw014_short.wav", -1},
    {BGM_STAGE_CLEAR, L"st016.mp3", -1},
    {BGM_GAME_OVER, L"st010a.mp3", -1},
};
const float gBgmVolumeTable[11] = {0, 4, 8, 12, 16, 24, 32, 48, 64, 128, 255};

namespace {

StageTrackLookup gStageTrackLookup = nullptr;

// The configured level as a table index; a level the table does not hold
// plays at the default level.
float BgmLevelVolume() {
  const int level = gConfig.bgmVolume <= 10 ? gConfig.bgmVolume : 5;
  return gBgmVolumeTable[level];
}

void ReleaseTrack() {
  if (gBgm.handle == -1) return;
  StopSoundHandle(gBgm.handle);
  DeleteHandle(gBgm.handle);
  gBgm.handle = -1;
}

void StartTrack(const BgmTrack& track) {
  const std::wstring path = std::wstring(L".\\bgm\\") + track.file;
  gBgm.handle = LoadSoundFile(path.c_str(), 1);
  // A loop start of -1 clears the point, so a looped track without one
  // restarts from its beginning.
  if (gBgm.loop == 1 || track.loopStart != -1) SetSoundLoopStart(track.loopStart, gBgm.handle);
  gBgm.fade = BGM_FADE_FULL;
  SetSoundVolume(static_cast<int>(BgmLevelVolume() * 4.0), gBgm.handle);
  PlaySoundHandle(gBgm.handle, gBgm.loop == 1 ? PLAY_TYPE_LOOP : PLAY_TYPE_BACK, 0);
  // The last track's samples and what the load read through are free again.
  ReturnFreedMemoryToSystem();
}

}  // namespace

void InstallStageTracks(StageTrackLookup lookup) { gStageTrackLookup = lookup; }

const BgmTrack* FindBgmTrack(int id) {
  if (id >= 0 && id < BGM_SHARED_COUNT) return &kSharedTracks[id];
  return gStageTrackLookup != nullptr ? gStageTrackLookup(id) : nullptr;
}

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
  const BgmTrack* track = FindBgmTrack(gBgm.current);
  if (track == nullptr || track->file == nullptr) return;  // no such track: silence
  StartTrack(*track);
}

void ApplyBgmVolume() {
  if (gBgm.handle == -1) return;
  SetSoundVolume(static_cast<int>(gBgm.fade * 0.03125 * BgmLevelVolume()), gBgm.handle);
}

void FreeMusic() { ReleaseTrack(); }
