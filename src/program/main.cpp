// The game executable: puts the real window, picture, sound and input
// backends in place and runs the program.
#include "platform/sdl/sdl_backends.h"
#include "program/startup.h"

int main() {
  InstallSdlBackends();
  // A game nobody can see would run for ever, holding the instance lock.
  if (!FindGameDisplay()) return 1;
  return WinMain() == 0 ? 0 : 1;
}
