#include "platform/x_compressed.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kBlockStart = kHeaderSize + 6;  // after a checksum and flags nobody reads
constexpr size_t kBlockOutput = 32786;           // room the library gives each block
// The library sets aside room for every block before it unpacks one, so a
// file of many tiny blocks costs gigabytes; the largest model the game draws
// unpacks to well under a megabyte.
constexpr size_t kMaxOutput = 64u << 20;

unsigned Word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Each block: its unpacked length (passed over with the header's total),
// then its packed length, "CK" and raw deflate data, as the library walks
// them. False when the library would refuse the list of blocks.
bool CountBlocks(const std::vector<uint8_t>& bytes, size_t* blocks) {
  *blocks = 0;
  for (size_t at = kBlockStart; at + 3 < bytes.size(); ++*blocks) {
    const unsigned length = Word(bytes, at);
    if (length >= kBlockOutput || bytes[at + 2] != 'C' || bytes[at + 3] != 'K') return false;
    at += 4 + length;
  }
  return true;
}

// Unpacks the blocks in turn, each with the one before it as its dictionary.
bool Inflate(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* plain) {
  z_stream stream = {};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  bool whole = true;
  for (size_t at = kBlockStart; whole && at + 3 < bytes.size();) {
    const unsigned length = Word(bytes, at);
    at += 4;
    // The length counts the "CK" of the block, so the last block's reaches
    // two bytes past the end of the file; the library accepts that.
    if (length > bytes.size() - at + 2) {
      whole = false;
      break;
    }
    const size_t start = plain->size();
    plain->resize(start + kBlockOutput);
    stream.next_in = const_cast<Bytef*>(bytes.data() + at);
    stream.avail_in = static_cast<uInt>(std::min<size_t>(length, bytes.size() - at));
    stream.next_out = plain->data() + start;
    stream.avail_out = kBlockOutput;
    const int result = inflate(&stream, Z_SYNC_FLUSH);
    whole = result == Z_OK || result == Z_STREAM_END;
    const size_t made = kBlockOutput - stream.avail_out;
    plain->resize(start + made);
    inflateReset(&stream);
    inflateSetDictionary(&stream, plain->data() + start, static_cast<uInt>(made));
    at += length;
  }
  inflateEnd(&stream);
  return whole;
}

}  // namespace

bool UnpackCompressedModel(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* plain) {
  plain->clear();
  if (bytes.size() < kHeaderSize) return false;
  const std::string form(bytes.begin() + 8, bytes.begin() + 12);
  if (form != "tzip" && form != "bzip") return false;
  plain->assign(bytes.begin(), bytes.begin() + kHeaderSize);
  const char* plainForm = form == "tzip" ? "txt " : "bin ";
  std::copy(plainForm, plainForm + 4, plain->begin() + 8);
  size_t blocks = 0;
  return CountBlocks(bytes, &blocks) && blocks <= kMaxOutput / kBlockOutput && Inflate(bytes, plain);
}
