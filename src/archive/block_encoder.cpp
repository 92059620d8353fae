/*
 * Compresses a buffer into one LZ block by greedy parsing. At each position MatchFinder returns
 * the longest earlier match found along a short hash chain, and TokenWriter emits a literal or a
 * back-reference. Every consumed position then goes into the chains so later data can refer to it.
 * The escape is the input's least frequent byte, and the header is filled in once the body's
 * length is known.
 */
#include "archive/block_encoder.h"

#include "archive/archive_format.h"
#include "archive/block_decoder.h"

namespace {

constexpr int kHashBits = 18;
// Walking a chain is a cache miss per step; a short walk keeps incompressible
// data (most pictures) fast at a small cost in ratio.
constexpr int kMaxChainSteps = 16;
constexpr uint32_t kNoPosition = 0xFFFFFFFFu;

// Match finder over the whole input: a hash of the next four bytes leads to
// the latest earlier position with that hash, and each position to the one
// before it.
struct MatchFinder {
  const uint8_t* data;
  size_t size;
  std::vector<uint32_t> head;
  std::vector<uint32_t> previous;

  MatchFinder(const uint8_t* d, size_t n)
      : data(d), size(n), head(size_t(1) << kHashBits, kNoPosition), previous(n, kNoPosition) {}

  // Multiplicative hash of four bytes, keeping the top 18 bits as an index into head; callers
  // first ensure four bytes remain.
  uint32_t HashAt(size_t pos) const {
    uint32_t v = LoadU32(data + pos);
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  void Insert(size_t pos) {
    if (pos + 4 > size) return;
    uint32_t h = HashAt(pos);
    previous[pos] = head[h];
    head[h] = static_cast<uint32_t>(pos);
  }

  // Longest match at `pos` (0 when shorter than the minimum).
  size_t Find(size_t pos, size_t* distance) const {
    if (pos + PACKED_MIN_MATCH > size) return 0;
    size_t limit = size - pos < PACKED_MAX_MATCH ? size - pos : PACKED_MAX_MATCH;
    size_t best = 0;
    uint32_t candidate = head[HashAt(pos)];
    for (int step = 0; candidate != kNoPosition && step < kMaxChainSteps; ++step) {
      size_t c = candidate;
      // Chains run from newer to older positions, so once one is out of reach every later one is
      // too.
      if (pos - c > PACKED_MAX_DISTANCE) break;
      size_t length = 0;
      while (length < limit && data[c + length] == data[pos + length]) ++length;
      if (length > best) {
        best = length;
        *distance = pos - c;
        if (length == limit) break;
      }
      candidate = previous[c];
    }
    return best >= PACKED_MIN_MATCH ? best : 0;
  }
};

// Ties go to the lowest byte value; each occurrence of the chosen byte costs an extra byte as a
// literal.
uint8_t LeastFrequentByte(const uint8_t* data, size_t size) {
  size_t counts[256] = {};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  int best = 0;
  for (int b = 1; b < 256; ++b) {
    if (counts[b] < counts[best]) best = b;
  }
  return static_cast<uint8_t>(best);
}

struct TokenWriter {
  std::vector<uint8_t>* out;
  uint8_t escape;
  size_t previousDistance = 0;

  void Literal(uint8_t b) {
    out->push_back(b);
    if (b == escape) out->push_back(b);
  }

  void Reference(size_t length, size_t distance) {
    unsigned kind;
    // Kind 3 needs no distance bytes; the decoder's previous distance also starts at 0, so a first
    // distance of 1 uses it.
    if (distance == previousDistance + 1) {
      kind = 3;
    } else if (distance - 1 <= 0xFF) {
      kind = 0;
    } else if (distance - 1 <= 0xFFFF) {
      kind = 1;
    } else {
      kind = 2;
    }
    size_t value = length - PACKED_MIN_MATCH;
    // E.g. length 100: value 96 is 32 or more, so d = (0 << 3) | 4 and the byte 96 >> 5 = 3
    // follows.
    unsigned d = value < 32 ? static_cast<unsigned>(value << 3) : static_cast<unsigned>(((value & 31) << 3) | 4);
    // d = 255 would need code byte 256; spell the distance out instead.
    if ((d | kind) == 255) kind = distance - 1 <= 0xFF ? 0 : distance - 1 <= 0xFFFF ? 1 : 2;
    d |= kind;
    out->push_back(escape);
    // Codes at or above the escape move up by one, so a code never equals the escape and cannot
    // read as a literal escape.
    out->push_back(static_cast<uint8_t>(d >= escape ? d + 1 : d));
    if (d & 4) out->push_back(static_cast<uint8_t>(value >> 5));
    size_t stored = distance - 1;
    if (kind <= 2) out->push_back(static_cast<uint8_t>(stored));
    if (kind == 1 || kind == 2) out->push_back(static_cast<uint8_t>(stored >> 8));
    if (kind == 2) out->push_back(static_cast<uint8_t>(stored >> 16));
    previousDistance = distance;
  }
};

}  // namespace

bool EncodePackedBlock(const uint8_t* data, size_t size, std::vector<uint8_t>* block) {
  if (size > 0xFFFFFFFFull) return false;
  block->assign(PACKED_BLOCK_HEADER_SIZE, 0);
  TokenWriter writer{block, LeastFrequentByte(data, size)};
  MatchFinder finder(data, size);
  size_t pos = 0;
  while (pos < size) {
    size_t distance = 0;
    size_t length = finder.Find(pos, &distance);
    if (length == 0) {
      writer.Literal(data[pos]);
      finder.Insert(pos++);
      continue;
    }
    writer.Reference(length, distance);
    // Positions inside the match are inserted too, so later data can match against them.
    for (size_t end = pos + length; pos < end; ++pos) finder.Insert(pos);
  }
  if (block->size() > 0xFFFFFFFFull) return false;
  // The header goes in last; the packed size counts the header and the whole body.
  StoreU32(block->data(), static_cast<uint32_t>(size));
  StoreU32(block->data() + 4, static_cast<uint32_t>(block->size()));
  (*block)[8] = writer.escape;
  return true;
}
