// A stored file whose whole file is damaged (not the size the game writes,
// or a "game.cfg" the game cannot take) is named on stderr and by one notice
// as it is read; before the game first writes over it, its bytes are kept
// beside it as "<name>.damaged" (numbered when that is taken), once, and
// only for a write that can happen. Nothing the player had is lost, nothing
// piles up, and new progress is saved as usual.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "platform/new_file.h"
#include "records_fixture.h"
#include "support/full_disk.h"
#include "support/special_files.h"

namespace {

class DamagedSaveFilesTest : public RecordsNoticeFixture {
 protected:
  void TearDown() override {
    ResetFileNamingOps();
    RecordsNoticeFixture::TearDown();
  }
};

// A folder that takes no new file, for whoever runs the test (root too).
int RefuseAccess(char*) {
  errno = EACCES;
  return -1;
}

std::vector<uint8_t> Bytes(size_t size, uint8_t first) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// The default rankings, cut to `size` bytes: every whole row is sound.
std::vector<uint8_t> RankingBytes(size_t size) {
  RankingRow rows[DIFFICULTY_COUNT][RANKING_ROW_COUNT];
  SetDefaultRankings(rows);
  std::vector<uint8_t> bytes = EncodeRankings(rows);
  bytes.resize(size);
  return bytes;
}

// A valid "game.cfg" (version 1300, window 1024 wide) of `size` bytes.
std::vector<uint8_t> ConfigBytes(size_t size, int32_t version) {
  GameConfig config = {};
  SetDefaultConfig(&config);
  config.windowWidth = 1024;
  config.version = version;
  std::vector<uint8_t> bytes(CONFIG_FILE_SIZE);
  EncodeConfig(config, bytes.data());
  bytes.resize(size, 0x5A);
  return bytes;
}

struct DamagedFileCase {
  const char* label;
  const char* file;
  std::vector<uint8_t> bytes;  // as the player's disk holds it
  void (*load)();              // start-up's read of it (game.cfg is written back at once)
  void (*save)();              // the game's next write of it
  size_t written;              // the size the game writes
  const char* noticeKey;
  std::string finding;         // what the stderr line says of it
};

void LoadConfig() { LoadOrCreateConfig(); }
void NoWrite() {}

const DamagedFileCase kDamagedFiles[] = {
    {"game.cfg of seven 0xFF bytes", "game.cfg", std::vector<uint8_t>(7, 0xFF), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_FILE",
     "is damaged (7 bytes where the game writes 144; every setting and key binding takes its default)"},
    {"game.cfg of an older version", "game.cfg", ConfigBytes(144, 1299), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_FILE",
     "is damaged (version 1299, older than 1300; every setting and key binding takes its default)"},
    {"game.cfg cut inside its last field", "game.cfg", ConfigBytes(140, 1300), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_PART",
     "is damaged (140 bytes where the game writes 144; the settings it does not hold whole take their defaults)"},
    {"game.cfg with bytes past its end", "game.cfg", ConfigBytes(200, 1300), LoadConfig, NoWrite, 144,
     "ANNOUNCE_LONG_CONFIG_FILE",
     "holds more than the game writes (200 bytes where the game writes 144); every setting is read from its first "
     "144 bytes"},
    {"game.cfg of an older version with bytes past its end", "game.cfg", ConfigBytes(200, 1299), LoadConfig, NoWrite,
     144, "ANNOUNCE_DAMAGED_CONFIG_FILE",
     "is damaged (200 bytes where the game writes 144; every setting and key binding takes its default)"},
    {"game.sys cut to 37 bytes", "game.sys", Bytes(37, 1), LoadSaveFiles, SaveSystemData, 500,
     "ANNOUNCE_DAMAGED_SYSTEM_FILE",
     "is damaged (37 bytes where the game writes 500; what it holds is read over the defaults)"},
    {"game.sys of 600 bytes", "game.sys", Bytes(600, 0), LoadSaveFiles, SaveSystemData, 500,
     "ANNOUNCE_DAMAGED_SYSTEM_FILE",
     "is damaged (600 bytes where the game writes 500; what it holds is read over the defaults)"},
    {"game.rkg cut to 1000 bytes", "game.rkg", RankingBytes(1000), LoadSaveFiles, SaveRankings, 1936,
     "ANNOUNCE_DAMAGED_RANKING_FILE",
     "is damaged (1000 bytes where the game writes 1936; what it holds is read over the defaults)"},
    {"game.slt of three slots and 20 stray bytes", "game.slt", std::vector<uint8_t>(3 * 64 + 20, 0), LoadSaveFiles,
     SaveSettingSlots, 640, "ANNOUNCE_DAMAGED_SLOT_FILE",
     "is damaged (212 bytes, not a whole number of setting slots; the whole ones are read)"},
    {"game.slt of 101 slots", "game.slt", std::vector<uint8_t>(101 * 64, 0), LoadSaveFiles, SaveSettingSlots, 6400,
     "ANNOUNCE_DAMAGED_SLOT_FILE",
     "is damaged (6464 bytes, more than the 100 setting slots the game keeps; the first 100 are read)"},
    {"game.cnq with part of a save", "game.cnq", std::vector<uint8_t>(636 + 100, 0), LoadSaveFiles, SaveConquestSaves,
     6360, "ANNOUNCE_DAMAGED_SAVE_FILE",
     "is damaged (736 bytes, not a whole number of Conquest saves; the whole ones are read)"},
};

// The line of a file found not as the game writes it, as it is read.
std::string ToldWhenRead(const std::string& path, const std::string& finding) {
  return "save: " + path + " " + finding + "; its bytes are kept beside it before it is written over\n";
}

TEST_F(DamagedSaveFilesTest, EachDamagedFileIsToldWhenReadAndKeptBesideItBeforeItIsWrittenOver) {
  for (const DamagedFileCase& c : kDamagedFiles) {
    SCOPED_TRACE(c.label);
    ResetSaveData();
    ResetConfig();
    ResetAnnounce();
    LoadAnnounceTexts();
    const std::string path = FilePath(c.file);
    const std::string kept = path + ".damaged";
    std::remove(kept.c_str());
    WriteBytes(path, c.bytes);

    testing::internal::CaptureStderr();
    c.load();
    EXPECT_EQ(gNotice.text, NoticeText(c.noticeKey));
    c.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              ToldWhenRead(path, c.finding) + "save: the bytes of " + path + " are kept as " + kept + "\n");
    EXPECT_EQ(ReadBytes(kept), c.bytes) << "the player's bytes, whole";
    EXPECT_EQ(ReadBytes(path).size(), c.written) << "new progress is saved as usual";

    // Kept once: later saves write as usual.
    c.save();
    EXPECT_FALSE(Exists(kept + ".1"));
  }
}

// The rule of a short file stands: it is read as far as it goes over the
// defaults, and nothing is written at start-up that was not before.
TEST_F(DamagedSaveFilesTest, ADamagedSystemFileIsReadAsFarAsItGoesAndWrittenOnlyAtTheNextSave) {
  std::vector<uint8_t> bytes(497, 0);
  bytes[40 + 3] = 1;                 // formation 3 bought
  const int32_t rPoints = 4321;      // whole at 492..495
  std::memcpy(bytes.data() + 492, &rPoints, 4);
  bytes[496] = 1;                    // points transferred; the Maniac flag is cut off
  WriteBytes(FilePath("game.sys"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gSystemData.ownedFormations[3], 1);
  EXPECT_EQ(gSystemData.rPoints, 4321);
  EXPECT_EQ(gSystemData.pointsTransferred, 1);
  EXPECT_EQ(ReadBytes(FilePath("game.sys")), bytes) << "not written at start-up";
  EXPECT_FALSE(Exists(FilePath("game.sys.damaged")));
  gSystemData.rPoints += 10;  // a stage's R-points
  SaveSystemData();
  EXPECT_EQ(ReadBytes(FilePath("game.sys.damaged")), bytes);
  const std::vector<uint8_t> written = ReadBytes(FilePath("game.sys"));
  ASSERT_EQ(written.size(), 500u);
  EXPECT_EQ(ReadInt(written, 492), 4331);
  EXPECT_EQ(written[40 + 3], 1);
}

// Every setting lies whole in the first 144 bytes: nothing is reset, and
// the notice says only what is true; the whole file is kept before the game
// writes its 144 bytes over it.
TEST_F(DamagedSaveFilesTest, AConfigLongerThanTheGameWritesKeepsEverySettingAndIsToldSo) {
  const std::vector<uint8_t> bytes = ConfigBytes(200, 1300);
  WriteBytes(FilePath("game.cfg"), bytes);
  ResetConfig();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LoadOrCreateConfig()) << "read as a valid file";
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gConfig.windowWidth, 1024);
  EXPECT_EQ(gConfig.version, 1300);
  EXPECT_EQ(gNotice.text, L"All settings were read; the extra bytes of game.cfg are kept");
  EXPECT_EQ(ReadBytes(FilePath("game.cfg.damaged")), bytes);
  EXPECT_EQ(ReadBytes(FilePath("game.cfg")), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 144));
}

// Earlier kept files are the player's too: the next takes the next number,
// which the line names.
TEST_F(DamagedSaveFilesTest, AKeptCopyNeverReplacesAnEarlierOne) {
  WriteBytes(FilePath("game.sys.damaged"), {1});
  WriteBytes(FilePath("game.sys.damaged.1"), {2});
  WriteBytes(FilePath("game.sys"), {3, 3, 3});
  WriteBytes(FilePath("game.rkg.damaged"), {4});
  WriteBytes(FilePath("game.rkg"), {5, 5});
  LoadSaveFiles();
  testing::internal::CaptureStderr();
  SaveSystemData();
  SaveRankings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: the bytes of " + FilePath("game.sys") + " are kept as " + FilePath("game.sys.damaged.2") + "\n" +
                "save: the bytes of " + FilePath("game.rkg") + " are kept as " + FilePath("game.rkg.damaged.1") +
                "\n");
  EXPECT_EQ(ReadBytes(FilePath("game.sys.damaged")), (std::vector<uint8_t>{1}));
  EXPECT_EQ(ReadBytes(FilePath("game.sys.damaged.1")), (std::vector<uint8_t>{2}));
  EXPECT_EQ(ReadBytes(FilePath("game.sys.damaged.2")), (std::vector<uint8_t>{3, 3, 3}));
  EXPECT_EQ(ReadBytes(FilePath("game.sys")).size(), 500u);
  EXPECT_EQ(ReadBytes(FilePath("game.rkg.damaged")), (std::vector<uint8_t>{4}));
  EXPECT_EQ(ReadBytes(FilePath("game.rkg.damaged.1")), (std::vector<uint8_t>{5, 5}));
  EXPECT_EQ(ReadBytes(FilePath("game.rkg")).size(), 1936u);
}

// When the bytes cannot be kept, the file is not written over: the save is
// told as failed, and the next save tries again.
TEST_F(DamagedSaveFilesTest, ADamagedFileWhoseBytesCannotBeKeptIsNotWrittenOver) {
  const std::vector<uint8_t> bytes = Bytes(300, 7);
  WriteBytes(FilePath("game.sys"), bytes);
  LoadSaveFiles();
  gNotice = AnnounceState{};
  testing::internal::CaptureStderr();
  {
    FullDisk full(128);  // room for the stderr line, none for the copy
    ASSERT_TRUE(full.Active());
    SaveSystemData();
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: cannot write " + FilePath("game.sys") +
                                                        ": its damaged bytes could not be kept beside it (" +
                                                        std::strerror(EFBIG) + ")\n");
  EXPECT_EQ(gNotice.text, NoticeText("ANNOUNCE_SAVE_ERROR_SYSTEM") + L": its damaged bytes could not be kept");
  EXPECT_EQ(ReadBytes(FilePath("game.sys")), bytes);
  EXPECT_FALSE(Exists(FilePath("game.sys.damaged")));
  SaveSystemData();
  EXPECT_EQ(ReadBytes(FilePath("game.sys.damaged")), bytes);
  EXPECT_EQ(ReadBytes(FilePath("game.sys")).size(), 500u);
}

// Bytes kept by an earlier start whose save then failed are not kept again:
// the copies beside the file are compared, all of them, byte for byte.
TEST_F(DamagedSaveFilesTest, BytesKeptBesideTheFileAlreadyAreNeverKeptTwice) {
  const std::vector<uint8_t> damaged = Bytes(300, 7);
  std::vector<uint8_t> sameSizeOther = damaged;
  sameSizeOther[299] ^= 1;
  std::vector<uint8_t> longer = damaged;
  longer.push_back(0);
  struct CopiesCase {
    const char* label;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> copies;  // suffix after "game.sys"
    const char* keptAs;                                                 // the copy told
    bool keptAlready;
  };
  const CopiesCase cases[] = {
      {"in .damaged", {{".damaged", damaged}}, ".damaged", true},
      {"in .damaged.1", {{".damaged", {1}}, {".damaged.1", damaged}}, ".damaged.1", true},
      {"past a free name", {{".damaged", {1}}, {".damaged.2", damaged}}, ".damaged.2", true},
      {"nowhere: as long, one byte differs", {{".damaged", sameSizeOther}}, ".damaged.1", false},
      {"nowhere: a byte longer", {{".damaged", longer}}, ".damaged.1", false},
  };
  for (const CopiesCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* suffix : {".damaged", ".damaged.1", ".damaged.2"}) std::remove(FilePath(std::string("game.sys") + suffix).c_str());
    for (const auto& copy : c.copies) WriteBytes(FilePath(std::string("game.sys") + copy.first), copy.second);
    WriteBytes(FilePath("game.sys"), damaged);
    ResetSaveData();
    LoadSaveFiles();
    testing::internal::CaptureStderr();
    SaveSystemData();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "save: the bytes of " + FilePath("game.sys") + " are kept " + (c.keptAlready ? "already " : "") + "as " +
                  FilePath(std::string("game.sys") + c.keptAs) + "\n");
    EXPECT_EQ(ReadBytes(FilePath(std::string("game.sys") + c.keptAs)), damaged);
    EXPECT_EQ(ReadBytes(FilePath("game.sys")).size(), 500u) << "written as usual";
    for (const char* suffix : {".damaged", ".damaged.1", ".damaged.2", ".damaged.3"}) {
      bool before = false;
      for (const auto& copy : c.copies) before = before || std::string(copy.first) == suffix;
      const bool made = !c.keptAlready && std::string(c.keptAs) == suffix;
      EXPECT_EQ(Exists(FilePath(std::string("game.sys") + suffix)), before || made) << suffix;
    }
  }
}

// A copy is kept only for a write that will then be tried. A damaged file
// the write cannot replace (read-only, its links' folder taking no new file,
// no regular file any more) keeps no copy, start after start, and stays as it is.
TEST_F(DamagedSaveFilesTest, ADamagedFileThatCannotBeWrittenKeepsNoCopyAtAnyStart) {
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  const std::vector<uint8_t> damaged = Bytes(37, 1);
  struct BlockedCase {
    const char* label;
    void (*block)(const std::string& file);  // after the file is read
    std::string told;                        // the reason on stderr
  };
  const BlockedCase cases[] = {
      {"read-only", [](const std::string& file) { ASSERT_EQ(chmod(file.c_str(), 0444), 0); }, std::strerror(EACCES)},
      {"in a folder that takes no new file", [](const std::string&) { gFileNamingOps.makeTemporary = RefuseAccess; },
       std::string(std::strerror(EACCES)) + " (the folder " + FilePath("synced") +
           ", where the file game.sys leads, cannot be written)"},
      {"a FIFO since it was read",
       [](const std::string& file) {
         std::remove(file.c_str());
         ASSERT_TRUE(MakeFifo(file));
       },
       "it leads to a FIFO (" + FilePath("synced/game.sys") + "), not a regular file, and is left as it is"},
  };
  for (const BlockedCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string target = FilePath("synced/game.sys");
    for (const char* name : {"synced/game.sys", "game.sys", "game.sys.damaged", "game.sys.damaged.1"}) {
      std::remove(FilePath(name).c_str());
    }
    WriteBytes(target, damaged);
    ASSERT_TRUE(MakeLink(target, FilePath("game.sys")));
    for (int start = 0; start < 4; ++start) {
      ResetSaveData();
      testing::internal::CaptureStderr();
      LoadSaveFiles();
      testing::internal::GetCapturedStderr();
      c.block(target);
      testing::internal::CaptureStderr();
      SaveSystemData();
      const std::string told = testing::internal::GetCapturedStderr();
      if (start == 0) {
        EXPECT_EQ(told, "save: cannot write " + FilePath("game.sys") + ": " + c.told + "\n");
      }
    }
    ResetFileNamingOps();
    for (const char* name : {"game.sys.damaged", "game.sys.damaged.1", "synced/game.sys.damaged"}) {
      EXPECT_FALSE(Exists(FilePath(name))) << name;
    }
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    if (S_ISREG(st.st_mode)) {
      EXPECT_EQ(ReadBytes(target), damaged);
    }
    chmod(target.c_str(), 0644);
  }
}

// Read damaged, then removed before the save: nothing is left to keep, and
// the save writes the file anew.
TEST_F(DamagedSaveFilesTest, ADamagedFileGoneSinceItWasReadIsWrittenWithNoCopy) {
  WriteBytes(FilePath("game.sys"), Bytes(37, 1));
  LoadSaveFiles();
  ASSERT_EQ(std::remove(FilePath("game.sys").c_str()), 0);
  gSystemData.rPoints = 77;
  testing::internal::CaptureStderr();
  SaveSystemData();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::vector<uint8_t> written = ReadBytes(FilePath("game.sys"));
  ASSERT_EQ(written.size(), 500u);
  EXPECT_EQ(ReadInt(written, 492), 77);
  EXPECT_FALSE(Exists(FilePath("game.sys.damaged")));
}

// Up to 16 MiB a damaged file is kept whole before it is written over; past
// that it is not copied, so it is never written over: its tail is not lost.
TEST_F(DamagedSaveFilesTest, ADamagedFileIsKeptWholeUpTo16MiBAndNeverWrittenOverPastIt) {
  constexpr size_t kCap = 16u << 20;
  for (const size_t size : {kCap, kCap + 1}) {
    SCOPED_TRACE(size);
    // A hundred empty slots, then bytes that differ all the way to the end.
    std::vector<uint8_t> bytes(size, 0);
    for (size_t i = 6400; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 16));
    std::remove(FilePath("game.slt.damaged").c_str());
    WriteBytes(FilePath("game.slt"), bytes);
    ResetSaveData();
    testing::internal::CaptureStderr();
    LoadSaveFiles();
    testing::internal::GetCapturedStderr();
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    SaveSettingSlots();
    const std::string told = testing::internal::GetCapturedStderr();
    if (size == kCap) {
      EXPECT_EQ(ReadBytes(FilePath("game.slt.damaged")), bytes);
      EXPECT_EQ(ReadBytes(FilePath("game.slt")).size(), 6400u) << "the hundred slots, written as usual";
    } else {
      EXPECT_EQ(told, "save: cannot write " + FilePath("game.slt") +
                          ": its damaged bytes could not be kept beside it (it holds more than the 16 MiB the game "
                          "keeps of a damaged file; it is left as it is)\n");
      EXPECT_EQ(gNotice.text, NoticeText("ANNOUNCE_SAVE_ERROR_SLOT", "its damaged bytes could not be kept"));
      EXPECT_TRUE(ReadBytes(FilePath("game.slt")) == bytes) << "every byte, the tail too";
      EXPECT_FALSE(Exists(FilePath("game.slt.damaged")));
    }
  }
}

constexpr size_t k16MiB = 16u << 20;
const char* const kStoredNames[] = {"game.cfg", "game.sys", "game.rkg", "game.slt", "game.cnq"};

// "<file>.damaged", then "<file>.damaged.1", ... in the save folder.
std::string CopyName(const std::string& file, int number) {
  return file + ".damaged" + (number > 0 ? "." + std::to_string(number) : "");
}

void ReadConfig() { ReadConfigFile(); }
void SaveConfig() { WriteConfigFile(); }
void Writable(const std::string&) {}
void ReadOnly(const std::string& file) { ASSERT_EQ(chmod(file.c_str(), 0444), 0); }
void FolderTakesNoNewFile(const std::string&) { gFileNamingOps.makeTemporary = RefuseAccess; }

// The file as the player has it and what start-up finds; what its line says
// will become of it, and what the save then does.
struct FateCase {
  const char* label;
  const char* file;
  std::vector<uint8_t> bytes;
  bool linked;                           // a link into "synced"
  void (*block)(const std::string& at);  // before the read, on the file it leads to
  void (*load)();
  void (*save)();
  std::string finding;
  std::string fate;    // the end of the read's line
  std::string failed;  // the save's reason; empty when the copy is made and the file written
};

// The line of a file read not as the game writes it says what will become
// of it as things stand: its bytes kept beside it before it is written over,
// or, where no copy will be made (it cannot be written, or it is past the
// 16 MiB the game copies), that it is left as it is and why. Each save then
// does as it said. A longer "game.cfg" is told as the longer file it is,
// never as a damaged one.
TEST_F(DamagedSaveFilesTest, TheLineOfAFileReadNotAsTheGameWritesItSaysWhatWillBecomeOfIt) {
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  const std::string cut = "is damaged (37 bytes where the game writes 500; what it holds is read over the defaults)";
  const std::string kept = "its bytes are kept beside it before it is written over";
  const std::string leftPastTheCap =
      "it is larger than the 16 MiB the game keeps a copy of, so it is left as it is and never written over";
  const std::string denied = std::strerror(EACCES);
  const FateCase cases[] = {
      {"game.sys cut short", "game.sys", Bytes(37, 1), false, Writable, LoadSaveFiles, SaveSystemData, cut, kept, ""},
      {"game.sys cut short and read-only", "game.sys", Bytes(37, 1), false, ReadOnly, LoadSaveFiles, SaveSystemData,
       cut, "it cannot be written: " + denied + "; no copy is made and it is left as it is", denied},
      {"game.sys cut short, linked into a folder that takes no new file", "game.sys", Bytes(37, 1), true,
       FolderTakesNoNewFile, LoadSaveFiles, SaveSystemData, cut,
       "it cannot be written: " + denied + " (the folder " + FilePath("synced") +
           ", where the file game.sys leads, cannot be written); no copy is made and it is left as it is",
       denied + " (the folder " + FilePath("synced") + ", where the file game.sys leads, cannot be written)"},
      {"game.slt past 16 MiB", "game.slt", std::vector<uint8_t>(k16MiB + 1, 0), false, Writable, LoadSaveFiles,
       SaveSettingSlots,
       "is damaged (16777217 bytes, more than the 100 setting slots the game keeps; the first 100 are read)",
       leftPastTheCap,
       "its damaged bytes could not be kept beside it (it holds more than the 16 MiB the game keeps of a damaged "
       "file; it is left as it is)"},
      {"game.cfg past 16 MiB, every setting read", "game.cfg", ConfigBytes(k16MiB + 1, 1300), false, Writable,
       ReadConfig, SaveConfig,
       "holds more than the game writes (16777217 bytes where the game writes 144); every setting is read from its "
       "first 144 bytes",
       leftPastTheCap,
       "its bytes could not be kept beside it (it holds more than the 16 MiB the game keeps of a longer file; it is "
       "left as it is)"},
  };
  for (const FateCase& c : cases) {
    SCOPED_TRACE(c.label);
    ResetFileNamingOps();
    for (const char* name : kStoredNames) {
      for (const std::string& folder : {Folder(), FilePath("synced")}) {
        std::remove((folder + "/" + name).c_str());
        std::remove((folder + "/" + name + ".damaged").c_str());
      }
    }
    ResetSaveData();
    ResetConfig();
    SaveRankings();  // as a start writes a missing one, before the folder is made to refuse new files
    const std::string path = FilePath(c.file);
    const std::string target = c.linked ? FilePath(std::string("synced/") + c.file) : path;
    WriteBytes(target, c.bytes);
    if (c.linked) {
      ASSERT_TRUE(MakeLink(target, path));
    }
    c.block(target);
    testing::internal::CaptureStderr();
    c.load();
    const std::string read = testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, "save: " + path + " " + c.finding + "; " + c.fate + "\n");
    testing::internal::CaptureStderr();
    c.save();
    const std::string saved = testing::internal::GetCapturedStderr();
    if (c.failed.empty()) {
      EXPECT_EQ(saved, "save: the bytes of " + path + " are kept as " + path + ".damaged\n");
      EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes);
    } else {
      EXPECT_EQ(saved, "save: cannot write " + path + ": " + c.failed + "\n");
      EXPECT_FALSE(Exists(path + ".damaged"));
      EXPECT_TRUE(ReadBytes(target) == c.bytes) << "left as it is";
    }
    if (std::string(c.file) == "game.cfg") {
      EXPECT_EQ((read + saved).find("damaged"), std::string::npos) << "told as the longer file it is";
      EXPECT_EQ(gConfig.windowWidth, 1024) << "every setting read";
    }
    chmod(target.c_str(), 0644);
  }
}

// A copy of `bytes` that differs from them at `at` (none when `at` is past
// their end).
std::vector<uint8_t> CopyDifferingAt(const std::vector<uint8_t>& bytes, size_t at) {
  std::vector<uint8_t> copy = bytes;
  if (at < copy.size()) copy[at] ^= 1;
  return copy;
}

// The copies beside a damaged file: each of the file's size, all but the
// last differing from it at one place, the last holding its bytes.
struct CopySearchCase {
  const char* label;
  const char* file;
  size_t size;
  void (*save)();
  int copies;       // ".damaged" up to ".damaged.<copies - 1>"
  size_t differAt;  // where the copies before the last differ
  int keptAs;       // the copy the line names
  bool keptAlready;
};

// The search for an earlier copy is bounded: copies of another size cost a
// look at their size, copies of the same size are compared a chunk at a time
// up to their first difference, and 64 MiB is read in all. So every copy of
// a file the game writes is compared, even a thousand of them, while copies
// of 16 MiB that differ only at their end are compared four at most; the
// copy past that is not looked into and the bytes are kept once more.
TEST_F(DamagedSaveFilesTest, TheSearchForAnEarlierCopyReadsAtMost64MiB) {
  const CopySearchCase cases[] = {
      {"a thousand copies of a Conquest file, the last holding its bytes", "game.cnq", 63601, SaveConquestSaves, 1000,
       63600, 999, true},
      {"16 MiB copies that differ at their first byte, the fifth holding its bytes", "game.slt", k16MiB,
       SaveSettingSlots, 5, 0, 4, true},
      {"16 MiB copies that differ at their last byte, the fifth holding its bytes", "game.slt", k16MiB,
       SaveSettingSlots, 5, k16MiB - 1, 5, false},
  };
  for (const CopySearchCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (int number = 0; number < 1000; ++number) std::remove(FilePath(CopyName(c.file, number)).c_str());
    const std::vector<uint8_t> bytes = Bytes(c.size, 3);
    for (int number = 0; number < c.copies; ++number) {
      const size_t at = number + 1 < c.copies ? c.differAt : c.size;
      WriteBytes(FilePath(CopyName(c.file, number)), CopyDifferingAt(bytes, at));
    }
    WriteBytes(FilePath(c.file), bytes);
    ResetSaveData();
    testing::internal::CaptureStderr();
    LoadSaveFiles();
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    c.save();
    const std::string copy = FilePath(CopyName(c.file, c.keptAs));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: the bytes of " + FilePath(c.file) + " are kept " +
                                                          (c.keptAlready ? "already " : "") + "as " + copy + "\n");
    EXPECT_TRUE(ReadBytes(copy) == bytes);
    EXPECT_LT(ReadBytes(FilePath(c.file)).size(), c.size) << "written as usual";
  }
}

// A save file that is a link to nothing (a synced folder not mounted, say)
// may hold the player's data once it is back: it counts as a file that
// cannot be read, so defaults never go through the link.
TEST_F(DamagedSaveFilesTest, ALinkToNothingIsKeptAsAFileThatCannotBeRead) {
  ASSERT_EQ(symlink("../elsewhere/game.sys", FilePath("game.sys").c_str()), 0);
  ASSERT_EQ(symlink("unmounted.cfg", FilePath("game.cfg").c_str()), 0);
  testing::internal::CaptureStderr();
  LoadOrCreateConfig();
  LoadSaveFiles();
  SaveSystemData();
  WriteConfigFile();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("save: " + FilePath("game.sys") + " cannot be read; it is kept as it is and not written\n"),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("save: " + FilePath("game.cfg") + " cannot be read; it is kept as it is and not written\n"),
            std::string::npos);
  EXPECT_FALSE(Exists(FilePath("unmounted.cfg")));
  char target[64] = {};
  EXPECT_GT(readlink(FilePath("game.sys").c_str(), target, sizeof(target) - 1), 0);
  EXPECT_EQ(std::string(target), "../elsewhere/game.sys");
}

// Files the game wrote itself, and files it has never seen, say nothing.
TEST_F(DamagedSaveFilesTest, FilesAsTheGameWritesThemAreNotTold) {
  LoadOrCreateConfig();
  LoadSaveFiles();
  SaveSettingSlots();
  SaveConquestSaves();
  ResetAnnounce();
  LoadAnnounceTexts();
  testing::internal::CaptureStderr();
  LoadOrCreateConfig();
  LoadSaveFiles();
  SaveSystemData();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gNotice.active, 0);
  for (const char* name : {"game.cfg", "game.sys", "game.rkg", "game.slt", "game.cnq"}) {
    EXPECT_FALSE(Exists(FilePath(name) + ".damaged")) << name;
  }
}

}  // namespace
