// A record of the asset loads that failed: every picture, sound, text file
// and model the kit could not load leaves its path here, as the game formed
// it. A load that fails is otherwise silent (the game carries on with a -1
// handle and draws or plays nothing), so a mistyped path would go unseen;
// tests read this list to catch one. Models, which the game loads at each
// stage start, also leave the reason they were refused, for the game to tell.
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
// Empties both records (this one and the models' below).
void ClearFailedKitLoads();

// A model the kit did not load, and why ("missing or unreadable", "cut
// short" ...).
struct FailedModelLoad {
  std::wstring path;
  std::string reason;
};
// Records a model that did not load: its path here and among the failed
// loads above.
void RecordFailedModelLoad(const wchar_t* path, const std::string& reason);
// The models recorded since the last take (or clear), oldest first; the
// record is left empty, so each is told once.
std::vector<FailedModelLoad> TakeFailedModelLoads();
