// The Rbit update and draw callbacks of every formation, which the formation
// table stores by id: the heroine's update calls the current formation's
// update once per game step, her drawing calls its draw callback.
#pragma once

#include <vector>

struct Player;

// Fixed shapes around the heroine.
void UpdateFormationFront(Player* player);
void UpdateFormationRia(Player* player);
void UpdateFormationObit(Player* player);
void UpdateFormationFire(Player* player);
void UpdateFormationSupport(Player* player);
void UpdateFormationShell(Player* player);
void UpdateFormationTwinCannon(Player* player);
void UpdateFormationThreeWay(Player* player);
void UpdateFormationBack(Player* player);
void UpdateFormationWall(Player* player);
void UpdateFormationTwinTail(Player* player);
void UpdateFormationNiagara(Player* player);
void UpdateFormationWing(Player* player);
void UpdateFormationCross(Player* player);
void UpdateFormationWave(Player* player);
void UpdateFormationChild(Player* player);
// The formations without Rbits: every unit hidden, none lost.
void UpdateFormationEmpty(Player* player);

// Steered, turning and stationary shapes, and the final formation.
void UpdateFormationUmbrella(Player* player);
void UpdateFormationParasol(Player* player);
void UpdateFormationShield(Player* player);
void UpdateFormationChainsaw(Player* player);
void UpdateFormationScissors(Player* player);
void UpdateFormationSword(Player* player);
void UpdateFormationBringer(Player* player);
void UpdateFormationTrap(Player* player);
void UpdateFormationCatapult(Player* player);
void UpdateFormationHalo(Player* player);
void UpdateFormationWiper(Player* player);
void UpdateFormationFinal(Player* player);

// The stage-5 final form's hand-over: ends the hyper, then (unless the
// heroine is down) flies all twelve units into the final formation of slot 3.
void EnterFinalFormation(Player* player);

// Draw callbacks. While the hyper runs (always, for the final formation)
// every active unit draws an aura at a random turn; while the pause menu is
// open the turn of the last drawn frame is reused and nothing is drawn from
// the shared generator, so a pause never shifts the random sequence.
void DrawRbits(Player* player, std::vector<int>* pictures);
void DrawCatapultRbits(Player* player, std::vector<int>* pictures);
void DrawFinalRbits(Player* player, std::vector<int>* pictures);
void DrawNoRbits(Player* player, std::vector<int>* pictures);
