// Stage 4's waves: behaviours still to come; until then each record stays as built.
#include "stages/stage4.h"

bool UpdateDivingGunship(Enemy* /*e*/) { return true; }
bool UpdateStraightDiver(Enemy* /*e*/) { return true; }
bool UpdateSideCrosser(Enemy* /*e*/) { return true; }
bool UpdateLaserGunship(Enemy* /*e*/) { return true; }
bool UpdateDrifter(Enemy* /*e*/) { return true; }
bool UpdateLateDrifter(Enemy* /*e*/) { return true; }
bool UpdateSwooper(Enemy* /*e*/) { return true; }
bool UpdateCarrier(Enemy* /*e*/) { return true; }
bool UpdateTurret(Enemy* /*e*/) { return true; }
bool UpdateJet(Enemy* /*e*/) { return true; }
bool UpdateGunship(Enemy* /*e*/) { return true; }
bool UpdateGunshipGun(Enemy* /*e*/) { return true; }
bool UpdateFallingBomb(Enemy* /*e*/) { return true; }
bool UpdateMidBossDart(Enemy* /*e*/) { return true; }
