// Stage 5's ordinary waves: fighters, gunners, the mid-boss's satellites,
// carriers with their satellites and heavy craft with side guns.
// Their behaviours are still to come; until then each record stays as it is.
#include "stages/stage5.h"

bool UpdateStage5Fighter(Enemy*) { return true; }
bool UpdateStage5OrbitingFighter(Enemy*) { return true; }
bool UpdateStage5HomingFighter(Enemy*) { return true; }
bool UpdateStage5Gunner(Enemy*) { return true; }
bool UpdateStage5OrbitingGunner(Enemy*) { return true; }
bool UpdateStage5Satellite(Enemy*) { return true; }
bool UpdateStage5Carrier(Enemy*) { return true; }
bool UpdateStage5CarrierSatellite(Enemy*) { return true; }
bool UpdateStage5HeavyCraft(Enemy*) { return true; }
bool UpdateStage5SideGun(Enemy*) { return true; }
