/*
 * Tests how asset paths are routed: a path under a folder that has an archive of the same name
 * beside it is read from that archive's entry, and otherwise from the plain file system. The tests
 * work through KitReadWholeFile and the routed file table gFileAccessTable. They also inspect the
 * global state the router keeps: the archive table and count, the route cache index and prefix
 * length, per-archive reference counts and the routed file count. Pack, ForgetArchives, the
 * temporary folder and the test helpers come from ArchiveRoutingTest. Several tests change
 * globals, such as the log sink, the file access table or the archive extension, partway through.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "archive_routing_fixture.h"
#include "platform/file_access.h"
#include "platform/kit_log.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "support/special_files.h"

namespace {

using archive_test::RandomBytes;
using archive_test::RepetitiveBytes;

// A failed read is recorded by EXPECT_TRUE without stopping the test, so the comparison that
// follows still reports what came back.
std::vector<uint8_t> ReadAll(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(KitReadWholeFile(path, &bytes)) << "cannot read the path";
  return bytes;
}

class PathRoutingTest : public ArchiveRoutingTest {
 protected:
  // Each file comes from a fixed seed, so tests regenerate identical bytes to compare; big.bmp is
  // 2 << 20, i.e. 2 MiB, and empty.x has no bytes.
  void MakeModelSource() {
    folder_.WriteFile("src_model/MENU/pointer.bmp", RepetitiveBytes(4000, 1));
    folder_.WriteFile("src_model/MENU/letter/A.bmp", RandomBytes(300, 2));
    folder_.WriteFile("src_model/ハイパーフォントＭ/ソ表.bmp", RandomBytes(123, 3));
    folder_.WriteFile("src_model/3D/empty.x", {});
    folder_.WriteFile("src_model/3D/big.bmp", RandomBytes(2 << 20, 4));
  }
};

TEST_F(PathRoutingTest, AssetPathsReadFromTheirArchiveInEveryVersion) {
  MakeModelSource();
  for (int version = 0; version <= 6; ++version) {
    for (PackCompression compression : {PACK_PLAIN, PACK_COMPRESS}) {
      SCOPED_TRACE("version " + std::to_string(version));
      ForgetArchives();
      Pack("src_model", "model.dat", version, compression);
      // The paths below mix case, '.' and '..', forward and back slashes and an absolute form;
      // each must reach the same entry as the plain form.
      EXPECT_EQ(ReadAll(L".\\model\\MENU\\pointer.bmp"), RepetitiveBytes(4000, 1));
      EXPECT_EQ(ReadAll(L".\\MODEL\\menu\\LETTER\\a.bmp"), RandomBytes(300, 2));
      EXPECT_EQ(ReadAll(L".\\model\\ハイパーフォントＭ\\ソ表.bmp"), RandomBytes(123, 3));
      EXPECT_EQ(ReadAll(L"model/3D/empty.x"), std::vector<uint8_t>());
      EXPECT_EQ(ReadAll(L".\\model\\3D\\big.bmp"), RandomBytes(2 << 20, 4));
      EXPECT_EQ(ReadAll(L".\\model\\MENU\\..\\MENU\\.\\pointer.bmp"), RepetitiveBytes(4000, 1));
      EXPECT_EQ(ReadAll(Utf8ToWide(folder_.path()) + L"/model/MENU/pointer.bmp"), RepetitiveBytes(4000, 1))
          << "absolute paths route too";
    }
  }
}

// From version 4 on an archive names the code page of its entry names, and
// a name is found by converting the wanted path into it: here a Korean name
// whose second byte is a lower-case letter (upper-casing it would lose the
// character) and a Chinese one, neither of which code page 932 can write.
TEST_F(PathRoutingTest, NamesAreReadInTheCodePageTheArchiveNamesFromVersion4On) {
  struct Case {
    uint32_t codePage;
    std::string folder;
    std::string file;
    std::wstring path;
  };
  const Case cases[] = {
      {949, "그림", "죂.bmp", L".\\model\\그림\\죂.bmp"},  // 죂 is A1 61 in code page 949
      {936, "图片", "脸.bmp", L".\\model\\图片\\脸.bmp"},
  };
  for (const Case& c : cases) {
    // Each code page packs its own source folder, so an archive holds only its own case's file.
    folder_.WriteFile("src_" + std::to_string(c.codePage) + "/" + c.folder + "/" + c.file, RandomBytes(99, 5));
    for (int version : {4, 5, 6}) {
      SCOPED_TRACE("code page " + std::to_string(c.codePage) + ", version " + std::to_string(version));
      ForgetArchives();
      Pack("src_" + std::to_string(c.codePage), "model.dat", version, PACK_PLAIN, c.codePage);
      EXPECT_EQ(ReadAll(c.path), RandomBytes(99, 5));
    }
  }
}

TEST_F(PathRoutingTest, RoutedOperationsBehaveLikeAFile) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  const std::vector<uint8_t> data = RandomBytes(2 << 20, 4);
  const FileAccessTable& t = gFileAccessTable;
  // Opened on the 2 MiB entry so seeks at 1000 and near the end are well inside one file.
  RoutedHandle h = t.open(L".\\model\\3D\\big.bmp", 0, 0, 0);
  ASSERT_NE(h, 0);
  // The top four bits of a routed handle hold ROUTED_FILE_TAG.
  EXPECT_EQ(static_cast<uint32_t>(h) & 0xF0000000u, ROUTED_FILE_TAG);
  std::vector<uint8_t> buffer(64);
  // Origin 0 seeks from the start and 2 from the end, as the cases below use them.
  ASSERT_EQ(t.seek(h, 1000, 0), 0);
  // Element size comes before count: 16 elements of 4 bytes fill all 64 bytes, and the return is
  // the element count.
  EXPECT_EQ(t.read(buffer.data(), 4, 16, h), 16u) << "whole elements";
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.end()),
            std::vector<uint8_t>(data.begin() + 1000, data.begin() + 1064));
  EXPECT_EQ(t.tell(h), 1064);
  // -3 from the end leaves 3 bytes; five 2-byte elements give back 1, and the 1-byte read after it
  // still gets nothing.
  ASSERT_EQ(t.seek(h, -3, 2), 0);
  EXPECT_EQ(t.read(buffer.data(), 2, 5, h), 1u) << "three bytes left make one whole 2-byte element";
  EXPECT_EQ(t.eof(h), 0);
  EXPECT_EQ(t.read(buffer.data(), 1, 1, h), 0u);
  EXPECT_EQ(t.eof(h), -1);
  EXPECT_EQ(t.read(buffer.data(), 0, 10, h), 0u) << "an element size of 0 reads nothing";
  // In size_t arithmetic SIZE_MAX * 3 wraps to SIZE_MAX - 2, so the read must refuse the request
  // rather than use that product.
  EXPECT_EQ(t.read(buffer.data(), SIZE_MAX, 3, h), 0u) << "a huge request does not wrap";
  EXPECT_NE(t.idle(h), 0);
  EXPECT_EQ(t.close(h), 0);
  EXPECT_EQ(t.close(h), -1) << "a closed handle names nothing";
  // Zero, untagged values, all ones and tagged values with large low bits must be refused by every
  // operation.
  for (RoutedHandle foreign : {RoutedHandle(0), RoutedHandle(0x12345678), RoutedHandle(0xFFFFFFFF),
                               static_cast<RoutedHandle>(ROUTED_FILE_TAG | 0x0FFFFFFFu),
                               static_cast<RoutedHandle>(ROUTED_FILE_TAG | 0x7FFFu)}) {
    EXPECT_EQ(t.close(foreign), -1);
    EXPECT_EQ(t.tell(foreign), -1);
    EXPECT_EQ(t.seek(foreign, 0, 0), -1);
    EXPECT_EQ(t.eof(foreign), -1);
    EXPECT_EQ(t.read(buffer.data(), 1, 1, foreign), 0u);
  }
}

TEST_F(PathRoutingTest, PlainFilesServeWhereNoArchiveDoes) {
  folder_.WriteText("save/notes.txt", "plain");
  folder_.WriteText("se/shot.wav", "plain wav");  // se.dat is missing: the folder is read as it is
  EXPECT_EQ(ReadAll(L"save\\notes.txt"), std::vector<uint8_t>({'p', 'l', 'a', 'i', 'n'}));
  EXPECT_EQ(ReadAll(L".\\SE\\Shot.WAV").size(), 9u);
  std::vector<uint8_t> none;
  EXPECT_FALSE(KitReadWholeFile(L".\\se\\missing.wav", &none));

  // An archive that does not open (wrong content) does not route either.
  folder_.WriteText("bgm.dat", "not an archive at all, just text");
  folder_.WriteText("bgm/title.wav", "plain music");
  EXPECT_EQ(ReadAll(L".\\bgm\\title.wav").size(), 11u);
  // Neither the missing se.dat nor the text-only bgm.dat counts as an opened archive.
  EXPECT_EQ(gArchiveCount, 0);
}

// An archive or an asset that is no regular file (a FIFO nothing writes to)
// cannot be opened: the archive's paths go to the file system, the asset is
// missing, and nothing waits on either.
TEST_F(PathRoutingTest, ArchivesAndAssetsThatAreNoRegularFilesAreNeverWaitedOn) {
  folder_.WriteText("bgm/title.wav", "plain music");
  const std::string archive = folder_.path() + "/bgm.dat";
  const std::string asset = folder_.path() + "/bgm/boss.wav";
  ASSERT_TRUE(MakeFifo(archive));
  ASSERT_TRUE(MakeFifo(asset));
  std::vector<uint8_t> title, boss;
  // bossRead starts true, so the EXPECT_FALSE below shows the read really ran and failed.
  bool titleRead = false, bossRead = true;
  EXPECT_EQ(WritersNeededWhile({archive, asset},
                               [&] {
                                 titleRead = KitReadWholeFile(L".\\bgm\\title.wav", &title);
                                 bossRead = KitReadWholeFile(L".\\bgm\\boss.wav", &boss);
                               }),
            0);
  EXPECT_TRUE(titleRead);
  EXPECT_EQ(title.size(), 11u);
  EXPECT_FALSE(bossRead);
  EXPECT_EQ(gArchiveCount, 0);
}

TEST_F(PathRoutingTest, AMissingEntryDoesNotFallBackToThePlainFile) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  folder_.WriteText("model/MENU/only_plain.bmp", "plain");
  std::vector<uint8_t> bytes;
  // model.dat routes the path but holds no such entry, so both the reader and the table's open
  // refuse it although a plain file exists there.
  EXPECT_FALSE(KitReadWholeFile(L".\\model\\MENU\\only_plain.bmp", &bytes));
  EXPECT_EQ(gFileAccessTable.open(L".\\model\\MENU\\only_plain.bmp", 0, 0, 0), 0);
}

// A program that never installs the archive reader reads its assets as
// plain files: an archive beside them serves nothing.
TEST_F(PathRoutingTest, WithoutTheArchiveReaderAssetsAreReadAsPlainFiles) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  folder_.WriteText("model/MENU/only_plain.bmp", "plain");
  InstallAssetFileOps(nullptr);
  // Starts non-empty to show that a failed read empties the output.
  std::vector<uint8_t> bytes = {1, 2, 3};
  EXPECT_FALSE(KitReadWholeFile(L".\\model\\MENU\\pointer.bmp", &bytes)) << "only the archive holds it";
  EXPECT_TRUE(bytes.empty());
  EXPECT_EQ(ReadAll(L".\\MODEL\\menu\\Only_Plain.bmp"), std::vector<uint8_t>({'p', 'l', 'a', 'i', 'n'}));
  EXPECT_EQ(gArchiveCount, 0) << "no archive was opened";
  InstallArchiveFileReads();
  EXPECT_EQ(ReadAll(L".\\model\\MENU\\pointer.bmp"), RepetitiveBytes(4000, 1));
}

TEST_F(PathRoutingTest, ArchiveNamesMatchWithoutRegardToCaseAndDefaultToArc) {
  folder_.WriteText("src/stage1.txt", "script");
  // The archive is named in upper case, and a lower-case path still finds it.
  Pack("src", "CONV.DAT");
  EXPECT_EQ(ReadAll(L"conv\\stage1.txt").size(), 6u);
  ForgetArchives();
  gRouteCachePrefixLength = 0;
  StoreArchiveExtension(nullptr);
  Pack("src", "add.ARC");
  EXPECT_EQ(ReadAll(L".\\add\\STAGE1.TXT").size(), 6u);
}

TEST_F(PathRoutingTest, ReferencesAreCountedAndArchivesStayOpen) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  RoutedHandle a = OpenRoutedFile(L".\\model\\MENU\\pointer.bmp", 0, 0, 0);
  RoutedHandle b = OpenRoutedFile(L".\\model\\3D\\empty.x", 0, 0, 0);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_EQ(gArchiveCount, 1);
  EXPECT_GT(gRouteCachePrefixLength, 0);
  // gRouteCacheIndex names the slot the last route used; model.dat is the only archive here.
  ArchiveSlot* slot = gArchiveTable[gRouteCacheIndex];
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->referenceCount, 2);
  // The route reaches model.dat but no entry "nothing" exists; the count back at 2 shows that the
  // reference taken for the attempt was released.
  EXPECT_EQ(OpenRoutedFile(L".\\model\\nothing", 0, 0, 0), 0);
  EXPECT_EQ(slot->referenceCount, 2) << "a failed open drops its reference";
  CloseRoutedFile(a);
  CloseRoutedFile(b);
  EXPECT_EQ(slot->referenceCount, 0);
  EXPECT_EQ(gArchiveCount, 1) << "unreferenced archives stay open until a purge";
  std::wstring full;
  // slot->path holds the upper-cased full path of the archive, with the extension as packed.
  ASSERT_EQ(MakeUpperFullPath(&full, L"model"), 0);
  EXPECT_EQ(std::wstring(slot->path), full + L".dat");
}

TEST_F(PathRoutingTest, FullPathsAreUpperCasedAndResolved) {
  std::wstring cwd = GetWorkingFolder();
  std::wstring upperCwd;
  // Only ASCII a-z is upper-cased and '/' becomes '\', so full-width letters such as the one in
  // the last case keep their case.
  for (wchar_t c : cwd) upperCwd += (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : (c == L'/' ? L'\\' : c);
  struct Case {
    const wchar_t* path;
    std::wstring expected;
  };
  // '..' above the root stays at the root, so "/x/../../.." yields a lone backslash.
  const Case cases[] = {
      {L".\\model\\x.bmp", upperCwd + L"\\MODEL\\X.BMP"},
      {L"a/b\\..\\c\\.\\d", upperCwd + L"\\A\\C\\D"},
      {L"\\abs\\Path", L"\\ABS\\PATH"},
      {L"/x/../../..", L"\\"},
      {L"ソ表ａ\\b", upperCwd + L"\\ソ表ａ\\B"},
  };
  for (const Case& c : cases) {
    std::wstring full;
    ASSERT_EQ(MakeUpperFullPath(&full, c.path), 0);
    EXPECT_EQ(full, c.expected);
  }
  std::wstring full;
  // A 2000-character name makes MakeUpperFullPath return -1 instead of a path.
  EXPECT_EQ(MakeUpperFullPath(&full, std::wstring(2000, L'a').c_str()), -1) << "too long to route";
}

TEST_F(PathRoutingTest, TheTableLimitIsLoggedAndTheLockIsAlwaysReleased) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  // Static so the captureless lambda passed to SetKitLogSink can append to it.
  static std::wstring logged;
  SetKitLogSink([](const std::wstring& text) { logged += text; });
  int32_t saved = gRoutedFileCount;
  // The next open sees a full table: it returns 0 and logs exactly one line, and the count is
  // restored before any other open.
  gRoutedFileCount = ROUTED_FILE_CAPACITY;
  EXPECT_EQ(OpenRoutedFile(L".\\model\\MENU\\pointer.bmp", 0, 0, 0), 0);
  gRoutedFileCount = saved;
  SetKitLogSink(nullptr);
  EXPECT_EQ(logged, L"同時に開けるファイルの数が限界を超えました\n");

  // Every failure path leaves the lock: another thread can open afterwards.
  EXPECT_EQ(OpenRoutedFile(L".\\model\\MENU\\missing.bmp", 0, 0, 0), 0);
  EXPECT_EQ(OpenRoutedFile(L"nowhere\\missing.bmp", 0, 0, 0), 0);
  // A second thread opens and closes a routed file after the failed opens above; wait_for caps the
  // wait at 10 seconds before the result is checked.
  auto other = std::async(std::launch::async, [] {
    RoutedHandle h = OpenRoutedFile(L".\\model\\MENU\\pointer.bmp", 0, 0, 0);
    return h != 0 && CloseRoutedFile(h) == 0;
  });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the lock was left held";
  EXPECT_TRUE(other.get());
}

TEST_F(PathRoutingTest, TurningArchivesOffSwitchesOnlyTheBuiltInSet) {
  MakeModelSource();
  Pack("src_model", "model.dat");
  folder_.WriteText("model/MENU/pointer.bmp", "plain pointer");
  SetUseArchiveFiles(0);
  // Switching off points the built-in table's open at OpenUnroutedFile, so the 13-byte plain
  // pointer.bmp is read; switching on reads the 4000-byte entry again.
  EXPECT_EQ(gFileAccessTable.open, &OpenUnroutedFile);
  EXPECT_EQ(IsFileAccessTableBuiltIn(), 1);
  EXPECT_EQ(ReadAll(L".\\model\\MENU\\pointer.bmp").size(), 13u);
  SetUseArchiveFiles(1);
  EXPECT_EQ(gFileAccessTable.open, &OpenRoutedFile);
  EXPECT_EQ(ReadAll(L".\\model\\MENU\\pointer.bmp").size(), 4000u);

  FileAccessTable custom = gFileAccessTable;
  custom.open = OpenUnroutedFile;
  // Once a copied table is installed, IsFileAccessTableBuiltIn is 0 and toggling archive use
  // leaves its open as the copy set it.
  InstallFileAccessTable(&custom);
  EXPECT_EQ(IsFileAccessTableBuiltIn(), 0);
  SetUseArchiveFiles(0);
  SetUseArchiveFiles(1);
  EXPECT_EQ(gFileAccessTable.open, &OpenUnroutedFile) << "a caller's table is never replaced";
}

TEST_F(PathRoutingTest, StartAndStopRestoreTheWorkingFolder) {
  // Starts from a terminated manager, so StartArchiveAccess is the call that sets
  // gArchiveManagerReady to 1.
  TermArchiveManager();
  StartArchiveAccess();
  EXPECT_EQ(gArchiveManagerReady, 1);
  std::wstring start = GetWorkingFolder();
  folder_.MakeFolder("elsewhere");
  // The working folder is changed through the table, and StopArchiveAccess must restore the one in
  // effect when StartArchiveAccess ran.
  ASSERT_EQ(gFileAccessTable.setWorkingFolder(L"elsewhere"), 0);
  EXPECT_NE(GetWorkingFolder(), start);
  StopArchiveAccess();
  EXPECT_EQ(GetWorkingFolder(), start);
  EXPECT_EQ(gArchiveManagerReady, 0);
  // After StopArchiveAccess a further TermArchiveManager returns -1, and InitArchiveManager sets
  // the manager up again before the test ends.
  EXPECT_EQ(TermArchiveManager(), -1);
  InitArchiveManager();
}

}  // namespace
