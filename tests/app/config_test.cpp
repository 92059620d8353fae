#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>

#include "app/config.h"
#include "app/input.h"
#include "app_fixture.h"
#include "support/file_bytes.h"
#include "support/special_files.h"

namespace {

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::vector<uint8_t> ValidFileBytes() {
  GameConfig config = {};
  SetDefaultConfig(&config);
  config.reserved[0] = 0x11223344;
  config.reserved107 = 0x5A;
  config.reserved122[1] = 0x7E;
  config.showFps = 1;
  config.fullScreen = 0;
  config.upscaleMode = 1;
  config.bgmVolume = 10;
  config.seVolume = 0;
  config.windowWidth = 1280;
  config.windowHeight = 720;
  config.keys[ACTION_SHOT] = 57;
  config.padDirections[2] = 10002;
  config.skipDialogue = 1;
  config.version = 1400;
  std::vector<uint8_t> bytes(CONFIG_FILE_SIZE);
  EncodeConfig(config, bytes.data());
  return bytes;
}

class ConfigFileTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    MakeSaveFolders();
  }
};

TEST_F(ConfigFileTest, FirstRunWritesTheDefaultsInTheStoredLayout) {
  EXPECT_TRUE(LoadOrCreateConfig());
  const std::vector<uint8_t> b = ReadFileBytes(ConfigPath());
  ASSERT_EQ(b.size(), 144u);
  EXPECT_EQ(U32At(b, 0), 0u);
  EXPECT_EQ(U32At(b, 4), 0u);
  const uint32_t padButtons[10] = {0, 1, 0, 3, 5, 1, 1, 2, 3, 7};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(U32At(b, 8 + 4 * i), padButtons[i]) << "pad button " << i;
  const uint32_t keys[14] = {200, 208, 203, 205, 44, 45, 44, 45, 42, 47, 30, 31, 32, 1};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(U32At(b, 48 + 4 * i), keys[i]) << "key " << i;
  EXPECT_EQ(b[104], 1);  // full screen (start-up then writes the window mode on a first run)
  EXPECT_EQ(b[105], 1);  // 32-bit colour
  EXPECT_EQ(b[106], 1);
  EXPECT_EQ(b[107], 0);
  EXPECT_EQ(U16At(b, 108), 0);  // keep 4:3
  EXPECT_EQ(b[110], 0);         // no frame rate
  EXPECT_EQ(b[111], 5);
  EXPECT_EQ(b[112], 3);
  EXPECT_EQ(b[113], 0);
  EXPECT_EQ(b[114], 1);
  EXPECT_EQ(b[115], 0);
  EXPECT_EQ(b[116], 0);
  EXPECT_EQ(b[117], 1);
  EXPECT_EQ(U16At(b, 118), 800);
  EXPECT_EQ(U16At(b, 120), 600);
  EXPECT_EQ(U32At(b, 124), 1300u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(U32At(b, 128 + 4 * i), 20u + i) << "direction " << i;
  EXPECT_FALSE(Exists(ConfigPath() + ".tmp"));
}

TEST_F(ConfigFileTest, ValidFileIsKeptAndWrittenBackAsRead) {
  const std::vector<uint8_t> original = ValidFileBytes();
  WriteFileBytes(ConfigPath(), original);
  EXPECT_FALSE(LoadOrCreateConfig());
  EXPECT_EQ(gConfig.windowWidth, 1280);
  EXPECT_EQ(gConfig.windowHeight, 720);
  EXPECT_EQ(gConfig.keys[ACTION_SHOT], 57);
  EXPECT_EQ(gConfig.upscaleMode, 1);
  EXPECT_EQ(gConfig.bgmVolume, 10);
  EXPECT_EQ(gConfig.seVolume, 0);
  EXPECT_EQ(gConfig.reserved[0], 0x11223344);
  EXPECT_EQ(gConfig.skipDialogue, 1);
  EXPECT_EQ(ReadFileBytes(ConfigPath()), original);
}

TEST_F(ConfigFileTest, OutdatedFileTakesTheDefaultsButKeepsFieldsWithoutOne) {
  std::vector<uint8_t> bytes = ValidFileBytes();
  bytes[124] = 0x13;  // 1299
  bytes[125] = 0x05;
  WriteFileBytes(ConfigPath(), bytes);
  EXPECT_TRUE(LoadOrCreateConfig());
  EXPECT_EQ(gConfig.version, 1300);
  EXPECT_EQ(gConfig.windowWidth, 800);
  EXPECT_EQ(gConfig.keys[ACTION_SHOT], 44);
  EXPECT_EQ(gConfig.bgmVolume, 5);
  EXPECT_EQ(gConfig.showFps, 1);  // no default: the file's byte stays
  EXPECT_EQ(gConfig.reserved107, 0x5A);
  EXPECT_EQ(gConfig.reserved122[1], 0x7E);
  EXPECT_EQ(gConfig.reserved[0], 0);  // default 0
  const std::vector<uint8_t> written = ReadFileBytes(ConfigPath());
  ASSERT_EQ(written.size(), 144u);
  EXPECT_EQ(U32At(written, 124), 1300u);
  EXPECT_EQ(written[110], 1);
}

TEST_F(ConfigFileTest, ShortEmptyOrGarbageFilesNeverCrashAndEndValid) {
  std::vector<std::vector<uint8_t>> files;
  files.push_back({});  // empty
  const std::vector<uint8_t> valid = ValidFileBytes();
  files.push_back(std::vector<uint8_t>(valid.begin(), valid.begin() + 100));  // ends before the version
  files.push_back(std::vector<uint8_t>(130, 0xFF));                           // ends inside the version
  files.push_back(std::vector<uint8_t>(10000, 0x00));                         // long, version 0
  std::mt19937 random(1234);
  for (int n = 0; n < 20; ++n) {
    std::vector<uint8_t> junk(static_cast<size_t>(random() % 300));
    for (uint8_t& byte : junk) byte = static_cast<uint8_t>(random());
    if (junk.size() >= 128 && n % 2 == 0) {  // half of them pass the version check
      junk[124] = 0x20;
      junk[125] = 0x05;
      junk[126] = 0;
      junk[127] = 0;
    }
    files.push_back(junk);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    WriteFileBytes(ConfigPath(), files[i]);
    ResetConfig();
    LoadOrCreateConfig();
    EXPECT_GE(gConfig.version, 1300) << "file " << i;
    EXPECT_LE(gConfig.bgmVolume, 10) << "file " << i;
    EXPECT_LE(gConfig.seVolume, 10) << "file " << i;
    EXPECT_LE(gConfig.upscaleMode, 1) << "file " << i;
    for (int a = 0; a < ACTION_COUNT; ++a) {
      EXPECT_GE(gConfig.keys[a], 0) << "file " << i;
      EXPECT_LT(gConfig.keys[a], 256) << "file " << i;
    }
    EXPECT_EQ(ReadFileBytes(ConfigPath()).size(), 144u) << "file " << i;
  }
}

TEST_F(ConfigFileTest, ValuesTheGameCannotUseTakeTheirDefaults) {
  std::vector<uint8_t> bytes = ValidFileBytes();
  GameConfig config = {};
  DecodeConfig(bytes.data(), &config);
  config.keys[ACTION_HYPER] = 300;
  config.keys[ACTION_PAUSE] = -5;
  config.bgmVolume = 11;
  config.seVolume = 200;
  config.upscaleMode = 7;
  config.fullScreen = 9;
  config.skipDialogue = 2;  // copied into each replay, whose reader takes 0 or 1
  EncodeConfig(config, bytes.data());
  WriteFileBytes(ConfigPath(), bytes);
  EXPECT_FALSE(LoadOrCreateConfig());
  EXPECT_EQ(gConfig.keys[ACTION_HYPER], 45);
  EXPECT_EQ(gConfig.keys[ACTION_PAUSE], 1);
  EXPECT_EQ(gConfig.keys[ACTION_SHOT], 57);  // good fields stay
  EXPECT_EQ(gConfig.bgmVolume, 5);
  EXPECT_EQ(gConfig.seVolume, 3);
  EXPECT_EQ(gConfig.upscaleMode, 0);
  EXPECT_EQ(gConfig.fullScreen, 1);
  EXPECT_EQ(gConfig.skipDialogue, 0);
  EXPECT_EQ(gConfig.windowWidth, 1280);
}

// A valid file (window 1280 x 720, shot on key 57, direction 2 on the left
// stick 10002) cut at each length: whole fields stay, the rest take defaults.
struct CutCase {
  size_t length;
  bool firstRun;        // no whole version: the defaults, as on a first run
  int32_t direction2;   // 10002 from the file, 22 by default
  int32_t direction3;   // 23 (the file and the default agree)
  int32_t shotKey;      // 57 from the file, 44 by default
  int16_t windowWidth;  // 1280 from the file, 800 by default
};
const CutCase kCutCases[] = {
    {143, false, 10002, 23, 57, 1280},  // the last direction is cut: its default
    {140, false, 10002, 23, 57, 1280},  // the last direction is missing: its default
    {135, false, 22, 23, 57, 1280},     // direction 2 cut inside: its default, not a mix of bytes
    {128, false, 22, 23, 57, 1280},     // ends right after the version
    {127, true, 22, 23, 44, 800},       // the version is cut: nothing says the layout is this one
    {100, true, 22, 23, 44, 800},
};

TEST_F(ConfigFileTest, ACutShortFileKeepsEveryWholeFieldAndTakesDefaultsForTheRest) {
  const std::vector<uint8_t> valid = ValidFileBytes();
  for (const CutCase& c : kCutCases) {
    SCOPED_TRACE(c.length);
    WriteFileBytes(ConfigPath(), std::vector<uint8_t>(valid.begin(), valid.begin() + static_cast<long>(c.length)));
    ResetConfig();
    EXPECT_EQ(LoadOrCreateConfig(), c.firstRun);
    EXPECT_EQ(gConfig.padDirections[2], c.direction2);
    EXPECT_EQ(gConfig.padDirections[3], c.direction3);
    EXPECT_EQ(gConfig.keys[ACTION_SHOT], c.shotKey);
    EXPECT_EQ(gConfig.windowWidth, c.windowWidth);
    EXPECT_EQ(gConfig.version, c.firstRun ? 1300 : 1400);
    const std::vector<uint8_t> written = ReadFileBytes(ConfigPath());
    ASSERT_EQ(written.size(), 144u);
    EXPECT_EQ(U32At(written, 136), static_cast<uint32_t>(c.direction2));
  }
}

TEST_F(ConfigFileTest, UnknownPadCodesTakeTheirDefaults) {
  std::vector<uint8_t> bytes = ValidFileBytes();
  GameConfig config = {};
  DecodeConfig(bytes.data(), &config);
  config.padButtons[0] = 16;  // between the buttons and the directions
  config.padButtons[9] = -2;
  config.padDirections[1] = 10008;       // past the right stick
  config.padButtons[4] = PAD_CODE_NONE;  // unbound is a choice, kept
  EncodeConfig(config, bytes.data());
  WriteFileBytes(ConfigPath(), bytes);
  EXPECT_FALSE(LoadOrCreateConfig());
  EXPECT_EQ(gConfig.padButtons[0], 0);
  EXPECT_EQ(gConfig.padButtons[9], 7);
  EXPECT_EQ(gConfig.padDirections[1], 21);
  EXPECT_EQ(gConfig.padButtons[4], -1);
  EXPECT_EQ(gConfig.padDirections[2], 10002);
}

TEST_F(ConfigFileTest, AFileThatExistsButCannotBeReadIsNeverReplaced) {
  // A folder in place of the file: it opens but does not read.
  ASSERT_EQ(mkdir(ConfigPath().c_str(), 0755), 0);
  EXPECT_TRUE(LoadOrCreateConfig());  // runs on defaults
  EXPECT_EQ(gConfig.version, 1300);
  EXPECT_FALSE(WriteConfigFile());
  struct stat st;
  ASSERT_EQ(stat(ConfigPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A FIFO, or a link to a socket, in place of the file is one that cannot be
// read: start-up does not wait on it, runs on defaults and leaves it there.
TEST_F(ConfigFileTest, AFileThatIsNoRegularFileIsNeverWaitedOnNorReplaced) {
  const std::string socket = ConfigPath() + ".socket";
  ASSERT_TRUE(MakeSocket(socket));
  for (bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link to a socket");
    unlink(ConfigPath().c_str());
    ASSERT_TRUE(fifo ? MakeFifo(ConfigPath()) : MakeLink(socket, ConfigPath()));
    ResetConfig();
    bool missing = false;
    EXPECT_EQ(WritersNeededWhile({ConfigPath()}, [&] { missing = LoadOrCreateConfig(); }), 0);
    EXPECT_TRUE(missing);  // runs on defaults
    EXPECT_EQ(gConfig.version, 1300);
    EXPECT_FALSE(WriteConfigFile());
    struct stat st;
    ASSERT_EQ(lstat(ConfigPath().c_str(), &st), 0);
    EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
  }
}

TEST_F(ConfigFileTest, NoSaveFolderRunsOnDefaultsAndWritesNothing) {
  gSaveDir.clear();
  EXPECT_TRUE(LoadOrCreateConfig());
  EXPECT_EQ(gConfig.windowWidth, 800);
  EXPECT_FALSE(WriteConfigFile());
}

TEST(ConfigLayoutTest, EncodeAndDecodeKeepEveryByte) {
  std::mt19937 random(99);
  for (int n = 0; n < 50; ++n) {
    uint8_t bytes[CONFIG_FILE_SIZE];
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    GameConfig config = {};
    DecodeConfig(bytes, &config);
    uint8_t again[CONFIG_FILE_SIZE];
    EncodeConfig(config, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof(bytes)), 0);
  }
}

}  // namespace
