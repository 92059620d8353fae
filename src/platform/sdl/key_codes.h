// The DirectInput key code of an SDL scancode: the game stores its key
// bindings as DirectInput codes, so the keyboard is read in those numbers.
#pragma once

#include <SDL.h>

// 0 for keys that have no DirectInput code.
int DirectInputCodeOf(SDL_Scancode scancode);
