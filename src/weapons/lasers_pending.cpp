// Stand-ins for the lasers of stages 4 and 5 until they are written: every
// code is treated as one of another stage (kept, harmless, not drawn).
#include "weapons/lasers.h"

bool Stage4UpdateLaser(Laser*) { return true; }
void Stage4DrawLaser(Laser*) {}
bool Stage5UpdateLaser(Laser*) { return true; }
void Stage5DrawLaser(Laser*) {}
