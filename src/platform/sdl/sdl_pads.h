// Game pads through SDL. Pads SDL knows as game controllers answer as XInput
// pads; every joystick, those included, answers as a DirectInput pad. Pads
// come and go while the game runs.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend.h"

class PadSet {
 public:
  void OpenAll();
  void CloseAll();
  // Follows pads being plugged in and out.
  void HandleEvent(const SDL_Event& event);
  // padNumber 1 is the first controller. 0 when it answered, -1 otherwise.
  int ReadXInput(int padNumber, XInputPadState* state) const;
  // pad 1 (or 0x1001) is the first joystick.
  bool ReadDirect(int pad, PadDigitalState* state) const;
  int Count() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
  };
  void Open(int deviceIndex);
  void Close(SDL_JoystickID instance);
  std::vector<Pad> pads_;
};
