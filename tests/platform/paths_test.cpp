// The documents folder on a Linux desktop: the folder named in the user's
// XDG settings, else ~/Documents, created when it is missing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/text_codec.h"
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

}  // namespace
