// The fixture of the failed-load record tests: headless backends, an empty
// record, and a temporary folder to write the files to load into.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/kit.h"
#include "platform/load_log.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

class LoadLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    ClearFailedKitLoads();
  }
  void TearDown() override {
    DeleteAllImages();
    ClearFailedKitLoads();
  }
  std::wstring Path(const std::string& name) const {
    return folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end());
  }
  std::wstring Write(const std::string& name, const std::string& text) {
    WriteFileBytes(folder_.Path() + "/" + name, std::vector<uint8_t>(text.begin(), text.end()));
    return Path(name);
  }
  TempFolder folder_;
};
