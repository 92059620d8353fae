// The compressed forms of .x model files ("tzip", "bzip"): after the 16-byte
// header, the unpacked size of the whole, then blocks, each its unpacked
// length, its packed length counting the "CK" that follows, "CK" and raw
// deflate data that may refer back into the block before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// More than any model the game draws unpacks to (those unpack to well under
// a megabyte): a file of tiny blocks cannot make the reader hold gigabytes.
constexpr size_t X_MAX_UNPACKED_SIZE = 16u << 20;

// The body the blocks unpack to (the text or binary form without its
// header), in `body`. False when a block is cut short, does not inflate or
// unpacks to more than it declares, or the body would pass
// X_MAX_UNPACKED_SIZE.
bool UnpackXBody(const std::vector<uint8_t>& file, std::vector<uint8_t>* body);
