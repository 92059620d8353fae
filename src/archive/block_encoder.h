// Writes blocks of the archive's LZ format (see block_decoder.h): the packer
// compresses entries with it, and the decoder reads back exactly this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The whole block, header included. Any input, empty or not, gives a block
// that DecodePackedBlock turns back into the same bytes. Inputs of 4 GiB and
// more do not fit the header; false then.
bool EncodePackedBlock(const uint8_t* data, size_t size, std::vector<uint8_t>* block);
