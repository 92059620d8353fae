// The game executable: puts the real window, picture, sound and input
// backends in place and runs the program.
#include "platform/sdl/sdl_backends.h"
#include "program/startup.h"

int main() {
  InstallSdlBackends();
  return WinMain() == 0 ? 0 : 1;
}
