// The game executable: puts the real window, picture, sound and input
// backends in place and runs the program's start-up.
#include "platform/kit.h"

int main() {
  if (InitializeKit() != 0) return 1;
  while (ProcessWindowMessages() == 0) {
    ClearScreen();
    PresentFrame();
    WaitMilliseconds(16);
  }
  ShutdownKit();
  return 0;
}
