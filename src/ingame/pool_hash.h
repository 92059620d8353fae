// The contents of the play field's pools (bullets, hit zones, shots, stars,
// effects, popups, balloons, the weapons' lists, the word letters) fed into the run-state hash, record by record
// and field by field, in pool order.
#pragma once

class RunHasher;

void HashPlayPoolContents(RunHasher* hasher);
// The enemies' missiles, lasers and bullet trails, record by record.
void HashWeaponPoolContents(RunHasher* hasher);
// The letters of the words on screen.
void HashWordLetters(RunHasher* hasher);
