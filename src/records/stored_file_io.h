// Reading and writing the records' files in the save folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class StoredRead {
  kLoaded,      // the bytes were read (possibly fewer than a record holds)
  kMissing,     // no such file: the caller may create it with defaults
  kUnreadable,  // it exists but cannot be read: never overwrite it
};

// Reads at most `maxBytes` of the file.
StoredRead ReadStoredFile(const std::wstring& path, size_t maxBytes, std::vector<uint8_t>* out);
// Replaces the file through a temporary one; the old file stays whole on failure.
bool WriteStoredFile(const std::wstring& path, const std::vector<uint8_t>& bytes);
