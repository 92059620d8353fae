#include "platform/sdl/sdl_backends.h"

void InstallSdlBackends() {}
