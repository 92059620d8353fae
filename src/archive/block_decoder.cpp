/*
 * Decodes the archive's LZ blocks. The two size readers only check that a header is present.
 * DecodePackedBlock walks the tokens into a caller's buffer, bounding each token against both the
 * body and the output, and CopyBackReference expands each back-reference. MaxDecodedSizeForBody
 * gives callers a ceiling to test a header's decoded size against before they allocate.
 */
#include "archive/block_decoder.h"

#include <cstring>

#include "archive/archive_format.h"

namespace {

// Copies `length` bytes from `distance` bytes back; an overlapping copy
// repeats the pattern, growing the copied block each time it doubles.
void CopyBackReference(uint8_t* out, size_t position, size_t distance, size_t length) {
  uint8_t* dest = out + position;
  const uint8_t* src = dest - distance;
  if (distance >= length) {
    std::memcpy(dest, src, length);
    return;
  }
  // Overlapping case, e.g. distance 2 and length 7: copies of 2, 2 and then 3 bytes, each from
  // src, since the bytes written after src are the pattern repeated.
  size_t done = 0;
  size_t chunk = distance;
  while (done < length) {
    size_t n = length - done < chunk ? length - done : chunk;
    std::memcpy(dest + done, src, n);
    done += n;
    chunk = done;  // the bytes written so far repeat the pattern from src
  }
}

}  // namespace

int64_t PackedBlockDecodedSize(const uint8_t* block, size_t blockSize) {
  if (!block || blockSize < PACKED_BLOCK_HEADER_SIZE) return -1;
  return LoadU32(block);
}

int64_t PackedBlockPackedSize(const uint8_t* block, size_t blockSize) {
  if (!block || blockSize < PACKED_BLOCK_HEADER_SIZE) return -1;
  return LoadU32(block + 4);
}

uint64_t MaxDecodedSizeForBody(uint64_t bodySize) {
  // The longest back-reference takes three body bytes; literals give one
  // byte per body byte.
  return (bodySize / 3 + 1) * PACKED_MAX_MATCH;
}

int64_t DecodePackedBlock(const uint8_t* block, size_t blockSize, uint8_t* output, size_t outputSize) {
  int64_t decodedSize = PackedBlockDecodedSize(block, blockSize);
  // A null output stops after the header, so the call doubles as a size query; a -1 from a short
  // header passes straight through.
  if (decodedSize < 0 || !output) return decodedSize;
  uint64_t packedSize = LoadU32(block + 4);
  if (packedSize < PACKED_BLOCK_HEADER_SIZE || packedSize > blockSize) return -1;
  if (static_cast<uint64_t>(decodedSize) > outputSize) return -1;
  const uint8_t escape = block[8];
  const uint8_t* in = block + PACKED_BLOCK_HEADER_SIZE;
  const size_t bodySize = static_cast<size_t>(packedSize - PACKED_BLOCK_HEADER_SIZE);
  const size_t total = static_cast<size_t>(decodedSize);
  size_t ip = 0, op = 0;
  size_t previousDistance = 0;
  while (ip < bodySize) {
    uint8_t c = in[ip++];
    // The escape starts a back-reference unless the next byte is the escape again; a lone escape
    // as the body's last byte is refused just below.
    if (c != escape || (ip < bodySize && in[ip] == escape)) {
      if (c == escape) ++ip;  // e e: the literal escape byte
      if (op >= total) return -1;
      output[op++] = c;
      continue;
    }
    if (ip >= bodySize) return -1;
    uint8_t code = in[ip++];
    // Code bytes skip the escape's value, so a code above it is shifted down; e.g. escape 0x10 and
    // code 0x2A give d 0x29: length (0x29 >> 3) + 4 = 9, no extra byte, distance as a u16.
    unsigned d = code > escape ? code - 1u : code;
    size_t length = d >> 3;
    if (d & 4) {
      if (ip >= bodySize) return -1;
      length |= static_cast<size_t>(in[ip++]) << 5;
    }
    length += PACKED_MIN_MATCH;
    size_t distance;
    switch (d & 3) {
      case 0:
        if (bodySize - ip < 1) return -1;
        distance = in[ip] + 1u;
        ip += 1;
        break;
      case 1:
        if (bodySize - ip < 2) return -1;
        distance = LoadU16(in + ip) + 1u;
        ip += 2;
        break;
      case 2:
        if (bodySize - ip < 3) return -1;
        distance = (LoadU16(in + ip) | (static_cast<size_t>(in[ip + 2]) << 16)) + 1u;
        ip += 3;
        break;
      default: distance = previousDistance + 1; break;
    }
    previousDistance = distance;
    // Refuses references that reach before the output's start or past the decoded size, so writes
    // stay within total, which is at most outputSize.
    if (distance > op || length > total - op) return -1;
    CopyBackReference(output, op, distance, length);
    op += length;
  }
  // A body that ends short of the declared size is malformed too.
  return op == total ? decodedSize : -1;
}
