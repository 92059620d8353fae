// A fixture for the presentation tests: headless backends, a temporary
// working folder that pictures can be written into (so the game's relative
// ".\model\..." paths find them), and the presentation state emptied before
// and after every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "presentation/cutins.h"
#include "presentation/side_portraits.h"
#include "presentation/stage_presentation.h"
#include "presentation/words.h"
#include "support/bmp_writer.h"
#include "support/sprite_geometry.h"
#include "support/temp_folder.h"

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    previousFolder_ = GetWorkingFolder();
    SetWorkingFolder(folder_.WidePath());
    ResetPresentationForStage();
  }

  void TearDown() override {
    FreeRunningCutins();
    ResetPresentationForStage();
    Headless().SetRecording(false);
    Headless().ClearRecorded();
    SetWorkingFolder(previousFolder_);
  }

  // Writes a width x 8 picture at a path relative to the working folder
  // ("model/CUT/x.bmp").
  void WritePicture(const std::string& relativePath, int width) {
    std::string full = folder_.Path() + "/" + relativePath;
    std::string folder = full.substr(0, full.rfind('/'));
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    WriteFileBytes(full, MakeBmp(width, 8, 24, 0x808080, 0x808080));
  }

  int LoadPicture(const std::string& relativePath, int width) {
    WritePicture(relativePath, width);
    std::string full = folder_.Path() + "/" + relativePath;
    return LoadImageFile(std::wstring(full.begin(), full.end()).c_str(), 0);
  }

  TempFolder folder_;
  std::wstring previousFolder_;
};
