// The sound-effect slots, their per-frame gates and cooldowns.
#include <string>

#include "app/config.h"
#include "app/sound.h"
#include "platform/kit.h"

// All zero until ResetSeSlots sets every handle to -1; LoadCommonSe calls it before its first
// load.
int32_t gSeHandles[SE_COUNT] = {};
uint8_t gSeReady[SE_COUNT] = {};
int32_t gSeCooldown[SE_COUNT] = {};

namespace {

// Loaded at start-up; each stage's own are in its record.
const SeFile kCommonSe[] = {
    {SE_DECIDE, L"se_ornwick_onepoint16.wav", 1},
    {SE_CANCEL, L"se_ornwick_onepoint26.wav", 1},
    {SE_CURSOR, L"botan_b13.wav", 3},
    {SE_ERROR, L"se_ornwick_onepoint28.wav", 1},
    {SE_AWARD, L"A5_06197.wav", 1},
    {SE_SHOT, L"shot.wav", 3},
    {SE_SHOT_ALT, L"tm2_shoot001.wav", 3},
    {SE_FLASH, L"fls.wav", 1},
    {SE_HYPER_BREAK, L"bar.wav", 1},
    {SE_MISS, L"dam.wav", 1},
    {SE_STAR_GET, L"get.wav", 5},
    {SE_EXTEND, L"1up.wav", 1},
    {SE_RBIT_GAIN, L"up.wav", 1},
    {SE_ENEMY_DESTROY, L"dst.wav", 3},
    {SE_EXPLOSION, L"tm2_bom000.wav", 3},
    {SE_BANG, L"ta_ta_pa-n01.wav", 1},
    {SE_LASER, L"web-beem.wav", 1},
    {SE_BEEP, L"ta_ta_pi01.wav", 3},
    {SE_PATTERN_CHANGE, L"A5_03090.wav", 1},
    {SE_ALARM, L"alarm01（クロマリス）.wav", 1},
};

// Ids 0 to 58; a row or call with any other id is skipped.
bool ValidSeId(int id) { return id >= 0 && id < SE_COUNT; }

void ReleaseSe(int id) {
  if (gSeHandles[id] == -1) return;
  DeleteHandle(gSeHandles[id]);
  gSeHandles[id] = -1;
}

void LoadSeFiles(RowList<SeFile> files) {
  for (const SeFile& row : files) {
    if (!ValidSeId(row.id)) continue;
    ReleaseSe(row.id);  // a slot loaded twice keeps one sound, not a leaked one
    const std::wstring path = std::wstring(L".\\se\\") + row.file;
    gSeHandles[row.id] = LoadSoundFile(path.c_str(), row.buffers);
  }
}

}  // namespace

void ResetSeSlots() {
  for (int id = 0; id < SE_COUNT; ++id) {
    gSeHandles[id] = -1;
    gSeCooldown[id] = 0;
    gSeReady[id] = 1;
  }
}

void LoadCommonSe() {
  ResetSeSlots();
  LoadSeFiles(kCommonSe);
  ApplySeVolume();
}

void LoadStageSe(RowList<SeFile> effects) {
  // Returns before ApplySeVolume, so an empty list leaves every volume as it was.
  if (effects.empty()) return;
  LoadSeFiles(effects);
  ApplySeVolume();
}

void FreeStageSe() {
  for (int id = SE_FIRST_STAGE_ID; id <= SE_LAST_STAGE_ID; ++id) ReleaseSe(id);
}

void ApplySeVolume() {
  // A level above 10 falls back to 3. The level maps onto 0..255 and is truncated: 7 gives 178
  // (from 178.5), 3 gives 76 and 10 gives 255.
  const int level = gConfig.seVolume <= 10 ? gConfig.seVolume : 3;
  const int volume = static_cast<int>(level / 10.0 * 255);
  for (int id = 0; id < SE_COUNT; ++id) {
    if (gSeHandles[id] != -1) SetSoundVolume(volume, gSeHandles[id]);
  }
}

// Playing one frame's requests goes through this check, so a second request for the same id in one
// frame finds the gate closed.
bool CanPlaySe(int id) { return ValidSeId(id) && gConfig.seVolume != 0 && gSeHandles[id] != -1 && gSeReady[id] == 1; }

void MarkSePlayed(int id) {
  if (!ValidSeId(id)) return;
  gSeReady[id] = 0;
  // Clearing the cooldown means a plain PlaySe also cancels a wait left by PlaySeWithCooldown.
  gSeCooldown[id] = 0;
}

void PlaySe(int id) {
  if (!CanPlaySe(id)) return;
  PlaySoundHandle(gSeHandles[id], PLAY_TYPE_BACK, 1);
  MarkSePlayed(id);
}

// The cooldown is counted down once per OpenSeGates. With frames 3 it goes 3, 2, 1, 0, so the
// effect may sound again three frames later. Frames 0 or 1 give no wait beyond the gate.
void PlaySeWithCooldown(int id, int frames) {
  if (!CanPlaySe(id) || gSeCooldown[id] != 0) return;
  PlaySoundHandle(gSeHandles[id], PLAY_TYPE_BACK, 1);
  gSeReady[id] = 0;
  gSeCooldown[id] = frames;
}

void OpenSeGates() {
  for (int id = 0; id < SE_COUNT; ++id) {
    gSeReady[id] = 1;
    // The cooldown stops at 0 and never goes negative.
    if (gSeCooldown[id] > 0) gSeCooldown[id] -= 1;
  }
}

// Releases all 59 slots, common and stage alike, and then the music.
void FreeAllSound() {
  for (int id = 0; id < SE_COUNT; ++id) ReleaseSe(id);
  FreeMusic();
}
