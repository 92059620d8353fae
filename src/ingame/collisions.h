// The three collision passes that close every game step, in this order:
// shots against enemies, shots against shootable missiles, and the heroine
// against enemy bullets, missiles and hit zones (hyper break, miss, game over).
#pragma once

void CollideShotsWithEnemies();
void CollideShotsWithMissiles();
void CheckPlayerHit();
