// The real window, picture, sound and input backends on SDL2 and OpenGL.
#pragma once

// Creates the SDL2/OpenGL backends and installs them in the kit. Call once,
// before InitializeKit.
void InstallSdlBackends();
