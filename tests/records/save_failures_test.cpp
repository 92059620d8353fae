// Saves that cannot be written are told to the player (the notice bar and a
// line on stderr with the file and the reason), and nothing that was not
// written is reported as saved.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/announce.h"
#include "app/config.h"
#include "platform/new_file.h"
#include "platform/text_codec.h"
#include "records_fixture.h"
#include "support/full_disk.h"
#include "support/special_files.h"

namespace {

// Room for the captured stderr line, none for the smallest save (game.cfg, 144 bytes).
constexpr rlim_t kBytesLeft = 128;

class SaveFailuresTest : public RecordsNoticeFixture {
 protected:
  void TearDown() override {
    ResetFileNamingOps();
    RecordsNoticeFixture::TearDown();
  }
};

struct SavePath {
  const char* file;       // in the save folder
  const char* noticeKey;  // what the notice bar tells
  void (*save)();
};
const SavePath kSavePaths[] = {
    {"game.cfg", "ANNOUNCE_SAVE_ERROR_CONFIG", [] { WriteConfigFile(); }},
    {"game.sys", "ANNOUNCE_SAVE_ERROR_SYSTEM", [] { SaveSystemData(); }},
    {"game.rkg", "ANNOUNCE_SAVE_ERROR_RANKING",
     [] {
       InsertRankingRow(RankingRow{{0}, 7000000, {1, 2, 4}}, 1);
     }},
    {"game.slt", "ANNOUNCE_SAVE_ERROR_SLOT", [] { SaveSettingSlots(); }},
    {"game.cnq", "ANNOUNCE_SAVE_ERROR_CONQUEST",
     [] {
       gRunSettings.conquestSave = 2;
       StoreConquestProgress();
     }},
};

TEST_F(SaveFailuresTest, EverySaveOnAFullDiskIsToldWithItsFileAndReasonAndKeepsTheOldFile) {
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    WriteBytes(FilePath(path.file), {1, 2, 3});
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    {
      FullDisk full(kBytesLeft);
      ASSERT_TRUE(full.Active());
      path.save();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "save: cannot write " + FilePath(path.file) + ": " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(gNotice.active, 1);
    EXPECT_EQ(gNotice.text, NoticeText(path.noticeKey, std::strerror(EFBIG)));
    EXPECT_EQ(gNotice.duration, NOTICE_DURATION);
    EXPECT_EQ(ReadBytes(FilePath(path.file)), (std::vector<uint8_t>{1, 2, 3}));
  }
}

// A file the player made read-only is left as it is, whoever runs the game,
// and each save of it is told like any failed save; the records stay in memory.
TEST_F(SaveFailuresTest, EveryStoredFileMadeReadOnlyIsLeftAsItIsAndToldWithTheReason) {
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    WriteBytes(FilePath(path.file), {1, 2, 3});
    ASSERT_EQ(chmod(FilePath(path.file).c_str(), 0444), 0);
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    path.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "save: cannot write " + FilePath(path.file) + ": " + std::strerror(EACCES) + "\n");
    EXPECT_EQ(gNotice.text, NoticeText(path.noticeKey, std::strerror(EACCES)));
    EXPECT_EQ(ReadBytes(FilePath(path.file)), (std::vector<uint8_t>{1, 2, 3}));
    struct stat st;
    ASSERT_EQ(stat(FilePath(path.file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
  }
  EXPECT_EQ(gRankings[1][0].score, 7000000u) << "the records in memory stay";
  EXPECT_EQ(gConquestSaves[2].used, 1);
}

// A save file that is a link into another folder (a synced one, say) is
// written through the link, which stays; the file it leads to is updated.
TEST_F(SaveFailuresTest, EveryStoredFileThatIsALinkIsWrittenThroughIt) {
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    const std::string target = FilePath("synced/") + path.file;
    WriteBytes(target, {1, 2, 3});
    ASSERT_EQ(symlink(target.c_str(), FilePath(path.file).c_str()), 0);
    testing::internal::CaptureStderr();
    path.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    struct stat st;
    ASSERT_EQ(lstat(FilePath(path.file).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_GT(ReadBytes(target).size(), 3u) << "the file the link leads to holds the save";
  }
}

// Each stored file read as a regular file through its link, whose target is
// then a FIFO or a socket: the save writes nothing over it and says what
// stands there, whatever was read before.
TEST_F(SaveFailuresTest, EveryStoredFileThatLeadsToNoRegularFileIsLeftAsItIsAndTold) {
  for (const SavePath& path : kSavePaths) path.save();  // each file as the game writes it
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  for (const SavePath& path : kSavePaths) {
    ASSERT_EQ(rename(FilePath(path.file).c_str(), FilePath(std::string("synced/") + path.file).c_str()), 0);
    ASSERT_TRUE(MakeLink(std::string("synced/") + path.file, FilePath(path.file)));
  }
  testing::internal::CaptureStderr();
  LoadOrCreateConfig();
  LoadSaveFiles();
  testing::internal::GetCapturedStderr();
  bool fifo = true;
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    const std::string target = FilePath(std::string("synced/") + path.file);
    ASSERT_EQ(unlink(target.c_str()), 0);
    ASSERT_TRUE(fifo ? MakeFifo(target) : MakeSocket(target));
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    path.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "save: cannot write " + FilePath(path.file) + ": it leads to " + (fifo ? "a FIFO" : "a socket") + " (" +
                  Folder() + "/synced/" + path.file + "), not a regular file, and is left as it is\n");
    EXPECT_EQ(gNotice.text, NoticeText(path.noticeKey, "it is not a regular file"));
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISSOCK(st.st_mode));
    fifo = !fifo;
  }
}

// A folder that takes no new file, for whoever runs the test (root too).
int RefuseAccess(char*) {
  errno = EACCES;
  return -1;
}

// A link to a file this user may write, in a folder that takes no new file:
// the folder is the cause told, named with the file that leads there.
TEST_F(SaveFailuresTest, EveryStoredFileLinkedIntoAFolderThatTakesNoNewFileNamesTheFolder) {
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  gFileNamingOps.makeTemporary = RefuseAccess;
  const std::string denied = std::strerror(EACCES);
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    const std::string target = FilePath(std::string("synced/") + path.file);
    WriteBytes(target, {1, 2, 3});
    ASSERT_TRUE(MakeLink(target, FilePath(path.file)));
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    path.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: cannot write " + FilePath(path.file) + ": " + denied +
                                                          " (the folder " + Folder() + "/synced, where the file " +
                                                          path.file + " leads, cannot be written)\n");
    EXPECT_EQ(gNotice.text, NoticeText(path.noticeKey, denied + " (its folder)"));
    EXPECT_EQ(ReadBytes(target), (std::vector<uint8_t>{1, 2, 3}));
  }
  // Without a link the save folder itself is named.
  gNotice = AnnounceState{};
  testing::internal::CaptureStderr();
  ASSERT_EQ(unlink(FilePath("game.cfg").c_str()), 0);
  WriteConfigFile();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: cannot write " + FilePath("game.cfg") + ": " + denied +
                                                        " (the folder " + Folder() + " cannot be written)\n");
}

TEST_F(SaveFailuresTest, SavesThatSucceedTellNothing) {
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    testing::internal::CaptureStderr();
    path.save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(gNotice.active, 0);
    EXPECT_TRUE(Exists(FilePath(path.file)));
  }
}

// Read at start-up it is told once; the first save that then leaves it alone
// is told as a failed save, and the later ones that run stay quiet.
TEST_F(SaveFailuresTest, AFileKeptBecauseItCouldNotBeReadIsToldAtStartUpAndAtItsFirstSave) {
  ASSERT_EQ(mkdir(FilePath("game.rkg").c_str(), 0755), 0);  // exists, cannot be read as a file
  testing::internal::CaptureStderr();
  LoadSaveFiles();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "save: " + FilePath("game.rkg") +
                                                        " cannot be read: it is a folder, not a regular file; it is "
                                                        "kept as it is and not written\n");
  EXPECT_EQ(gNotice.text, NoticeText("ANNOUNCE_UNREADABLE_FILE", "game.rkg"));
  const std::string told[2] = {
      "save: cannot write " + FilePath("game.rkg") + ": it could not be read at start-up and is kept as it is\n", ""};
  for (const std::string& line : told) {
    gNotice = AnnounceState{};
    testing::internal::CaptureStderr();
    SaveRankings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    EXPECT_EQ(gNotice.text,
              line.empty() ? L"" : NoticeText("ANNOUNCE_SAVE_ERROR_RANKING", "it could not be read at start-up"));
  }
}

// A stored file that is no regular file, or whose links end at one, is
// named as what stands there, as its save would name it; it is kept as it
// is. A device needs root to be made.
TEST_F(SaveFailuresTest, AStoredFileThatIsNoRegularFileIsToldAsWhatStandsThereWhenRead) {
  ASSERT_EQ(mkdir(FilePath("synced").c_str(), 0755), 0);
  struct StandsCase {
    const char* label;
    bool linked;  // through a link into "synced", else under the name itself
    mode_t type;
    const char* kind;
  };
  const StandsCase cases[] = {
      {"a link to a FIFO", true, S_IFIFO, "a FIFO"},       {"a link to a socket", true, S_IFSOCK, "a socket"},
      {"a link to a folder", true, S_IFDIR, "a folder"},   {"a link to a device", true, S_IFCHR, "a device"},
      {"a FIFO under its name", false, S_IFIFO, "a FIFO"}, {"a device under its name", false, S_IFCHR, "a device"},
  };
  for (const StandsCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = FilePath("game.sys");
    const std::string target = c.linked ? FilePath("synced/game.sys") : path;
    for (const std::string& name : {path, target}) {
      std::remove(name.c_str());
      rmdir(name.c_str());
    }
    if (c.linked) {
      ASSERT_TRUE(MakeLink(target, path));
    }
    bool made = true;
    if (c.type == S_IFIFO) made = MakeFifo(target);
    if (c.type == S_IFSOCK) made = MakeSocket(target);
    if (c.type == S_IFDIR) made = mkdir(target.c_str(), 0755) == 0;
    if (c.type == S_IFCHR) made = mknod(target.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    if (!made && c.type == S_IFCHR) continue;  // only root can make a device
    ASSERT_TRUE(made);
    ResetSaveData();
    testing::internal::CaptureStderr();
    LoadSaveFiles();
    const std::string what = c.linked ? "it leads to " + std::string(c.kind) + " (" + target + ")"
                                      : "it is " + std::string(c.kind);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "save: " + path + " cannot be read: " + what + ", not a regular file; it is kept as it is and not written\n");
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << "it stands as it was";
  }
}

// One save of a file in a run, and what it tells: the line on stderr and the
// notice's reason, or nothing for a failure this run has told already.
struct SaveTold {
  const char* how;
  bool readOnly;
  bool fullDisk;
  int error;  // 0: written, or told already
};

// A file that keeps failing for one reason is told at its first failure
// only, each new reason once, and a new run tells it all again; the next
// file's failures are its own.
TEST_F(SaveFailuresTest, EachFileFailureIsToldOnceARunForEachReason) {
  const SaveTold kSaves[] = {
      {"read-only", true, false, EACCES},       {"read-only again", true, false, 0},
      {"then a full disk", false, true, EFBIG}, {"the full disk again", false, true, 0},
      {"read-only once more", true, false, 0},
  };
  for (const SavePath& path : kSavePaths) {
    SCOPED_TRACE(path.file);
    WriteBytes(FilePath(path.file), {1, 2, 3});
    for (int run = 0; run < 2; ++run) {
      if (run > 0) ForgetToldSaveFailures();  // as a new run's start does
      for (const SaveTold& save : kSaves) {
        SCOPED_TRACE(std::string(save.how) + (run > 0 ? ", next run" : ""));
        ASSERT_EQ(chmod(FilePath(path.file).c_str(), save.readOnly ? 0444 : 0644), 0);
        gNotice = AnnounceState{};
        testing::internal::CaptureStderr();
        {
          std::optional<FullDisk> full;
          if (save.fullDisk) full.emplace(kBytesLeft);
          path.save();
        }
        const std::string reason = save.error != 0 ? std::strerror(save.error) : "";
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  save.error != 0 ? "save: cannot write " + FilePath(path.file) + ": " + reason + "\n" : "");
        EXPECT_EQ(gNotice.text, save.error != 0 ? NoticeText(path.noticeKey, reason) : L"");
        EXPECT_EQ(ReadBytes(FilePath(path.file)), (std::vector<uint8_t>{1, 2, 3}));
      }
    }
  }
}

TEST_F(SaveFailuresTest, AReplayIsToldSavedOnlyOnceItsFileIsWritten) {
  gReplayInput[1] = {1, 2, 3};
  gReplayHeader.wordCounts[1] = 3;
  WriteBytes(FilePath("replay/zuli2_000.rpl"), {1});
  EXPECT_EQ(SaveRequestedReplay(false, 1), 1);
  const std::vector<uint8_t> written = ReadBytes(FilePath("replay/zuli2_001.rpl"));
  ASSERT_GE(written.size(), 694u);  // header, three words, then the trailer
  EXPECT_EQ(ReadInt(written, 84 + 4), 3);
  EXPECT_EQ(gNotice.text, L"\u201dzuli2\uff3f\uff10\uff10\uff11.rpl\u201d saved");

  gNotice = AnnounceState{};
  testing::internal::CaptureStderr();
  {
    FullDisk full(kBytesLeft);
    EXPECT_EQ(SaveRequestedReplay(false, 1), -1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: cannot write " + FilePath("replay/zuli2_002.rpl") + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(gNotice.text, NoticeText("ANNOUNCE_SAVE_ERROR_REPLAY", std::strerror(EFBIG)));
  EXPECT_FALSE(Exists(FilePath("replay/zuli2_002.rpl")));
}

// Another writer takes the chosen name between the search and the write.
std::string* gTakenBySomeoneElse = nullptr;
int RenameAfterAnotherWriter(const char* from, const char* to) {
  if (gTakenBySomeoneElse && std::string(to) == *gTakenBySomeoneElse) {
    if (FILE* other = std::fopen(to, "wb")) std::fclose(other);
  }
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int NoHardLinks(const char*, const char*) {
  errno = EPERM;
  return -1;
}

TEST_F(SaveFailuresTest, ANameTakenDuringTheWriteSendsTheReplayToTheNextNumberWithoutHardLinks) {
  std::string taken = FilePath("replay/zuli2_000.rpl");
  gTakenBySomeoneElse = &taken;
  gFileNamingOps.renameNoReplace = RenameAfterAnotherWriter;
  gFileNamingOps.link = NoHardLinks;
  gReplayInput[3] = {9};
  gReplayHeader.wordCounts[3] = 1;
  EXPECT_EQ(SaveRequestedReplay(true, 3), 1);
  gTakenBySomeoneElse = nullptr;
  EXPECT_TRUE(ReadBytes(taken).empty());  // the other writer's file is untouched
  const std::vector<uint8_t> written = ReadBytes(FilePath("replay/zuli2_001.rpl"));
  ASSERT_GE(written.size(), 690u);
  EXPECT_EQ(ReadInt(written, 84 + 3 * 4), 1);  // slot 3 holds the one word
  EXPECT_EQ(gNotice.text, L"\u201dzuli2\uff3f\uff10\uff10\uff11.rpl\u201d saved");
}

// Each folder flush, and whether the replay had its name by then.
std::vector<std::pair<std::string, bool>> gFlushes;
std::string gFlushWatched;
int RecordFlush(const char* folder) {
  gFlushes.push_back({folder, access(gFlushWatched.c_str(), F_OK) == 0});
  return 0;
}
int NoExclusiveRename(const char*, const char*) {
  errno = EINVAL;
  return -1;
}

// The name reaches the disk only with its folder: the folder is flushed once
// the replay has its name, however the file system gives it.
TEST_F(SaveFailuresTest, TheReplayFolderIsFlushedAfterTheReplayIsNamed) {
  struct Naming {
    const char* label;
    int (*renameNoReplace)(const char*, const char*);
    int (*link)(const char*, const char*);
  };
  const Naming kNamings[] = {{"exclusive rename", nullptr, nullptr},
                             {"hard link", NoExclusiveRename, nullptr},
                             {"empty file, then rename", NoExclusiveRename, NoHardLinks}};
  gReplayInput[1] = {1, 2, 3};
  gReplayHeader.wordCounts[1] = 3;
  for (int n = 0; n < 3; ++n) {
    const Naming& naming = kNamings[n];
    SCOPED_TRACE(naming.label);
    ResetFileNamingOps();
    if (naming.renameNoReplace) gFileNamingOps.renameNoReplace = naming.renameNoReplace;
    if (naming.link) gFileNamingOps.link = naming.link;
    gFileNamingOps.flushFolder = RecordFlush;
    char name[32];
    std::snprintf(name, sizeof(name), "replay/zuli2_%03d.rpl", n);
    gFlushWatched = FilePath(name);
    gFlushes.clear();
    EXPECT_EQ(SaveRequestedReplay(false, 1), n);
    const std::vector<std::pair<std::string, bool>> kFlushes = {{FilePath("replay"), true}};
    EXPECT_EQ(gFlushes, kFlushes);
  }
}

TEST_F(SaveFailuresTest, ALinkThatPointsNowhereKeepsItsNameAndTheReplayTakesTheNext) {
  ASSERT_EQ(symlink("nowhere.rpl", FilePath("replay/zuli2_000.rpl").c_str()), 0);
  gReplayInput[1] = {5};
  gReplayHeader.wordCounts[1] = 1;
  EXPECT_EQ(SaveRequestedReplay(false, 1), 1);
  EXPECT_FALSE(Exists(FilePath("replay/nowhere.rpl")));  // nothing written through the link
  EXPECT_GE(ReadBytes(FilePath("replay/zuli2_001.rpl")).size(), 690u);
}

TEST_F(SaveFailuresTest, NoFreeReplayNameIsTold) {
  for (int n = 0; n < REPLAY_NUMBER_COUNT; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "replay/zuli2_%03d.rpl", n);
    WriteBytes(FilePath(name), {});
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveRequestedReplay(false, 1), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "save: cannot write " + FilePath("replay") + ": every replay name from zuli2_000 to zuli2_999 is taken\n");
  EXPECT_EQ(gNotice.text, NoticeText("ANNOUNCE_SAVE_ERROR_REPLAY_FULL"));
}

// A save the player asked for that does not happen is told on screen every
// time, with why: without a save folder the one notice of the run, long
// faded, does not tell him that the replay he chose to keep, or the picture
// he took, is lost. The saves the game makes by itself stay quiet after
// their first line.
TEST_F(SaveFailuresTest, ASaveThePlayerAskedForIsToldOnScreenEachTimeEvenWhileNothingIsSaved) {
  struct NoFolder {
    const char* label;
    bool home;  // a home folder whose documents hold a file where the publisher folder goes
    std::string noticeWhy;
  };
  const std::string documents = Folder() + "/docs";
  const std::string saveDir = documents + "/Quenmar/Skyvelle - Vortane";
  const std::string notADirectory = std::strerror(ENOTDIR);
  const NoFolder kFolders[] = {
      {"no home folder", false, "no home folder was found"},
      {"a save folder that cannot be made", true, notADirectory},
  };
  struct AskedSave {
    const char* label;
    const char* noticeKey;
    std::string file;  // in the save folder, when there is one
    void (*save)();
  };
  const AskedSave kSaves[] = {
      {"the replay at \"Save replay?\"", "ANNOUNCE_SAVE_ERROR_REPLAY", "/replay/zuli2_000.rpl",
       [] { EXPECT_EQ(SaveRequestedReplay(false, 1), -1); }},
      {"a Print Screen picture", "ANNOUNCE_SAVE_ERROR_SCREENSHOT", "/Screenshots/screen000.bmp",
       [] {
         gScreenshot = {0, 1, 0};
         SaveScreenshot();
       }},
  };
  ASSERT_EQ(mkdir(documents.c_str(), 0755), 0);
  WriteBytes(documents + "/Quenmar", {1});
  gReplayInput[1] = {1, 2, 3};
  gReplayHeader.wordCounts[1] = 3;
  for (const NoFolder& folder : kFolders) {
    for (const AskedSave& asked : kSaves) {
      SCOPED_TRACE(std::string(folder.label) + ", " + asked.label);
      testing::internal::CaptureStderr();
      CreateSaveFolders(folder.home ? Utf8ToWide(documents) : std::wstring());  // as the start does
      testing::internal::GetCapturedStderr();
      auto line = [&](const std::string& file) {
        return "save: cannot write " + (folder.home ? saveDir + file + ": " + notADirectory + "\n"
                                                    : "(no save folder): " + std::string(std::strerror(ENOENT)) + "\n");
      };
      for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time == 0 ? "first time" : "again");
        gNotice = AnnounceState{};  // the last notice has faded
        testing::internal::CaptureStderr();
        asked.save();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line(asked.file));
        EXPECT_EQ(gNotice.text, NoticeText(asked.noticeKey, folder.noticeWhy));
      }
      gNotice = AnnounceState{};
      testing::internal::CaptureStderr();
      WriteConfigFile();
      WriteConfigFile();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), line("/game.cfg")) << "a save the game makes itself: once";
      EXPECT_EQ(gNotice.active, 0);
    }
  }
}

}  // namespace
