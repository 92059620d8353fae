// Creates a file that must not replace anything: the bytes go to a temporary
// file beside it, are flushed to disk, and only then take the final name,
// which fails when a file of that name exists by then.
#pragma once

#include <cstddef>
#include <string>

// False when the file exists already or any step fails; a failure leaves no
// file behind under either name.
bool WriteNewFile(const std::wstring& gamePath, const void* data, size_t size);
