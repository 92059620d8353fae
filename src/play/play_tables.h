// The play field's tables are constant data now (the enemy types, the bullet
// movers, the missile types, the formations, play styles, part curves, shot
// kinds, bullet shapes and cut-ins): start-up has nothing left to build for
// play. These two stay only until start-up, the tests and the benchmarks
// stop calling them.
#pragma once

// What start-up builds for play after the announce texts: nothing.
void BuildStageTables();

// Everything, for the headless runs of tests and benchmarks: nothing.
void BuildPlayTables();
