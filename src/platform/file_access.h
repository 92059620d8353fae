// The one door through which the platform reads the game's asset files
// (pictures, sounds, models, text scripts). The archive layer, above the
// platform, installs the reader that serves paths from its archives; until
// it does, and for a program that never does, the plain file is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file by its game path. False when it cannot be opened or read.
bool KitReadWholeFile(const std::wstring& gamePath, std::vector<uint8_t>* out);

// Reads a plain file from the file system only (no archive routing).
bool ReadPlainFileWhole(const std::wstring& gamePath, std::vector<uint8_t>* out);

// A reader of whole files by game path; false when the file cannot be read.
using WholeFileReader = bool (*)(const std::wstring& gamePath, std::vector<uint8_t>* out);
// Makes `reader` the one KitReadWholeFile goes through; null goes back to
// plain files.
void InstallWholeFileReader(WholeFileReader reader);
