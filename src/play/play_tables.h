// The play field's tables, in the order start-up builds them: the formation
// table (which start-up builds early, before the save files that read it),
// then the stage tables: the play styles, the enemy tables, the part curves,
// the shot kinds, the bullet, missile, laser and bullet-trail tables, and the
// background and cut-in tables.
#pragma once

// The stage tables alone, as start-up builds them after the announce texts.
void BuildStageTables();

// Everything, for the headless runs of tests and benchmarks.
void BuildPlayTables();
