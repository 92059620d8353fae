// The records that live for one run: the run's settings, its replay record
// and input words, the result screen, the tally's outcome and the stage
// scores, and the saves the stage's end still owes.
#pragma once

// Puts every one of them back to its value before any run.
void ResetRunRecords();
