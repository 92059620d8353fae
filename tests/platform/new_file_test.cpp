#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/new_file.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

int RefuseWith(int error) {
  errno = error;
  return -1;
}
int NoHardLinks(const char*, const char*) { return RefuseWith(EPERM); }
int NoExclusiveRename(const char*, const char*) { return RefuseWith(EINVAL); }

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Where each temporary file was made and each folder flushed, as real paths.
std::vector<std::string> gTemporaryFolders;
std::vector<std::string> gFlushedFolders;
int RecordTemporary(char* pathPattern) {
  const std::string path = pathPattern;
  gTemporaryFolders.push_back(RealPath(path.substr(0, path.rfind('/'))));
  return mkstemp(pathPattern);
}
int RecordFlush(const char* folder) {
  gFlushedFolders.push_back(RealPath(folder));
  return 0;
}

// A folder that takes no new file, for whoever runs the test (root too).
int gTemporaryRefusal = EACCES;
int RefuseTemporary(char*) { return RefuseWith(gTemporaryRefusal); }

class NewFileTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetFileNamingOps(); }

  std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }
  std::wstring GamePathOf(const std::string& name) const {
    return folder_.WidePath() + L"\\" + std::wstring(name.begin(), name.end());
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    DIR* dir = opendir(folder_.Path().c_str());
    while (const dirent* entry = dir ? readdir(dir) : nullptr) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    if (dir) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
};

// The file systems a documents folder may sit on: every way of naming a new
// file exclusively, the exclusive rename missing, hard links missing, both.
struct NamingCase {
  const char* label;
  bool renameWorks;
  bool linkWorks;
};
const NamingCase kNamingCases[] = {
    {"local disk", true, true},
    {"no exclusive rename", false, true},
    {"no hard links", true, false},
    {"neither (FUSE)", false, false},
};

TEST_F(NewFileTest, NewFileIsWrittenOnceAndNeverReplacesAnotherOnAnyFileSystem) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  const std::vector<uint8_t> other = {9, 9};
  for (const NamingCase& c : kNamingCases) {
    SCOPED_TRACE(c.label);
    ResetFileNamingOps();
    if (!c.renameWorks) gFileNamingOps.renameNoReplace = NoExclusiveRename;
    if (!c.linkWorks) gFileNamingOps.link = NoHardLinks;
    const std::string name = std::string("new_") + c.label[0] + c.label[3] + ".rpl";
    ASSERT_TRUE(WriteNewFile(GamePathOf(name), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadFileBytes(PathOf(name)), bytes);
    errno = 0;
    EXPECT_FALSE(WriteNewFile(GamePathOf(name), other.data(), other.size()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadFileBytes(PathOf(name)), bytes);
  }
  // Four files and no temporary file left behind.
  EXPECT_EQ(Names().size(), 4u);
}

// A rewritten file keeps the permissions the player gave it; a new one gets
// what every program's new file gets under the umask.
TEST_F(NewFileTest, ReplacedFileKeepsItsModeAndNewFilesFollowTheUmask) {
  struct ModeCase {
    const char* name;
    mode_t oldMode;  // 0: no file before
    mode_t umask;
    mode_t expected;
  };
  const ModeCase cases[] = {
      {"kept.sys", 0640, 022, 0640}, {"private-kept.sys", 0600, 022, 0600}, {"new.sys", 0, 022, 0644},
      {"private.sys", 0, 077, 0600}, {"shared.sys", 0, 002, 0664},
  };
  const std::vector<uint8_t> bytes = {1, 2};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.oldMode != 0) {
      WriteFileBytes(PathOf(c.name), {9});
      ASSERT_EQ(chmod(PathOf(c.name).c_str(), c.oldMode), 0);
    }
    const mode_t previous = umask(c.umask);
    const bool written = WriteFileReplacingOld(GamePathOf(c.name), bytes.data(), bytes.size());
    umask(previous);
    ASSERT_TRUE(written);
    struct stat st;
    ASSERT_EQ(stat(PathOf(c.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.expected);
    EXPECT_EQ(ReadFileBytes(PathOf(c.name)), bytes);
  }
  const mode_t previous = umask(027);
  ASSERT_TRUE(WriteNewFile(GamePathOf("zuli2_000.rpl"), bytes.data(), bytes.size()));
  umask(previous);
  struct stat st;
  ASSERT_EQ(stat(PathOf("zuli2_000.rpl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A save file the player made a symbolic link (into a synced folder, say) is
// written through: the file at the end of its links gets the bytes, with the
// temporary file beside it, keeps its mode, and every link stays as it was.
TEST_F(NewFileTest, ALinkedFileIsWrittenThroughItsLinksWhichStayAsTheyWere) {
  ASSERT_EQ(mkdir(PathOf("saves").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(PathOf("synced").c_str(), 0755), 0);
  struct LinkCase {
    const char* label;
    const char* name;                                   // in "saves"
    std::vector<std::pair<std::string, std::string>> links;  // link (under the test folder) -> its target
    const char* target;                                 // the file written, under the test folder
    bool targetThere;                                   // else the write creates it
  };
  const LinkCase cases[] = {
      {"relative link", "game.cfg", {{"saves/game.cfg", "../synced/game.cfg"}}, "synced/game.cfg", true},
      {"absolute link", "game.sys", {{"saves/game.sys", PathOf("synced/game.sys")}}, "synced/game.sys", true},
      {"chain of two links",
       "game.rkg",
       {{"saves/game.rkg", "../synced/rankings"}, {"synced/rankings", "game.rkg"}},
       "synced/game.rkg",
       true},
      {"link to a file not there yet", "game.slt", {{"saves/game.slt", "../synced/game.slt"}}, "synced/game.slt",
       false},
  };
  const std::vector<uint8_t> bytes = {4, 5, 6, 7};
  gFileNamingOps.makeTemporary = RecordTemporary;
  gFileNamingOps.flushFolder = RecordFlush;
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.targetThere) {
      WriteFileBytes(PathOf(c.target), {1});
      ASSERT_EQ(chmod(PathOf(c.target).c_str(), 0640), 0);
    }
    for (const auto& link : c.links) ASSERT_EQ(symlink(link.second.c_str(), PathOf(link.first).c_str()), 0);
    gTemporaryFolders.clear();
    gFlushedFolders.clear();
    ASSERT_TRUE(WriteFileReplacingOld(GamePathOf(std::string("saves\\") + c.name), bytes.data(), bytes.size()));
    // Made and named beside the file it replaces, whose folder then holds the
    // new name: a rename from the link's folder would cross folders.
    const std::vector<std::string> targetFolder = {RealPath(PathOf("synced"))};
    EXPECT_EQ(gTemporaryFolders, targetFolder);
    EXPECT_EQ(gFlushedFolders, targetFolder);
    for (const auto& link : c.links) {
      char read[PATH_MAX] = {};
      ASSERT_GT(readlink(PathOf(link.first).c_str(), read, sizeof(read) - 1), 0) << link.first << " is no link";
      EXPECT_EQ(std::string(read), link.second);
    }
    EXPECT_EQ(ReadFileBytes(PathOf(c.target)), bytes);
    struct stat st;
    ASSERT_EQ(lstat(PathOf(c.target).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    if (c.targetThere) {
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
  }
  // No temporary file is left in either folder.
  for (const char* folder : {"saves", "synced"}) {
    DIR* dir = opendir(PathOf(folder).c_str());
    ASSERT_NE(dir, nullptr);
    while (const dirent* entry = readdir(dir)) {
      EXPECT_EQ(std::string(entry->d_name).find(".tmp-"), std::string::npos) << folder << "/" << entry->d_name;
    }
    closedir(dir);
  }
}

// Links that lead to no folder, or round in a circle, write nothing.
TEST_F(NewFileTest, ALinkIntoAMissingFolderOrACircleOfLinksWritesNothing) {
  ASSERT_EQ(symlink("../nowhere/game.cnq", PathOf("game.cnq").c_str()), 0);
  ASSERT_EQ(symlink("b.cfg", PathOf("a.cfg").c_str()), 0);
  ASSERT_EQ(symlink("a.cfg", PathOf("b.cfg").c_str()), 0);
  const std::vector<uint8_t> bytes = {1, 2};
  errno = 0;
  EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("game.cnq"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("a.cfg"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.cfg", "b.cfg", "game.cnq"}));
}

// A file is written only where its permission bits let this user write it:
// the owner's bits for its owner, the group's for a member of its group,
// else the others'. Root is judged by them too, so a file the player made
// read-only is never replaced. The cases with another owner or group need
// root to set them up.
TEST_F(NewFileTest, AFileWhoseModeDeniesThisUserWritingIsLeftAsItIs) {
  const uid_t otherUser = geteuid() == 65534 ? 65533 : 65534;
  const gid_t otherGroup = getegid() == 65534 ? 65533 : 65534;
  struct ModeCase {
    const char* label;
    bool ownedByAnother;
    bool ourGroup;
    mode_t mode;
    bool written;
  };
  const ModeCase cases[] = {
      {"own, read-only", false, true, 0444, false},
      {"own, owner may write", false, true, 0600, true},
      {"own, only group and others may write", false, true, 0466, false},
      {"another's, our group may write", true, true, 0464, true},
      {"another's, only others may write", true, true, 0446, false},
      {"another's and another group's, others may write", true, false, 0442, true},
      {"another's and another group's, only its owner may", true, false, 0644, false},
  };
  const std::vector<uint8_t> old = {9, 9, 9};
  const std::vector<uint8_t> bytes = {1, 2};
  int index = 0;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "case" + std::to_string(index++) + ".sys";
    WriteFileBytes(PathOf(name), old);
    if (c.ownedByAnother &&
        chown(PathOf(name).c_str(), otherUser, c.ourGroup ? getegid() : otherGroup) != 0) {
      continue;  // only root can give a file away
    }
    ASSERT_EQ(chmod(PathOf(name).c_str(), c.mode), 0);
    WriteFailure failure;
    EXPECT_EQ(CanReplaceFile(GamePathOf(name), &failure), c.written) << "the check before a write says as it";
    errno = 0;
    EXPECT_EQ(WriteFileReplacingOld(GamePathOf(name), bytes.data(), bytes.size()), c.written);
    EXPECT_EQ(ReadFileBytes(PathOf(name)), c.written ? bytes : old);
    if (!c.written) {
      EXPECT_EQ(errno, EACCES);
    }
    struct stat st;
    ASSERT_EQ(stat(PathOf(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode) << "the mode stays";
  }
  // Behind a link, the file at its end is judged.
  WriteFileBytes(PathOf("synced.cfg"), old);
  ASSERT_EQ(chmod(PathOf("synced.cfg").c_str(), 0444), 0);
  ASSERT_EQ(symlink("synced.cfg", PathOf("game.cfg").c_str()), 0);
  EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("game.cfg"), bytes.data(), bytes.size()));
  EXPECT_EQ(ReadFileBytes(PathOf("synced.cfg")), old);
  for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// The bits are judged as the kernel judges them for everyone but root: the
// owner's alone for the owner, the group's alone for a member of the file's
// group (the effective group or any supplementary one), else the others'.
TEST_F(NewFileTest, ModeBitsLetTheOwnerAMemberOfTheGroupOrOthersWriteAsTheyApply) {
  const WriterIdentity writer = {1000, 100, {20, 30, 40}};
  struct BitsCase {
    const char* label;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool writes;
  };
  const BitsCase cases[] = {
      {"owner, owner may write", 1000, 5, 0200, true},
      {"owner, only group and others may", 1000, 100, 0466, false},
      {"effective group may write", 2000, 100, 0020, true},
      {"effective group, only others may", 2000, 100, 0442, false},
      {"first supplementary group may write", 2000, 20, 0020, true},
      {"middle supplementary group may write", 2000, 30, 0020, true},
      {"last supplementary group may write", 2000, 40, 0020, true},
      {"last supplementary group, only others may", 2000, 40, 0402, false},
      {"no group of ours, others may write", 2000, 50, 0002, true},
      {"no group of ours, only owner and group may", 2000, 50, 0660, false},
  };
  for (const BitsCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ModeBitsLetWrite(c.owner, c.group, c.mode, writer), c.writes);
  }
  const WriterIdentity noSupplementary = {1000, 100, {}};
  EXPECT_FALSE(ModeBitsLetWrite(2000, 40, 0020, noSupplementary));
  EXPECT_TRUE(ModeBitsLetWrite(2000, 40, 0002, noSupplementary));
}

// The supplementary groups a system lists, as getgroups gives them: asked
// for their count first, then for the list.
std::vector<gid_t> gListedGroups;
int ListGroups(int size, gid_t* list) {
  if (size == 0) return static_cast<int>(gListedGroups.size());
  if (size < static_cast<int>(gListedGroups.size())) return RefuseWith(EINVAL);
  std::copy(gListedGroups.begin(), gListedGroups.end(), list);
  return static_cast<int>(gListedGroups.size());
}

// The writer the bits judge is this process with every supplementary group
// it has, the last one too: a file of that group that only its group may
// write is written.
TEST_F(NewFileTest, TheWriterHasEverySupplementaryGroupOfThisProcess) {
  const std::vector<std::vector<gid_t>> lists = {{}, {40}, {20, 30, 40}, {20, 30, 40, 50, 60, 70, 80, 90}};
  for (const std::vector<gid_t>& list : lists) {
    SCOPED_TRACE(list.size());
    gListedGroups = list;
    const WriterIdentity writer = WriterOfThisProcess(ListGroups);
    EXPECT_EQ(writer.user, geteuid());
    EXPECT_EQ(writer.group, getegid());
    EXPECT_EQ(writer.groups, list);
    if (!list.empty()) {
      EXPECT_TRUE(ModeBitsLetWrite(writer.user + 1, list.back(), 0020, writer)) << "the last group writes";
    }
  }
  // And as this system lists them.
  std::vector<gid_t> listed(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  listed.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(listed.size()), listed.data()), 0)));
  EXPECT_EQ(WriterOfThisProcess(getgroups).groups, listed);
}

// What stands at the end of the links must be a regular file (or nothing
// yet): a rename would put a plain file where a FIFO, socket or folder was.
// The check before a write and the write refuse it alike, however it read.
TEST_F(NewFileTest, OnlyARegularFileOrNoneIsReplacedWhateverStandsAtTheEndOfTheLinks) {
  ASSERT_TRUE(MakeFifo(PathOf("pipe")));
  ASSERT_TRUE(MakeSocket(PathOf("socket")));
  ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(PathOf("sub").c_str(), 0755), 0);
  ASSERT_TRUE(MakeLink("../pipe", PathOf("sub/up-to-pipe.cfg")));
  struct SpecialCase {
    const char* name;       // what the write names
    const char* target;     // what stands at the end of its links (told in its plain path)
    mode_t type;
    int error;
  };
  const SpecialCase cases[] = {
      {"pipe", "pipe", S_IFIFO, EINVAL},       {"to-pipe.cfg", "pipe", S_IFIFO, EINVAL},
      {"socket", "socket", S_IFSOCK, EINVAL},  {"to-socket.cfg", "socket", S_IFSOCK, EINVAL},
      {"folder", "folder", S_IFDIR, EISDIR},   {"to-folder.cfg", "folder", S_IFDIR, EISDIR},
      {"sub/up-to-pipe.cfg", "pipe", S_IFIFO, EINVAL},
  };
  const std::vector<uint8_t> bytes = {1, 2};
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != c.target && !Exists(PathOf(c.name))) {
      ASSERT_TRUE(MakeLink(c.target, PathOf(c.name)));
    }
    WriteFailure checked;
    EXPECT_FALSE(CanReplaceFile(GamePathOf(c.name), &checked));
    EXPECT_EQ(checked.place, WRITE_FAILED_NOT_REGULAR);
    WriteFailure failure;
    errno = 0;
    EXPECT_FALSE(WriteFileReplacingOld(GamePathOf(c.name), bytes.data(), bytes.size(), &failure));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(failure.place, WRITE_FAILED_NOT_REGULAR);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.targetType, c.type);
    EXPECT_EQ(failure.target, PathOf(c.target));
    struct stat st;
    ASSERT_EQ(lstat(PathOf(c.target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type) << "it stands as it was";
  }
  for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

// A folder that takes no new file (its permissions or a read-only mount) is
// the cause told, not the file, which this user may well write; other
// failures of the same step are the file's or the disk's.
TEST_F(NewFileTest, AFolderThatTakesNoNewFileIsToldAsTheCause) {
  ASSERT_EQ(mkdir(PathOf("synced").c_str(), 0755), 0);
  WriteFileBytes(PathOf("synced/game.cfg"), {9});
  ASSERT_TRUE(MakeLink(PathOf("synced/game.cfg"), PathOf("game.cfg")));
  struct RefusalCase {
    int error;
    int place;
  };
  const RefusalCase cases[] = {{EACCES, WRITE_FAILED_AT_FOLDER}, {EPERM, WRITE_FAILED_AT_FOLDER},
                               {EROFS, WRITE_FAILED_AT_FOLDER},  {ENOSPC, WRITE_FAILED_AT_FILE},
                               {EDQUOT, WRITE_FAILED_AT_FILE},   {EMFILE, WRITE_FAILED_AT_FILE}};
  gFileNamingOps.makeTemporary = RefuseTemporary;
  const std::vector<uint8_t> bytes = {1, 2};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    gTemporaryRefusal = c.error;
    WriteFailure checked;
    EXPECT_FALSE(CanReplaceFile(GamePathOf("game.cfg"), &checked));
    EXPECT_EQ(checked.place, c.place);
    WriteFailure failure;
    errno = 0;
    EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("game.cfg"), bytes.data(), bytes.size(), &failure));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(failure.place, c.place);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.target, PathOf("synced/game.cfg"));
    EXPECT_EQ(ReadFileBytes(PathOf("synced/game.cfg")), std::vector<uint8_t>{9});
  }
  // The check before a write makes the file the write would make, and
  // leaves none behind.
  ResetFileNamingOps();
  EXPECT_TRUE(CanReplaceFile(GamePathOf("game.cfg"), nullptr));
  EXPECT_EQ(Names(), (std::vector<std::string>{"game.cfg", "synced"}));
  DIR* synced = opendir(PathOf("synced").c_str());
  ASSERT_NE(synced, nullptr);
  int entries = 0;
  while (readdir(synced)) ++entries;
  closedir(synced);
  EXPECT_EQ(entries, 3) << "., .. and game.cfg";
}

// An access ACL granting user 4242 read and write (user::rw-, user:4242:rw-,
// group::r--, mask::rw-, other::rw-: anyone may write it, whoever owns it),
// in the kernel's stored form.
std::vector<uint8_t> AclGrantingAUser() {
  std::vector<uint8_t> acl = {2, 0, 0, 0};  // version 2
  auto entry = [&acl](uint16_t tag, uint16_t perm, uint32_t id) {
    for (int i = 0; i < 2; ++i) acl.push_back(static_cast<uint8_t>(tag >> (8 * i)));
    for (int i = 0; i < 2; ++i) acl.push_back(static_cast<uint8_t>(perm >> (8 * i)));
    for (int i = 0; i < 4; ++i) acl.push_back(static_cast<uint8_t>(id >> (8 * i)));
  };
  const uint32_t kNoId = 0xFFFFFFFFu;
  entry(0x01, 6, kNoId);  // user::
  entry(0x02, 6, 4242);   // user:4242:
  entry(0x04, 4, kNoId);  // group::
  entry(0x10, 6, kNoId);  // mask::
  entry(0x20, 6, kNoId);  // other::
  return acl;
}

std::vector<uint8_t> AttributeOf(const std::string& path, const char* name) {
  std::vector<uint8_t> value(4096);
  const ssize_t got = lgetxattr(path.c_str(), name, value.data(), value.size());
  value.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return value;
}

// The replaced file stays the player's as they made it: owner and group (a
// save run as root leaves it the player's), mode, ACL and other extended
// attributes. Giving a file away needs root; that part is skipped for others.
TEST_F(NewFileTest, AReplacedFileKeepsItsOwnerGroupAclAndExtendedAttributes) {
  const std::string path = PathOf("game.sys");
  WriteFileBytes(path, {1});
  const std::vector<uint8_t> origin = {'s', 'y', 'n', 'c'};
  if (setxattr(path.c_str(), "user.origin", origin.data(), origin.size(), 0) != 0) {
    GTEST_SKIP() << "the test folder's file system keeps no extended attributes: " << std::strerror(errno);
  }
  const std::vector<uint8_t> acl = AclGrantingAUser();
  ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0) << std::strerror(errno);
  const bool givenAway = chown(path.c_str(), 65534, 65534) == 0;
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const std::vector<uint8_t> bytes = {7, 7};
  ASSERT_TRUE(WriteFileReplacingOld(GamePathOf("game.sys"), bytes.data(), bytes.size()));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "a new file under the old name";
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(AttributeOf(path, "user.origin"), origin);
  EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), acl);
  if (givenAway) {
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
  }
}

// An attribute may hold nothing: its name is what a tool reads ("user.synced"
// set, say), so it is kept as it was, empty, beside one that holds a value.
TEST_F(NewFileTest, AnExtendedAttributeWithAnEmptyValueIsKept) {
  const std::string path = PathOf("game.cfg");
  WriteFileBytes(path, {1});
  const std::vector<uint8_t> origin = {'s', 'y', 'n', 'c'};
  if (setxattr(path.c_str(), "user.empty", "", 0, 0) != 0) {
    GTEST_SKIP() << "the test folder's file system keeps no extended attributes: " << std::strerror(errno);
  }
  ASSERT_EQ(setxattr(path.c_str(), "user.origin", origin.data(), origin.size(), 0), 0);
  const std::vector<uint8_t> bytes = {7, 7};
  ASSERT_TRUE(WriteFileReplacingOld(GamePathOf("game.cfg"), bytes.data(), bytes.size()));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  errno = 0;
  EXPECT_EQ(lgetxattr(path.c_str(), "user.empty", nullptr, 0), 0) << std::strerror(errno);
  EXPECT_EQ(AttributeOf(path, "user.origin"), origin);
}

// A user who may not give a file away: a change of owner is refused, a
// change of group alone is made, and the group given is noted.
std::vector<gid_t> gGroupsGiven;
int GiveOnlyAGroup(int fd, uid_t owner, gid_t group) {
  if (owner != static_cast<uid_t>(-1)) return RefuseWith(EPERM);
  gGroupsGiven.push_back(group);
  return fchown(fd, owner, group);
}

// A player's file shared through its group (another user's save that this
// user may write as a member): the new file cannot take its owner, but it
// takes its group, so the group keeps the file. The group is changed for
// real where this user has another group to give (root, or a second group).
TEST_F(NewFileTest, AReplacedFileThatCannotKeepItsOwnerStillKeepsItsGroup) {
  const std::string path = PathOf("game.sys");
  WriteFileBytes(path, {1});
  std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  groups.resize(static_cast<size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
  gid_t other = geteuid() == 0 ? 65534 : getegid();
  for (gid_t group : groups) {
    if (group != getegid()) other = group;
  }
  const bool regrouped = other != getegid() && chown(path.c_str(), static_cast<uid_t>(-1), other) == 0;
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  gFileNamingOps.changeOwner = GiveOnlyAGroup;
  gGroupsGiven.clear();
  const std::vector<uint8_t> bytes = {7, 7};
  ASSERT_TRUE(WriteFileReplacingOld(GamePathOf("game.sys"), bytes.data(), bytes.size()));
  EXPECT_EQ(gGroupsGiven, std::vector<gid_t>{before.st_gid});
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (regrouped) {
    EXPECT_EQ(after.st_gid, other);
  }
  EXPECT_EQ(after.st_mode, before.st_mode);
}

TEST_F(NewFileTest, FullDiskFailsWithItsReasonAndLeavesNoFile) {
  const std::vector<uint8_t> bytes(4096, 7);
  WriteFileBytes(PathOf("game.sys"), {1, 2, 3});
  FullDisk full;
  ASSERT_TRUE(full.Active());
  errno = 0;
  EXPECT_FALSE(WriteNewFile(GamePathOf("zuli2_000.rpl"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EFBIG);
  errno = 0;
  EXPECT_FALSE(WriteFileReplacingOld(GamePathOf("game.sys"), bytes.data(), bytes.size()));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(Names(), std::vector<std::string>{"game.sys"});
  EXPECT_EQ(ReadFileBytes(PathOf("game.sys")), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(NewFileTest, StaleTemporaryFilesOfTheWriterAreRemovedAndNothingElse) {
  // The kept bytes of damaged saves are the player's: never cleared, while a
  // copy cut short on its way to such a name is.
  for (const char* name : {"game.cfg.tmp-Ab3x9Z", "zuli2_004.rpl.tmp-000000", "game.cfg", "zuli2_004.rpl",
                           "notes.tmp-12345", "notes.tmp-1234567", "notes.tmp-12_456", "game.sys.tmp-",
                           "game.sys.damaged", "game.sys.damaged.1", "game.cfg.damaged.12",
                           "game.sys.damaged.2.tmp-x1Y2z3"}) {
    WriteFileBytes(PathOf(name), {1});
  }
  ASSERT_EQ(mkdir(PathOf("pictures.tmp-abcdef").c_str(), 0755), 0);
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder_.WidePath()), 3);
  const std::vector<std::string> kept = {
      "game.cfg",         "game.cfg.damaged.12", "game.sys.damaged",    "game.sys.damaged.1",
      "game.sys.tmp-",    "notes.tmp-12345",     "notes.tmp-1234567",   "notes.tmp-12_456",
      "pictures.tmp-abcdef", "zuli2_004.rpl"};
  EXPECT_EQ(Names(), kept);
}

// Beside the file a link leads to, only what a killed save of that file
// left is cleared: names of the writer's patterns for that file's own name,
// plain files. Everything else in that folder is the player's.
TEST_F(NewFileTest, StaleTemporaryFilesBesideALinksTargetAreClearedForThatFileAlone) {
  ASSERT_EQ(mkdir(PathOf("saves").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(PathOf("synced").c_str(), 0755), 0);
  WriteFileBytes(PathOf("synced/config"), {1});
  WriteFileBytes(PathOf("synced/config.tmp-Ab3x9Z"), {1});
  // A save through a link renames its ".tmp-" file: a ".new-" name there is
  // the player's, and so is a longer name that merely ends as the game's do.
  for (const char* name :
       {"config.new-Qr5t7U", "other.tmp-Ab3x9Z", "config.tmp-Ab3x9Z7", "config.tmp-Ab_x9Z", "xconfig.tmp-Ab3x9Z",
        "configX.tmp-Ab3x9Z", "config.old.tmp-Ab3x9Z", "config.damaged", "notes"}) {
    WriteFileBytes(PathOf("synced/") + name, {2});
  }
  ASSERT_EQ(mkdir(PathOf("synced/config.tmp-folder").c_str(), 0755), 0);
  ASSERT_TRUE(MakeLink("../synced/config", PathOf("saves/game.cfg")));
  ASSERT_TRUE(MakeLink(PathOf("synced"), PathOf("saves/game.sys")));  // a folder: no file's name
  WriteFileBytes(PathOf("saves/game.rkg"), {3});                       // no link: the save folder's own clean-up
  WriteFileBytes(PathOf("saves/game.rkg.tmp-Ab3x9Z"), {3});
  EXPECT_EQ(RemoveStaleTemporaryFilesOf(GamePathOf("saves\\game.cfg")), 1);
  EXPECT_EQ(RemoveStaleTemporaryFilesOf(GamePathOf("saves\\game.sys")), 0);
  EXPECT_EQ(RemoveStaleTemporaryFilesOf(GamePathOf("saves\\game.rkg")), 0);
  std::vector<std::string> left;
  DIR* dir = opendir(PathOf("synced").c_str());
  ASSERT_NE(dir, nullptr);
  while (const dirent* entry = readdir(dir)) left.push_back(entry->d_name);
  closedir(dir);
  std::sort(left.begin(), left.end());
  const std::vector<std::string> kept = {".",
                                         "..",
                                         "config",
                                         "config.damaged",
                                         "config.new-Qr5t7U",
                                         "config.old.tmp-Ab3x9Z",
                                         "config.tmp-Ab3x9Z7",
                                         "config.tmp-Ab_x9Z",
                                         "config.tmp-folder",
                                         "configX.tmp-Ab3x9Z",
                                         "notes",
                                         "other.tmp-Ab3x9Z",
                                         "xconfig.tmp-Ab3x9Z"};
  EXPECT_EQ(left, kept);
  EXPECT_EQ(ReadFileBytes(PathOf("synced/config")), std::vector<uint8_t>{1});
  EXPECT_EQ(ReadFileBytes(PathOf("saves/game.rkg.tmp-Ab3x9Z")), std::vector<uint8_t>{3});
}

// The names beside a link's target are cleared only where a killed save of
// this user can have left them: beside a regular file or none yet, a
// ".tmp-" name, a plain file this user owns. Beside a folder, a FIFO or an
// empty file, and in a folder another user writes too, everything stays.
TEST_F(NewFileTest, BesideALinksTargetOnlyThisUsersTemporaryFilesOfAFileAreCleared) {
  ASSERT_EQ(mkdir(PathOf("saves").c_str(), 0755), 0);
  const uid_t otherUser = geteuid() == 65534 ? 65533 : 65534;
  enum Target { kFile, kNothing, kFolder, kEmptyFile, kFifo };
  struct TargetCase {
    const char* label;
    const char* link;    // in "saves"
    const char* folder;  // the target's folder, under the test folder
    const char* target;  // what the link leads to, in that folder
    Target what;
    std::vector<const char*> cleared;  // names beside it that go
    std::vector<const char*> kept;     // names beside it that stay
    bool anotherUsers;                 // the names beside it are another user's (only root can make them)
  };
  const TargetCase cases[] = {
      {"a regular file", "game.cfg", "synced", "prefs", kFile, {"prefs.tmp-Ab3x9Z"}, {"prefs.new-Qr5t7U"}, false},
      {"a file not there yet", "game.rkg", "fresh", "rank", kNothing, {"rank.tmp-Ab3x9Z"}, {"rank.new-Qr5t7U"}, false},
      {"a folder", "game.sys", "home", "Music", kFolder, {}, {"Music.tmp-Ab3x9Z", "Music.new-Qr5t7U"}, false},
      {"an empty file", "game.slt", "sync", "notes", kEmptyFile, {}, {"notes.new-Qr5t7U"}, false},
      {"a FIFO", "game.cnq", "pipes", "feed", kFifo, {}, {"feed.tmp-Ab3x9Z", "feed.new-Qr5t7U"}, false},
      {"a file in a folder others write",
       "other.cfg",
       "shared",
       "cfg",
       kFile,
       {},
       {"cfg.tmp-Ab3x9Z", "cfg.new-Qr5t7U"},
       true},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string folder = PathOf(c.folder);
    const std::string target = folder + "/" + c.target;
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.anotherUsers ? 0777 : 0755), 0);
    if (c.what == kFile || c.what == kEmptyFile) {
      WriteFileBytes(target, c.what == kFile ? std::vector<uint8_t>{1} : std::vector<uint8_t>{});
    }
    if (c.what == kFolder) {
      ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    }
    if (c.what == kFifo) {
      ASSERT_TRUE(MakeFifo(target));
    }
    std::vector<const char*> names = c.cleared;
    names.insert(names.end(), c.kept.begin(), c.kept.end());
    bool givenAway = true;
    for (const char* name : names) {
      WriteFileBytes(folder + "/" + name, {2});
      if (c.anotherUsers) givenAway = givenAway && chown((folder + "/" + name).c_str(), otherUser, otherUser) == 0;
    }
    if (!givenAway) continue;  // only root can give a file away
    ASSERT_TRUE(MakeLink(std::string("../") + c.folder + "/" + c.target, PathOf(std::string("saves/") + c.link)));
    EXPECT_EQ(RemoveStaleTemporaryFilesOf(GamePathOf(std::string("saves\\") + c.link)),
              static_cast<int>(c.cleared.size()));
    for (const char* name : c.cleared) EXPECT_FALSE(Exists(folder + "/" + name)) << name;
    for (const char* name : c.kept) EXPECT_EQ(ReadFileBytes(folder + "/" + name), std::vector<uint8_t>{2}) << name;
    struct stat st;
    EXPECT_EQ(lstat(target.c_str(), &st) == 0, c.what != kNothing);
    if (c.what == kFile || c.what == kEmptyFile) {
      EXPECT_EQ(ReadFileBytes(target).size(), c.what == kFile ? 1u : 0u) << "the target stays as it was";
    }
  }
}

// What a killed save may leave for a restart, and what the clean-up makes
// of it: a cut temporary file goes; a finished one whose name was reserved
// (an empty file) takes the name; a finished one without a reserved name
// goes, as no one was told it was saved.
TEST_F(NewFileTest, CleanUpFinishesAReservedNameAndRemovesEverythingCutShort) {
  WriteFileBytes(PathOf("zuli2_001.rpl"), {});
  WriteFileBytes(PathOf("zuli2_001.rpl.new-Ab12Cd"), {1, 2, 3});
  WriteFileBytes(PathOf("zuli2_002.rpl.new-Ab12Cd"), {4, 5});
  WriteFileBytes(PathOf("zuli2_003.rpl"), {6});
  WriteFileBytes(PathOf("zuli2_003.rpl.new-xyz789"), {7});
  WriteFileBytes(PathOf("zuli2_004.rpl.tmp-Ab12Cd"), {8});
  WriteFileBytes(PathOf("notes.new-1234567"), {9});
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder_.WidePath()), 4);
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.new-1234567", "zuli2_001.rpl", "zuli2_003.rpl"}));
  EXPECT_EQ(ReadFileBytes(PathOf("zuli2_001.rpl")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadFileBytes(PathOf("zuli2_003.rpl")), (std::vector<uint8_t>{6}));
}

// The bytes of replay n in the kill test: long enough to be cut, and
// different for every number.
std::vector<uint8_t> KillTestReplay(int n) {
  std::vector<uint8_t> bytes(6000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(n * 7 + i);
  return bytes;
}

// In the writer: how long after it first comes to name a file a SIGKILL
// ends it, in nanoseconds; -1 leaves the kill to the parent.
long gKillAfterNaming = -1;

// The shims of a file system without links or exclusive renames; the link
// shim, called just before the name is reserved, also arms the kill.
int NoHardLinksThenKill(const char*, const char*) {
  if (gKillAfterNaming >= 0) {
    sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    itimerspec when = {};
    when.it_value.tv_nsec = gKillAfterNaming + 1;  // 0 would disarm it
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || timer_settime(timer, 0, &when, nullptr) != 0) _exit(3);
    gKillAfterNaming = -1;
  }
  return RefuseWith(EPERM);
}

// Writes numbered replays on such a file system until it is killed; after
// each one saved, its number goes down `reportPipe`.
[[noreturn]] void WriteReplaysUntilKilled(const std::string& folder, int reportPipe) {
  gFileNamingOps.link = NoHardLinksThenKill;
  gFileNamingOps.renameNoReplace = NoExclusiveRename;
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "zuli2_%03d.rpl", n);
    const std::string path = folder + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) continue;
    const std::vector<uint8_t> bytes = KillTestReplay(n);
    if (WriteNewFile(std::wstring(path.begin(), path.end()), bytes.data(), bytes.size()) &&
        write(reportPipe, &n, sizeof(n)) != sizeof(n)) {
      _exit(2);
    }
  }
  _exit(0);
}

TEST_F(NewFileTest, AKillAtAnyMomentLosesNoReplayToldSavedAndLeavesNoNameEmpty) {
  std::mt19937 random(28);
  std::set<int> reported;
  size_t outsideKillSaves = 0;  // the saves the outside kills waited for
  for (int round = 0; round < 80; ++round) {
    // A quarter of the kills come anywhere in the saves, from outside; the
    // rest within microseconds of the writer naming its file, where a kill
    // once left an empty name.
    const bool atNaming = round % 4 != 0;
    const long killAfter = std::uniform_int_distribution<long>(0, 60000)(random);
    const int savesBeforeKill = std::uniform_int_distribution<int>(1, 4)(random);
    const unsigned waitMicros = std::uniform_int_distribution<unsigned>(0, 3000)(random);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      close(report[0]);
      if (atNaming) gKillAfterNaming = killAfter;
      WriteReplaysUntilKilled(folder_.Path(), report[1]);
    }
    close(report[1]);
    if (!atNaming) {
      // Counted in saves, not in time, so that a busy machine still has every
      // such round save and kill, and a quick one cannot run out of numbers;
      // the short wait puts the kill anywhere within the next save.
      int number = 0;
      for (int saved = 0; saved < savesBeforeKill && read(report[0], &number, sizeof(number)) == sizeof(number);
           ++saved) {
        reported.insert(number);
      }
      outsideKillSaves += savesBeforeKill;
      usleep(waitMicros);
      kill(writer, SIGKILL);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    int number = 0;
    while (read(report[0], &number, sizeof(number)) == sizeof(number)) reported.insert(number);
    close(report[0]);

    RemoveStaleTemporaryFiles(folder_.WidePath());  // the next start's clean-up
    std::set<int> present;
    for (const std::string& name : Names()) {
      SCOPED_TRACE("round " + std::to_string(round) + ": " + name);
      int n = -1;
      ASSERT_EQ(std::sscanf(name.c_str(), "zuli2_%03d.rpl", &n), 1);
      ASSERT_EQ(name.size(), 13u);  // no temporary file is left
      const std::vector<uint8_t> bytes = ReadFileBytes(PathOf(name));
      EXPECT_TRUE(bytes == KillTestReplay(n)) << "holds " << bytes.size() << " bytes, not the whole replay";
      present.insert(n);
    }
    for (int n : reported) EXPECT_EQ(present.count(n), 1u) << "replay " << n << " was told saved";
  }
  EXPECT_GE(reported.size(), outsideKillSaves);
}

}  // namespace
