// DirectInput key codes to Windows virtual keys, and virtual keys to the
// characters they type, for a US keyboard layout. The key-configuration page
// uses them to tell printable keys from named ones.
#include "platform/kit.h"

namespace {

struct KeyCodeToVirtualKey {
  int keyCode;
  int virtualKey;
};

// Codes without an entry have no virtual key.
const KeyCodeToVirtualKey kVirtualKeys[] = {
    {0x01, 0x1B},  // Esc
    {0x02, '1'},  {0x03, '2'},  {0x04, '3'},  {0x05, '4'},  {0x06, '5'},  {0x07, '6'}, {0x08, '7'}, {0x09, '8'},
    {0x0A, '9'},  {0x0B, '0'},  {0x0C, 0xBD},  // -
    {0x0D, 0xBB},                              // =
    {0x0E, 0x08},                              // Backspace
    {0x0F, 0x09},                              // Tab
    {0x10, 'Q'},  {0x11, 'W'},  {0x12, 'E'},  {0x13, 'R'},  {0x14, 'T'},  {0x15, 'Y'}, {0x16, 'U'}, {0x17, 'I'},
    {0x18, 'O'},  {0x19, 'P'},  {0x1A, 0xDB},  // [
    {0x1B, 0xDD},                              // ]
    {0x1C, 0x0D},                              // Enter
    {0x1D, 0xA2},                              // Left Ctrl
    {0x1E, 'A'},  {0x1F, 'S'},  {0x20, 'D'},  {0x21, 'F'},  {0x22, 'G'},  {0x23, 'H'}, {0x24, 'J'}, {0x25, 'K'},
    {0x26, 'L'},  {0x27, 0xBA},  // ;
    {0x28, 0xDE},                // '
    {0x29, 0xC0},                // `
    {0x2A, 0xA0},                // Left Shift
    {0x2B, 0xDC},                // backslash
    {0x2C, 'Z'},  {0x2D, 'X'},  {0x2E, 'C'},  {0x2F, 'V'},  {0x30, 'B'},  {0x31, 'N'}, {0x32, 'M'}, {0x33, 0xBC},  // ,
    {0x34, 0xBE},                                                                                                  // .
    {0x35, 0xBF},                                                                                                  // /
    {0x36, 0xA1},                                                          // Right Shift
    {0x37, 0x6A},                                                          // Numpad *
    {0x38, 0xA4},                                                          // Left Alt
    {0x39, 0x20},                                                          // Space
    {0x3A, 0x14},                                                          // Caps Lock
    {0x3B, 0x70}, {0x3C, 0x71}, {0x3D, 0x72}, {0x3E, 0x73}, {0x3F, 0x74},  // F1..F5
    {0x40, 0x75}, {0x41, 0x76}, {0x42, 0x77}, {0x43, 0x78}, {0x44, 0x79},  // F6..F10
    {0x45, 0x90},                                                          // Num Lock
    {0x46, 0x91},                                                          // Scroll Lock
    {0x47, 0x67}, {0x48, 0x68}, {0x49, 0x69},                              // Numpad 7 8 9
    {0x4A, 0x6D},                                                          // Numpad -
    {0x4B, 0x64}, {0x4C, 0x65}, {0x4D, 0x66},                              // Numpad 4 5 6
    {0x4E, 0x6B},                                                          // Numpad +
    {0x4F, 0x61}, {0x50, 0x62}, {0x51, 0x63},                              // Numpad 1 2 3
    {0x52, 0x60},                                                          // Numpad 0
    {0x53, 0x6E},                                                          // Numpad .
    {0x56, 0xE2},                                                          // the extra key beside Left Shift
    {0x57, 0x7A}, {0x58, 0x7B},                                            // F11, F12
    {0x64, 0x7C}, {0x65, 0x7D}, {0x66, 0x7E},                              // F13..F15
    {0x70, 0x15},                                                          // Kana
    {0x79, 0x1C},                                                          // Convert
    {0x7B, 0x1D},                                                          // No convert
    {0x90, 0xB1},                                                          // previous track
    {0x99, 0xB0},                                                          // next track
    {0x9C, 0x0D},                                                          // Numpad Enter
    {0x9D, 0xA3},                                                          // Right Ctrl
    {0xA0, 0xAD},                                                          // mute
    {0xA1, 0xB7},                                                          // calculator
    {0xA2, 0xB3},                                                          // play / pause
    {0xA4, 0xB2},                                                          // media stop
    {0xAE, 0xAE},                                                          // volume down
    {0xB0, 0xAF},                                                          // volume up
    {0xB2, 0xAC},                                                          // browser home
    {0xB5, 0x6F},                                                          // Numpad /
    {0xB7, 0x2C},                                                          // Print Screen
    {0xB8, 0xA5},                                                          // Right Alt
    {0xC5, 0x13},                                                          // Pause
    {0xC7, 0x24},                                                          // Home
    {0xC8, 0x26},                                                          // Up
    {0xC9, 0x21},                                                          // Page Up
    {0xCB, 0x25},                                                          // Left
    {0xCD, 0x27},                                                          // Right
    {0xCF, 0x23},                                                          // End
    {0xD0, 0x28},                                                          // Down
    {0xD1, 0x22},                                                          // Page Down
    {0xD2, 0x2D},                                                          // Insert
    {0xD3, 0x2E},                                                          // Delete
    {0xDB, 0x5B},                                                          // Left Windows
    {0xDC, 0x5C},                                                          // Right Windows
    {0xDD, 0x5D},                                                          // Menu
    {0xDF, 0x5F},                                                          // Sleep
    {0xE5, 0xAA}, {0xE6, 0xAB}, {0xE7, 0xA8}, {0xE8, 0xA9},                // browser keys
    {0xE9, 0xA7}, {0xEA, 0xA6}, {0xEC, 0xB4},                              // mail
    {0xED, 0xB5},                                                          // media select
};

struct VirtualKeyToChar {
  int virtualKey;
  int character;
};

// Keys outside letters and digits that type a character.
const VirtualKeyToChar kCharacters[] = {
    {0x08, 0x08}, {0x09, 0x09}, {0x0D, 0x0D}, {0x1B, 0x1B}, {0x20, ' '},  {0x6A, '*'},  {0x6B, '+'}, {0x6D, '-'},
    {0x6E, '.'},  {0x6F, '/'},  {0xBA, ';'},  {0xBB, '='},  {0xBC, ','},  {0xBD, '-'},  {0xBE, '.'}, {0xBF, '/'},
    {0xC0, '`'},  {0xDB, '['},  {0xDC, '\\'}, {0xDD, ']'},  {0xDE, '\''}, {0xE2, '\\'},
};

}  // namespace

int FindVirtualKeyForKeyCode(int keyCode) {
  for (const KeyCodeToVirtualKey& entry : kVirtualKeys) {
    if (entry.keyCode == keyCode) return entry.virtualKey;
  }
  return 0;
}

int MapVirtualKeyToChar(int virtualKey) {
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return virtualKey;
  }
  if (virtualKey >= 0x60 && virtualKey <= 0x69) return '0' + (virtualKey - 0x60);  // numeric pad
  for (const VirtualKeyToChar& entry : kCharacters) {
    if (entry.virtualKey == virtualKey) return entry.character;
  }
  return 0;
}
