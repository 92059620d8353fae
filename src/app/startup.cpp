/*
 * Starts the kit, presents blank frames every 16 ms until messages stop, then shuts down.
 */
#include "app/startup.h"

#include "platform/kit.h"

int WinMain() {
  if (InitializeKit() != 0) return -1;
  while (ProcessWindowMessages() == 0) {
    ClearScreen();
    PresentFrame();
    WaitMilliseconds(16);
  }
  ShutdownKit();
  return 0;
}
