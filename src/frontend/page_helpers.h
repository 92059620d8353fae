// Small tests every menu page makes.
#pragma once

#include "app/run_settings.h"
#include "frontend/menu.h"

// The key of the input index went down this frame (or repeated).
inline bool Pressed(int input) { return gMenu.input[input] == KEY_PRESSED; }

inline bool IsConquest() { return gRunSettings.mode == MODE_CONQUEST; }

// value wrapped into 0..count-1.
inline int Wrap(int value, int count) { return (value % count + count) % count; }
