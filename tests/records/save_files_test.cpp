/*
 * Tests the save-file layer: fixed-size little-endian encodings of system data (500 bytes),
 * rankings (4 difficulties × 11 rows × 44 bytes), setting slots (64 bytes each) and conquest saves
 * (636 bytes each), plus the reader for an earlier game's scrambled system.dat. Most tests write
 * crafted bytes into the fixture's folder and call LoadSaveFiles to fill gSystemData, gRankings,
 * gSettingSlots and gConquestSaves. They then check memory and the bytes that the Save, Insert and
 * Store calls put back on disk. The rules checked throughout: short files replace only the bytes
 * they hold, out-of-range records read as empty yet go back byte for byte, and files that cannot
 * be read or written stay in place while the game runs on defaults.
 */
#include <sys/stat.h>
#include <unistd.h>

#include "records/record_ranges.h"
#include "records/replay_list.h"
#include "records/save_files.h"
#include "records_fixture.h"
#include "support/case_names.h"
#include "support/full_disk.h"
#include "support/special_files.h"

namespace {

class SaveFilesTest : public RecordsFixture {
 protected:
  // Raw bytes of game.sys as they stand on disk, for comparing with EncodeSystemData or with an
  // earlier snapshot.
  std::vector<uint8_t> SystemFile() { return ReadBytes(FilePath("game.sys")); }
};

// Pins the 500-byte layout: reserved from 0, ownedFormations from 40, trophyEarned from 90 and
// trophyAnnounced from 290 (4 bytes per trophy, 50 trophies each), padding at 490, rPoints as a
// 32-bit int at 492, then the two single-byte flags at 496 and 497.
TEST_F(SaveFilesTest, SystemDataBytesStandAtTheirOffsets) {
  SystemData data;
  SetSystemDataDefaults(&data);
  data.reserved[3] = 7;
  data.trophyEarned[19][2] = 1;
  data.trophyAnnounced[35][3] = 1;
  data.rPoints = 0x01020304;
  data.pointsTransferred = 1;
  data.maniacUnlocked = 1;
  data.padding1[0] = 0xEE;  // padding is written as zeros whatever memory holds
  std::vector<uint8_t> bytes = EncodeSystemData(data);
  ASSERT_EQ(bytes.size(), 500u);
  EXPECT_EQ(bytes[3], 7);
  // Formations 1 and 3 were not set by the test, so their bytes come from SetSystemDataDefaults.
  EXPECT_EQ(bytes[40 + 1], 1);  // formation 1 owned
  EXPECT_EQ(bytes[40 + 3], 0);  // formation 3 costs R-points
  EXPECT_EQ(bytes[90 + 19 * 4 + 2], 1);
  EXPECT_EQ(bytes[290 + 35 * 4 + 3], 1);
  // Byte 490 is the first padding byte, set to 0xEE above, so a zero here shows the encoder does
  // not copy padding from memory.
  EXPECT_EQ(bytes[490], 0);
  EXPECT_EQ(ReadInt(bytes, 492), 0x01020304);
  EXPECT_EQ(bytes[492], 0x04);  // little-endian
  EXPECT_EQ(bytes[496], 1);
  EXPECT_EQ(bytes[497], 1);
  EXPECT_EQ(bytes[498], 0);
}

// With no game.sys, the load fills the defaults and writes the file at once. A formation starts
// owned only when the table defines it with price 0, which is why formation 3 (price 500) and the
// undefined 0 and 40 stay 0.
TEST_F(SaveFilesTest, MissingSystemFileGetsDefaultsWrittenAtOnce) {
  LoadSaveFiles();
  EXPECT_EQ(gSystemData.ownedFormations[1], 1);
  EXPECT_EQ(gSystemData.ownedFormations[2], 1);
  EXPECT_EQ(gSystemData.ownedFormations[4], 1);
  EXPECT_EQ(gSystemData.ownedFormations[3], 0);  // price 500
  EXPECT_EQ(gSystemData.ownedFormations[0], 0);  // no such formation
  EXPECT_EQ(gSystemData.ownedFormations[40], 0);
  EXPECT_EQ(gSystemData.rPoints, 0);
  // The written file must equal the encoding of what is now in memory, so disk and memory agree
  // right after the first load.
  EXPECT_EQ(SystemFile(), EncodeSystemData(gSystemData));
}

// Round trip through disk. Memory is wiped before the second load, so matching encodings can only
// come from the file.
TEST_F(SaveFilesTest, SystemDataSurvivesWriteAndRead) {
  LoadSaveFiles();
  gSystemData.ownedFormations[16] = 1;
  gSystemData.trophyEarned[7][3] = 1;
  gSystemData.rPoints = 4321;
  gSystemData.maniacUnlocked = 1;
  SaveSystemData();
  SystemData written = gSystemData;
  gSystemData = SystemData{};
  LoadSaveFiles();
  EXPECT_EQ(EncodeSystemData(gSystemData), EncodeSystemData(written));
}

// A 60-byte file covers reserved (bytes 0 to 39) and ownedFormations 0 to 19. Every field past
// byte 59 keeps the value the defaults gave it.
TEST_F(SaveFilesTest, ShortSystemFileReplacesOnlyTheBytesItHas) {
  std::vector<uint8_t> bytes(60, 0);
  bytes[0] = 9;       // reserved
  bytes[40 + 3] = 1;  // formation 3 owned
  bytes[40 + 1] = 0;  // formation 1 given up
  WriteBytes(FilePath("game.sys"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gSystemData.reserved[0], 9);
  EXPECT_EQ(gSystemData.ownedFormations[3], 1);
  EXPECT_EQ(gSystemData.ownedFormations[1], 0);
  EXPECT_EQ(gSystemData.ownedFormations[20], 0);  // beyond the file: the table's default
  // The expected default is worked out from the formation table rather than fixed, so it follows
  // any change to formation 21's row.
  EXPECT_EQ(gSystemData.ownedFormations[21], FormationRow(21).defined && FormationRow(21).price == 0 ? 1 : 0);
  // A short but readable file is taken as it is; the load does not top it up to 500 bytes.
  EXPECT_EQ(SystemFile().size(), 60u);  // read, not rewritten
}

// 4096 bytes of 0xFF: every flag reads as 0xFF and the four bytes at 492 read as the int -1. Bytes
// past 500 are ignored.
TEST_F(SaveFilesTest, OversizedAndGarbageSystemFilesReadAsStored) {
  std::vector<uint8_t> bytes(4096, 0xFF);  // every flag set, R-points -1, trailing junk
  WriteBytes(FilePath("game.sys"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gSystemData.rPoints, -1) << "R-points as stored; the shop refuses and the tally adds in 64 bits";
  EXPECT_EQ(gSystemData.trophyEarned[49][3], 0xFF);
  // Saving writes exactly 500 bytes, so the trailing junk is dropped and the padding is written as
  // zeros, while the stored -1 is kept.
  SaveSystemData();
  std::vector<uint8_t> written = SystemFile();
  ASSERT_EQ(written.size(), 500u);
  EXPECT_EQ(written[490], 0);  // padding comes back as zeros
  EXPECT_EQ(ReadInt(written, 492), -1);
}

// A directory under each name makes the file exist but not be readable. The game must run on
// defaults and never delete or overwrite what is there.
TEST_F(SaveFilesTest, UnreadableFilesAreNeverReplacedByDefaults) {
  // A folder under a save file's name exists but cannot be read as a file.
  ASSERT_EQ(mkdir(FilePath("game.sys").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(FilePath("game.rkg").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(FilePath("game.slt").c_str(), 0755), 0);
  LoadSaveFiles();
  EXPECT_EQ(gSystemData.ownedFormations[1], 1);  // defaults in memory
  EXPECT_EQ(gRankings[0][0].score, 100000u);
  EXPECT_EQ(gSettingSlots.size(), 10u);
  gSystemData.rPoints = 50;
  SaveSystemData();
  SaveRankings();
  SaveSettingSlots();
  // Placing a row still works in memory and returns position 0 even though game.rkg cannot be
  // written.
  EXPECT_EQ(InsertRankingRow(RankingRow{{0}, 999999, {1, 2, 4}}, 0), 0);
  struct stat st;
  // After every save call, each name is still a directory, so nothing was removed or replaced.
  ASSERT_EQ(stat(FilePath("game.sys").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  ASSERT_EQ(stat(FilePath("game.rkg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  ASSERT_EQ(stat(FilePath("game.slt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A FIFO, a socket or a link to either under a stored file's name is a file
// that cannot be read: no read waits on it, the game runs on defaults, and
// nothing is written over it.
TEST_F(SaveFilesTest, SpecialFilesUnderStoredNamesAreUnreadableNeverWaitedOnAndKept) {
  // FIFOs sit directly under game.sys, system.dat and a replay name. game.rkg and game.slt are
  // links to a FIFO and to a socket, so the checks must also catch special files reached through a
  // link.
  ASSERT_TRUE(MakeFifo(FilePath("game.sys")));
  ASSERT_TRUE(MakeFifo(FilePath("elsewhere.fifo")));
  ASSERT_TRUE(MakeLink(FilePath("elsewhere.fifo"), FilePath("game.rkg")));
  ASSERT_TRUE(MakeSocket(FilePath("elsewhere.socket")));
  ASSERT_TRUE(MakeLink(FilePath("elsewhere.socket"), FilePath("game.slt")));
  ASSERT_TRUE(MakeFifo(FilePath("system.dat")));
  ASSERT_TRUE(MakeFifo(FilePath("replay/zuli2_000.rpl")));
  const std::vector<std::string> fifos = {FilePath("game.sys"), FilePath("elsewhere.fifo"), FilePath("system.dat"),
                                          FilePath("replay/zuli2_000.rpl")};
  int32_t earlierPoints = 0;
  bool replayLoaded = true;
  std::vector<ReplayHeader> listed;
  std::vector<std::wstring> listedPaths;
  testing::internal::CaptureStderr();
  // Every loader runs inside WritersNeededWhile over the four FIFO paths, and its result must be
  // 0. Between them the loaders cover system data, rankings, slots, the earlier game's points, one
  // replay and the replay listing.
  EXPECT_EQ(WritersNeededWhile(fifos,
                               [&] {
                                 LoadSaveFiles();
                                 earlierPoints = ReadEarlierRPoints();
                                 replayLoaded = LoadReplayFile(GamePath("replay/zuli2_000.rpl").c_str());
                                 ListReplayFiles(&listed, &listedPaths);
                               }),
            0);
  // The captured stderr is thrown away. Capturing only keeps the loaders' messages out of the test
  // output.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gSystemData.ownedFormations[1], 1);  // defaults in memory
  EXPECT_EQ(gRankings[0][0].score, 100000u);
  EXPECT_EQ(gSettingSlots.size(), 10u);
  // An unreadable system.dat gives -1, the same value as a missing one (see the earlier-points
  // test).
  EXPECT_EQ(earlierPoints, -1);
  EXPECT_FALSE(replayLoaded);
  EXPECT_TRUE(listed.empty());

  testing::internal::CaptureStderr();
  SaveSystemData();
  SaveRankings();
  SaveSettingSlots();
  testing::internal::GetCapturedStderr();
  struct stat st;
  // lstat, not stat, so the check looks at the names themselves. A followed link would hide
  // whether the link was replaced.
  ASSERT_EQ(lstat(FilePath("game.sys").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(lstat(FilePath("game.rkg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(FilePath("game.slt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat(FilePath("elsewhere.fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(lstat(FilePath("elsewhere.socket").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

// Takes a known-good file first, then saves while the disk is full. The file must still hold the
// earlier bytes, not a cut-off or empty copy.
TEST_F(SaveFilesTest, FailedWriteKeepsThePreviousFile) {
  LoadSaveFiles();
  gSystemData.rPoints = 777;
  SaveSystemData();
  std::vector<uint8_t> before = SystemFile();
  // The old file must survive whole when the new bytes cannot all be written.
  {
    FullDisk full;
    // Without an active full disk the second save would succeed and the comparison would fail for
    // the wrong reason, so the test stops here instead.
    ASSERT_TRUE(full.Active());
    gSystemData.rPoints = 1;
    SaveSystemData();
  }
  EXPECT_EQ(SystemFile(), before);
}

// With the folder made read-only, no save may damage or create a file. The snapshots are taken
// while the folder is still writable.
TEST_F(SaveFilesTest, ReadOnlyFolderKeepsEveryFileWhole) {
  LoadSaveFiles();
  gSystemData.rPoints = 321;
  SaveSystemData();
  std::vector<uint8_t> systemBefore = SystemFile();
  std::vector<uint8_t> rankingsBefore = ReadBytes(FilePath("game.rkg"));
  ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
  // Some users, such as root, can write despite mode 0555. The probe detects that, and write
  // permission is restored before skipping so the fixture can clean up.
  if (FILE* probe = std::fopen(FilePath("probe").c_str(), "wb")) {
    std::fclose(probe);
    std::remove(FilePath("probe").c_str());
    chmod(Folder().c_str(), 0755);
    GTEST_SKIP() << "folder permissions are not enforced for this user";
  }
  gSystemData.rPoints = 1;
  SaveSystemData();
  InsertRankingRow(RankingRow{{0}, 5000000, {1, 2, 4}}, 1);
  gSettingSlots[0].used = 1;
  SaveSettingSlots();
  // Write permission is restored before the checks so that reading and later cleanup work whatever
  // the outcome.
  chmod(Folder().c_str(), 0755);
  EXPECT_EQ(SystemFile(), systemBefore);
  EXPECT_EQ(ReadBytes(FilePath("game.rkg")), rankingsBefore);
  // Loading never creates game.slt (see the missing-slot test), so a failed slot save must not
  // leave a file behind either.
  EXPECT_FALSE(Exists(FilePath("game.slt")));
}

// With game.rkg missing, every row of every difficulty gets the same no-name codes and formations
// 1, 2, 4. Row r scores (10 - r) × 10000, so row 0 has 100000, row 9 has 10000 and row 10 has 0.
TEST_F(SaveFilesTest, MissingRankingsGetNoNameRowsAndAreWritten) {
  LoadSaveFiles();
  const int32_t noName[NAME_LENGTH] = {13, 14, 50, 13, 0, 12, 4};
  for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
    for (int r = 0; r < RANKING_ROW_COUNT; ++r) {
      EXPECT_EQ(0, std::memcmp(gRankings[d][r].name, noName, sizeof(noName)));
      EXPECT_EQ(gRankings[d][r].score, static_cast<uint32_t>((10 - r) * 10000));
      EXPECT_EQ(gRankings[d][r].formations[0], 1);
      EXPECT_EQ(gRankings[d][r].formations[1], 2);
      EXPECT_EQ(gRankings[d][r].formations[2], 4);
    }
  }
  std::vector<uint8_t> file = ReadBytes(FilePath("game.rkg"));
  // Each row is 44 bytes: seven 32-bit name codes (bytes 0 to 27), the score at 28, then three
  // formation ids at 32, 36 and 40. 4 × 11 × 44 = 1936.
  ASSERT_EQ(file.size(), 1936u);
  EXPECT_EQ(ReadInt(file, 28), 100000);                 // difficulty 0 row 0 score
  // Row r of difficulty d starts at (d × 11 + r) × 44. For difficulty 1, row 1 that is 12 × 44 =
  // 528, and 90000 is the default score for row 1.
  EXPECT_EQ(ReadInt(file, (11 + 1) * 44 + 28), 90000);  // difficulty 1 row 1
  EXPECT_EQ(ReadInt(file, 32), 1);                      // formations after the score
}

// Only two 44-byte rows are written, both in difficulty 0. Everything past byte 87 keeps its
// default, including row 2's name and score and the last row of difficulty 3.
TEST_F(SaveFilesTest, ShortRankingsKeepDefaultsPastTheEnd) {
  std::vector<uint8_t> bytes;
  for (int r = 0; r < 2; ++r) {
    std::vector<uint8_t> row(44, 0);
    PutInt(&row, 28, 500000 - r);
    PutInt(&row, 32, 3);
    PutInt(&row, 36, 5);
    PutInt(&row, 40, 7);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  WriteBytes(FilePath("game.rkg"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gRankings[0][0].score, 500000u);
  EXPECT_EQ(gRankings[0][1].score, 499999u);
  EXPECT_EQ(gRankings[0][1].formations[1], 5);
  EXPECT_EQ(gRankings[0][2].score, 80000u);  // default row 2
  EXPECT_EQ(gRankings[3][10].score, 0u);
  EXPECT_EQ(gRankings[0][2].name[0], 13);
}

// A row whose name codes or formation ids the game never writes is kept as
// stored: the page shows it as an empty place and the insert moves it whole.
TEST_F(SaveFilesTest, DamagedRankingRowsAreKeptByteForByte) {
  // Fills difficulty 0 with the scores 1000 down to 990, in descending order, before row 0 is
  // overwritten with the damaged row scoring 1234.
  std::vector<uint8_t> bytes(1936, 0);
  for (int r = 0; r < 11; ++r) {
    PutInt(&bytes, r * 44 + 28, 1000 - r);
    PutInt(&bytes, r * 44 + 32, 1);
    PutInt(&bytes, r * 44 + 36, 2);
    PutInt(&bytes, r * 44 + 40, 4);
  }
  const std::vector<uint8_t> damaged = {99,   0,    0, 0, 0xFB, 0xFF, 0xFF, 0xFF, 0,  0, 0, 0, 0, 0,
                                        0,    0,    0, 0, 0,    0,    0,    0,    0,  0, 0, 0, 0, 0,  // names 99, -5
                                        0xD2, 0x04, 0, 0,                                             // score 1234
                                        60,   0,    0, 0, 0,    0,    0,    0,    49, 0, 0, 0};       // ids 60, 0, 49
  std::copy(damaged.begin(), damaged.end(), bytes.begin());  // difficulty 0, row 0
  WriteBytes(FilePath("game.rkg"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gRankings[0][0].name[0], 99);
  EXPECT_EQ(gRankings[0][0].score, 1234u);
  EXPECT_EQ(gRankings[0][0].formations[2], 49);
  // 5000 beats 1234, so the new row takes position 0. The damaged row must then appear unchanged
  // at bytes 44 to 87.
  EXPECT_EQ(InsertRankingRow(RankingRow{{0, 1, 2, 3, 4, 5, 6}, 5000, {1, 2, 4}}, 0), 0);
  std::vector<uint8_t> file = ReadBytes(FilePath("game.rkg"));
  ASSERT_EQ(file.size(), 1936u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 44, file.begin() + 88), damaged) << "moved down one row, whole";
}

// One insertion case: a label, the score inserted into DIFFICULTY_HARD, and the position
// InsertRankingRow must return.
struct RankingCase {
  const char* what;
  uint32_t score;
  int expectedPosition;
};

// Makes gtest print the label for a failing parameter instead of the struct's raw bytes.
void PrintTo(const RankingCase& c, std::ostream* out) { *out << c.what; }

class RankingInsertTest : public SaveFilesTest, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(RankingInsertTest, PlacesTheRowAndRewritesTheFile) {
  LoadSaveFiles();
  // The file is removed after loading, so its presence afterwards proves the insert itself wrote
  // it, even when the row is not placed.
  std::remove(FilePath("game.rkg").c_str());
  const RankingCase& c = GetParam();
  RankingRow row{{1, 2, 3, 4, 5, 6, 7}, c.score, {9, 10, 11}};
  EXPECT_EQ(InsertRankingRow(row, DIFFICULTY_HARD), c.expectedPosition) << c.what;
  EXPECT_EQ(ReadBytes(FilePath("game.rkg")).size(), 1936u);  // written in both cases
  if (c.expectedPosition < RANKING_ROW_COUNT) {
    EXPECT_EQ(gRankings[DIFFICULTY_HARD][c.expectedPosition].score, c.score);
    EXPECT_EQ(gRankings[DIFFICULTY_HARD][c.expectedPosition].formations[2], 11);
  }
  // The default top score of another difficulty shows that the insert touched only the hard table.
  EXPECT_EQ(gRankings[DIFFICULTY_NORMAL][0].score, 100000u);  // other difficulties untouched
}

// The hard rows hold the defaults 100000 down to 10000, then 0. A tie with 90000 (row 1) lands
// after it at 2. 55555 passes 50000 (row 5). 1 passes only row 10's 0. 0 passes nothing and gets
// 11. 3000000000 would be negative as a signed int, so landing at 0 shows the comparison is
// unsigned.
INSTANTIATE_TEST_SUITE_P(Cases, RankingInsertTest,
                         ::testing::Values(RankingCase{"top", 100001, 0}, RankingCase{"equal stays behind", 90000, 2},
                                           RankingCase{"between", 55555, 5},
                                           RankingCase{"beats only the hidden row", 1, 10},
                                           RankingCase{"zero never ranks", 0, 11},
                                           RankingCase{"above 2^31 compares unsigned", 3000000000u, 0}),
                         [](const ::testing::TestParamInfo<RankingCase>& info) {
                           // Each test name is built from the case label by NameFromLabel.
                           return NameFromLabel(info.param.what);
                         });

// 95000 falls between 100000 and 90000, so it takes row 1. Rows below it move down one, old row 9
// (10000) becomes row 10, and the old row 10 (0) is lost.
TEST_F(SaveFilesTest, InsertShiftsRowsDownAndDropsTheLast) {
  LoadSaveFiles();
  InsertRankingRow(RankingRow{{0}, 95000, {1, 2, 4}}, 0);
  EXPECT_EQ(gRankings[0][0].score, 100000u);
  EXPECT_EQ(gRankings[0][1].score, 95000u);
  EXPECT_EQ(gRankings[0][2].score, 90000u);
  EXPECT_EQ(gRankings[0][10].score, 10000u);                         // the old row 10 (0) dropped
  // Difficulty 4 is outside the four tables, so the row is refused with RANKING_NOT_PLACED.
  EXPECT_EQ(InsertRankingRow(RankingRow{}, 4), RANKING_NOT_PLACED);  // no such difficulty
}

// Encodes one used, valid slot with version 1300, every name code 2, the slow flag set and the
// given style, control and first formation. It serves as the sound slot in the tests below.
std::vector<uint8_t> SlotImage(int32_t style, int32_t control, int32_t formation) {
  SettingSlot slot{};
  slot.used = 1;
  slot.valid = 1;
  slot.version = 1300;
  for (int32_t& code : slot.name) code = 2;
  slot.style = style;
  slot.slow = 1;
  slot.control = control;
  slot.formations[0] = formation;
  slot.formations[1] = 2;
  slot.formations[2] = 4;
  return EncodeSettingSlots({slot});
}

// Layout of a 64-byte slot: used byte at 0 with padding after it, valid at 4, version at 8, seven
// name codes from 12, style at 40, slow byte at 44 with padding after it, control at 48, and three
// formations at 52, 56 and 60.
TEST_F(SaveFilesTest, SettingSlotBytesStandAtTheirOffsets) {
  std::vector<uint8_t> bytes = SlotImage(3, 2, 13);
  ASSERT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(ReadInt(bytes, 4), 1);
  EXPECT_EQ(ReadInt(bytes, 8), 1300);
  EXPECT_EQ(ReadInt(bytes, 12), 2);
  EXPECT_EQ(ReadInt(bytes, 40), 3);
  EXPECT_EQ(bytes[44], 1);
  EXPECT_EQ(ReadInt(bytes, 48), 2);
  EXPECT_EQ(ReadInt(bytes, 52), 13);
  EXPECT_EQ(ReadInt(bytes, 60), 4);
}

// Only whole 64-byte records are read, so stray bytes are ignored. Fewer than 10 records are
// padded with empty slots up to 10, and more than 100 are cut to 100. For example, 3 records plus
// 20 stray bytes give 10 entries, of which the first 3 are used.
TEST_F(SaveFilesTest, SlotListsReadWholeRecordsWithinTenToAHundred) {
  struct Case {
    size_t records;
    size_t strayBytes;
    size_t expected;
  };
  const Case cases[] = {{3, 20, 10}, {12, 0, 12}, {0, 63, 10}, {150, 5, 100}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.records; ++i) {
      std::vector<uint8_t> slot = SlotImage(2, 1, 13);
      bytes.insert(bytes.end(), slot.begin(), slot.end());
    }
    bytes.resize(bytes.size() + c.strayBytes, 0x77);
    WriteBytes(FilePath("game.slt"), bytes);
    LoadSaveFiles();
    ASSERT_EQ(gSettingSlots.size(), c.expected) << c.records << " records";
    // Records past the first 100 are not read, so at most 100 entries can be marked used.
    size_t read = c.records < 100 ? c.records : 100;
    for (size_t i = 0; i < gSettingSlots.size(); ++i) EXPECT_EQ(gSettingSlots[i].used, i < read ? 1 : 0);
  }
}

// Missing slot and conquest files are not created by loading. A later slot save writes the 10
// empty slots as 640 zero bytes.
TEST_F(SaveFilesTest, MissingSlotAndSaveFilesGiveTenEmptyEntriesWithoutWriting) {
  LoadSaveFiles();
  EXPECT_EQ(gSettingSlots.size(), 10u);
  EXPECT_EQ(gConquestSaves.size(), 10u);
  for (const SettingSlot& slot : gSettingSlots) EXPECT_EQ(slot.used, 0);
  EXPECT_FALSE(Exists(FilePath("game.slt")));
  EXPECT_FALSE(Exists(FilePath("game.cnq")));
  SaveSettingSlots();
  EXPECT_EQ(ReadBytes(FilePath("game.slt")), std::vector<uint8_t>(640, 0));
}

// A used slot with any value outside its range reads as empty; its 64 bytes
// (padding included) are written back unchanged while other slots are stored.
TEST_F(SaveFilesTest, ADamagedSlotReadsAsEmptyAndIsWrittenBackByteForByte) {
  const std::vector<uint8_t> damaged = {
      1, 0xAA, 0xBB, 0xCC, 1, 0, 0, 0, 0x14, 0x05, 0, 0,              // used, padding, valid 1, version 1300
      2, 0,    0,    0,    2, 0, 0, 0, 2,    0,    0, 0, 2, 0, 0, 0,  // name C C C C
      2, 0,    0,    0,    2, 0, 0, 0, 2,    0,    0, 0,              //      C C C
      9, 0,    0,    0,                                               // style 9: no such style
      1, 0x11, 0x22, 0x33, 0, 0, 0, 0,                                // slow, padding, control 0
      1, 0,    0,    0,    2, 0, 0, 0, 4,    0,    0, 0};             // formations 1, 2, 4
  // Slot 0 is the damaged image and slot 1 a sound one, so the file holds two records and loads as
  // 10 entries.
  ASSERT_EQ(damaged.size(), 64u);
  std::vector<uint8_t> bytes = SlotImage(2, 1, 13);
  bytes.insert(bytes.begin(), damaged.begin(), damaged.end());  // slot 0 damaged, slot 1 sound
  WriteBytes(FilePath("game.slt"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gSettingSlots[0].used, 0) << "shown as not used";
  EXPECT_EQ(gSettingSlots[1].used, 1);
  EXPECT_EQ(gSettingSlots[1].formations[0], 13);

  // The player starts a name in the damaged slot, leaves it, and stores slot 1.
  gSettingSlots[0].name[0] = 7;
  gSettingSlots[1].style = STYLE_MANIAC;
  SaveSettingSlots();
  std::vector<uint8_t> file = ReadBytes(FilePath("game.slt"));
  ASSERT_EQ(file.size(), 640u);
  // Padding bytes and the out-of-range style 9 survive too, so the whole record is kept as it was
  // read.
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 64), damaged);
  EXPECT_EQ(ReadInt(file, 64 + 40), STYLE_MANIAC);

  // Storing over the damaged slot replaces it, and later writes keep the new one.
  gSettingSlots[0] = gSettingSlots[1];
  SaveSettingSlots();
  gSettingSlots[0].used = 0;  // deleted again
  SaveSettingSlots();
  file = ReadBytes(FilePath("game.slt"));
  EXPECT_EQ(file[0], 0);
  EXPECT_EQ(ReadInt(file, 40), STYLE_MANIAC);
}

// One range check: a label, a byte offset into the 64-byte slot image, the value put there, and
// whether IsSettingSlotSound must accept the result.
struct SlotDamageCase {
  const char* what;
  size_t offset;
  int32_t value;
  bool sound;
};

// Boundary pairs for each field: used must be 0 or 1, name code 52 passes but 53 and -1 fail,
// style 4 passes but 0 fails, control 2 passes but 3 fails, and formation ids 31 pass while 49 and
// 0 fail. In an empty slot the other fields are not checked.
TEST_F(SaveFilesTest, EachSlotValueIsHeldToItsRange) {
  const SlotDamageCase cases[] = {
      {"used 2", 0, 2, false},         {"name code 52", 12, 52, true}, {"name code 53", 12, 53, false},
      {"name code -1", 36, -1, false}, {"style 4", 40, 4, true},       {"style 0", 40, 0, false},
      {"control 2", 48, 2, true},      {"control 3", 48, 3, false},    {"formation 31", 52, 31, true},
      {"formation 49", 60, 49, false}, {"formation 0", 56, 0, false},  {"empty slot, style 77", 40, 77, true},
  };
  for (const SlotDamageCase& c : cases) {
    std::vector<uint8_t> image = SlotImage(2, 1, 13);
    // Labels starting with "empty" clear the used byte first, so the value written next lands in
    // an unused slot.
    if (std::string(c.what).rfind("empty", 0) == 0) image[0] = 0;
    // Offset 0 is the one-byte used field, so it is set as a byte. Every other offset holds a
    // 32-bit value and goes through PutInt.
    if (c.offset == 0) image[0] = static_cast<uint8_t>(c.value);
    else PutInt(&image, c.offset, c.value);
    SettingSlot slot;
    // The image is copied straight into a SettingSlot, which works only if its in-memory layout
    // matches the 64-byte encoding.
    std::memcpy(&slot, image.data(), 64);
    EXPECT_EQ(IsSettingSlotSound(slot), c.sound) << c.what;
  }
  std::vector<uint8_t> image = SlotImage(2, 1, 13);
  // The slow flag is one byte at offset 44, and 2 is outside its range.
  image[44] = 2;  // slow flag
  SettingSlot slot;
  std::memcpy(&slot, image.data(), 64);
  EXPECT_FALSE(IsSettingSlotSound(slot)) << "slow 2";
}

// A sound, used conquest save on hard with style maniac, 2 stages reached, and every stage
// starting with 2 lives and 6 Rbits, the same values ResetStageStartStates gives.
ConquestSave UsedSave() {
  ConquestSave save{};
  save.used = 1;
  save.valid = 1;
  save.version = 1300;
  save.style = STYLE_MANIAC;
  save.control = 1;
  save.formations[0] = 1;
  save.formations[1] = 2;
  save.formations[2] = 4;
  save.difficulty = DIFFICULTY_HARD;
  save.stagesReached = 2;
  for (StageStartState& stage : save.stages) {
    stage.startLives = 2;
    stage.startRbits = 6;
  }
  return save;
}

TEST_F(SaveFilesTest, ConquestSaveBytesStandAtTheirOffsetsAndRoundTrip) {
  ConquestSave save = UsedSave();
  save.lastUsed = 1;
  save.stages[3].score = 123456;
  save.stages[3].cleared = 1;
  save.stages[9].hypersBroken = 5;
  std::vector<uint8_t> bytes = EncodeConquestSaves({save});
  // 636 bytes: a 76-byte header and ten 56-byte stage records (76 + 10 × 56). A stage's score is
  // at +16, hypersBroken at +48 and the cleared byte at +52.
  ASSERT_EQ(bytes.size(), 636u);
  EXPECT_EQ(bytes[12], 1);
  EXPECT_EQ(ReadInt(bytes, 44), STYLE_MANIAC);
  EXPECT_EQ(ReadInt(bytes, 52), 1);
  EXPECT_EQ(ReadInt(bytes, 68), DIFFICULTY_HARD);
  EXPECT_EQ(ReadInt(bytes, 72), 2);
  EXPECT_EQ(ReadInt(bytes, 76 + 3 * 56 + 16), 123456);
  EXPECT_EQ(bytes[76 + 3 * 56 + 52], 1);
  EXPECT_EQ(ReadInt(bytes, 76 + 9 * 56 + 48), 5);
  WriteBytes(FilePath("game.cnq"), bytes);
  LoadSaveFiles();
  ASSERT_EQ(gConquestSaves.size(), 10u);
  // A file with one record still loads as 10 saves, and the first one encodes back to the very
  // same bytes.
  EXPECT_EQ(EncodeConquestSaves({gConquestSaves[0]}), bytes);
}

// A save with a difficulty, stage count or start state out of range reads as
// empty, and the progress stored into another save leaves its bytes alone
// (its last-used flag included).
TEST_F(SaveFilesTest, ADamagedConquestSaveIsWrittenBackByteForByte) {
  ConquestSave wild = UsedSave();
  wild.lastUsed = 1;
  // Difficulty 7 is out of range, so the save reads as empty even though it is marked used and
  // last used.
  wild.difficulty = 7;
  for (int32_t& code : wild.name) code = 3;
  std::vector<uint8_t> damaged = EncodeConquestSaves({wild});
  // Changing a padding byte shows that the whole 636 bytes are kept, not just the fields the game
  // knows.
  damaged[13] = 0x5E;  // padding as some other writer left it
  ASSERT_EQ(ReadInt(damaged, 68), 7);
  std::vector<uint8_t> bytes = damaged;
  std::vector<uint8_t> second = EncodeConquestSaves({UsedSave()});
  bytes.insert(bytes.end(), second.begin(), second.end());
  WriteBytes(FilePath("game.cnq"), bytes);
  LoadSaveFiles();
  EXPECT_EQ(gConquestSaves[0].used, 0);
  EXPECT_EQ(gConquestSaves[1].used, 1);

  // Progress goes into save 1, the sound one. That store writes all 10 saves and clears the
  // last-used flag of other saves (see the progress test).
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_HARD);
  gRunSettings.conquestSave = 1;
  gRun.stageIndex = 1;
  gReplayHeader.stages[1].cleared = 1;
  StoreConquestProgress();
  std::vector<uint8_t> file = ReadBytes(FilePath("game.cnq"));
  ASSERT_EQ(file.size(), 636u * 10);
  // The damaged save's bytes are unchanged, including its last-used flag, which a sound save would
  // have had cleared.
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 636), damaged);
  EXPECT_EQ(file[636 + 12], 1) << "the stored save is the last used";
}

// One conquest range check: a label, a change applied to UsedSave's result, and whether
// IsConquestSaveSound must accept it.
struct SaveDamageCase {
  const char* what;
  void (*change)(ConquestSave* save);
  bool sound;
};

// Boundaries shown: difficulty 0 to 3, stagesReached 1 to 5, lastUsed and cleared only 0 or 1,
// Rbits at most 12, lives and scores not negative, stage score at most 999999999, and style 5
// refused. An empty save passes whatever it holds.
TEST_F(SaveFilesTest, EachConquestSaveValueIsHeldToItsRange) {
  const SaveDamageCase cases[] = {
      {"as made", [](ConquestSave*) {}, true},
      {"difficulty 3", [](ConquestSave* s) { s->difficulty = 3; }, true},
      {"difficulty 4", [](ConquestSave* s) { s->difficulty = 4; }, false},
      {"difficulty -1", [](ConquestSave* s) { s->difficulty = -1; }, false},
      {"stages reached 5", [](ConquestSave* s) { s->stagesReached = 5; }, true},
      {"stages reached 6", [](ConquestSave* s) { s->stagesReached = 6; }, false},
      {"stages reached 0", [](ConquestSave* s) { s->stagesReached = 0; }, false},
      {"last used 2", [](ConquestSave* s) { s->lastUsed = 2; }, false},
      {"12 Rbits", [](ConquestSave* s) { s->stages[9].startRbits = 12; }, true},
      {"13 Rbits", [](ConquestSave* s) { s->stages[9].startRbits = 13; }, false},
      {"-1 lives", [](ConquestSave* s) { s->stages[2].startLives = -1; }, false},
      {"cleared 2", [](ConquestSave* s) { s->stages[4].cleared = 2; }, false},
      {"stage score 999999999", [](ConquestSave* s) { s->stages[4].score = 999999999; }, true},
      {"stage score 1000000000", [](ConquestSave* s) { s->stages[4].score = 1000000000; }, false},
      {"stage score -1", [](ConquestSave* s) { s->stages[1].score = -1; }, false},
      {"previous stage score -5", [](ConquestSave* s) { s->stages[3].previousStageScore = -5; }, false},
      {"style 5", [](ConquestSave* s) { s->style = 5; }, false},
      {"empty, difficulty 9",
       [](ConquestSave* s) {
         s->used = 0;
         s->difficulty = 9;
       },
       true},
  };
  for (const SaveDamageCase& c : cases) {
    ConquestSave save = UsedSave();
    c.change(&save);
    EXPECT_EQ(IsConquestSaveSound(save), c.sound) << c.what;
  }
}

// Every state is first given score 99, so zeros afterwards show that the reset overwrites each
// field of all slots.
TEST_F(SaveFilesTest, ResetStageStartStatesTakesTheStartSettings) {
  StageStartState states[STAGE_SLOT_COUNT];
  for (StageStartState& state : states) state.score = 99;
  ResetStageStartStates(states);
  for (const StageStartState& state : states) {
    EXPECT_EQ(state.startLives, 2);
    EXPECT_EQ(state.startRbits, 6);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.cleared, 0);
  }
}

// One store case: the stage the run stopped at, the stage slots the run's record marks cleared,
// and the stagesReached the save must hold afterwards.
struct ProgressCase {
  int stageIndex;
  std::vector<int> clearedInRun;  // slots the run record marks cleared
  int expectedReached;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
  *out << "stage " << c.stageIndex << ", cleared " << ::testing::PrintToString(c.clearedInRun);
}
// "Stage2_Cleared_1_2", "Stage3_ClearedNone".
std::string ProgressName(const ::testing::TestParamInfo<ProgressCase>& info) {
  std::string name = "Stage" + std::to_string(info.param.stageIndex) + "_Cleared";
  for (int slot : info.param.clearedInRun) name += "_" + std::to_string(slot);
  // An empty cleared list adds "None" to the name, so the names differ for every case.
  return info.param.clearedInRun.empty() ? name + "None" : name;
}

class ConquestProgressTest : public SaveFilesTest, public ::testing::WithParamInterface<ProgressCase> {};

// The four cases fit stagesReached = 1 + the slots from 1 to stageIndex marked cleared, capped at
// 5. For example, stage 2 with {1, 2} gives 3, stage 5 with all five gives 6 and is capped at 5,
// and stage 1 with {1, 2, 3} counts only slot 1 and gives 2.
TEST_P(ConquestProgressTest, StoresTheRunAndRecountsTheStagesReached) {
  const ProgressCase& c = GetParam();
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_HARD);
  gConquestSaves[4] = UsedSave();
  gConquestSaves[2].used = 1;
  // Save 2 starts as last used, so the check below shows that storing into save 4 moves the flag.
  gConquestSaves[2].lastUsed = 1;
  gRunSettings.conquestSave = 4;
  gRun.stageIndex = c.stageIndex;
  gReplayHeader.slow = 1;
  gReplayHeader.control = 2;
  gReplayHeader.style = STYLE_DEFENSIVE;  // the save keeps the style it was made with
  for (int slot : c.clearedInRun) gReplayHeader.stages[slot].cleared = 1;
  gReplayHeader.stages[c.stageIndex].score = 4242;
  StoreConquestProgress();
  const ConquestSave& save = gConquestSaves[4];
  EXPECT_EQ(save.stagesReached, c.expectedReached);
  EXPECT_EQ(save.style, STYLE_MANIAC);
  EXPECT_EQ(save.slow, 1);
  EXPECT_EQ(save.control, 2);
  EXPECT_EQ(save.difficulty, DIFFICULTY_HARD);
  EXPECT_EQ(save.stages[c.stageIndex].score, 4242);
  // Slots after the stage the run stopped at are not marked cleared, even when the run record
  // marked them.
  for (int slot = c.stageIndex + 1; slot < STAGE_SLOT_COUNT; ++slot) EXPECT_EQ(save.stages[slot].cleared, 0);
  EXPECT_EQ(save.lastUsed, 1);
  EXPECT_EQ(gConquestSaves[2].lastUsed, 0);
  std::vector<uint8_t> file = ReadBytes(FilePath("game.cnq"));
  ASSERT_EQ(file.size(), 636u * 10);
  // Save 4 starts at byte 4 × 636, and stagesReached sits at 72 within it, so the count is also on
  // disk.
  EXPECT_EQ(ReadInt(file, 4 * 636 + 72), c.expectedReached);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConquestProgressTest,
                         ::testing::Values(ProgressCase{2, {1, 2}, 3}, ProgressCase{5, {1, 2, 3, 4, 5}, 5},
                                           ProgressCase{1, {1, 2, 3}, 2},  // later clears are forgotten
                                           ProgressCase{3, {}, 1}),
                         ProgressName);

// 10 and -1 both lie outside the ten saves, so nothing is stored and no game.cnq is written.
TEST_F(SaveFilesTest, ConquestProgressWithAnIndexOutsideTheListDoesNothing) {
  gRunSettings.conquestSave = 10;
  StoreConquestProgress();
  gRunSettings.conquestSave = -1;
  StoreConquestProgress();
  EXPECT_FALSE(Exists(FilePath("game.cnq")));
}

// An earlier game's "system.dat" holding 0x12345678 points, written out byte
// by byte: the length word 48, then plain byte i stored as (plain XOR
// (0x4B + i)) with its nibbles swapped. Plain zeros at i = 0, 1 show as
// 0xB4, 0xC4; the points at i = 40..43 (0x78 0x56 0x34 0x12 against 0x73 0x74
// 0x75 0x76) show as 0xB0 0x22 0x14 0x46.
const std::vector<uint8_t> kEarlierFile = {
    0x30, 0x00, 0x00, 0x00, 0xB4, 0xC4, 0xD4, 0xE4, 0xF4, 0x05, 0x15, 0x25, 0x35, 0x45, 0x55, 0x65, 0x75, 0x85,
    0x95, 0xA5, 0xB5, 0xC5, 0xD5, 0xE5, 0xF5, 0x06, 0x16, 0x26, 0x36, 0x46, 0x56, 0x66, 0x76, 0x86, 0x96, 0xA6,
    0xB6, 0xC6, 0xD6, 0xE6, 0xF6, 0x07, 0x17, 0x27, 0xB0, 0x22, 0x14, 0x46, 0x77, 0x87, 0x97, 0xA7};

// The 52 bytes are a 4-byte length word followed by 48 scrambled bytes. The points are plain bytes
// 40 to 43, read as a little-endian int.
TEST_F(SaveFilesTest, EarlierGamePointsAreReadOnlyFromAValidFile) {
  ASSERT_EQ(kEarlierFile.size(), 52u);
  EXPECT_EQ(ReadEarlierRPoints(), -1);  // missing
  WriteBytes(FilePath("system.dat"), kEarlierFile);
  EXPECT_EQ(ReadEarlierRPoints(), 0x12345678);
  uint8_t plain[48];
  // ReadEarlierSystemFile gives the 48 unscrambled bytes, which ReadEarlierRPoints reads the
  // points from.
  ASSERT_TRUE(ReadEarlierSystemFile(SaveFilePath(L"system.dat"), plain));
  EXPECT_EQ(plain[0], 0);
  EXPECT_EQ(plain[39], 0);
  EXPECT_EQ(plain[40], 0x78);
  EXPECT_EQ(plain[47], 0);

  // A length word other than 48 makes the whole file count as invalid, even though every byte is
  // still there.
  std::vector<uint8_t> wrongLength = kEarlierFile;
  wrongLength[0] = 47;
  WriteBytes(FilePath("system.dat"), wrongLength);
  EXPECT_EQ(ReadEarlierRPoints(), -1);
  WriteBytes(FilePath("system.dat"), std::vector<uint8_t>(kEarlierFile.begin(), kEarlierFile.begin() + 3));
  EXPECT_EQ(ReadEarlierRPoints(), -1);  // shorter than the length word
  // Cut before the points: the missing bytes read as 0xFF, which unscramble
  // to 0xFF ^ 0x73 .. 0xFF ^ 0x76 = 0x8C 0x8B 0x8A 0x89.
  WriteBytes(FilePath("system.dat"), std::vector<uint8_t>(kEarlierFile.begin(), kEarlierFile.begin() + 44));
  // Only 40 of the 48 plain bytes are present, yet the length word still says 48, so the file is
  // accepted and the points come from the filled-in bytes.
  EXPECT_EQ(ReadEarlierRPoints(), static_cast<int32_t>(0x898A8B8Cu));
}

}  // namespace
