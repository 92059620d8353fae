// Start-up checks of the game's own files, so that a missing or damaged
// archive or picture is told by name instead of showing as blank pages.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The game's data folders beside the program (".\model" ...), each read
// loose or from the archive named after it.
std::vector<std::wstring> DataFolders();
// One line for each archive beside the program that is neither there as a
// folder of loose files nor opens whole (missing, cut short or damaged).
std::vector<std::wstring> FindArchiveProblems();
// One line for each asset load the kit recorded as failed after `mark`
// (the size of the failed-load record before the loads began).
void AppendFailedLoads(size_t mark, std::vector<std::wstring>* problems);
// Every line on stderr, and one message box with the first of them. The
// game goes on: menus, sound and saves still work and the window can be
// closed as ever, and the player knows which file to restore.
void TellStartupProblems(const std::vector<std::wstring>& problems);
// Without a usable font texts are drawn blank: says so on stderr and on the
// notice bar, which a font without Japanese letters still shows.
void TellFontProblem();
// The models the kit could not load since the last call: one stderr line
// each, with its file and the reason, and one notice naming the first and
// how many more. A stage start calls it once its background is loaded, so a
// stage drawn without its road says why; the scene loop after every frame,
// so a model loaded anywhere else is told too.
void TellFailedModels();
