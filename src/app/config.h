// The configuration record and its file "game.cfg" in the save folder: 144
// bytes, little-endian, no header; read at start-up, replaced by defaults when
// missing or older than version 1300, written back at every start-up and when
// the configuration page closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/save_folder.h"

constexpr int CONFIG_FILE_SIZE = 144;
constexpr int CONFIG_VERSION = 1300;
constexpr int ACTION_COUNT = 14;
constexpr int PAD_BUTTON_ACTION_COUNT = 10;  // actions 4..13
constexpr int PAD_DIRECTION_COUNT = 4;       // actions 0..3

// In file order; the offsets are those of the stored file.
struct GameConfig {
  int32_t reserved[2];                          // 0: never read, written back as read
  int32_t padButtons[PAD_BUTTON_ACTION_COUNT];  // 8: PadCode of actions 4..13
  int32_t keys[ACTION_COUNT];                   // 48: DirectInput key code of actions 0..13
  uint8_t fullScreen;                           // 104: 1 full screen 800x600, 0 window
  uint8_t colorDepth32;                         // 105: 1 32-bit colour, 0 16-bit
  uint8_t reserved106;
  uint8_t reserved107;
  uint16_t upscaleMode;      // 108: 0 keep 4:3 with bars, 1 stretch
  uint8_t showFps;           // 110
  uint8_t bgmVolume;         // 111: 0..10
  uint8_t seVolume;          // 112: 0..10, 0 = no effects
  uint8_t darkenBackground;  // 113
  uint8_t motionBlur;        // 114
  uint8_t reserved115;
  uint8_t skipDialogue;  // 116
  uint8_t reserved117;
  int16_t windowWidth;   // 118
  int16_t windowHeight;  // 120
  uint8_t reserved122[2];
  int32_t version;                             // 124: valid when >= 1300
  int32_t padDirections[PAD_DIRECTION_COUNT];  // 128: PadCode of actions 0..3
};

extern GameConfig gConfig;

// The configuration as the program holds it before start-up reads
// "game.cfg": an empty record (every field 0, no version) and no unreadable
// file held back from being replaced.
void ResetConfig();

// True when the defaults were used (the first run).
bool LoadOrCreateConfig();
// Reads "game.cfg"; true when it holds version >= 1300, and then gConfig has
// every field the file holds whole and the defaults for the rest (a file cut
// short). A file that is not as the game writes it is told, and its bytes are
// kept beside it before it is written over, or it is left as it is where they
// cannot be (app/stored_file.h).
bool ReadConfigFile();
// Writes gConfig as "game.cfg" (through a temporary file, renamed over the old
// one). Callers do not test the result. Nothing is written while a "game.cfg"
// that exists could not be read at start-up: the player's file is kept.
bool WriteConfigFile();
// The table's defaults (fields without a default are left as they are).
void SetDefaultConfig(GameConfig* config);
// Replaces each field whose stored value the game cannot use (a key code
// outside 0..255, a volume above 10, an unknown upscale mode, an unknown pad
// code, a screen, colour or dialogue-skip flag other than 0 or 1) by its
// default.
void SanitizeConfig(GameConfig* config);

// The stored byte layout of the record.
void EncodeConfig(const GameConfig& config, uint8_t out[CONFIG_FILE_SIZE]);
void DecodeConfig(const uint8_t in[CONFIG_FILE_SIZE], GameConfig* config);
// Decodes only the fields that lie whole within the first `size` bytes; the
// others keep what the record held.
void DecodeConfigPrefix(const uint8_t* in, size_t size, GameConfig* config);
