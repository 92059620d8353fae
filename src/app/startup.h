// Program start-up, the scene loop and shutdown.
#pragma once

// Runs the whole program; returns its exit code (-1 when the kit fails to start).
int WinMain();
