// What the game reads is a regular file: every read of the platform refuses
// a FIFO, a socket or a folder under the name it reads, as a file it cannot
// read, and never waits on opening one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/plain_file.h"
#include "support/bmp_writer.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

struct Reader {
  const char* name;
  std::function<bool(const std::wstring&)> reads;  // true when the read gave a file
};

std::vector<Reader> PlatformReaders() {
  return {
      {"the plain file open",
       [](const std::wstring& path) {
         PlainFile* file = OpenPlainFile(path, 0, 0, 0);
         if (file) ClosePlainFile(file);
         return file != nullptr;
       }},
      {"the whole-file read of plain files",
       [](const std::wstring& path) {
         std::vector<uint8_t> bytes;
         return ReadPlainFileWhole(path, &bytes);
       }},
      {"the kit's whole-file read",
       [](const std::wstring& path) {
         std::vector<uint8_t> bytes;
         return KitReadWholeFile(path, &bytes);
       }},
      {"a picture load", [](const std::wstring& path) { return LoadImageFile(path.c_str(), 0) != -1; }},
      {"a sound load", [](const std::wstring& path) { return LoadSoundFile(path.c_str(), 1) != -1; }},
      {"a text file open",
       [](const std::wstring& path) {
         const int file = OpenFileForRead(path.c_str(), 0);
         if (file != 0) DeleteHandle(file);
         return file != 0;
       }},
  };
}

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadlessBackends(); }
  void TearDown() override { InstallHeadlessBackends(); }

  std::string At(const std::string& name) const { return folder_.Path() + "/" + name; }
  std::wstring GameAt(const std::string& name) const { return folder_.WidePath() + L"/" + Wide(name); }
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

  TempFolder folder_;
};

TEST_F(RegularFileTest, EveryReadRefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
  ASSERT_TRUE(MakeFifo(At("pipe.bmp")));
  ASSERT_TRUE(MakeFifo(At("elsewhere.fifo")));
  ASSERT_TRUE(MakeLink(At("elsewhere.fifo"), At("linked-pipe.bmp")));
  ASSERT_TRUE(MakeSocket(At("elsewhere.socket")));
  ASSERT_TRUE(MakeLink(At("elsewhere.socket"), At("linked-socket.bmp")));
  ASSERT_EQ(mkdir(At("folder.bmp").c_str(), 0755), 0);
  const std::vector<std::string> fifos = {At("pipe.bmp"), At("elsewhere.fifo")};
  const char* const specialFiles[] = {"pipe.bmp", "linked-pipe.bmp", "linked-socket.bmp", "folder.bmp"};
  for (const Reader& reader : PlatformReaders()) {
    for (const char* name : specialFiles) {
      SCOPED_TRACE(std::string(reader.name) + " of " + name);
      bool read = true;
      EXPECT_EQ(WritersNeededWhile(fifos, [&] { read = reader.reads(GameAt(name)); }), 0)
          << "the read waited for a writer";
      EXPECT_FALSE(read) << "it is no regular file";
    }
  }
}

// A link to a regular file is the file: a player may link an asset or a
// save from elsewhere, and it reads as before.
TEST_F(RegularFileTest, RegularFilesAndLinksToThemStillRead) {
  WriteFileBytes(At("picture.bmp"), MakeBmp(4, 4, 24, 0x00FF00, 0x00FF00));
  ASSERT_TRUE(MakeLink(At("picture.bmp"), At("linked.bmp")));
  for (const char* name : {"picture.bmp", "linked.bmp"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadPlainFileWhole(GameAt(name), &bytes));
    EXPECT_EQ(bytes, ReadFileBytes(At("picture.bmp")));
    EXPECT_NE(LoadImageFile(GameAt(name).c_str(), 0), -1);
    FILE* stream = OpenRegularFileStream(At(name));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fgetc(stream), 'B');
    std::fclose(stream);
  }
}

}  // namespace
