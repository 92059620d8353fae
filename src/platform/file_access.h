// The one door through which the platform reads the game's asset files
// (pictures, sounds, models, text scripts). When archive access is switched
// on, opens go through the archive routing; otherwise, and for paths outside
// any archive, the plain file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file by its game path. False when it cannot be opened or read.
bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out);

// Reads a plain file from the file system only (no archive routing).
bool ReadPlainFileWhole(const std::wstring& gamePath, std::vector<uint8_t>* out);
