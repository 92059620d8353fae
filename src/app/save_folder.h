// The save folder under the user's documents folder, and whole-file writes
// that never leave a cut file behind.
#pragma once

#include <cstddef>
#include <string>

// The save folder (documents\Quenmar\Skyvelle - Vortane); empty when the
// documents folder could not be found, and then no file is written there.
extern std::wstring gSaveDir;

// "<save folder>\<name>", or empty when there is no save folder.
std::wstring SaveFilePath(const std::wstring& name);

// Creates the publisher and product folders and their "replay" and
// "Screenshots" subfolders under `documents` and sets gSaveDir (left empty
// when `documents` is empty).
void CreateSaveFolders(const std::wstring& documents);

constexpr const wchar_t* SCREENSHOT_FOLDER = L"Screenshots";
constexpr const wchar_t* REPLAY_FOLDER = L"replay";

// Writes a whole file by game path through a temporary file beside it that is
// renamed over the old one, so an interrupted write never leaves a cut file.
// False when nothing was written.
bool WriteFileReplacing(const std::wstring& gamePath, const void* data, size_t size);
