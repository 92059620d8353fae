// The compressed forms of .x model files ("tzip", "bzip"): after the 16-byte
// header, the unpacked size of the whole, then blocks, each its unpacked
// length, its packed length counting the "CK" that follows, "CK" and raw
// deflate data that may refer back into the block before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// More than any model the game draws unpacks to (those unpack to well under
// a megabyte). A packed file of tens of kilobytes can unpack to this, and
// the reader's records may take a few times the body (x_parse.cpp), so this
// bounds what such a file makes the reader hold to tens of megabytes.
constexpr size_t X_MAX_UNPACKED_SIZE = 4u << 20;

// The body the blocks unpack to (the text or binary form without its
// header), in `body`. False, with the reason in `refusal`, when a block is
// cut short, does not inflate or unpacks to more than it declares, or the
// body would pass X_MAX_UNPACKED_SIZE.
bool UnpackXBody(const std::vector<uint8_t>& file, std::vector<uint8_t>* body, const char** refusal);
