// A fixture for the picture loader: headless backends and a temporary folder
// to write picture files into, loaded back by the path `Write` returns.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

class PictureFileTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadlessBackends(); }
  std::wstring Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(folder_.Path() + "/" + name, bytes);
    return folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end());
  }
  TempFolder folder_;
};
