#include "platform/media/x_unpack.h"

#include <zlib.h>

namespace {

constexpr size_t kBlocksStart = 16 + 4;  // after the header and the size of the whole
constexpr size_t kBlockHeader = 6;       // unpacked length, packed length, "CK"
// The format cuts the body into blocks of at most 32 KiB, the reach of a
// deflate back-reference, so that each block may refer into the one before.
constexpr size_t kBlockRoom = 32768;

unsigned Word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] | bytes[at + 1] << 8; }

constexpr char kNotInflating[] = "a packed block that does not inflate";

// One block's deflate data onto the end of `body`, with the block before it
// (the last `dictionary` bytes of the body) to refer back into. The reason it
// is refused when it does not inflate, or inflates to more than `length`,
// its declared unpacked length (such a block is damaged, and what it would
// give cannot be trusted); null when it is taken.
const char* InflateBlock(z_stream* stream, const uint8_t* data, size_t size, size_t length, size_t dictionary,
                         std::vector<uint8_t>* body) {
  if (length > kBlockRoom) return "a packed block over 32 KiB";
  if (inflateReset(stream) != Z_OK) return kNotInflating;
  if (dictionary > 0 &&
      inflateSetDictionary(stream, body->data() + body->size() - dictionary, static_cast<uInt>(dictionary)) != Z_OK) {
    return kNotInflating;
  }
  // One byte more than the block may hold shows a block that goes past it.
  uint8_t room[kBlockRoom + 1];
  stream->next_in = const_cast<Bytef*>(data);
  stream->avail_in = static_cast<uInt>(size);
  stream->next_out = room;
  stream->avail_out = static_cast<uInt>(length + 1);
  const int result = inflate(stream, Z_SYNC_FLUSH);
  const size_t unpacked = length + 1 - stream->avail_out;
  if (result != Z_OK && result != Z_STREAM_END) return kNotInflating;
  if (unpacked > length) return "a packed block past its size";
  body->insert(body->end(), room, room + unpacked);
  return nullptr;
}

// The block whose header is at `at` onto the end of `body`, after the block
// of `previous` bytes: the reason it is refused, null when it is taken.
const char* UnpackBlock(z_stream* stream, const std::vector<uint8_t>& file, size_t at, size_t previous,
                        std::vector<uint8_t>* body) {
  const size_t packed = Word(file, at + 2);
  if (packed < 2 || file[at + 4] != 'C' || file[at + 5] != 'K') return "a packed block without its mark";
  if (packed - 2 > file.size() - at - kBlockHeader) return "a packed block past the end of the file";
  const char* fault = InflateBlock(stream, file.data() + at + kBlockHeader, packed - 2, Word(file, at), previous, body);
  if (!fault && body->size() > X_MAX_UNPACKED_SIZE) fault = "past the reader's bound on unpacked size (4 MiB)";
  return fault;
}

}  // namespace

bool UnpackXBody(const std::vector<uint8_t>& file, std::vector<uint8_t>* body, const char** refusal) {
  body->clear();
  *refusal = nullptr;
  z_stream stream = {};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
    *refusal = kNotInflating;
    return false;
  }
  size_t at = kBlocksStart;
  size_t previous = 0;  // the unpacked length of the block before
  // A few bytes too few for a block header end the blocks.
  while (!*refusal && at + kBlockHeader <= file.size()) {
    const size_t before = body->size();
    *refusal = UnpackBlock(&stream, file, at, previous, body);
    previous = body->size() - before;
    at += kBlockHeader + Word(file, at + 2) - 2;
  }
  inflateEnd(&stream);
  return !*refusal;
}
