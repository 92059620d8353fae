// The SDL drivers the backend tests run on unless the caller chose others:
// the offscreen video driver (an OpenGL context through EGL, no display) and
// the dummy audio driver (a device that consumes sound in real time).
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlTestDrivers : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

const ::testing::Environment* const gSdlTestDrivers = ::testing::AddGlobalTestEnvironment(new SdlTestDrivers());

}  // namespace
