// Picture and 3D backends that keep every picture, font and model in the real
// backends but draw nothing: the game runs on them, unchanged, to reach a
// scene quickly, and the real ones take over for the frames that are timed.
#pragma once

#include "platform/backend.h"
#include "platform/backend3d.h"

// Puts the drawless backends in place of the real ones, or the real ones back.
void UseDrawlessBackends(bool drawless);
