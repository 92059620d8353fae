// The archive's LZ block format: a 9-byte header (u32 decoded size, u32
// packed size including the header, escape byte) and a body of tokens.
//
// Tokens (e = escape byte): a byte other than e is a literal; e e is the
// literal e; e c (c != e) is a back-reference with d = c - 1 when c > e,
// else d = c. Length = (d >> 3) + 4, or ((d >> 3) | (b << 5)) + 4 when bit 2
// of d is set and one more byte b follows. Distance by d & 3: 0 one byte,
// 1 a u16, 2 a u16 and a byte (bits 16 to 23), each plus 1; 3 the previous
// back-reference's distance plus 1 (0 before the first back-reference).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t PACKED_BLOCK_HEADER_SIZE = 9;
constexpr int PACKED_MIN_MATCH = 4;
constexpr int PACKED_MAX_MATCH = 8195;
constexpr uint32_t PACKED_MAX_DISTANCE = 0x1000000;

// The header's decoded size, or -1 when the block is shorter than its header.
int64_t PackedBlockDecodedSize(const uint8_t* block, size_t blockSize);
// The header's packed size (header included), or -1 as above.
int64_t PackedBlockPackedSize(const uint8_t* block, size_t blockSize);

// Decodes a block into `output` and returns the decoded size, or with a null
// output returns the decoded size without decoding. Returns -1 for a block
// that is malformed: a packed size below 9 or beyond `blockSize`, a decoded
// size above `outputSize`, a token running past the body, a back-reference
// before the output's start, or a body that does not give exactly the
// decoded size. Nothing is ever written outside `output[0, outputSize)`.
int64_t DecodePackedBlock(const uint8_t* block, size_t blockSize, uint8_t* output, size_t outputSize);

// The most bytes a body of `bodySize` bytes can decode to; sizes above it
// are refused before any buffer is allocated.
uint64_t MaxDecodedSizeForBody(uint64_t bodySize);
