// The list of replay files in the save folder's "replay" folder.
#pragma once

#include <string>
#include <vector>

#include "records/replay_file.h"

constexpr int REPLAY_LIST_LIMIT = 1000;

// Fills both lists (parallel) with the headers and full paths of the replays
// that can be played; false when the folder holds no "*.rpl" at all.
bool ListReplayFiles(std::vector<ReplayHeader>* headers, std::vector<std::wstring>* paths);
// How many "*.rpl" files the last listing left out as damaged (or of
// another version); each was told on stderr the first time.
int DamagedReplayCount();
