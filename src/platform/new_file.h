// Stored files are written so that a failure never destroys what was there:
// the bytes go to a temporary file beside the final one, are flushed to disk,
// and only then take the final name.
#pragma once

#include <cstddef>
#include <string>

// False when the file exists already or any step fails; a failure leaves no
// file behind under either name.
bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size);

// Writes the file whole, replacing an existing one only once the new bytes
// are safely on disk. False on any failure, with the old file untouched.
bool WriteFileReplacingOld(const std::wstring& gamePath, const void* data, size_t size);
