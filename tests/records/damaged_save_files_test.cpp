// A stored file whose whole file is damaged (not the size the game writes,
// or a "game.cfg" the game cannot take) is named on stderr and by one notice
// as it is read; before the game first writes over it, its bytes are kept
// beside it as "<name>.damaged" (numbered when that is taken). Nothing the
// player had is lost, and new progress is saved as usual.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "records_fixture.h"
#include "support/full_disk.h"

namespace {

class DamagedSaveFilesTest : public RecordsNoticeFixture {};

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
  std::string fault;           // what the stderr line says of it
};

void LoadConfig() { LoadOrCreateConfig(); }
void NoWrite() {}

const DamagedFileCase kDamagedFiles[] = {
    {"game.cfg of seven 0xFF bytes", "game.cfg", std::vector<uint8_t>(7, 0xFF), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_FILE",
     "7 bytes where the game writes 144; every setting and key binding takes its default"},
    {"game.cfg of an older version", "game.cfg", ConfigBytes(144, 1299), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_FILE", "version 1299, older than 1300; every setting and key binding takes its default"},
    {"game.cfg cut inside its last field", "game.cfg", ConfigBytes(140, 1300), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_PART",
     "140 bytes where the game writes 144; the settings it does not hold whole take their defaults"},
    {"game.cfg with bytes past its end", "game.cfg", ConfigBytes(200, 1300), LoadConfig, NoWrite, 144,
     "ANNOUNCE_DAMAGED_CONFIG_PART",
     "200 bytes where the game writes 144; the settings it does not hold whole take their defaults"},
    {"game.sys cut to 37 bytes", "game.sys", Bytes(37, 1), LoadSaveFiles, SaveSystemData, 500,
     "ANNOUNCE_DAMAGED_SYSTEM_FILE", "37 bytes where the game writes 500; what it holds is read over the defaults"},
    {"game.sys of 600 bytes", "game.sys", Bytes(600, 0), LoadSaveFiles, SaveSystemData, 500,
     "ANNOUNCE_DAMAGED_SYSTEM_FILE", "600 bytes where the game writes 500; what it holds is read over the defaults"},
    {"game.rkg cut to 1000 bytes", "game.rkg", RankingBytes(1000), LoadSaveFiles, SaveRankings, 1936,
     "ANNOUNCE_DAMAGED_RANKING_FILE",
     "1000 bytes where the game writes 1936; what it holds is read over the defaults"},
    {"game.slt of three slots and 20 stray bytes", "game.slt", std::vector<uint8_t>(3 * 64 + 20, 0), LoadSaveFiles,
     SaveSettingSlots, 640, "ANNOUNCE_DAMAGED_SLOT_FILE",
     "212 bytes, not a whole number of setting slots; the whole ones are read"},
    {"game.slt of 101 slots", "game.slt", std::vector<uint8_t>(101 * 64, 0), LoadSaveFiles, SaveSettingSlots, 6400,
     "ANNOUNCE_DAMAGED_SLOT_FILE", "6464 bytes, more than the 100 setting slots the game keeps; the first 100 are read"},
    {"game.cnq with part of a save", "game.cnq", std::vector<uint8_t>(636 + 100, 0), LoadSaveFiles,
     SaveConquestSaves, 6360, "ANNOUNCE_DAMAGED_SAVE_FILE",
     "736 bytes, not a whole number of Conquest saves; the whole ones are read"},
};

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
              "save: " + path + " is damaged (" + c.fault + "); its bytes are kept as " + c.file +
                  ".damaged before it is written over\n" + "save: the damaged " + path + " is kept as " + kept + "\n");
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

// Earlier kept files are the player's too: the next takes the next number.
TEST_F(DamagedSaveFilesTest, AKeptCopyNeverReplacesAnEarlierOne) {
  WriteBytes(FilePath("game.sys.damaged"), {1});
  WriteBytes(FilePath("game.sys.damaged.1"), {2});
  WriteBytes(FilePath("game.sys"), {3, 3, 3});
  WriteBytes(FilePath("game.rkg.damaged"), {4});
  WriteBytes(FilePath("game.rkg"), {5, 5});
  LoadSaveFiles();
  SaveSystemData();
  SaveRankings();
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
