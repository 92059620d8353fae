// The run being set up by the menus and read when a run starts, with the
// game-wide numbering of modes, difficulties and play styles.
#pragma once

#include <cstdint>

// GameMode
constexpr int MODE_NONE = 0;
constexpr int MODE_ARCADE = 1;
constexpr int MODE_CONQUEST = 2;

// Difficulty
constexpr int DIFFICULTY_EASY = 0;
constexpr int DIFFICULTY_NORMAL = 1;
constexpr int DIFFICULTY_HARD = 2;
constexpr int DIFFICULTY_SUPER = 3;
constexpr int DIFFICULTY_COUNT = 4;

// PlayStyle
constexpr int STYLE_ORTHODOX = 1;
constexpr int STYLE_AGGRESSIVE = 2;
constexpr int STYLE_DEFENSIVE = 3;
constexpr int STYLE_MANIAC = 4;

// A player's name: seven letter codes of the name-entry grid (0..25 A..Z,
// 26..35 digits, 36..49 signs, 50 blank, up to 52 in the grid).
constexpr int NAME_LENGTH = 7;
constexpr int NAME_CODE_BLANK = 50;
constexpr int NAME_CODE_MAX = 52;

// The formation id that stands for "no formation": choosing it for any slot
// makes the run fly it in all three.
constexpr int FORMATION_NATURAL = 21;

struct RunSettings {
  int32_t mode;          // GameMode
  int32_t playMode;      // PLAY_LIVE 1, PLAY_REPLAY 2
  int32_t difficulty;    // Difficulty 0..3
  int32_t conquestSave;  // index into gConquestSaves
  int32_t name[NAME_LENGTH];
  int32_t startStage;  // stage index 1..5 the run starts at
  int32_t style;       // PlayStyle 1..4
  uint8_t slow;        // auto-slow option 0/1 (a byte in an int slot)
  uint8_t slowPadding[3];
  int32_t control;        // formation-change mode 0..2
  int32_t formations[3];  // formation ids A, B, C
  uint8_t skipDialogue;   // copy of the configuration's option for the running game
};

extern RunSettings gRunSettings;
