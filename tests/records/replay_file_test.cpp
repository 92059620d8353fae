/*
 * Tests that replay files are written as a 688-byte header, then each slot's input words as
 * little-endian 16-bit values, then a code page 932 trailer with CRLF lines, and that loading and
 * listing refuse anything the writer could not have produced. The fixture's helpers fill the
 * global run record, give one file both as the wide backslash path the game calls take and as the
 * narrow slash path the test reads, and decode the trailer. Each damage case changes one field of
 * a good file and expects a refused load to leave gReplayHeader as it was and the listing to leave
 * the file out.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cwchar>

#include "platform/text_codec.h"
#include "records/replay_list.h"
#include "records_fixture.h"
#include "support/case_names.h"

namespace {

class ReplayFileTest : public RecordsFixture {
 protected:
  // A run record with stage 1 and 2 played in Arcade.
  void RecordTwoStages() {
    // These four settings land at header offsets 68, 72, 80 and 76, which the trailer and the
    // header tests read back.
    gReplayHeader.control = 2;
    gReplayHeader.slow = 1;
    gReplayHeader.skipDialogue = 1;
    gReplayHeader.style = STYLE_AGGRESSIVE;
    // Slot 1 takes four words and slot 2 two, so 12 word bytes follow the header; the counts set
    // below must match these list sizes.
    gReplayInput[1] = {0x0001, 0x0010, 0x1234, 0xFFFF};
    gReplayInput[2] = {0x8000, 0x0002};
    gReplayHeader.wordCounts[1] = 4;
    gReplayHeader.wordCounts[2] = 2;
    gReplayHeader.stages[1].score = 1000000;
    gReplayHeader.stages[1].maxChain = 321;
    gReplayHeader.stages[2].score = 2345;
    gReplayHeader.stages[2].maxChain = 7;
    // The total written is 1000000 + 2345 = 1002345: slot 3's 99 is left out because its word
    // count is zero.
    gReplayHeader.stages[3].score = 99;  // a slot without words does not count
  }

  // The same file as ReplayFile, in the game's form under gSaveDir; number 7 gives
  // "zuli2_007.rpl".
  std::wstring ReplayPath(int number) {
    wchar_t name[32];
    std::swprintf(name, 32, L"\\replay\\zuli2_%03d.rpl", number);
    return gSaveDir + name;
  }
  std::string ReplayFile(int number) {
    char name[32];
    std::snprintf(name, sizeof(name), "/replay/zuli2_%03d.rpl", number);
    return Folder() + name;
  }

  std::vector<uint8_t> WrittenReplay() {
    RecordTwoStages();
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a helper that yields a
    // value.
    EXPECT_TRUE(WriteReplayFile(ReplayPath(0).c_str(), &gReplayHeader));
    return ReadBytes(ReplayFile(0));
  }

  // The trailer of a replay file, back in wide text with LF line ends.
  static std::vector<std::wstring> TrailerLines(const std::vector<uint8_t>& file, size_t wordBytes) {
    // The trailer starts after the 688 header bytes and the word bytes: 12 for the two-stage
    // record, 6 for three words.
    std::string stored(file.begin() + 688 + static_cast<long>(wordBytes), file.end());
    std::wstring text = Cp932ToWide(stored);
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(L"\r\n", start);
      if (end == std::wstring::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      // Skips the CR LF pair; a last line without one runs to the end of the text.
      start = end + 2;
    }
    return lines;
  }

  // Filled by ListReplayFiles in the tests that list the replay folder.
  std::vector<ReplayHeader> headers_;
  std::vector<std::wstring> paths_;
};

TEST_F(ReplayFileTest, HeaderBytesStandAtTheirOffsets) {
  ReplayHeader header = gReplayHeader;
  header.name[0] = 25;
  header.year = 2024;
  header.month = 5;
  header.day = 17;
  header.formations[2] = 13;
  header.control = 2;
  header.slow = 1;
  // Byte 73 is checked to read zero whatever this field holds.
  header.padding1[1] = 0x55;  // written as zeros
  header.style = STYLE_MANIAC;
  header.skipDialogue = 1;
  header.wordCounts[5] = 0x0A0B0C0D;
  header.stages[5].maxChain = 77;
  header.totalScore = -2;
  std::vector<uint8_t> bytes = EncodeReplayHeader(header);
  ASSERT_EQ(bytes.size(), 688u);
  // The first int reads 1 and the second 1300, the version range the damage cases accept being
  // 1300 to 1399.
  EXPECT_EQ(ReadInt(bytes, 0), 1);
  EXPECT_EQ(ReadInt(bytes, 4), 1300);
  EXPECT_EQ(ReadInt(bytes, 8), 25);  // name[0]
  EXPECT_EQ(ReadInt(bytes, 36), 2024);
  EXPECT_EQ(ReadInt(bytes, 40), 5);
  EXPECT_EQ(ReadInt(bytes, 44), 17);
  EXPECT_EQ(ReadInt(bytes, 56), 13);
  // Mode and difficulty are not set here; they read as the Arcade and Normal of the run the
  // fixture started.
  EXPECT_EQ(ReadInt(bytes, 60), MODE_ARCADE);
  EXPECT_EQ(ReadInt(bytes, 64), DIFFICULTY_NORMAL);
  EXPECT_EQ(ReadInt(bytes, 68), 2);
  EXPECT_EQ(bytes[72], 1);
  EXPECT_EQ(bytes[73], 0);
  EXPECT_EQ(ReadInt(bytes, 76), STYLE_MANIAC);
  EXPECT_EQ(bytes[80], 1);
  // Slot 5's count sits at 84 + 5 * 4 = 104; little-endian puts its low byte 0x0D first.
  EXPECT_EQ(bytes[84 + 5 * 4], 0x0D);
  // Stage records start at 124, 56 bytes each; slot 5's maxChain is at 124 + 280 + 20 = 424.
  EXPECT_EQ(ReadInt(bytes, 124 + 5 * 56 + 20), 77);
  EXPECT_EQ(ReadInt(bytes, 124 + 5 * 56 + 4), 6);  // start Rbits
  EXPECT_EQ(ReadInt(bytes, 684), -2);
}

TEST_F(ReplayFileTest, WriteThenLoadRepeatsHeaderAndWords) {
  std::vector<uint8_t> file = WrittenReplay();
  ASSERT_GT(file.size(), 688u + 12u);
  // Header, then the words of slot 1 and 2 as little-endian 16-bit values.
  EXPECT_EQ(ReadInt(file, 684), 1002345);  // total of the recorded slots
  // Only a lower bound, since the year is taken when the file is written.
  EXPECT_GT(ReadInt(file, 36), 2000);      // the year it was written
  const uint8_t words[] = {0x01, 0x00, 0x10, 0x00, 0x34, 0x12, 0xFF, 0xFF, 0x00, 0x80, 0x02, 0x00};
  EXPECT_TRUE(std::equal(std::begin(words), std::end(words), file.begin() + 688));
  ReplayHeader written = gReplayHeader;
  ReplayInputLists writtenWords;
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) writtenWords[i] = gReplayInput[i];
  // The header is cleared and each list filled with three 7s, so a load that kept or appended to
  // old data would fail the comparison.
  gReplayHeader = ReplayHeader{};
  for (std::vector<uint16_t>& list : gReplayInput) list.assign(3, 7);
  ASSERT_TRUE(LoadReplayFile(ReplayPath(0).c_str()));
  // Comparing the encoded bytes checks every written field, padding included.
  EXPECT_EQ(EncodeReplayHeader(gReplayHeader), EncodeReplayHeader(written));
  for (int i = 0; i < STAGE_SLOT_COUNT; ++i) EXPECT_EQ(gReplayInput[i], writtenWords[i]) << "slot " << i;
}

TEST_F(ReplayFileTest, TrailerIsCodePage932WithCrLfLines) {
  std::vector<uint8_t> file = WrittenReplay();
  std::vector<std::wstring> lines = TrailerLines(file, 12);
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[0], L"-FILE INFO.");
  EXPECT_EQ(lines[1], L"■Version:\tSkyvelle - Vortane!! 1.4");
  EXPECT_EQ(lines[2].rfind(L"■Time:\t\t", 0), 0u);
  EXPECT_EQ(lines[3], L"");  // asctime's own newline
  EXPECT_EQ(lines[4], L"-GAME INFO.");
  EXPECT_EQ(lines[5], L"■GameMode:\tアーケード");
  EXPECT_EQ(lines[6], L"■GameMode:\tノーマル");  // the difficulty under the mode's label
  EXPECT_EQ(lines[7], L"■Style:\tアグレッシブ");
  EXPECT_EQ(lines[8], L"■FormationA:\tフロント");
  EXPECT_EQ(lines[9], L"■FormationB:\tリア");
  EXPECT_EQ(lines[10], L"■FormationC:\tファイア");
  // Scores are right-aligned in ten columns and chains in five: 1002345 gets three leading spaces,
  // 7 gets four.
  EXPECT_EQ(lines[11], L"■TotalScore:\t   1002345 point");
  EXPECT_EQ(lines[12], L"―Stage1:\tScore   1000000 point\t  321 chain");
  EXPECT_EQ(lines[13], L"―Stage2:\tScore      2345 point\t    7 chain");
  EXPECT_EQ(lines[14], L"");
  EXPECT_EQ(lines[15], std::wstring(75, L'-'));
  EXPECT_EQ(lines[16], L"※注意　：このファイルを保存し直すとデータが破損する場合があります。");
  // Code page 932 on disk: the "■" of the version line is 0x81 0xA1.
  std::string stored(file.begin() + 700, file.end());
  EXPECT_NE(stored.find("\x81\xA1Version:"), std::string::npos);
  EXPECT_EQ(stored.find("\n\n"), std::string::npos);  // no bare line feeds
}

TEST_F(ReplayFileTest, ConquestStageReplayHoldsOnlyThatStage) {
  // Replaces the fixture's Arcade Normal run with a Conquest Hard one, which the trailer's mode
  // line shows.
  StartLiveRun(MODE_CONQUEST, DIFFICULTY_HARD);
  RecordTwoStages();
  gReplayInput[3] = {0x0040, 0x0041, 0x0042};
  gReplayHeader.wordCounts[3] = 3;
  gReplayHeader.stages[3].score = 555;
  gReplayHeader.stages[3].maxChain = 12;
  ReplayHeader runBefore = gReplayHeader;
  // Only slot 3 goes to the file, though the run record also holds slots 1 and 2.
  ASSERT_TRUE(SaveStageReplay(ReplayPath(0).c_str(), &gReplayHeader, 3));
  EXPECT_EQ(gReplayHeader.wordCounts[1], runBefore.wordCounts[1]);  // the run record is untouched
  std::vector<uint8_t> file = ReadBytes(ReplayFile(0));
  // Slots 1 and 2 are written with zero words, while their stage records (score at +16) are kept.
  EXPECT_EQ(ReadInt(file, 84 + 4), 0);
  EXPECT_EQ(ReadInt(file, 84 + 8), 0);
  EXPECT_EQ(ReadInt(file, 84 + 12), 3);
  EXPECT_EQ(ReadInt(file, 124 + 1 * 56 + 16), 1000000);  // the stage records stay
  EXPECT_EQ(ReadInt(file, 684), 555);
  EXPECT_EQ(file[688], 0x40);
  // 3 words * 2 bytes.
  std::vector<std::wstring> lines = TrailerLines(file, 6);
  EXPECT_EQ(lines[5], L"■GameMode:\t攻略モード");
  EXPECT_EQ(lines[12], L"―Stage3:\tScore       555 point\t   12 chain");
  EXPECT_EQ(lines[13], L"");
}

TEST_F(ReplayFileTest, FreeNameFillsTheFirstGap) {
  // Numbers 0 to 4 exist; removing 2 leaves it as the lowest free number, ahead of 5.
  for (int n = 0; n < 5; ++n) WriteBytes(ReplayFile(n), {1});
  std::remove(ReplayFile(2).c_str());
  wchar_t path[REPLAY_PATH_CAPACITY] = L"untouched";
  EXPECT_EQ(FindFreeReplayName(path), 2);
  EXPECT_EQ(std::wstring(path), ReplayPath(2));
  EXPECT_EQ(std::wstring(path).substr(std::wstring(path).size() - 13), L"zuli2_002.rpl");
}

TEST_F(ReplayFileTest, NoFreeNameLeavesThePathAndWritesNothing) {
  // Every name from 000 to 999 taken.
  for (int n = 0; n < 1000; ++n) WriteBytes(ReplayFile(n), {});
  wchar_t path[REPLAY_PATH_CAPACITY] = L"untouched";
  EXPECT_EQ(FindFreeReplayName(path), -1);
  EXPECT_EQ(std::wstring(path), L"untouched");
  // A save folder too long for the name: no cut path is ever formed.
  gSaveDir = std::wstring(250, L'x');
  EXPECT_EQ(FindFreeReplayName(path), -1);
  EXPECT_EQ(std::wstring(path), L"untouched");
}

TEST_F(ReplayFileTest, WritingNeverReplacesAnExistingReplay) {
  WriteBytes(ReplayFile(0), {9, 9, 9});
  RecordTwoStages();
  // Number 0 already exists, so the write is refused and the old bytes stay.
  EXPECT_FALSE(WriteReplayFile(ReplayPath(0).c_str(), &gReplayHeader));
  EXPECT_EQ(ReadBytes(ReplayFile(0)), std::vector<uint8_t>({9, 9, 9}));
  // Nothing is left behind under a temporary name.
  EXPECT_TRUE(ListReplayFiles(&headers_, &paths_));
  EXPECT_TRUE(headers_.empty());
}

TEST_F(ReplayFileTest, PlaybackReadsNoInputPastTheRecordedWords) {
  RecordTwoStages();
  // The stage frame indexes slot 1's words; frames 4 and 5 lie past its four words and read 0.
  gRun.stageIndex = 1;
  const uint16_t expected[] = {0x0001, 0x0010, 0x1234, 0xFFFF, 0, 0};
  for (int frame = 0; frame < 6; ++frame) {
    gStage.stageFrame = frame;
    EXPECT_EQ(GetReplayInputWord(), expected[frame]) << frame;
  }
  gRun.stageIndex = 4;  // a stage without words
  gStage.stageFrame = 0;
  EXPECT_EQ(GetReplayInputWord(), 0);
  gRun.stageIndex = 12;  // never a stage: no input rather than a read outside the lists
  EXPECT_EQ(GetReplayInputWord(), 0);
  gRun.stageIndex = 1;
  // A negative frame reads no input rather than indexing before the list.
  gStage.stageFrame = -1;
  EXPECT_EQ(GetReplayInputWord(), 0);
}

// One damage done to a good replay file, and whether the game takes it.
struct Damage {
  const char* what;
  size_t offset;  // the int or byte changed
  int32_t value;
  bool isByte;
  bool accepted;
};

// Lets googletest print a case by its label instead of its raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class ReplayDamageTest : public ReplayFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(ReplayDamageTest, LoadAndListTakeOnlyWhatTheGameCouldHaveWritten) {
  const Damage& damage = GetParam();
  std::vector<uint8_t> file = WrittenReplay();
  if (damage.isByte) {
    file[damage.offset] = static_cast<uint8_t>(damage.value);
  } else {
    PutInt(&file, damage.offset, damage.value);
  }
  // The damaged file moves to number 7, so the listing below sees it alone.
  std::remove(ReplayFile(0).c_str());
  WriteBytes(ReplayFile(7), file);
  ReplayHeader before = gReplayHeader;
  // totalScore is zeroed so this header differs from the file's (1002345); a refused load must
  // leave exactly this header.
  before.totalScore = 0;
  gReplayHeader = before;
  EXPECT_EQ(LoadReplayFile(ReplayPath(7).c_str()), damage.accepted) << damage.what;
  if (!damage.accepted) {
    EXPECT_EQ(EncodeReplayHeader(gReplayHeader), EncodeReplayHeader(before)) << damage.what;
  }
  std::vector<ReplayHeader> headers;
  std::vector<std::wstring> paths;
  EXPECT_TRUE(ListReplayFiles(&headers, &paths));
  EXPECT_EQ(headers.size(), damage.accepted ? 1u : 0u) << damage.what;
}

// Version 1399 is kept and 1400 and 1299 refused, so the accepted versions run from 1300 to 1399;
// "not valid" zeroes the flag at offset 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayDamageTest,
    ::testing::Values(Damage{"unchanged", 0, 1, false, true}, Damage{"version 1399", 4, 1399, false, true},
                      Damage{"version 1400", 4, 1400, false, false}, Damage{"version 1299", 4, 1299, false, false},
                      Damage{"not valid", 0, 0, false, false}, Damage{"mode 3", 60, 3, false, false},
                      Damage{"difficulty 4", 64, 4, false, false}, Damage{"difficulty -1", 64, -1, false, false},
                      Damage{"control 3", 68, 3, false, false}, Damage{"slow 2", 72, 2, true, false},
                      Damage{"style 0", 76, 0, false, false}, Damage{"style 5", 76, 5, false, false},
                      Damage{"skip flag 9", 80, 9, true, false}, Damage{"formation 0", 48, 0, false, false},
                      Damage{"formation 50", 52, 50, false, false}, Damage{"final formation", 56, 49, false, false},
                      Damage{"name code 53", 8, 53, false, false},
                      Damage{"negative word count", 84 + 4, -4, false, false},
                      Damage{"words in slot 6", 84 + 24, 1, false, false},
                      Damage{"words in the test stage", 84, 1, false, false},
                      Damage{"more words than the file", 84 + 8, 100000, false, false},
                      Damage{"huge word count", 84 + 8, 0x7FFFFFFF, false, false},
                      Damage{"13 Rbits at a stage start", 124 + 56 + 4, 13, false, false},
                      Damage{"negative lives", 124 + 2 * 56, -1, false, false}),
    [](const ::testing::TestParamInfo<Damage>& info) { return NameFromLabel(info.param.what); });

TEST_F(ReplayFileTest, ShortAndEmptyFilesAreRefused) {
  std::vector<uint8_t> file = WrittenReplay();
  // 687 is short of a header, 688 is a header alone, and 695 holds 7 of the 12 word bytes.
  const size_t cuts[] = {0, 1, 687, 688, 695};
  for (size_t cut : cuts) {
    std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
    WriteBytes(ReplayFile(0), part);
    EXPECT_FALSE(LoadReplayFile(ReplayPath(0).c_str())) << cut;
  }
  // Number 500 was never written.
  EXPECT_FALSE(LoadReplayFile(ReplayPath(500).c_str()));  // missing
  // File 0 is now the 695-byte cut, so the listing either fails or lists nothing.
  EXPECT_FALSE(ListReplayFiles(&headers_, &paths_) && !headers_.empty());
}

TEST_F(ReplayFileTest, AllZeroWordCountsAreRefused) {
  std::vector<uint8_t> file = WrittenReplay();
  // The header stays intact apart from the two counts, but with no slot holding words the file is
  // refused.
  PutInt(&file, 84 + 4, 0);
  PutInt(&file, 84 + 8, 0);
  WriteBytes(ReplayFile(0), file);
  EXPECT_FALSE(LoadReplayFile(ReplayPath(0).c_str()));
}

TEST_F(ReplayFileTest, ListHoldsTheGoodReplaysWithFullPaths) {
  RecordTwoStages();
  ASSERT_TRUE(WriteReplayFile(ReplayPath(0).c_str(), &gReplayHeader));
  ASSERT_TRUE(WriteReplayFile(ReplayPath(1).c_str(), &gReplayHeader));
  // 688 zero bytes fail on the flag at offset 0; the .txt file and the folder named .rpl are
  // skipped too, so two replays are listed.
  WriteBytes(ReplayFile(2), std::vector<uint8_t>(688, 0));  // not valid
  WriteBytes(Folder() + "/replay/notes.txt", {1, 2, 3});
  mkdir((Folder() + "/replay/folder.rpl").c_str(), 0755);
  ASSERT_TRUE(ListReplayFiles(&headers_, &paths_));
  ASSERT_EQ(headers_.size(), 2u);
  ASSERT_EQ(paths_.size(), 2u);
  std::sort(paths_.begin(), paths_.end());
  EXPECT_EQ(paths_[0], ReplayPath(0));
  EXPECT_EQ(paths_[1], ReplayPath(1));
  // Each listed header holds what was read from its file.
  EXPECT_EQ(headers_[0].wordCounts[1], 4);
}

// The menu keeps replay paths in 260 characters, the end mark included: a
// path of 259 is listed whole, a longer one left out rather than cut.
TEST_F(ReplayFileTest, APathTooLongForTheMenuIsLeftOutNotCut) {
  RecordTwoStages();
  ASSERT_TRUE(WriteReplayFile(ReplayPath(0).c_str(), &gReplayHeader));
  const std::vector<uint8_t> bytes = ReadBytes(ReplayFile(0));
  std::remove(ReplayFile(0).c_str());
  const std::wstring folder = gSaveDir + L"\\replay\\";
  // The stem is chosen so that folder + stem + ".rpl" is exactly 259 characters; stem + 1 gives
  // 260, which no longer fits with the end mark.
  const size_t stem = 259 - folder.size() - 4;  // ".rpl"
  for (size_t length : {stem, stem + 1}) {
    WriteBytes(Folder() + "/replay/" + std::string(length, 'a') + ".rpl", bytes);
  }
  ASSERT_TRUE(ListReplayFiles(&headers_, &paths_));
  ASSERT_EQ(paths_.size(), 1u);
  EXPECT_EQ(paths_[0].size(), 259u);
  EXPECT_EQ(paths_[0], folder + std::wstring(stem, L'a') + L".rpl");
}

TEST_F(ReplayFileTest, EmptyReplayFolderGivesNoList) {
  EXPECT_FALSE(ListReplayFiles(&headers_, &paths_));
  EXPECT_TRUE(headers_.empty());
  // With no save folder at all the listing also fails.
  gSaveDir.clear();
  EXPECT_FALSE(ListReplayFiles(&headers_, &paths_));
}

}  // namespace
