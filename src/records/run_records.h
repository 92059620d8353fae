// The records that live for one run: the run's settings, its replay record
// and input words, the result screen, the tally's outcome and the stage
// scores, and the saves the stage's end still owes. The program-long records
// (system data, rankings, slots, Conquest saves) are in save_files.h.
#pragma once

// Puts every one of them back to its value before any run.
void ResetRunRecords();
// The run start's part: no result screen, tally outcome, stage scores or
// owed saves are left from an earlier run. The replay record and its words
// are the run start's to write (a live run) or were loaded with the replay.
void StartRunRecords();
