// The play field's tables that start-up still fills, in the order it fills
// them: the enemy tables, the bullet movers and the missile tables. (The
// formations, play styles, part curves, shot kinds, bullet shapes and cut-ins
// are constant data.)
#pragma once

// The stage tables alone, as start-up builds them after the announce texts.
void BuildStageTables();

// Everything, for the headless runs of tests and benchmarks.
void BuildPlayTables();
