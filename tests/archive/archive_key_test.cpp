// The archive key and the key positions, pinned by bytes written out by hand:
// the key made from a key string, the XOR at a 64-bit position, and a small
// archive laid out and scrambled byte by byte, which must open and read back
// in every way the reader can hold it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_reader.h"
#include "archive/entry_stream.h"
#include "archive_test_support.h"
#include "platform/text_codec.h"

namespace {

// "vomrek" repeated to "vomrekvomrek" (76 6F 6D 72 65 6B ...), each byte
// through the transform of its position: ~76 = 89, swap 6F = F6,
// 6D ^ 8A = E7, ~swap 72 = D8, rol3(65 ^ 3C) = CA, rol1(6B) ^ D5 = 03,
// ~rol5(76) = 31, swap 6F ^ 61 = 97, rol2(~6D) = 4A, 72 ^ F3 = 81,
// rol6(65) ^ 27 = 7E, ~(swap 6B ^ 9E) = D7.
const uint8_t kGameKey[ARCHIVE_KEY_SIZE] = {0x89, 0xF6, 0xE7, 0xD8, 0xCA, 0x03, 0x31, 0x97, 0x4A, 0x81, 0x7E, 0xD7};

TEST(ArchiveKey, TheKeyStringIsRepeatedToTwelveBytesAndTransformedByPosition) {
  uint8_t key[ARCHIVE_KEY_SIZE];
  MakeArchiveKey("vomrek", key);
  EXPECT_EQ(std::vector<uint8_t>(key, key + 12), std::vector<uint8_t>(kGameKey, kGameKey + 12));
  MakeArchiveKey("vomrekvomrekXYZ", key);  // 12 bytes or more: the first 12
  EXPECT_EQ(std::vector<uint8_t>(key, key + 12), std::vector<uint8_t>(kGameKey, kGameKey + 12));
  // No key string: twelve fill bytes AA through the same transforms.
  const std::vector<uint8_t> noKey = {0x55, 0xAA, 0x20, 0x55, 0xB4, 0x80, 0xAA, 0xCB, 0x55, 0x59, 0x8D, 0xCB};
  MakeArchiveKey(nullptr, key);
  EXPECT_EQ(std::vector<uint8_t>(key, key + 12), noKey);
}

TEST(ArchiveKey, ByteIAtPositionPTakesKeyByteOfPPlusIModTwelve) {
  const uint8_t key[ARCHIVE_KEY_SIZE] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
  struct Case {
    uint64_t position;
    std::vector<uint8_t> expected;  // four zero bytes XOR-ed
  };
  const Case cases[] = {
      {0, {0x00, 0x01, 0x02, 0x03}},
      {10, {0x0A, 0x0B, 0x00, 0x01}},
      {4294967296ull, {0x04, 0x05, 0x06, 0x07}},     // 2^32 = 12 x 357913941 + 4
      {1099511627781ull, {0x09, 0x0A, 0x0B, 0x00}},  // 2^40 + 5: 2^40 mod 12 is 4
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes(4, 0);
    XorArchiveBytes(bytes.data(), bytes.size(), c.position, key);
    EXPECT_EQ(bytes, c.expected) << "position " << c.position;
  }
}

// A version 4 or 5 archive holding one stored entry "A" of three bytes "xyz":
//   0..27   header: magic 5844, version, head size 72, data start 28, head
//           offset 32, file table 12, directory table 56, code page 0
//   28..30  the entry's bytes; 31 a spare byte
//   32..103 head block: name record of "A" (unit count 1, parity 41, "A" in
//           four bytes, "A" NUL, 2 spare), the file entry (name 0, data
//           offset 0, size 3, packed size all ones), the root directory
//           (parent all ones, 1 entry from file table offset 0).
std::vector<uint8_t> PlainArchive(uint8_t version) {
  return {0x44, 0x58, version, 0x00, 72,   0,    0,    0,    28,   0,    0,    0,    32,  0,   0,   0,
          12,   0,    0,       0,    56,   0,    0,    0,    0,    0,    0,    0,    'x', 'y', 'z', 0,
          0x01, 0x00, 0x41,    0x00, 'A',  0,    0,    0,    'A',  0,    0,    0,    0,   0,   0,   0,
          0,    0,    0,       0,    0,    0,    0,    0,    0,    0,    0,    0,    0,   0,   0,   0,
          0,    0,    0,       0,    0,    0,    0,    0,    0,    0,    0,    0,     // name .. times
          0,    0,    0,       0,    3,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,  // offset, size, packed
          0,    0,    0,       0,    0xFF, 0xFF, 0xFF, 0xFF, 1,    0,    0,    0,    0,   0,   0,   0};
}

// Each byte XOR-ed with the game key at its key position, as the format lays
// them down: the header by file offset; in version 4 everything else by file
// offset too; in version 5 the head block from 0 at its first byte and the
// entry's byte k at its size (3) plus k.
std::vector<uint8_t> Scrambled(std::vector<uint8_t> image) {
  const int version = image[2];
  for (size_t offset = 0; offset < image.size(); ++offset) {
    size_t position = offset;
    if (version == 5 && offset >= 32) position = offset - 32;
    if (version == 5 && offset >= 28 && offset < 31) position = 3 + (offset - 28);
    image[offset] ^= kGameKey[position % 12];
  }
  return image;
}

std::string ReadEntryA(ArchiveContext* context) {
  ArchiveEntryStream stream;
  if (OpenArchiveEntry(&stream, context, "a", 0) != 0) return "(not found)";
  char text[8] = {};
  ReadArchiveEntry(&stream, text, 3);
  CloseArchiveEntry(&stream);
  return text;
}

TEST(ArchiveKeyPositions, AnArchiveScrambledByHandOpensInEveryWay) {
  archive_test::TempFolder folder;
  for (uint8_t version : {4, 5}) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::vector<uint8_t> scrambled = Scrambled(PlainArchive(version));
    ASSERT_EQ(scrambled.size(), 104u);
    // Spot checks of the hand work: the magic's first byte, and the entry's
    // first byte (x = 78) at file offset 28 (key byte 4, CA) or position 3 (D8).
    EXPECT_EQ(scrambled[0], 0x44 ^ 0x89);
    EXPECT_EQ(scrambled[28], version == 4 ? (0x78 ^ 0xCA) : (0x78 ^ 0xD8));

    const std::string path = folder.path() + "/hand" + std::to_string(version) + ".dat";
    archive_test::WriteBytes(path, scrambled);
    ArchiveContext context;
    ClearArchiveContext(&context);
    ASSERT_EQ(OpenArchiveFile(&context, Utf8ToWide(path).c_str(), "vomrek"), 0);
    EXPECT_EQ(ReadEntryA(&context), "xyz") << "from the file";
    CloseArchive(&context);

    for (int copyHeadOnly : {0, 1}) {
      std::vector<uint8_t> image = scrambled;
      ClearArchiveContext(&context);
      ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), 0, copyHeadOnly, "vomrek", nullptr), 0);
      EXPECT_EQ(ReadEntryA(&context), "xyz") << (copyHeadOnly ? "head block copied" : "unscrambled in place");
      CloseArchive(&context);
      EXPECT_EQ(image, scrambled) << "the caller's image comes back scrambled";
    }
  }
}

}  // namespace
