#include "platform/sdl/sdl_backends.h"

#include "platform/backend.h"
#include "platform/kit_memory.h"
#include "platform/media/media.h"
#include "platform/sdl/gl_3d.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_system.h"

namespace {
// Live for the whole process: the kit keeps pointers to them.
GlRender* gSdlRender = nullptr;
Gl3DRender* gSdlRender3D = nullptr;
SdlAudio* gSdlAudio = nullptr;
SdlSystem* gSdlSystem = nullptr;
}  // namespace

void InstallSdlBackends() {
  if (!gSdlRender) {
    KeepFreedMemoryForReuse();
    gSdlRender = new GlRender();
    gSdlAudio = new SdlAudio();
    gSdlSystem = new SdlSystem();
    gSdlRender3D = new Gl3DRender(gSdlRender);
  }
  InstallBackends(gSdlRender, gSdlAudio, gSdlSystem);
  InstallRender3DBackend(gSdlRender3D);
  InstallMediaLibrary();
}

GlRender* SdlRenderBackend() { return gSdlRender; }
SdlAudio* SdlAudioBackend() { return gSdlAudio; }
