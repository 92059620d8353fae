// Stand-ins for the missiles of stages 3 to 5 until they are written: their
// spawners add nothing, and the callbacks treat every missile as one of a
// foreign stage (kept unmoved, not drawn, only the reward when shot down).
#include "weapons/missile_steps.h"

void Stage3SpawnMissile(int32_t, Point, float, const Enemy*) {}
bool Stage3UpdateMissile(Missile*) { return true; }
void Stage3DrawMissile(Missile*) {}
bool Stage3DestroyMissile(Missile* missile, int playerIndex) { return DestroyMissileQuietly(missile, playerIndex); }
void Stage4SpawnMissile(int32_t, Point, float, const Enemy*) {}
bool Stage4UpdateMissile(Missile*) { return true; }
void Stage4DrawMissile(Missile*) {}
bool Stage4DestroyMissile(Missile* missile, int playerIndex) { return DestroyMissileQuietly(missile, playerIndex); }
void Stage5SpawnMissile(int32_t, Point, float, const Enemy*) {}
bool Stage5UpdateMissile(Missile*) { return true; }
void Stage5DrawMissile(Missile*) {}
bool Stage5DestroyMissile(Missile* missile, int playerIndex) { return DestroyMissileQuietly(missile, playerIndex); }
