// The fixture of the 3D kit tests: headless backends recording the 3D draws,
// and a temporary folder to write models and pictures into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_3d.h"
#include "platform/headless/headless_backend.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

class Kit3DFixture : public ::testing::Test {
 protected:
  // Recording lets each test read back its 3D draws through LastDraw.
  void SetUp() override {
    InstallHeadlessBackends();
    Headless3D().SetRecording(true);
  }
  // Puts back the plain headless backends, dropping any that a test installed of its own.
  void TearDown() override { InstallHeadlessBackends(); }

  std::wstring Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFileBytes(folder_.Path() + "/" + name, bytes);
    // Widened one char at a time, the name comes back as written only when it is ASCII.
    return folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end());
  }
  std::wstring WriteText(const std::string& name, const std::string& text) {
    return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  // Only valid after at least one recorded draw: back() on an empty list is undefined.
  static const RecordedDraw3D& LastDraw() { return Headless3D().Recorded().back(); }

  TempFolder folder_;
};

inline void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance = 1e-4f) {
  // A size mismatch returns from this helper before any component is compared.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}
