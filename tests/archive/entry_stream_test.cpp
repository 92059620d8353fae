/*
 * Tests the archive entry stream against real archive files written into a temporary folder. Each
 * test builds an archive from an in-memory tree, opens it with OpenArchiveFile, then opens entries
 * by name and drives read, seek, tell, completion and end-of-file checks. The fixture clears the
 * context before each test and closes it afterwards. It also compares the kit's allocated block
 * count from SetUp with the count at TearDown, so any block not given back by the end fails the
 * test. Inside each loop pass, entries are closed before CloseArchive, and the next pass reopens
 * the same context_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/entry_stream.h"
#include "archive_test_support.h"
#include "platform/kit_memory.h"
#include "platform/plain_file.h"
#include "platform/text_codec.h"

namespace {

using archive_test::AddFile;
using archive_test::BuildFromTree;
using archive_test::MakePackOptions;

class EntryStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearArchiveContext(&context_);
    // Taken after the context is cleared, so only blocks allocated by the test body are counted.
    blocksBefore_ = KitAllocatedBlockCount();
  }
  void TearDown() override {
    // Closes the context before the block count is compared, so an archive still open after an
    // ASSERT leaves the test early is not counted as held blocks.
    CloseArchive(&context_);
    EXPECT_EQ(KitAllocatedBlockCount(), blocksBefore_) << "every block is given back";
  }

  // Overwrites stream.dat on every call and opens it with the text "vomrek". An ASSERT in a void
  // helper leaves only the helper, so the calling test carries on after a failed open.
  void OpenTree(const PackNode& root, const PackOptions& options) {
    std::string path = folder_.path() + "/stream.dat";
    archive_test::WriteBytes(path, BuildFromTree(root, options));
    ASSERT_EQ(OpenArchiveFile(&context_, Utf8ToWide(path).c_str(), "vomrek"), 0);
  }

  archive_test::TempFolder folder_;
  ArchiveContext context_;
  long blocksBefore_ = 0;
};

// A 100-byte random entry, stored and then compressed: reads and seeks stay within 0..100, the end
// flag is set only by a read that finds nothing left, and a seek clears it.
TEST_F(EntryStreamTest, ReadSeekTellAndEndFollowFileRules) {
  PackNode root;
  std::vector<uint8_t> data = archive_test::RandomBytes(100, 7);
  AddFile(&root, L"data.bin", data);
  for (PackCompression compression : {PACK_PLAIN, PACK_COMPRESS_ALWAYS}) {
    OpenTree(root, MakePackOptions(6, compression));
    ArchiveEntryStream stream;
    // The entry was added as data.bin, so this upper-case lookup shows names match without regard
    // to case.
    ASSERT_EQ(OpenArchiveEntry(&stream, &context_, "DATA.BIN", 0), 0);
    uint8_t buffer[200];
    // -10 from the end puts the position at 90, so asking for 100 bytes yields bytes 90 to 99
    // only.
    ASSERT_EQ(SeekArchiveEntry(&stream, -10, SEEK_ORIGIN_END), 0);
    EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 100), 10u) << "a read is clamped to the entry";
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10), std::vector<uint8_t>(data.end() - 10, data.end()));
    EXPECT_EQ(IsArchiveEntryEof(&stream), 0) << "the end flag waits for a read at the end";
    EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 1), 0u);
    EXPECT_EQ(IsArchiveEntryEof(&stream), -1);
    EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 1), 0u);
    SeekArchiveEntry(&stream, 0, SEEK_ORIGIN_START);
    EXPECT_EQ(IsArchiveEntryEof(&stream), 0) << "a seek clears the end flag";
    // From 0, +1000 clamps to 100; from there, -1000 clamps to 0.
    SeekArchiveEntry(&stream, 1000, SEEK_ORIGIN_CURRENT);
    EXPECT_EQ(TellArchiveEntry(&stream), 100) << "seeks are clamped to the size";
    SeekArchiveEntry(&stream, -1000, SEEK_ORIGIN_CURRENT);
    EXPECT_EQ(TellArchiveEntry(&stream), 0);
    // 40 from the start then +5 lands at 45, so 3 bytes are data[45..47] and the position ends at
    // 48.
    SeekArchiveEntry(&stream, 40, SEEK_ORIGIN_START);
    SeekArchiveEntry(&stream, 5, SEEK_ORIGIN_CURRENT);
    EXPECT_EQ(ReadArchiveEntry(&stream, buffer, 3), 3u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 3), std::vector<uint8_t>(data.begin() + 45, data.begin() + 48));
    EXPECT_EQ(TellArchiveEntry(&stream), 48);
    CloseArchiveEntry(&stream);
    EXPECT_EQ(OpenArchiveEntry(&stream, &context_, "missing.bin", 0), -1);
    // Closed at the end of each pass because the next pass's OpenTree opens the same context
    // again.
    CloseArchive(&context_);
  }
}

// Every version, plain and compressed, sync and async: each file read back
// byte for byte in uneven pieces, in two streams that move independently.
TEST_F(EntryStreamTest, EveryVersionReadsBackByteForByte) {
  PackNode root;
  std::vector<uint8_t> large = archive_test::RepetitiveBytes(1 << 20, 11);
  std::vector<uint8_t> noise = archive_test::RandomBytes(70001, 12);
  AddFile(&root, L"big\\large.txt", large);
  AddFile(&root, L"big\\noise.bin", noise);
  AddFile(&root, L"empty.txt", {});
  // Versions 0 to 6 times three compression modes times sync and async gives 42 archives, each
  // built, read and closed in turn.
  for (int version = 0; version <= 6; ++version) {
    for (PackCompression compression : {PACK_PLAIN, PACK_COMPRESS, PACK_COMPRESS_ALWAYS}) {
      for (int async : {0, 1}) {
        SCOPED_TRACE("version " + std::to_string(version) + " compression " + std::to_string(compression) + " async " +
                     std::to_string(async));
        OpenTree(root, MakePackOptions(version, compression));
        ArchiveEntryStream a, b, empty;
        ASSERT_EQ(OpenArchiveEntry(&a, &context_, "BIG\\LARGE.TXT", async), 0);
        ASSERT_EQ(OpenArchiveEntry(&b, &context_, "big/noise.bin", async), 0);
        ASSERT_EQ(OpenArchiveEntry(&empty, &context_, "empty.txt", async), 0);
        // Only from version 2 on, and only when compression was asked for, is the entry marked
        // packed; PACK_COMPRESS on this repetitive megabyte is expected to pack as well.
        EXPECT_EQ(a.info.packed, version >= 2 && compression != PACK_PLAIN);
        std::vector<uint8_t> readA, readB;
        // step stays in 1..9973 and b asks for twice that, so 2 * 9973 bytes holds the largest
        // request.
        std::vector<uint8_t> buffer(2 * 9973);
        // step runs 1, 4, 13, 40, ... (step * 3 mod 9973 + 1), giving uneven sizes, and both
        // streams advance in the same pass so their positions interleave.
        for (size_t step = 1; readA.size() < large.size() || readB.size() < noise.size(); step = step * 3 % 9973 + 1) {
          uint64_t n = ReadArchiveEntry(&a, buffer.data(), step);
          // Called after every read, sync or async, so the buffer is copied only once the read is
          // completed.
          CompleteEntryRead(&a);
          readA.insert(readA.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
          n = ReadArchiveEntry(&b, buffer.data(), step * 2);
          CompleteEntryRead(&b);
          readB.insert(readB.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
          // A stream already at its end returns 0 and adds nothing, so the one that finishes first
          // just idles until the other is done.
          if (readA.size() >= large.size() && readB.size() >= noise.size()) break;
        }
        EXPECT_TRUE(readA == large);
        EXPECT_TRUE(readB == noise);
        // The empty entry returns nothing on its first read, and that read alone sets the end
        // flag.
        EXPECT_EQ(ReadArchiveEntry(&empty, buffer.data(), 10), 0u);
        EXPECT_EQ(IsArchiveEntryEof(&empty), -1);
        CloseArchiveEntry(&a);
        CloseArchiveEntry(&b);
        CloseArchiveEntry(&empty);
        CloseArchive(&context_);
      }
    }
  }
}

// Entry data that points past the archive's end, or a packed block whose
// header disagrees with the file table, fails to open; a stored entry in a
// truncated file ends its read early and reports only what it got.
TEST_F(EntryStreamTest, DamagedEntriesFailOrEndEarly) {
  PackNode root;
  std::vector<uint8_t> data = archive_test::RepetitiveBytes(5000, 3);
  AddFile(&root, L"a.txt", data);
  for (PackCompression compression : {PACK_PLAIN, PACK_COMPRESS_ALWAYS}) {
    // Kept in memory so copies can be patched before they are written.
    std::vector<uint8_t> archive = BuildFromTree(root, MakePackOptions(6, compression));
    uint8_t key[ARCHIVE_KEY_SIZE];
    // The first 48 bytes are XOR-scrambled with a key made from the password; unscrambling a copy
    // gives headOffset, headSize, fileTableOffset and dataStart.
    MakeArchiveKey("vomrek", key);
    uint8_t header[48];
    std::copy(archive.begin(), archive.begin() + 48, header);
    XorArchiveBytes(header, 48, 0, key);
    ArchiveHeader h;
    ParseArchiveHeader(header, &h);
    // Unscrambles the head block of a copy, overwrites one 64-bit field at the given byte offset
    // from the start of the file table, and scrambles it again so the archive itself still opens.
    auto patchEntry = [&](size_t field, uint64_t value) {
      std::vector<uint8_t> copy = archive;
      uint8_t* block = copy.data() + h.headOffset;
      XorArchiveBytes(block, h.headSize, 0, key);
      StoreU64(block + h.fileTableOffset + field, value);
      XorArchiveBytes(block, h.headSize, 0, key);
      return copy;
    };
    std::string path = folder_.path() + "/bad.dat";
    const std::vector<std::vector<uint8_t>> refused = {
        patchEntry(40, 1ull << 40),                                  // data offset past the end
        patchEntry(48, 1ull << 33),                                  // size past anything stored
        patchEntry(56, compression == PACK_PLAIN ? 1ull << 36 : 8),  // packed size past the end / below 9
    };
    // Every damaged copy goes to the same path, and the context is closed before the next copy
    // overwrites it.
    for (const std::vector<uint8_t>& bad : refused) {
      archive_test::WriteBytes(path, bad);
      ASSERT_EQ(OpenArchiveFile(&context_, Utf8ToWide(path).c_str(), "vomrek"), 0);
      ArchiveEntryStream stream;
      EXPECT_EQ(OpenArchiveEntry(&stream, &context_, "A.TXT", 0), -1);
      CloseArchive(&context_);
    }
    // Cut the stored bytes short after opening: the read reports only what
    // the file still holds.
    if (compression == PACK_PLAIN) {
      archive_test::WriteBytes(path, archive);
      ASSERT_EQ(OpenArchiveFile(&context_, Utf8ToWide(path).c_str(), "vomrek"), 0);
      ArchiveEntryStream stream;
      ASSERT_EQ(OpenArchiveEntry(&stream, &context_, "A.TXT", 0), 0);
      // The file is cut after the entry is opened, so the open succeeds and only the read meets
      // the short file; with the stored bytes starting at dataStart, 1000 of the 5000 remain.
      ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(h.dataStart + 1000)), 0);
      std::vector<uint8_t> buffer(6000);
      // Asking for 6000 returns the 1000 left and sets the end flag at once, unlike the first
      // test, where a read that reaches the end leaves it clear.
      EXPECT_EQ(ReadArchiveEntry(&stream, buffer.data(), buffer.size()), 1000u);
      EXPECT_EQ(IsArchiveEntryEof(&stream), -1);
      CloseArchiveEntry(&stream);
      CloseArchive(&context_);
    }
  }
}

}  // namespace
