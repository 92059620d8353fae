/*
 * Creates the SDL2/OpenGL backends once for the whole process and installs them, with the media
 * decoders, into the kit. FindGameDisplay then refuses to go on when SDL could only start a driver
 * that draws nowhere, unless the user asked for one.
 */
#include "platform/sdl/sdl_backends.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
  // Only the first call creates the objects; later calls install the same ones again.
  if (!gSdlRender) {
    KeepFreedMemoryForReuse();
    gSdlRender = new GlRender();
    gSdlAudio = new SdlAudio();
    gSdlSystem = new SdlSystem();
    // The 3D renderer is given the 2D renderer it draws through.
    gSdlRender3D = new Gl3DRender(gSdlRender);
  }
  InstallBackends(gSdlRender, gSdlAudio, gSdlSystem);
  InstallRender3DBackend(gSdlRender3D);
  InstallMediaLibrary();
}

bool FindGameDisplay() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string driver = gSdlSystem ? gSdlSystem->VideoDriverName() : std::string();
  const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
  // For example, "dummy" with SDL_VIDEODRIVER unset or empty is refused, while "x11" passes
  // whatever the variable holds.
  if (!driver.empty() && (!drawsNowhere || (asked && *asked))) return true;
  // SDL's error only explains the failure when no driver started at all.
  const std::string sdlError = driver.empty() ? SDL_GetError() : "";
  const std::string why = sdlError.empty() ? std::string() : " (" + sdlError + ")";
  std::fprintf(stderr,
               "Skyvelle - Vortane!! cannot start: no display was found%s. Start it from a desktop session, or set "
               "DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to the display to use.\n",
               why.c_str());
  // Shuts SDL down before the caller gives up.
  if (gSdlSystem) gSdlSystem->Stop();
  return false;
}

GlRender* SdlRenderBackend() { return gSdlRender; }
SdlAudio* SdlAudioBackend() { return gSdlAudio; }
