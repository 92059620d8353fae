// The real window, picture, sound and input backends on SDL2 and OpenGL.
#pragma once

class GlRender;
class SdlAudio;

// Creates the SDL2/OpenGL backends and installs them in the kit, with the
// media library's picture and model decoders. Call once, before InitializeKit.
void InstallSdlBackends();

// The game must be seen: true when the video runs on a display. SDL falls
// back to drivers that draw nowhere (offscreen, dummy) when there is none;
// those are taken only when the user asked for one through SDL_VIDEODRIVER
// (tools and tests do). Otherwise it says on stderr that no display was
// found and how to give one, and returns false. Call after
// InstallSdlBackends, before the program takes any lock or touches any file.
bool FindGameDisplay();

// The installed backends (null before InstallSdlBackends), for the 3D pass,
// benchmarks and tests that need more than the kit's operations.
GlRender* SdlRenderBackend();
SdlAudio* SdlAudioBackend();
