#include "platform/media/x_unpack.h"

#include <zlib.h>

namespace {

constexpr size_t kBlocksStart = 16 + 4;  // after the header and the size of the whole
constexpr size_t kBlockHeader = 6;       // unpacked length, packed length, "CK"
constexpr size_t kBlockRoom = 32786;     // a block unpacks to at most 32 KiB

unsigned Word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// One block's deflate data onto the end of `body`, with the block before it
// (the last `dictionary` bytes of the body) to refer back into.
bool InflateBlock(z_stream* stream, const uint8_t* data, size_t size, size_t dictionary, std::vector<uint8_t>* body) {
  if (inflateReset(stream) != Z_OK) return false;
  if (dictionary > 0 &&
      inflateSetDictionary(stream, body->data() + body->size() - dictionary, static_cast<uInt>(dictionary)) != Z_OK) {
    return false;
  }
  uint8_t room[kBlockRoom];
  stream->next_in = const_cast<Bytef*>(data);
  stream->avail_in = static_cast<uInt>(size);
  stream->next_out = room;
  stream->avail_out = kBlockRoom;
  const int result = inflate(stream, Z_SYNC_FLUSH);
  if (result != Z_OK && result != Z_STREAM_END) return false;
  body->insert(body->end(), room, room + (kBlockRoom - stream->avail_out));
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
    const size_t packed = Word(file, at + 2);
    whole = packed >= 2 && file[at + 4] == 'C' && file[at + 5] == 'K' && packed - 2 <= file.size() - at - kBlockHeader;
    const size_t before = body->size();
    whole = whole && InflateBlock(&stream, file.data() + at + kBlockHeader, packed - 2, previous, body) &&
            body->size() <= X_MAX_UNPACKED_SIZE;
    previous = body->size() - before;
    at += kBlockHeader + packed - 2;
  }
  inflateEnd(&stream);
  return whole;
}
