// The real window, picture, sound and input backends on SDL2 and OpenGL.
#pragma once

class GlRender;
class SdlAudio;

// Creates the SDL2/OpenGL backends and installs them in the kit, with the
// media library's picture and model decoders. Call once, before InitializeKit.
void InstallSdlBackends();

// The installed backends (null before InstallSdlBackends), for the 3D pass,
// benchmarks and tests that need more than the kit's operations.
GlRender* SdlRenderBackend();
SdlAudio* SdlAudioBackend();
