#include "platform/sdl/sdl_backends.h"

#include "platform/backend.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_system.h"

namespace {
// Live for the whole process: the kit keeps pointers to them.
GlRender* gSdlRender = nullptr;
SdlAudio* gSdlAudio = nullptr;
SdlSystem* gSdlSystem = nullptr;
}  // namespace

void InstallSdlBackends() {
  if (!gSdlRender) {
    gSdlRender = new GlRender();
    gSdlAudio = new SdlAudio();
    gSdlSystem = new SdlSystem();
  }
  InstallBackends(gSdlRender, gSdlAudio, gSdlSystem);
}

GlRender* SdlRenderBackend() { return gSdlRender; }
SdlAudio* SdlAudioBackend() { return gSdlAudio; }
