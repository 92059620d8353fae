// The documents folder on a Linux desktop: the folder named in the user's
// XDG settings, else ~/Documents, created when it is missing; and game paths
// matched without regard to case through folder listings that are kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/text_codec.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

namespace {

// HOME and XDG_CONFIG_HOME pointed into a temporary folder for one test.
class DocumentsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("HOME", &home_);
    Save("XDG_CONFIG_HOME", &configHome_);
    setenv("HOME", folder_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("HOME", home_);
    Restore("XDG_CONFIG_HOME", configHome_);
    ResetPasswordDatabaseHome();
  }

  void WriteUserDirs(const std::string& configFolder, const std::string& text) {
    mkdir(configFolder.c_str(), 0755);
    std::ofstream(configFolder + "/user-dirs.dirs") << text;
  }
  static bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  TempFolder folder_;

 private:
  struct Saved {
    bool set = false;
    std::string value;
  };
  static void Save(const char* name, Saved* saved) {
    const char* value = std::getenv(name);
    saved->set = value != nullptr;
    saved->value = value ? value : "";
  }
  static void Restore(const char* name, const Saved& saved) {
    if (saved.set) setenv(name, saved.value.c_str(), 1);
    else unsetenv(name);
  }
  Saved home_, configHome_;
};

TEST_F(DocumentsFolderTest, WithoutSettingsItIsDocumentsInTheHomeFolderCreated) {
  EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), folder_.Path() + "/Documents");
  EXPECT_TRUE(IsFolder(folder_.Path() + "/Documents"));
}

// The home folder's test table names the password database's answer here.
std::string gDatabaseHome;
std::string DatabaseHome() { return gDatabaseHome; }

// Without HOME (a service, a cron job, `env -i`) the home comes from the
// password database; where that has none there is no documents folder, so
// nothing is saved, rather than saves in a folder every user shares.
TEST_F(DocumentsFolderTest, WithoutHomeTheHomeComesFromThePasswordDatabaseOrThereIsNone) {
  struct HomeCase {
    const char* label;
    const char* home;  // null: unset
    const char* database;
    const char* documents;  // under the test folder, or "" for none
  };
  const HomeCase cases[] = {
      {"HOME wins", "/h", "/db", "/h/Documents"}, {"HOME unset", nullptr, "/db", "/db/Documents"},
      {"HOME empty", "", "/db", "/db/Documents"}, {"no entry", nullptr, "", ""},
      {"a relative entry", nullptr, "db", ""},
  };
  gPasswordDatabaseHome = DatabaseHome;
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string root = folder_.Path();
    if (c.home) setenv("HOME", (*c.home ? root + c.home : std::string()).c_str(), 1);
    else unsetenv("HOME");
    gDatabaseHome = *c.database == '/' ? root + c.database : c.database;
    const std::string expected = *c.documents ? root + c.documents : std::string();
    EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), expected);
  }
}

TEST_F(DocumentsFolderTest, TheUserDirsSettingNamesItWithHomeExpanded) {
  WriteUserDirs(folder_.Path() + "/.config",
                "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), folder_.Path() + "/Dokumente");
  EXPECT_TRUE(IsFolder(folder_.Path() + "/Dokumente"));
}

TEST_F(DocumentsFolderTest, XdgConfigHomeIsReadAndARelativeValueIsIgnored) {
  const std::string config = folder_.Path() + "/cfg";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  WriteUserDirs(config, "XDG_DOCUMENTS_DIR=\"" + folder_.Path() + "/papers\"\n");
  EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), folder_.Path() + "/papers");
  WriteUserDirs(config, "XDG_DOCUMENTS_DIR=\"papers\"\n");
  EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), folder_.Path() + "/Documents");
}

// The documents folder each form of the settings file gives: the value of
// XDG_DOCUMENTS_DIR wherever its line stands, with or without quotes or a
// line end, $HOME expanded; ~/Documents where it names no absolute folder.
TEST_F(DocumentsFolderTest, EachFormOfTheUserDirsFileGivesItsDocumentsFolder) {
  using namespace std::string_literals;
  struct Form {
    const char* label;
    std::string text;       // "@" stands for the home folder
    const char* documents;  // under the home folder
  };
  const std::string other = "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n";
  const std::string music = "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
  const Form kForms[] = {
      {"first line", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n" + music, "/Docs"},
      {"middle line", other + "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n" + music, "/Docs"},
      {"last line", other + "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Docs"},
      {"last line without its line end", other + "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/Docs"},
      {"the only line, without a line end", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"", "/Docs"},
      {"unquoted", other + "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "/Docs"},
      {"unquoted without a line end", other + "XDG_DOCUMENTS_DIR=$HOME/Docs", "/Docs"},
      {"absolute", "XDG_DOCUMENTS_DIR=\"@/Papers\"\n", "/Papers"},
      {"absolute, unquoted, without a line end", other + "XDG_DOCUMENTS_DIR=@/Papers", "/Papers"},
      {"$HOME alone", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},
      {"CR LF line ends", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\r\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n", "/Docs"},
      {"CR LF, unquoted", "XDG_DOCUMENTS_DIR=$HOME/Docs\r\nXDG_MUSIC_DIR=$HOME/Music\r\n", "/Docs"},
      {"CR at the end of the last line", other + "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r", "/Docs"},
      {"a relative value", other + "XDG_DOCUMENTS_DIR=\"Docs\"\n", "/Documents"},
      {"a relative value without a line end", other + "XDG_DOCUMENTS_DIR=Docs", "/Documents"},
      {"a relative value, then an absolute one", "XDG_DOCUMENTS_DIR=\"Docs\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"",
       "/Papers"},
      {"an empty value", "XDG_DOCUMENTS_DIR=\"\"\n", "/Documents"},
      {"a quote left open", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", "/Documents"},
      {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n#XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/Documents"},
      {"a longer key", "MY_XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DOCUMENTS_DIRS=\"$HOME/Docs\"", "/Documents"},
      {"other keys only", other + music, "/Documents"},
      {"an empty file", "", "/Documents"},
      {"a NUL inside the value", "XDG_DOCUMENTS_DIR=\"$HOME/Do\0cs\"\n"s, "/Documents"},
  };
  const std::string home = folder_.Path();
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.label);
    std::string text = form.text;
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + home.size())) {
      text.replace(at, 1, home);
    }
    WriteUserDirs(home + "/.config", text);
    EXPECT_EQ(WideToUtf8(GetDocumentsFolder()), home + form.documents);
  }
}

// A settings file that is no regular file (a FIFO nothing writes to) is
// passed over as a missing one: start-up must not wait on it.
TEST_F(DocumentsFolderTest, ASettingsFileThatIsNoRegularFileIsPassedOverWithoutWaiting) {
  const std::string config = folder_.Path() + "/.config";
  ASSERT_EQ(mkdir(config.c_str(), 0755), 0);
  ASSERT_TRUE(MakeFifo(config + "/user-dirs.dirs"));
  std::wstring documents;
  EXPECT_EQ(WritersNeededWhile({config + "/user-dirs.dirs"}, [&] { documents = GetDocumentsFolder(); }), 0);
  EXPECT_EQ(WideToUtf8(documents), folder_.Path() + "/Documents");
}

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Puts a folder's last change years back (at `second` past 2001-09-09), so
// that its listing is kept.
void Settle(const std::string& folder, int second = 0) {
  timespec times[2];
  times[0].tv_sec = 1000000000 + second;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

class PathsTest : public ::testing::Test {
 protected:
  std::wstring Game(const std::string& relative) const { return temp_.WidePath() + L"\\" + Wide(relative); }
  static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
  std::string Real(const std::string& relative) const { return temp_.Path() + "/" + relative; }

  TempFolder temp_;
};

TEST_F(PathsTest, NamesMatchWithoutRegardToCaseListedOrKept) {
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Pic.BMP"));
  Settle(Real("Data"));
  Settle(temp_.Path());
  for (int round = 0; round < 2; ++round) {  // listed, then from the kept listing
    EXPECT_EQ(MapGamePath(Game("data\\pic.bmp")), Real("Data/Pic.BMP"));
    EXPECT_EQ(MapGamePath(Game("DATA\\PIC.bmp")), Real("Data/Pic.BMP"));
    EXPECT_EQ(MapGamePath(Game("data\\none.bmp")), Real("data/none.bmp")) << "no match: the path as given";
  }
}

// A kept listing never hides what changed in the folder since: a file added
// (even within the same clock tick as the listing), a file removed, or the
// folder replaced by another of the same name and time.
TEST_F(PathsTest, AKeptListingFollowsTheFolder) {
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Old.bmp"));
  Settle(Real("Data"));
  Settle(temp_.Path());
  EXPECT_EQ(MapGamePath(Game("data\\old.bmp")), Real("Data/Old.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("data/new.bmp")) << "not there yet";

  Touch(Real("Data/New.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("Data/New.bmp")) << "added";
  Touch(Real("Data/Newer.bmp"));
  EXPECT_EQ(MapGamePath(Game("data\\newer.bmp")), Real("Data/Newer.bmp")) << "added right after a listing";

  ASSERT_EQ(std::remove(Real("Data/Old.bmp").c_str()), 0);
  Settle(Real("Data"), 1);
  EXPECT_EQ(MapGamePath(Game("data\\old.bmp")), Real("data/old.bmp")) << "removed";

  ASSERT_EQ(std::rename(Real("Data").c_str(), Real("Gone").c_str()), 0);
  ASSERT_EQ(mkdir(Real("Data").c_str(), 0755), 0);
  Touch(Real("Data/Other.bmp"));
  Settle(Real("Data"), 1);
  Settle(temp_.Path());
  EXPECT_EQ(MapGamePath(Game("data\\other.bmp")), Real("Data/Other.bmp")) << "another folder, same time";
  EXPECT_EQ(MapGamePath(Game("data\\new.bmp")), Real("data/new.bmp"));
}

// Each missing folder on a path is made; where one cannot be, the folder
// named is that one (a file standing in its place, a link to nothing), not
// the path asked for.
TEST_F(PathsTest, MakingAPathNamesTheFolderThatCouldNotBeMade) {
  struct InTheWay {
    const char* label;
    const char* file;    // a plain file here, or null
    const char* link;    // a link to nothing here, or null
    const char* failed;  // null: the whole path is made
    int error;
  };
  const InTheWay kCases[] = {
      {"nothing in the way", nullptr, nullptr, nullptr, 0},
      {"a file for the first folder", "a", nullptr, "a", ENOTDIR},
      {"a file for a middle folder", "a/b", nullptr, "a/b", ENOTDIR},
      {"a file for the last folder", "a/b/c", nullptr, "a/b/c", ENOTDIR},
      {"a link to nothing", nullptr, "a/b", "a/b", EEXIST},
  };
  for (const InTheWay& c : kCases) {
    SCOPED_TRACE(c.label);
    TempFolder root;
    auto real = [&](const std::string& relative) { return root.Path() + "/" + relative; };
    const std::string inTheWay = c.file ? c.file : c.link ? c.link : "";
    for (size_t slash = inTheWay.find('/'); slash != std::string::npos; slash = inTheWay.find('/', slash + 1)) {
      ASSERT_EQ(mkdir(real(inTheWay.substr(0, slash)).c_str(), 0755), 0);  // the folders before it
    }
    if (c.file) Touch(real(c.file));
    if (c.link) {
      ASSERT_EQ(symlink("nowhere", real(c.link).c_str()), 0);
    }
    std::string failed = "unset";
    errno = 0;
    const bool made = CreateFolderPath(root.WidePath() + L"\\a\\b\\c\\d", &failed);
    if (!c.failed) {
      EXPECT_TRUE(made);
      struct stat st;
      EXPECT_TRUE(stat(real("a/b/c/d").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
      continue;
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(failed, real(c.failed));
    EXPECT_EQ(errno, c.error);
  }
}

}  // namespace
