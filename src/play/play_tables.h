// The play field's tables, built together for the headless runs of tests and
// benchmarks in the order start-up builds them: the formation table, then
// the play styles, the enemy tables, the part curves, the shot kinds, the
// bullet, missile, laser and bullet-trail tables, and the background and
// cut-in tables.
#pragma once

void BuildPlayTables();
