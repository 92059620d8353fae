// The sound-effect slots, their per-frame gates and cooldowns.
#include <string>

#include "app/config.h"
#include "app/sound.h"
#include "platform/kit.h"

int32_t gSeHandles[SE_COUNT] = {};
uint8_t gSeReady[SE_COUNT] = {};
int32_t gSeCooldown[SE_COUNT] = {};

namespace {

struct SeRow {
  int id;
  const wchar_t* file;
  int buffers;  // instances that may sound at once
  int stage;    // 0: loaded at start-up, 1..5: loaded at that stage's start
};

const SeRow kSeRows[] = {
    {SE_DECIDE, L"se_ornwick_onepoint16.wav", 1, 0},
    {SE_CANCEL, L"se_ornwick_onepoint26.wav", 1, 0},
    {SE_CURSOR, L"botan_b13.wav", 3, 0},
    {SE_ERROR, L"se_ornwick_onepoint28.wav", 1, 0},
    {SE_AWARD, L"A5_06197.wav", 1, 0},
    {SE_SHOT, L"shot.wav", 3, 0},
    {SE_SHOT_ALT, L"tm2_shoot001.wav", 3, 0},
    {SE_FLASH, L"fls.wav", 1, 0},
    {SE_HYPER_BREAK, L"bar.wav", 1, 0},
    {SE_MISS, L"dam.wav", 1, 0},
    {SE_STAR_GET, L"get.wav", 5, 0},
    {SE_EXTEND, L"1up.wav", 1, 0},
    {SE_RBIT_GAIN, L"up.wav", 1, 0},
    {SE_ENEMY_DESTROY, L"dst.wav", 3, 0},
    {SE_EXPLOSION, L"tm2_bom000.wav", 3, 0},
    {SE_BANG, L"ta_ta_pa-n01.wav", 1, 0},
    {SE_LASER, L"web-beem.wav", 1, 0},
    {SE_BEEP, L"ta_ta_pi01.wav", 3, 0},
    {SE_PATTERN_CHANGE, L"A5_03090.wav", 1, 0},
    {SE_ALARM, L"alarm01（クロマリス）.wav", 1, 0},
    {SE_S1_BOING, L"ta_ta_buyon01.wav", 2, 1},
    {SE_S1_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1, 1},
    {SE_STAGE_25, L"A5_05165.wav", 3, 1},
    {SE_S1_SPARKLE, L"web-kirarinmoog2.wav", 1, 1},
    {SE_STAGE_27, L"A5_05165.wav", 2, 2},
    {SE_S2_CROW, L"CrowA@08.wav", 2, 2},
    {SE_S2_CLOTH, L"ClothC@16.wav", 1, 2},
    {SE_S3_WINGS, L"ani_ge_tori_habataki01.wav", 2, 3},
    {SE_STAGE_31, L"A5_04102.wav", 2, 3},
    {SE_STAGE_32, L"A5_04116.wav", 2, 3},
    {SE_STAGE_33, L"A5_03083.wav", 1, 3},
    {SE_S3_FOOTSTEP, L"ani_fa_kaibutu_foot_b01.wav", 1, 3},
    {SE_S3_ROAR, L"ani_fa_mon02.wav", 1, 3},
    {SE_STAGE_36, L"A5_05169.wav", 1, 3},
    {SE_S3_BOMB, L"bom06.wav", 2, 3},
    {SE_S3_BOMB2, L"web-bom1.wav", 2, 3},
    {SE_STAGE_39, L"A5_05165.wav", 2, 3},
    {SE_STAGE_40, L"A5_03083.wav", 1, 4},
    {SE_STAGE_41, L"A5_04102.wav", 2, 4},
    {SE_S4_BOING, L"ta_ta_buyon01.wav", 1, 4},
    {SE_STAGE_43, L"A5_03071.wav", 1, 4},
    {SE_S4_EXPLOSION, L"explosion.wav", 1, 4},
    {SE_S4_BURST, L"burst00.wav", 3, 4},
    {SE_S4_BOMB, L"bom06.wav", 3, 4},
    {SE_S4_HELICOPTER, L"nori_ge_heri_r02L.wav", 2, 4},
    {SE_S5_ROCK, L"rock.wav", 2, 5},
    {SE_S5_BOOM, L"boom.wav", 2, 5},
    {SE_STAGE_51, L"A5_03071.wav", 1, 5},
    {SE_S5_BOMB, L"bom06.wav", 3, 5},
    {SE_S5_SWEEP, L"synth-sweep2.wav", 1, 5},
    {SE_S5_BOING, L"ta_ta_buyon01.wav", 1, 5},
    {SE_S5_SHIP, L"nori_mi_ship_go.wav", 1, 5},
    {SE_STAGE_57, L"A5_05165.wav", 2, 5},
};

bool ValidSeId(int id) { return id >= 0 && id < SE_COUNT; }

void ReleaseSe(int id) {
  if (gSeHandles[id] == -1) return;
  DeleteHandle(gSeHandles[id]);
  gSeHandles[id] = -1;
}

void LoadSeRows(int stage) {
  for (const SeRow& row : kSeRows) {
    if (row.stage != stage) continue;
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
  LoadSeRows(0);
  ApplySeVolume();
}

void LoadStageSe(int stage) {
  if (stage < 1 || stage > 5) return;
  LoadSeRows(stage);
  ApplySeVolume();
}

void FreeStageSe() {
  for (int id = SE_FIRST_STAGE_ID; id <= SE_LAST_STAGE_ID; ++id) ReleaseSe(id);
}

void ApplySeVolume() {
  const int level = gConfig.seVolume <= 10 ? gConfig.seVolume : 3;
  const int volume = static_cast<int>(level / 10.0 * 255);
  for (int id = 0; id < SE_COUNT; ++id) {
    if (gSeHandles[id] != -1) SetSoundVolume(volume, gSeHandles[id]);
  }
}

bool CanPlaySe(int id) {
  return ValidSeId(id) && gConfig.seVolume != 0 && gSeHandles[id] != -1 && gSeReady[id] == 1;
}

void MarkSePlayed(int id) {
  if (!ValidSeId(id)) return;
  gSeReady[id] = 0;
  gSeCooldown[id] = 0;
}

void PlaySe(int id) {
  if (!CanPlaySe(id)) return;
  PlaySoundHandle(gSeHandles[id], PLAY_TYPE_BACK, 1);
  MarkSePlayed(id);
}

void PlaySeWithCooldown(int id, int frames) {
  if (!CanPlaySe(id) || gSeCooldown[id] != 0) return;
  PlaySoundHandle(gSeHandles[id], PLAY_TYPE_BACK, 1);
  gSeReady[id] = 0;
  gSeCooldown[id] = frames;
}

void OpenSeGates() {
  for (int id = 0; id < SE_COUNT; ++id) {
    gSeReady[id] = 1;
    if (gSeCooldown[id] > 0) gSeCooldown[id] -= 1;
  }
}

void FreeAllSound() {
  for (int id = 0; id < SE_COUNT; ++id) ReleaseSe(id);
  FreeMusic();
}
