// A record of the asset loads that failed: every picture, sound, text file
// and model the kit could not load leaves its path here, as the game formed
// it. A load that fails is otherwise silent (the game carries on with a -1
// handle and draws or plays nothing), so a mistyped path would go unseen;
// tests read this list to catch one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Only the first paths are kept, so a game that loads a missing file every
// frame cannot grow the list without end.
constexpr size_t FAILED_KIT_LOAD_LIMIT = 1000;

// Called by the kit's loads with the path they could not load (null is kept
// as "(no path)").
void RecordFailedKitLoad(const wchar_t* path);
// The paths recorded since the last clear, oldest first.
const std::vector<std::wstring>& FailedKitLoads();
void ClearFailedKitLoads();
