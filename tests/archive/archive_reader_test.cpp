/*
 * Exercises the archive reader end to end. Each archive is built in memory by the packer's own
 * code from a small PackNode tree, then opened either from a temporary file or from a memory
 * image, always with a key string. Tests then query the open context and read entries from it. The
 * ArchiveFileTest fixture clears an ArchiveContext before each test and closes it afterwards, so
 * tests that reopen inside a loop close the context themselves first. The cases cover
 * case-insensitive lookup in versions 0 to 6, name records, directory walking, key choice, damaged
 * headers, charset choice, resident memory modes, whole-file loading and the archive check.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_manager.h"
#include "archive/archive_reader.h"
#include "archive/entry_stream.h"
#include "archive/file_access_table.h"
#include "archive_test_support.h"
#include "platform/code_page.h"
#include "platform/kit_memory.h"
#include "platform/text_codec.h"

namespace {

using archive_test::AddFile;
using archive_test::BuildFromTree;
using archive_test::MakePackOptions;

// Lookups must be given the narrow bytes the archive stores, so wide test names are converted to
// code page 932 here. A failed conversion is reported as a test failure, but the string is still
// returned.
std::string Cp932(const std::wstring& text) {
  std::string narrow;
  EXPECT_TRUE(WideToCodePage(text, 932, &narrow));
  return narrow;
}

// A small tree with nested folders, a Japanese folder whose names hold
// trail bytes in a to z, an empty file and a name of exactly four bytes.
PackNode SampleTree() {
  PackNode root;
  root.isDirectory = true;
  // The seeds differ for each file, so every entry's contents can be told apart after reading. The
  // repetitive bytes compress under PACK_COMPRESS; the random ones do not.
  AddFile(&root, L"MENU\\pointer.bmp", archive_test::RepetitiveBytes(3000, 1));
  AddFile(&root, L"MENU\\letter\\A.bmp", archive_test::RandomBytes(500, 2));
  AddFile(&root, L"ハイパーフォントＭ\\ソ表.bmp", archive_test::RandomBytes(77, 3));
  // ABCD is the name whose record NameRecordsFollowTheFormat inspects. Later lookups also use it
  // as a file that is wrongly treated as a folder.
  AddFile(&root, L"empty.txt", {});
  AddFile(&root, L"ABCD", {'4'});
  return root;
}

// SetUp clears the context, so the CloseArchive in TearDown acts on a known state even when every
// open in the test failed.
class ArchiveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearArchiveContext(&context_); }
  void TearDown() override { CloseArchive(&context_); }

  // Each call overwrites the same test.dat and opens it by its wide path. The default key string
  // is the one MakePackOptions packs with, so any other string tests refusal. The result is 0 on
  // success and -1 on refusal.
  int OpenBytes(const std::vector<uint8_t>& archive, const char* key = "vomrek") {
    path_ = folder_.path() + "/test.dat";
    archive_test::WriteBytes(path_, archive);
    return OpenArchiveFile(&context_, Utf8ToWide(path_).c_str(), key);
  }

  archive_test::TempFolder folder_;
  std::string path_;
  ArchiveContext context_;
};

// Every version is packed compressed and reopened into the same context. Versions up to 5 use the
// 32-bit layout and version 6 the 64-bit one, and the layout-specific lookups at the end confirm
// this.
TEST_F(ArchiveFileTest, EveryVersionFindsEntriesWithoutRegardToCase) {
  for (int version = 0; version <= 6; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    ASSERT_EQ(OpenBytes(BuildFromTree(SampleTree(), MakePackOptions(version, PACK_COMPRESS))), 0);
    EXPECT_EQ(context_.header.version, version);
    EXPECT_EQ(context_.layout32, version <= 5 ? 1 : 0);
    // Lookups ignore case and accept either separator and a leading backslash. In the code page
    // 932 name only the ASCII extension changes case.
    EXPECT_NE(FindArchiveEntry("MENU\\POINTER.BMP", &context_), nullptr);
    EXPECT_NE(FindArchiveEntry("menu/Letter\\a.BMP", &context_), nullptr);
    EXPECT_NE(FindArchiveEntry("\\menu\\pointer.bmp", &context_), nullptr);
    EXPECT_NE(FindArchiveEntry(Cp932(L"ハイパーフォントＭ\\ソ表.BMP").c_str(), &context_), nullptr);
    EXPECT_NE(FindArchiveEntry("abcd", &context_), nullptr);
    EXPECT_EQ(FindArchiveEntry("MENU", &context_), nullptr) << "a directory is not an entry";
    EXPECT_EQ(FindArchiveEntry("MENU\\", &context_), nullptr);
    EXPECT_EQ(FindArchiveEntry("ABCD\\X", &context_), nullptr) << "a file is not a directory";
    EXPECT_EQ(FindArchiveEntry("MENU\\missing.bmp", &context_), nullptr);
    // A component of 2000 bytes must simply yield no entry, the same as any other missing name.
    EXPECT_EQ(FindArchiveEntry(("MENU\\" + std::string(2000, 'a')).c_str(), &context_), nullptr);
    EXPECT_EQ(context_.currentDirectory, ArchiveRootDirectory()) << "lookups restore the directory";
    EXPECT_EQ(FindArchiveEntry32("ABCD", &context_) != nullptr, version <= 5);
    EXPECT_EQ(FindArchiveEntry64("ABCD", &context_) != nullptr, version == 6);
    // Closing here lets the next version reopen the same context. TearDown then closes the last,
    // already closed, context again.
    CloseArchive(&context_);
  }
}

// Version 6, stored plain. The entry's nameOffset leads to a record that holds the upper-cased
// name, padded to whole 4-byte units, plus a unit count and a parity. For ABCD the parity is the
// byte sum 65 + 66 + 67 + 68 = 266.
TEST_F(ArchiveFileTest, NameRecordsFollowTheFormat) {
  ASSERT_EQ(OpenBytes(BuildFromTree(SampleTree(), MakePackOptions(6, PACK_PLAIN))), 0);
  ArchiveEntryInfo info;
  ReadArchiveEntryInfo(&context_, FindArchiveEntry("abcd", &context_), &info);
  const uint8_t* upper;
  uint16_t units, parity;
  const char* written;
  size_t length;
  // The written name and its length are filled in as well, but this test does not check them.
  ASSERT_TRUE(ReadArchiveName(&context_, info.nameOffset, &upper, &units, &parity, &written, &length));
  EXPECT_EQ(units, 2) << "a 4-byte name takes two units, the second all zero";
  EXPECT_EQ(std::memcmp(upper, "ABCD\0\0\0\0", 8), 0);
  EXPECT_EQ(parity, 'A' + 'B' + 'C' + 'D');

  // Two-byte characters keep their trail bytes (here 0x5C and a-z ones).
  ArchiveNameKey key;
  // MakeArchiveNameKey keys only the first path component. It reports in consumed how many bytes
  // it used, which stops at the real backslash and not at a trail byte inside a two-byte
  // character. Only the ASCII x is upper-cased.
  size_t consumed = 0;
  std::string japanese = Cp932(L"ソ表x");
  ASSERT_EQ(MakeArchiveNameKey((japanese + "\\rest").c_str(), &key, &context_, &consumed), 0);
  EXPECT_EQ(consumed, japanese.size());
  EXPECT_EQ(std::memcmp(key.name, Cp932(L"ソ表X").c_str(), 5), 0);
}

// Version 5, stored plain. A trailing separator is accepted when changing directory, even though
// FindArchiveEntry refuses the same text as an entry name.
TEST_F(ArchiveFileTest, DirectoryChangesWalkAndRestore) {
  ASSERT_EQ(OpenBytes(BuildFromTree(SampleTree(), MakePackOptions(5, PACK_PLAIN))), 0);
  EXPECT_EQ(ChangeArchiveDirectory(&context_, "..", 0, nullptr), -1) << "the root has no parent";
  ASSERT_EQ(ChangeArchiveDirectory(&context_, "menu\\letter\\", 0, nullptr), 0);
  EXPECT_NE(FindArchiveEntry("a.bmp", &context_), nullptr);
  ASSERT_EQ(ChangeArchiveDirectory(&context_, "..", 0, nullptr), 0);
  EXPECT_NE(FindArchiveEntry("pointer.bmp", &context_), nullptr);
  uint64_t inMenu = context_.currentDirectory;
  ArchiveNameKey key;
  // With the flag set and a key pointer given, a failed walk restores currentDirectory and leaves
  // in key the name key of the failing component. That component is nothing, seven bytes, which
  // takes two 4-byte units, just as the four-byte ABCD does.
  EXPECT_EQ(ChangeArchiveDirectory(&context_, "letter\\nothing", 1, &key), -1);
  EXPECT_EQ(context_.currentDirectory, inMenu) << "restored on failure";
  EXPECT_EQ(key.unitCount, 2) << "the key of the failed component";
  // A lone backslash goes to the root from anywhere.
  EXPECT_EQ(ChangeArchiveDirectory(&context_, "\\", 0, nullptr), 0);
  EXPECT_EQ(context_.currentDirectory, ArchiveRootDirectory());
  EXPECT_EQ(ChangeArchiveDirectory(&context_, "MENU\\\\MENU", 0, nullptr), 0)
      << "a doubled separator returns to the root";
}

// Version 4, stored plain. A wrong key and a null key are both refused, and the packing key opens
// the archive.
TEST_F(ArchiveFileTest, KeysDecideWhatOpens) {
  std::vector<uint8_t> archive = BuildFromTree(SampleTree(), MakePackOptions(4, PACK_PLAIN));
  EXPECT_EQ(OpenBytes(archive, "wrongkey"), -1);
  EXPECT_EQ(OpenBytes(archive, nullptr), -1);
  EXPECT_EQ(OpenBytes(archive, "vomrek"), 0);
  CloseArchive(&context_);

  // Written with the fallback key: found on the retry, which then stays.
  PackOptions fallback = MakePackOptions(6, PACK_COMPRESS);
  // Here the archive is packed with the fallback key, but opened with the usual string. The open
  // retries with the fallback, keeps it in context_.key, and the 3000-byte compressed read shows
  // that the kept key decodes entry data.
  MakeFallbackArchiveKey(fallback.key);
  ASSERT_EQ(OpenBytes(BuildFromTree(SampleTree(), fallback), "vomrek"), 0);
  EXPECT_EQ(std::memcmp(context_.key, fallback.key, ARCHIVE_KEY_SIZE), 0);
  ArchiveEntryStream stream;
  ASSERT_EQ(OpenArchiveEntry(&stream, &context_, "MENU\\POINTER.BMP", 0), 0);
  std::vector<uint8_t> data(3000);
  EXPECT_EQ(ReadArchiveEntry(&stream, data.data(), data.size()), 3000u);
  EXPECT_EQ(data, archive_test::RepetitiveBytes(3000, 1));
  CloseArchiveEntry(&stream);
  CloseArchive(&context_);

  // No key string at all, and an empty one, give the same key.
  uint8_t none[ARCHIVE_KEY_SIZE], empty[ARCHIVE_KEY_SIZE], vomrek[ARCHIVE_KEY_SIZE];
  // A null key string and an empty one build the same key, and both differ from the vomrek key.
  // This is why the null-key open above is refused.
  MakeArchiveKey(nullptr, none);
  MakeArchiveKey("", empty);
  MakeArchiveKey("vomrek", vomrek);
  EXPECT_EQ(std::memcmp(none, empty, ARCHIVE_KEY_SIZE), 0);
  EXPECT_NE(std::memcmp(none, vomrek, ARCHIVE_KEY_SIZE), 0);
}

// Rewrites the header of a packed archive (unscrambled, changed, scrambled).
std::vector<uint8_t> WithHeader(std::vector<uint8_t> archive, void (*change)(uint8_t* header)) {
  // The first 48 bytes are XORed with the key from offset 0, and XORing twice restores them. So
  // the header is unscrambled, changed, and scrambled again, and the reader sees only the change.
  // The archive is taken by value, so each case edits its own copy.
  uint8_t key[ARCHIVE_KEY_SIZE];
  MakeArchiveKey("vomrek", key);
  XorArchiveBytes(archive.data(), 48, 0, key);
  change(archive.data());
  XorArchiveBytes(archive.data(), 48, 0, key);
  return archive;
}

// The header layout differs between the versions used here. Version 6 stores the head offset as a
// u64 at 16. Version 2 stores the head size as a u32 at 4 and the file and directory table offsets
// as u32s at 16 and 20. Cutting only the last byte breaks the head block, so in these images it
// runs to the end of the file.
TEST_F(ArchiveFileTest, DamagedArchivesAreRefused) {
  std::vector<uint8_t> v6 = BuildFromTree(SampleTree(), MakePackOptions(6, PACK_COMPRESS));
  std::vector<uint8_t> v2 = BuildFromTree(SampleTree(), MakePackOptions(2, PACK_COMPRESS));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"three bytes", std::vector<uint8_t>(v6.begin(), v6.begin() + 3)},
      {"header cut short", std::vector<uint8_t>(v6.begin(), v6.begin() + 30)},
      {"head block cut short", std::vector<uint8_t>(v6.begin(), v6.end() - 1)},
      {"wrong magic", WithHeader(v6, [](uint8_t* h) { h[0] ^= 1; })},
      {"version 7", WithHeader(v6, [](uint8_t* h) { StoreU16(h + 2, 7); })},
      {"head offset past the end", WithHeader(v6, [](uint8_t* h) { StoreU64(h + 16, 1ull << 40); })},
      {"head size past the end", WithHeader(v2, [](uint8_t* h) { StoreU32(h + 4, 0x7FFFFFFF); })},
      {"head size zero", WithHeader(v2, [](uint8_t* h) { StoreU32(h + 4, 0); })},
      {"directory table past the head", WithHeader(v2, [](uint8_t* h) { StoreU32(h + 20, 0xFFFFFFF0u); })},
      {"file table past the head", WithHeader(v2, [](uint8_t* h) { StoreU32(h + 16, 0x10000000u); })},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenBytes(c.bytes), -1) << c.what;
    // A refused open must leave no file open in the context.
    EXPECT_EQ(context_.file, nullptr) << c.what;
  }
}

// The unchanged archive, packed with the default options, reads as Shift-JIS. The 64-bit field at
// 40 holds the code page. With a nonzero high half, (1 << 32) | 949 = 4294968245, the value 949 is
// not honoured and the default charset is used. 949 alone selects Korean.
TEST_F(ArchiveFileTest, CodePageHighHalfSelectsTheDefaultCharset) {
  std::vector<uint8_t> archive = BuildFromTree(SampleTree(), MakePackOptions(6, PACK_PLAIN));
  ASSERT_EQ(OpenBytes(archive), 0);
  EXPECT_EQ(context_.charset, CHARSET_SHIFT_JIS);
  CloseArchive(&context_);
  ASSERT_EQ(OpenBytes(WithHeader(archive, [](uint8_t* h) { StoreU64(h + 40, (1ull << 32) | 949); })), 0);
  EXPECT_EQ(context_.charset, CHARSET_DEFAULT);
  CloseArchive(&context_);
  ASSERT_EQ(OpenBytes(WithHeader(archive, [](uint8_t* h) { StoreU64(h + 40, 949); })), 0);
  EXPECT_EQ(context_.charset, CHARSET_KOREAN);
}

// The header's code page picks the character set of the names from version 4
// on; versions 0 to 3 store none and always read with the default set.
TEST_F(ArchiveFileTest, TheCodePageSelectsTheCharsetFromVersion4On) {
  // The only entry name is ASCII, so the mixed-case lookup must succeed under every charset chosen
  // below.
  PackNode root;
  root.isDirectory = true;
  AddFile(&root, L"MENU\\pointer.bmp", archive_test::RepetitiveBytes(30, 1));
  struct Case {
    int version;
    uint32_t codePage;
    int charset;
  };
  // In this table 932, 949, 950 and 936 map to their sets, while 1252 and any code page in version
  // 3 give the default.
  const Case cases[] = {
      {3, 949, CHARSET_DEFAULT}, {4, 932, CHARSET_SHIFT_JIS}, {4, 949, CHARSET_KOREAN}, {4, 950, CHARSET_BIG5},
      {4, 936, CHARSET_GBK},     {4, 1252, CHARSET_DEFAULT},  {5, 949, CHARSET_KOREAN}, {6, 950, CHARSET_BIG5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("version " + std::to_string(c.version) + ", code page " + std::to_string(c.codePage));
    PackOptions options = MakePackOptions(c.version, PACK_PLAIN);
    options.codePage = c.codePage;
    ASSERT_EQ(OpenBytes(BuildFromTree(root, options)), 0);
    EXPECT_EQ(context_.charset, c.charset);
    EXPECT_NE(FindArchiveEntry("menu\\POINTER.bmp", &context_), nullptr);
    CloseArchive(&context_);
  }
}

// Opens the same archive image in every resident mode and checks that the
// caller's bytes come back unchanged after close.
TEST(ArchiveMemory, ResidentModesReadAndRestoreTheImage) {
  // The allocation count is compared once, after all twelve opens and closes, to show that every
  // resident mode frees what it took.
  long blocksBefore = KitAllocatedBlockCount();
  for (int version : {3, 4, 5, 6}) {
    for (int mode = 0; mode < 3; ++mode) {  // 0 in place, 1 copy of the image, 2 copy of the head only
      SCOPED_TRACE("version " + std::to_string(version) + " mode " + std::to_string(mode));
      std::vector<uint8_t> image = BuildFromTree(SampleTree(), MakePackOptions(version, PACK_COMPRESS));
      const std::vector<uint8_t> original = image;
      ArchiveContext context;
      ClearArchiveContext(&context);
      // The fourth argument copies the whole image (mode 1) and the fifth copies only the head
      // block (mode 2). The context keeps the caller's pointer except when the whole image is
      // copied.
      ASSERT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), mode == 1, mode == 2, "vomrek", nullptr),
                0);
      EXPECT_EQ(GetArchiveImage(&context) == image.data(), mode != 1);
      if (mode == 0) {
        EXPECT_NE(image, original) << "unscrambled in place";
      }
      ArchiveEntryStream stream;
      ASSERT_EQ(OpenArchiveEntry(&stream, &context, "menu\\letter\\a.bmp", 0), 0);
      std::vector<uint8_t> data(600);
      // A 600-byte buffer receives only 500 bytes, the entry's length, so reads stop at the end of
      // the entry.
      ASSERT_EQ(ReadArchiveEntry(&stream, data.data(), data.size()), 500u);
      data.resize(500);
      EXPECT_EQ(data, archive_test::RandomBytes(500, 2));
      CloseArchiveEntry(&stream);
      CloseArchive(&context);
      // In mode 0 the caller's bytes were unscrambled while the archive was open. Closing must
      // scramble them back.
      EXPECT_EQ(image, original) << "the caller's image is restored";
    }
  }
  EXPECT_EQ(KitAllocatedBlockCount(), blocksBefore) << "every block is given back";
}

// The same whole.dat is rewritten for each version and loaded both synchronously and
// asynchronously. FinishWholeArchiveLoad returns 1 in both cases once the load is done.
TEST(ArchiveMemory, WholeFileLoadServesEntries) {
  archive_test::TempFolder folder;
  for (int version : {1, 5, 6}) {
    std::string path = folder.path() + "/whole.dat";
    archive_test::WriteBytes(path, BuildFromTree(SampleTree(), MakePackOptions(version, PACK_COMPRESS)));
    for (int async : {0, 1}) {
      ArchiveContext context;
      ClearArchiveContext(&context);
      ASSERT_EQ(OpenArchiveWhole(&context, Utf8ToWide(path).c_str(), "vomrek", async), 0);
      EXPECT_EQ(FinishWholeArchiveLoad(&context), 1);
      uint64_t offset = 0, size = 0;
      // The span size matches the 3000-byte unpacked length, even though this entry is stored
      // compressed.
      ASSERT_EQ(GetArchiveEntrySpan(&context, "MENU\\POINTER.BMP", &offset, &size), 0);
      EXPECT_EQ(size, 3000u);
      ArchiveEntryStream stream;
      ASSERT_EQ(OpenArchiveEntry(&stream, &context, "MENU\\POINTER.BMP", 0), 0);
      std::vector<uint8_t> data(3000);
      EXPECT_EQ(ReadArchiveEntry(&stream, data.data(), data.size()), 3000u);
      EXPECT_EQ(data, archive_test::RepetitiveBytes(3000, 1));
      CloseArchiveEntry(&stream);
      CloseArchive(&context);
    }
  }
}

// A directory entry pointing back at the root: lookups stay bounded, and the
// in-place walk over the entries refuses the image rather than recursing.
TEST(ArchiveMemory, DirectoryLoopsAreRefusedOrBounded) {
  // This tree's root is not marked as a directory, since AddFile works without it. The header is
  // parsed from an unscrambled copy of its 48 bytes, while the head block is unscrambled in place,
  // edited, and scrambled again.
  for (int version : {5, 6}) {
    PackNode root;
    AddFile(&root, L"A\\x.txt", {'x'});
    std::vector<uint8_t> image = BuildFromTree(root, MakePackOptions(version, PACK_PLAIN));
    // Point directory A's record offset (its entry's data offset) at the root.
    uint8_t key[ARCHIVE_KEY_SIZE];
    MakeArchiveKey("vomrek", key);
    ArchiveHeader header;
    std::vector<uint8_t> head(48);
    std::memcpy(head.data(), image.data(), 48);
    XorArchiveBytes(head.data(), 48, 0, key);
    ParseArchiveHeader(head.data(), &header);
    uint8_t* block = image.data() + header.headOffset;
    XorArchiveBytes(block, header.headSize, 0, key);
    uint8_t* entryA = block + header.fileTableOffset;  // the root's first entry is A
    if (version == 6) {
      // A's data offset sits at +40 as a u64 in version 6 and at +32 as a u32 in version 5.
      // Setting it to 0 makes A's contents the root itself.
      StoreU64(entryA + 40, 0);
    } else {
      StoreU32(entryA + 32, 0);
    }
    XorArchiveBytes(block, header.headSize, 0, key);

    std::vector<uint8_t> copy = image;
    ArchiveContext context;
    ClearArchiveContext(&context);
    // Opening in place is refused and the bytes are left untouched. With only the head copied, the
    // open succeeds. In the lookups, A\A\x.txt resolves A to the root twice and finds no x.txt
    // there, and the deeper path also ends in null.
    EXPECT_EQ(OpenArchiveFromMemory(&context, copy.data(), copy.size(), 0, 0, "vomrek", nullptr), -1);
    EXPECT_EQ(copy, image) << "a refused image is left as it was";
    ASSERT_EQ(OpenArchiveFromMemory(&context, copy.data(), copy.size(), 0, 1, "vomrek", nullptr), 0);
    EXPECT_EQ(FindArchiveEntry("A\\A\\A\\A\\missing", &context), nullptr);
    EXPECT_EQ(FindArchiveEntry("A\\A\\x.txt", &context), nullptr);
    CloseArchive(&context);
  }
}

// An entry whose stored bytes lie over the head block: unscrambling it in
// place would change the tables that closing walks again, so the image is
// refused and left as it was.
TEST(ArchiveMemory, EntriesOverTheHeadBlockAreRefusedInPlace) {
  for (int version : {5, 6}) {
    PackNode root;
    AddFile(&root, L"x.txt", archive_test::RandomBytes(40, 9));
    std::vector<uint8_t> image = BuildFromTree(root, MakePackOptions(version, PACK_PLAIN));
    uint8_t key[ARCHIVE_KEY_SIZE];
    MakeArchiveKey("vomrek", key);
    uint8_t raw[48];
    std::memcpy(raw, image.data(), 48);
    XorArchiveBytes(raw, 48, 0, key);
    ArchiveHeader header;
    ParseArchiveHeader(raw, &header);
    uint8_t* block = image.data() + header.headOffset;
    XorArchiveBytes(block, header.headSize, 0, key);
    uint8_t* entry = block + header.fileTableOffset;
    // The stored bytes of an entry start at dataStart plus its offset, so this offset places them
    // exactly at the head block. For example, with data starting at 48 and the head at 88, the
    // offset is 40.
    uint64_t intoHead = header.headOffset - header.dataStart;
    if (version == 6) {
      StoreU64(entry + 40, intoHead);
    } else {
      StoreU32(entry + 32, static_cast<uint32_t>(intoHead));
    }
    XorArchiveBytes(block, header.headSize, 0, key);
    const std::vector<uint8_t> original = image;
    ArchiveContext context;
    ClearArchiveContext(&context);
    EXPECT_EQ(OpenArchiveFromMemory(&context, image.data(), image.size(), 0, 0, "vomrek", nullptr), -1);
    EXPECT_EQ(image, original);
  }
}

}  // namespace

namespace {

// CheckArchiveFile takes no key argument; it uses the key set by SetArchiveKey. The full image
// passes. Truncations to 0 bytes, 16 bytes, half, and one byte short fail, as do random bytes of
// the same size and a file that does not exist.
TEST(ArchiveCheckTest, OnlyAWholeArchiveWithTheGamesKeyPasses) {
  archive_test::TempFolder folder;
  SetArchiveKey(L"vomrek");
  const std::vector<uint8_t> whole = BuildFromTree(SampleTree(), MakePackOptions(6, PACK_COMPRESS));
  const std::string path = folder.path() + "/model.dat";
  const std::wstring widePath = Utf8ToWide(path);
  archive_test::WriteBytes(path, whole);
  EXPECT_EQ(CheckArchiveFile(widePath.c_str()), 0);
  for (size_t length : {size_t{0}, size_t{16}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(length);
    // The cast gives a signed count for the iterator arithmetic.
    archive_test::WriteBytes(path, std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
    EXPECT_EQ(CheckArchiveFile(widePath.c_str()), -1);
  }
  archive_test::WriteBytes(path, archive_test::RandomBytes(whole.size(), 9));
  EXPECT_EQ(CheckArchiveFile(widePath.c_str()), -1);
  EXPECT_EQ(CheckArchiveFile(Utf8ToWide(folder.path() + "/none.dat").c_str()), -1);
}

}  // namespace
