// Sound handles, keyboard and pads.
#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"

namespace {
// The kit's volume scale tops at 255; louder requests (up to four times full)
// are passed on as gain so the order of volume levels is kept.
constexpr int kMaxVolume = 1020;

// One entry for each pad button bit (index i is the mask 1 << i), with up to four key codes; -1
// marks an unused slot.
struct PadKeyMapping {
  int keys[4] = {-1, -1, -1, -1};
};
PadKeyMapping gPadKeyMap[20];
// Set by the first InitDefaultPadKeyMap call, so the defaults are written once and never overwrite
// a mapping made later.
bool gPadKeyMapInitialised = false;

// By default the cursor keys, Z, X, C and a few more drive pad 1, as the
// original kit did for games that never change it.
void InitDefaultPadKeyMap() {
  if (gPadKeyMapInitialised) return;
  gPadKeyMapInitialised = true;
  const int defaults[][2] = {{0, 208}, {1, 203}, {2, 205}, {3, 200}, {4, 44},  {5, 45}, {6, 46},
                             {7, 30},  {8, 31},  {9, 32},  {10, 16}, {11, 17}, {12, 1}, {13, 57}};
  // Only the first slot of each listed button is set; its other slots stay -1.
  for (const auto& d : defaults) gPadKeyMap[d[0]].keys[0] = d[1];
}

// Keeps volumes within 0..kMaxVolume: 1500 becomes 1020 and -5 becomes 0.
int ClampVolume(int volume) { return volume < 0 ? 0 : (volume > kMaxVolume ? kMaxVolume : volume); }

// Any failure (null path, unreadable file, backend refusal) gives -1; the backend gets the file's
// whole bytes.
int LoadSoundHandle(const wchar_t* path, int bufferCount) {
  if (!path) return -1;
  std::vector<uint8_t> bytes;
  if (!KitReadWholeFile(path, &bytes)) return -1;
  int id = GetAudioBackend()->CreateSound(bytes, bufferCount);
  if (id < 0) return -1;
  HandleEntry entry;
  entry.kind = HandleKind::Sound;
  entry.backendId = id;
  return NewHandle(entry);
}
}  // namespace

int LoadSoundFile(const wchar_t* path, int bufferCount) {
  const int handle = LoadSoundHandle(path, bufferCount);
  // Only this public entry records the failure, under the path exactly as the caller gave it.
  if (handle == -1) RecordFailedKitLoad(path);
  return handle;
}

int PlaySoundHandle(int handle, int playType, int fromStart) {
  HandleEntry* sound = FindHandle(handle, HandleKind::Sound);
  if (!sound) return -1;
  // Any play type other than PLAY_TYPE_LOOP is passed as not looping, and any nonzero fromStart
  // counts as true.
  GetAudioBackend()->Play(sound->backendId, playType == PLAY_TYPE_LOOP, fromStart != 0);
  return 0;
}

int StopSoundHandle(int handle) {
  HandleEntry* sound = FindHandle(handle, HandleKind::Sound);
  if (!sound) return -1;
  GetAudioBackend()->StopSound(sound->backendId);
  return 0;
}

int SetSoundVolume(int volume, int handle) {
  HandleEntry* sound = FindHandle(handle, HandleKind::Sound);
  if (!sound) return -1;
  GetAudioBackend()->SetVolume(sound->backendId, ClampVolume(volume));
  return 0;
}

int SetSoundLoopStart(int samples, int handle) {
  HandleEntry* sound = FindHandle(handle, HandleKind::Sound);
  if (!sound) return -1;
  // Every negative sample count is passed on as -1.
  GetAudioBackend()->SetLoopStart(sound->backendId, samples < 0 ? -1 : samples);
  return 0;
}

// -1 for an unknown handle, otherwise 1 or 0.
int IsSoundPlaying(int handle) {
  HandleEntry* sound = FindHandle(handle, HandleKind::Sound);
  if (!sound) return -1;
  return GetAudioBackend()->IsPlaying(sound->backendId) ? 1 : 0;
}

bool IsKeyDown(int keyCode) {
  // Out-of-range codes read as up; each call fetches the full key state array just to read one
  // entry.
  if (keyCode < 0 || keyCode >= KEY_CODE_COUNT) return false;
  uint8_t states[KEY_CODE_COUNT];
  GetSystemBackend()->GetKeyStates(states);
  return states[keyCode] != 0;
}

int GetAllKeyStates(uint8_t states[KEY_CODE_COUNT]) {
  GetSystemBackend()->GetKeyStates(states);
  return 0;
}

int ReadXInputPad(int padNumber, XInputPadState* state) {
  if (!state) return -1;
  return GetSystemBackend()->ReadXInput(padNumber, state);
}

int GetPadButtons(int pad) {
  PadDigitalState state;
  // A pad the backend cannot read adds no buttons, though on the merged number the keyboard still
  // can.
  int buttons = GetSystemBackend()->ReadDirectPad(pad, &state) ? state.buttons : 0;
  if (pad == PAD_INPUT_KEY_AND_PAD1) {
    // Defaults go in before reading, so the merged pad works even when SetPadKeyboardMapping is
    // never called.
    InitDefaultPadKeyMap();
    uint8_t keys[KEY_CODE_COUNT];
    GetSystemBackend()->GetKeyStates(keys);
    for (int bit = 0; bit < 20; ++bit) {
      for (int key : gPadKeyMap[bit].keys) {
        // A button bit is set when any of its mapped keys is down: a key held in gPadKeyMap[4]
        // sets 0x10.
        if (key >= 0 && key < KEY_CODE_COUNT && keys[key]) buttons |= 1 << bit;
      }
    }
  }
  return buttons;
}

namespace {
int ReadStick(int pad, int* x, int* y, bool right) {
  PadDigitalState state;
  int sx = 0, sy = 0;
  if (GetSystemBackend()->ReadDirectPad(pad, &state)) {
    sx = right ? state.rightX : state.stickX;
    sy = right ? state.rightY : state.stickY;
  }
  // Only the left stick of the merged pad reads keys, and a key that is down overrides the pad's
  // own value.
  if (!right && pad == PAD_INPUT_KEY_AND_PAD1) {
    // With the merged number the cursor and numeric-pad keys move the stick too.
    uint8_t keys[KEY_CODE_COUNT];
    GetSystemBackend()->GetKeyStates(keys);
    if (keys[203] || keys[75]) sx = -1000;
    // With both keys of an axis down, the later check wins, so the axis reads +1000.
    if (keys[205] || keys[77]) sx = 1000;
    if (keys[200] || keys[72]) sy = -1000;
    if (keys[208] || keys[80]) sy = 1000;
  }
  // Either pointer may be null; the result is 0 even when no pad could be read.
  if (x) *x = sx;
  if (y) *y = sy;
  return 0;
}
}  // namespace

int GetPadStick(int pad, int* x, int* y) { return ReadStick(pad, x, y, false); }
int GetPadRightStick(int pad, int* x, int* y) { return ReadStick(pad, x, y, true); }

int SetPadKeyboardMapping(int pad, int bit, int key1, int key2, int key3, int key4) {
  // Any other pad number is refused with -1.
  if (pad != PAD_INPUT_1) return -1;
  // Defaults are filled in first so the lazy initialisation cannot overwrite this mapping later.
  InitDefaultPadKeyMap();
  // `bit` is the button's mask (0x1 .. 0x80000); find its index.
  for (int index = 0; index < 20; ++index) {
    // Only a single-bit mask matches: 0x10 selects index 4, while 0x3 matches none and gives -1.
    if (bit == (1 << index)) {
      // All four slots are replaced; pass -1 for a slot that should stay unused.
      gPadKeyMap[index].keys[0] = key1;
      gPadKeyMap[index].keys[1] = key2;
      gPadKeyMap[index].keys[2] = key3;
      gPadKeyMap[index].keys[3] = key4;
      return 0;
    }
  }
  return -1;
}
