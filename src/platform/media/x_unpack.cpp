#include "platform/media/x_unpack.h"

#include <zlib.h>

namespace {

constexpr size_t kBlocksStart = 16 + 4;  // after the header and the size of the whole
constexpr size_t kBlockHeader = 6;       // unpacked length, packed length, "CK"
// The format cuts the body into blocks of at most 32 KiB, the reach of a
// deflate back-reference, so that each block may refer into the one before.
constexpr size_t kBlockRoom = 32768;

unsigned Word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// One block's deflate data onto the end of `body`, with the block before it
// (the last `dictionary` bytes of the body) to refer back into. False when
// it does not inflate, or inflates to more than `length`, its declared
// unpacked length: such a block is damaged, and what it would give cannot be
// trusted.
bool InflateBlock(z_stream* stream, const uint8_t* data, size_t size, size_t length, size_t dictionary,
                  std::vector<uint8_t>* body) {
  if (length > kBlockRoom || inflateReset(stream) != Z_OK) return false;
  if (dictionary > 0 &&
      inflateSetDictionary(stream, body->data() + body->size() - dictionary, static_cast<uInt>(dictionary)) != Z_OK) {
    return false;
  }
  // One byte more than the block may hold shows a block that goes past it.
  uint8_t room[kBlockRoom + 1];
  stream->next_in = const_cast<Bytef*>(data);
  stream->avail_in = static_cast<uInt>(size);
  stream->next_out = room;
  stream->avail_out = static_cast<uInt>(length + 1);
  const int result = inflate(stream, Z_SYNC_FLUSH);
  const size_t unpacked = length + 1 - stream->avail_out;
  if ((result != Z_OK && result != Z_STREAM_END) || unpacked > length) return false;
  body->insert(body->end(), room, room + unpacked);
  return true;
}

}  // namespace

bool UnpackXBody(const std::vector<uint8_t>& file, std::vector<uint8_t>* body) {
  body->clear();
  z_stream stream = {};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  bool whole = true;
  size_t at = kBlocksStart;
  size_t previous = 0;  // the unpacked length of the block before
  // A few bytes too few for a block header end the blocks.
  while (whole && at + kBlockHeader <= file.size()) {
    const size_t length = Word(file, at);
    const size_t packed = Word(file, at + 2);
    whole = packed >= 2 && file[at + 4] == 'C' && file[at + 5] == 'K' && packed - 2 <= file.size() - at - kBlockHeader;
    const size_t before = body->size();
    whole = whole && InflateBlock(&stream, file.data() + at + kBlockHeader, packed - 2, length, previous, body) &&
            body->size() <= X_MAX_UNPACKED_SIZE;
    previous = body->size() - before;
    at += kBlockHeader + packed - 2;
  }
  inflateEnd(&stream);
  return whole;
}
