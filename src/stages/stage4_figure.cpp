// Stage 4's boss figure: behaviours still to come; until then each record stays as built.
#include "stages/stage4.h"

bool UpdateFigureAnchor(Enemy* /*e*/) { return true; }
bool UpdateFigureBody(Enemy* /*e*/) { return true; }
bool UpdateFigureHead(Enemy* /*e*/) { return true; }
bool UpdateFigureArm(Enemy* /*e*/) { return true; }
bool UpdateHammer(Enemy* /*e*/) { return true; }
bool UpdateShield(Enemy* /*e*/) { return true; }
