/*
 * Both builders are empty; BuildPlayTables only forwards to BuildStageTables.
 */
#include "play/play_tables.h"

void BuildStageTables() {}

void BuildPlayTables() { BuildStageTables(); }
