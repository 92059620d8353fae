// A clean application state for each test: headless backends, a temporary
// HOME (so the documents and save folders land in it) and the frame's
// globals reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/config.h"
#include "app/save_folder.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    ResetConfig();
    ResetAnnounce();  // no notice left waiting by an earlier test
    ForgetToldSaveFailures();
    gSaveDir.clear();
  }

  std::string Home() const { return home_.Path(); }
  std::string SaveDir() const { return home_.Path() + "/Documents/Quenmar/Skyvelle - Vortane"; }
  std::string ConfigPath() const { return SaveDir() + "/game.cfg"; }

  // Creates the save folders under the temporary documents folder.
  void MakeSaveFolders() { CreateSaveFolders(GetDocumentsFolder()); }

  static bool Exists(const std::string& path) { return FileExists(std::wstring(path.begin(), path.end())); }

 private:
  TempFolder home_;
};
