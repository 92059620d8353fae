/*
 * Keeps the opened SDL joysticks in plug-in order, each as a game controller where SDL has a
 * mapping for it, and finds them again by instance id when they are unplugged. ReadXInput counts
 * only the controllers, while ReadDirect indexes every pad; each translates SDL's axes and buttons
 * into the backend's pad structures. Open, Close and HandleEvent keep the list in step with
 * devices coming and going, and unplugging a pad moves the later pads down one place.
 */
#include "platform/sdl/sdl_pads.h"

#include <algorithm>

namespace {

// The four directions take the low bits; buttons start at bit 4 (16 << k).
constexpr int kDirectDown = 0x1, kDirectLeft = 0x2, kDirectRight = 0x4, kDirectUp = 0x8;
// Stick travel (of 1000) past which the stick also sets a direction bit.
constexpr int kDirectionThreshold = 500;

// Integer division truncates toward zero: 32767 gives 1000, 16384 gives 500, and -32768 gives
// -1000 after the clamp.
int ToThousand(Sint16 axis) {
  const int value = axis * 1000 / 32767;
  return std::max(-1000, std::min(1000, value));
}

// -(-32768) does not fit in 16 bits, so the most negative value maps to 32767.
int16_t Negated(Sint16 axis) { return static_cast<int16_t>(axis == -32768 ? 32767 : -axis); }

// Negative values count as released; 32767 gives 255 and 16384 gives 127.
uint8_t Trigger(Sint16 axis) { return static_cast<uint8_t>(std::max(0, static_cast<int>(axis)) * 255 / 32767); }

// The order a controller's buttons have when the same pad answers as a
// DirectInput device.
const SDL_GameControllerButton kDirectButtonOrder[] = {SDL_CONTROLLER_BUTTON_A,
                                                       SDL_CONTROLLER_BUTTON_B,
                                                       SDL_CONTROLLER_BUTTON_X,
                                                       SDL_CONTROLLER_BUTTON_Y,
                                                       SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                       SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                       SDL_CONTROLLER_BUTTON_BACK,
                                                       SDL_CONTROLLER_BUTTON_START,
                                                       SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                       SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                       SDL_CONTROLLER_BUTTON_GUIDE};

// The comparisons are strict, so 500 sets no bit and 501 does. Negative y is up because SDL counts
// y downwards. For example, x = -700 and y = 600 give Left | Down, 0x3.
int StickDirections(int x, int y) {
  int bits = 0;
  if (x < -kDirectionThreshold) bits |= kDirectLeft;
  if (x > kDirectionThreshold) bits |= kDirectRight;
  if (y < -kDirectionThreshold) bits |= kDirectUp;
  if (y > kDirectionThreshold) bits |= kDirectDown;
  return bits;
}

}  // namespace

// A device may be reported both by OpenAll and by an added event, so a pad already held under the
// same instance id is not opened again. When the controller fails to open, the device is opened as
// a plain joystick; if that fails too, it is left out.
void PadSet::Open(int deviceIndex) {
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (const Pad& pad : pads_) {
    if (pad.instance == instance) return;
  }
  Pad pad;
  if (SDL_IsGameController(deviceIndex)) {
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller) pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
  }
  if (!pad.joystick) pad.joystick = SDL_JoystickOpen(deviceIndex);
  if (!pad.joystick) return;
  pad.instance = SDL_JoystickInstanceID(pad.joystick);
  pads_.push_back(pad);
}

void PadSet::Close(SDL_JoystickID instance) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instance != instance) continue;
    // The joystick of a controller belongs to the controller, so only the controller is closed.
    if (it->controller) SDL_GameControllerClose(it->controller);
    else SDL_JoystickClose(it->joystick);
    // Erasing shifts the later pads down, so their DirectInput numbers each drop by one.
    pads_.erase(it);
    return;
  }
}

void PadSet::OpenAll() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

void PadSet::CloseAll() {
  while (!pads_.empty()) Close(pads_.back().instance);
}

void PadSet::HandleEvent(const SDL_Event& event) {
  // For an added event, SDL gives a device index in which; for a removed event, it gives an
  // instance id, which is what each of these calls takes.
  if (event.type == SDL_JOYDEVICEADDED) Open(event.jdevice.which);
  else if (event.type == SDL_JOYDEVICEREMOVED) Close(event.jdevice.which);
}

int PadSet::ReadXInput(int padNumber, XInputPadState* state) const {
  int seen = 0;
  for (const Pad& pad : pads_) {
    // The short circuit means seen counts only controllers, so plain joysticks take no XInput
    // number; padNumber 0 or below never matches.
    if (!pad.controller || ++seen != padNumber) continue;
    SDL_GameController* c = pad.controller;
    *state = XInputPadState();
    // Each index is a bit position of the XInput button word; positions 10 and 11 have no button
    // and always read 0.
    const SDL_GameControllerButton order[16] = {SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                SDL_CONTROLLER_BUTTON_START,
                                                SDL_CONTROLLER_BUTTON_BACK,
                                                SDL_CONTROLLER_BUTTON_LEFTSTICK,
                                                SDL_CONTROLLER_BUTTON_RIGHTSTICK,
                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_INVALID,
                                                SDL_CONTROLLER_BUTTON_INVALID,
                                                SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_B,
                                                SDL_CONTROLLER_BUTTON_X,
                                                SDL_CONTROLLER_BUTTON_Y};
    for (int i = 0; i < 16; ++i) {
      state->buttons[i] = order[i] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, order[i]) ? 1 : 0;
    }
    state->leftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state->rightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    // XInput counts stick y upwards; SDL downwards.
    state->thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    state->thumbLY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    state->thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    state->thumbRY = Negated(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    return 0;
  }
  return -1;
}

bool PadSet::ReadDirect(int pad, PadDigitalState* state) const {
  // Only the low 12 bits count, so 0x1001 and 1 both give index 0; 0 gives -1 and fails.
  const int index = (pad & 0xFFF) - 1;
  if (index < 0 || index >= static_cast<int>(pads_.size())) return false;
  const Pad& p = pads_[static_cast<size_t>(index)];
  *state = PadDigitalState();
  int buttons = 0;
  if (p.controller) {
    SDL_GameController* c = p.controller;
    state->stickX = ToThousand(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    state->stickY = ToThousand(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    state->rightX = ToThousand(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
    state->rightY = ToThousand(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) buttons |= kDirectDown;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) buttons |= kDirectLeft;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) buttons |= kDirectRight;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) buttons |= kDirectUp;
    int k = 0;
    // A takes bit 4 (16) and Guide takes bit 14 (16 << 10).
    for (SDL_GameControllerButton b : kDirectButtonOrder) {
      if (SDL_GameControllerGetButton(c, b)) buttons |= 16 << k;
      ++k;
    }
  } else {
    // A pad SDL has no mapping for: its first four axes are read as two sticks, its first hat as
    // the directions, and up to 16 buttons as bits 4 to 19.
    SDL_Joystick* j = p.joystick;
    const int axes = SDL_JoystickNumAxes(j);
    if (axes > 0) state->stickX = ToThousand(SDL_JoystickGetAxis(j, 0));
    if (axes > 1) state->stickY = ToThousand(SDL_JoystickGetAxis(j, 1));
    if (axes > 2) state->rightX = ToThousand(SDL_JoystickGetAxis(j, 2));
    if (axes > 3) state->rightY = ToThousand(SDL_JoystickGetAxis(j, 3));
    if (SDL_JoystickNumHats(j) > 0) {
      const Uint8 hat = SDL_JoystickGetHat(j, 0);
      if (hat & SDL_HAT_DOWN) buttons |= kDirectDown;
      if (hat & SDL_HAT_LEFT) buttons |= kDirectLeft;
      if (hat & SDL_HAT_RIGHT) buttons |= kDirectRight;
      if (hat & SDL_HAT_UP) buttons |= kDirectUp;
    }
    const int count = std::min(16, SDL_JoystickNumButtons(j));
    for (int k = 0; k < count; ++k) {
      if (SDL_JoystickGetButton(j, k)) buttons |= 16 << k;
    }
  }
  // A pushed stick sets a direction as well; for example, stickX 800 sets Right even with the
  // d-pad released.
  state->buttons = buttons | StickDirections(state->stickX, state->stickY);
  return true;
}
