// Starts the real SDL2/OpenGL backends for a test (SDL's offscreen video
// driver in CI, so no display is needed) and draws into an 800x600 target.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "archive/archive_manager.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_backends.h"
#include "support/bmp_writer.h"
#include "support/temp_folder.h"

struct Rgb {
  int r, g, b;
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr Rgb kKey = {32, 144, 144};

inline bool NearColor(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
 protected:
  // Back buffer size; a test may change it before SetUp runs.
  int screenWidth_ = 800;
  int screenHeight_ = 600;

  void SetUp() override {
    InstallSdlBackends();
    SetScreenMode(screenWidth_, screenHeight_, 32, 60);
    ChangeWindowMode(1);
    InstallArchiveAccessHooks();
    if (InitializeKit() != 0) {
      GTEST_SKIP() << "No OpenGL 3.3 core context could be made (SDL_VIDEODRIVER=offscreen needs Mesa's EGL); "
                      "the picture backend is not tested here";
    }
    started_ = true;
    // The kit's draw state outlives a shutdown; every test starts plain.
    SetBlendMode(BLEND_NONE, 255);
    SetDrawBrightness(255, 255, 255);
    SetFilterMode(FILTER_NEAREST);
    SetTransparentColor(kKey.r, kKey.g, kKey.b);
    target_ = CreateOffscreenImage(800, 600, 0);
    ASSERT_NE(target_, -1);
    ASSERT_EQ(SetDrawTarget(target_), 0);
    ClearScreen();
  }

  void TearDown() override {
    if (started_) ShutdownKit();
  }

  // A picture made pixel by pixel, saved as a BMP file and loaded through the
  // kit, so the colour key applies as it does to the game's pictures.
  int MakeImage(int width, int height, const std::function<Rgb(int, int)>& pixel) {
    ImagePixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Rgb c = pixel(x, y);
        uint8_t* p = &pixels.rgba[(size_t(y) * width + x) * 4];
        p[0] = uint8_t(c.r);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.b);
        p[3] = 255;
      }
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(EncodeBmp(pixels, &bytes));
    std::string name = "pic" + std::to_string(++imageCount_) + ".bmp";
    WriteFileBytes(folder_.Path() + "/" + name, bytes);
    std::wstring path = folder_.WidePath() + L"/" + std::wstring(name.begin(), name.end());
    int handle = LoadImageFile(path.c_str(), 0);
    EXPECT_NE(handle, -1);
    return handle;
  }

  int MakeSolid(int width, int height, Rgb color) {
    return MakeImage(width, height, [color](int, int) { return color; });
  }

  // Reads the current draw target.
  void Read() {
    ImagePixels pixels;
    ASSERT_TRUE(GetRenderBackend()->ReadTargetPixels(0, 0, 800, 600, &pixels));
    readWidth_ = pixels.width;
    picture_ = std::move(pixels.rgba);
  }

  Rgb At(int x, int y) const {
    const uint8_t* p = &picture_[(size_t(y) * readWidth_ + x) * 4];
    return {p[0], p[1], p[2]};
  }

  struct PixelCheck {
    int x, y;
    Rgb color;
  };
  // Each listed pixel of the last Read, within a small tolerance.
  void ExpectPixels(std::initializer_list<PixelCheck> checks) const {
    for (const PixelCheck& c : checks) {
      EXPECT_PRED3(NearColor, At(c.x, c.y), c.color, 2) << "at (" << c.x << ", " << c.y << ")";
    }
  }

  void Fill(Rgb c) { DrawRectangle(0, 0, 800, 600, MakeColorCode(c.r, c.g, c.b), 1); }

  bool started_ = false;
  int target_ = -1;
  std::vector<uint8_t> picture_;
  int readWidth_ = 0;
  TempFolder folder_;
  int imageCount_ = 0;
};

#define EXPECT_PIXEL(x, y, expected) \
  EXPECT_PRED3(NearColor, At(x, y), expected, 2) << "at (" << (x) << ", " << (y) << ")"
