// The contents of the play field's pools (bullets, hit zones, shots, stars,
// effects, popups, balloons) fed into the run-state hash, record by record
// and field by field, in pool order.
#pragma once

class RunHasher;

void HashPlayPoolContents(RunHasher* hasher);
