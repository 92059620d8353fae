// The configuration reader as start-up runs it: the version cleared, up to
// 144 bytes read over the record, and a valid record's fields held to what
// the game can use.
#include <cstdint>
#include <cstring>
#include <string>

#include "app/config.h"
#include "app/input.h"
#include "fuzz_check.h"

namespace {

// The places the bindings reach: matching a pad state, the icon sheet and
// the names of the key-configuration page.
void UseBindings(const GameConfig& config) {
  PadState pad{};
  pad.buttons = 0xFFFFFFFFu;
  pad.lx = pad.ly = pad.rx = pad.ry = 1.0f;
  int cell = 0;
  for (int32_t code : config.padButtons) {
    TestPadCode(pad, code);
    if (PadCodeIconCell(code, &cell)) FUZZ_CHECK(cell >= 0 && cell < 24);
  }
  for (int32_t code : config.padDirections) {
    TestPadCode(pad, code);
    if (PadCodeIconCell(code, &cell)) FUZZ_CHECK(cell >= 0 && cell < 24);
  }
  std::wstring names[ACTION_COUNT];
  BuildKeyBindingNames(names, config.keys);
  BuildPadBindingNames(names, config.padDirections, config.padButtons);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameConfig config{};
  SetDefaultConfig(&config);
  config.version = 0;
  uint8_t bytes[CONFIG_FILE_SIZE];
  EncodeConfig(config, bytes);
  std::memcpy(bytes, data, size < sizeof(bytes) ? size : sizeof(bytes));
  DecodeConfig(bytes, &config);
  if (config.version < CONFIG_VERSION) return 0;  // defaults take over
  SanitizeConfig(&config);
  for (int32_t key : config.keys) FUZZ_CHECK(key >= 0 && key < 256);
  FUZZ_CHECK(config.bgmVolume <= 10 && config.seVolume <= 10);
  FUZZ_CHECK(config.upscaleMode <= 1 && config.fullScreen <= 1 && config.colorDepth32 <= 1);
  UseBindings(config);
  uint8_t again[CONFIG_FILE_SIZE];
  EncodeConfig(config, again);
  GameConfig reread{};
  DecodeConfig(again, &reread);
  uint8_t third[CONFIG_FILE_SIZE];
  EncodeConfig(reread, third);
  FUZZ_CHECK(std::memcmp(again, third, CONFIG_FILE_SIZE) == 0);
  return 0;
}
