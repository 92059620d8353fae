#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archive/archive_format.h"
#include "archive/block_decoder.h"
#include "archive/block_encoder.h"
#include "archive_test_support.h"

namespace {

std::vector<uint8_t> MakeBlock(uint32_t decodedSize, uint8_t escape, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> block(PACKED_BLOCK_HEADER_SIZE + body.size());
  StoreU32(block.data(), decodedSize);
  StoreU32(block.data() + 4, static_cast<uint32_t>(block.size()));
  block[8] = escape;
  std::copy(body.begin(), body.end(), block.begin() + PACKED_BLOCK_HEADER_SIZE);
  return block;
}

// Decodes into a buffer with guard bytes after it; -1 on refusal.
int64_t Decode(const std::vector<uint8_t>& block, std::vector<uint8_t>* out) {
  int64_t size = DecodePackedBlock(block.data(), block.size(), nullptr, 0);
  if (size < 0 || size > (1 << 20)) return -1;
  std::vector<uint8_t> buffer(static_cast<size_t>(size) + 16, 0xCD);
  int64_t result = DecodePackedBlock(block.data(), block.size(), buffer.data(), static_cast<size_t>(size));
  for (size_t i = static_cast<size_t>(size); i < buffer.size(); ++i)
    EXPECT_EQ(buffer[i], 0xCD) << "wrote past the output";
  buffer.resize(static_cast<size_t>(size));
  *out = buffer;
  return result;
}

TEST(BlockDecoder, TokensDecodeAsTheFormatDefines) {
  struct Case {
    const char* what;
    uint32_t size;
    uint8_t escape;
    std::vector<uint8_t> body;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {"escape escape is the literal escape", 1, 0x7F, {0x7F, 0x7F}, {0x7F}},
      {"plain literals", 3, 0x00, {'a', 'b', 'c'}, {'a', 'b', 'c'}},
      // d = 6 << 3 (length 10), kind 0, distance byte 0 -> distance 1.
      {"distance 1 length 10 repeats the last byte", 11, 0xF0, {'x', 0xF0, 6 << 3, 0}, std::vector<uint8_t>(11, 'x')},
      // escape 0x10; code 0x11 is above it, so d = 0x10: length (2)+4 = 6, kind 0.
      {"a code above the escape is read as code - 1",
       8,
       0x10,
       {'a', 'b', 0x10, 0x11, 1},
       {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
      // code 0x08 below the escape 0x10: d = 8 -> length 5, kind 0.
      {"a code below the escape is read as it is",
       7,
       0x10,
       {'a', 'b', 0x10, 0x08, 1},
       {'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      // d = 4 | 0: extended length ((0) | (1 << 5)) + 4 = 36, distance 1.
      {"an extra length byte extends the length", 37, 0xFF, {'z', 0xFF, 4, 1, 0}, std::vector<uint8_t>(37, 'z')},
      // kind 1: u16 distance 0x0001 + 1 = 2.
      {"a 16-bit distance", 6, 0xFF, {'p', 'q', 0xFF, 1, 1, 0}, {'p', 'q', 'p', 'q', 'p', 'q'}},
      // kind 2: u16 + byte = 2 + 1 = 3.
      {"a 24-bit distance", 7, 0xFF, {'a', 'b', 'c', 0xFF, 2, 2, 0, 0}, {'a', 'b', 'c', 'a', 'b', 'c', 'a'}},
      // kind 3 first: the previous distance counts as 0, so distance 1.
      {"kind 3 first takes distance 1", 5, 0xFF, {'k', 0xFF, 3}, std::vector<uint8_t>(5, 'k')},
      // distance 2 by kind 0, then kind 3: previous distance 2 plus 1 = 3.
      {"kind 3 takes the previous distance plus 1",
       11,
       0xFF,
       {'a', 'b', 'c', 0xFF, 0, 1, 0xFF, 3},
       {'a', 'b', 'c', 'b', 'c', 'b', 'c', 'c', 'b', 'c', 'c'}},
      // distance 3 by kind 0 (abcd + bcdb), then kind 3 twice: distance 4
      // (bcdb again), then 5 (bbcd): each kind 3 adds one to the distance
      // just used, so a run of them reaches further back each time.
      {"kind 3 in a row grows the distance by one each time",
       16,
       0xFF,
       {'a', 'b', 'c', 'd', 0xFF, 0, 2, 0xFF, 3, 0xFF, 3},
       {'a', 'b', 'c', 'd', 'b', 'c', 'd', 'b', 'b', 'c', 'd', 'b', 'b', 'b', 'c', 'd'}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Decode(MakeBlock(c.size, c.escape, c.body), &out), static_cast<int64_t>(c.size)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

TEST(BlockDecoder, MalformedBlocksAreRefusedWithoutWritingOutside) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> shortPacked = MakeBlock(1, 0xFF, {'a'});
  StoreU32(shortPacked.data() + 4, 5);  // below the header's own 9 bytes
  std::vector<uint8_t> longPacked = MakeBlock(1, 0xFF, {'a'});
  StoreU32(longPacked.data() + 4, 1000);  // beyond the block
  const Case cases[] = {
      {"packed size below the header", shortPacked},
      {"packed size beyond the block", longPacked},
      {"a back-reference before the output's start", MakeBlock(5, 0xFF, {'a', 0xFF, 0, 4})},
      {"a back-reference longer than the decoded size", MakeBlock(3, 0xFF, {'a', 0xFF, 0, 0})},
      {"literals beyond the decoded size", MakeBlock(2, 0xFF, {'a', 'b', 'c'})},
      {"fewer bytes than the decoded size", MakeBlock(4, 0xFF, {'a', 'b'})},
      {"an escape at the end of the body", MakeBlock(1, 0xFF, {'a', 0xFF})},
      {"a distance running past the body", MakeBlock(6, 0xFF, {'a', 0xFF, 1, 0})},
      {"an extra length byte missing", MakeBlock(40, 0xFF, {'a', 0xFF, 4})},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(Decode(c.block, &out), -1) << c.what;
  }
  uint8_t tiny[4] = {};
  EXPECT_EQ(DecodePackedBlock(tiny, sizeof(tiny), tiny, sizeof(tiny)), -1) << "a block shorter than its header";
  std::vector<uint8_t> big = MakeBlock(100, 0xFF, std::vector<uint8_t>(100, 'a'));
  uint8_t small[10];
  EXPECT_EQ(DecodePackedBlock(big.data(), big.size(), small, sizeof(small)), -1) << "output smaller than the size";
}

TEST(BlockEncoder, RoundTripsEveryKindOfInput) {
  std::vector<std::vector<uint8_t>> inputs = {
      {},
      {42},
      std::vector<uint8_t>(20000, 0xAB),    // runs longer than the longest match
      archive_test::RandomBytes(70000, 1),  // incompressible, every byte value (escapes)
      archive_test::RepetitiveBytes(300000, 2),
  };
  // Repeats further back than 64 KiB need 24-bit distances.
  std::vector<uint8_t> far = archive_test::RandomBytes(100000, 3);
  std::vector<uint8_t> farTwice = far;
  farTwice.insert(farTwice.end(), far.begin(), far.end());
  inputs.push_back(farTwice);
  std::vector<uint8_t> all;
  for (int i = 0; i < 256 * 8; ++i) all.push_back(static_cast<uint8_t>(i * 7));
  inputs.push_back(all);
  for (const std::vector<uint8_t>& input : inputs) {
    std::vector<uint8_t> block;
    ASSERT_TRUE(EncodePackedBlock(input.data(), input.size(), &block));
    std::vector<uint8_t> decoded(input.size() + 1);
    ASSERT_EQ(DecodePackedBlock(block.data(), block.size(), decoded.data(), input.size()),
              static_cast<int64_t>(input.size()));
    decoded.resize(input.size());
    EXPECT_EQ(decoded, input) << "input of " << input.size() << " bytes";
  }
  std::vector<uint8_t> repetitive = archive_test::RepetitiveBytes(300000, 2);
  std::vector<uint8_t> block;
  ASSERT_TRUE(EncodePackedBlock(repetitive.data(), repetitive.size(), &block));
  EXPECT_LT(block.size(), repetitive.size() / 3) << "text-like data should compress";
}

}  // namespace
