// The configuration record and "game.cfg".
#include "app/config.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "app/input.h"
#include "platform/paths.h"

static_assert(offsetof(GameConfig, padButtons) == 8, "stored layout");
static_assert(offsetof(GameConfig, keys) == 48, "stored layout");
static_assert(offsetof(GameConfig, fullScreen) == 104, "stored layout");
static_assert(offsetof(GameConfig, upscaleMode) == 108, "stored layout");
static_assert(offsetof(GameConfig, showFps) == 110, "stored layout");
static_assert(offsetof(GameConfig, skipDialogue) == 116, "stored layout");
static_assert(offsetof(GameConfig, windowWidth) == 118, "stored layout");
static_assert(offsetof(GameConfig, version) == 124, "stored layout");
static_assert(offsetof(GameConfig, padDirections) == 128, "stored layout");
static_assert(sizeof(GameConfig) == CONFIG_FILE_SIZE, "stored layout");

GameConfig gConfig = {};

namespace {

const wchar_t* const kConfigFileName = L"game.cfg";
constexpr int kDefaultBgmVolume = 5;
constexpr int kDefaultSeVolume = 3;
constexpr int kMaxVolumeLevel = 10;

// Set when a "game.cfg" exists but could not be read: the player's file is
// then never replaced by this run.
bool gKeepUnreadableConfig = false;

// Little-endian field writers and readers over the stored bytes.
class ByteWriter {
 public:
  explicit ByteWriter(uint8_t* out) : out_(out) {}
  void U8(uint8_t v) { out_[pos_++] = v; }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void I32s(const int32_t* values, int count) {
    for (int i = 0; i < count; ++i) U32(static_cast<uint32_t>(values[i]));
  }

 private:
  uint8_t* out_;
  size_t pos_ = 0;
};

class ByteReader {
 public:
  explicit ByteReader(const uint8_t* in) : in_(in) {}
  uint8_t U8() { return in_[pos_++]; }
  uint16_t U16() {
    uint16_t low = U8();
    return static_cast<uint16_t>(low | (U8() << 8));
  }
  uint32_t U32() {
    uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
  }
  void I32s(int32_t* values, int count) {
    for (int i = 0; i < count; ++i) values[i] = static_cast<int32_t>(U32());
  }

 private:
  const uint8_t* in_;
  size_t pos_ = 0;
};

}  // namespace

void EncodeConfig(const GameConfig& c, uint8_t out[CONFIG_FILE_SIZE]) {
  ByteWriter w(out);
  w.I32s(c.reserved, 2);
  w.I32s(c.padButtons, PAD_BUTTON_ACTION_COUNT);
  w.I32s(c.keys, ACTION_COUNT);
  w.U8(c.fullScreen);
  w.U8(c.colorDepth32);
  w.U8(c.reserved106);
  w.U8(c.reserved107);
  w.U16(c.upscaleMode);
  w.U8(c.showFps);
  w.U8(c.bgmVolume);
  w.U8(c.seVolume);
  w.U8(c.darkenBackground);
  w.U8(c.motionBlur);
  w.U8(c.reserved115);
  w.U8(c.skipDialogue);
  w.U8(c.reserved117);
  w.U16(static_cast<uint16_t>(c.windowWidth));
  w.U16(static_cast<uint16_t>(c.windowHeight));
  w.U8(c.reserved122[0]);
  w.U8(c.reserved122[1]);
  w.U32(static_cast<uint32_t>(c.version));
  w.I32s(c.padDirections, PAD_DIRECTION_COUNT);
}

void DecodeConfig(const uint8_t in[CONFIG_FILE_SIZE], GameConfig* c) {
  ByteReader r(in);
  r.I32s(c->reserved, 2);
  r.I32s(c->padButtons, PAD_BUTTON_ACTION_COUNT);
  r.I32s(c->keys, ACTION_COUNT);
  c->fullScreen = r.U8();
  c->colorDepth32 = r.U8();
  c->reserved106 = r.U8();
  c->reserved107 = r.U8();
  c->upscaleMode = r.U16();
  c->showFps = r.U8();
  c->bgmVolume = r.U8();
  c->seVolume = r.U8();
  c->darkenBackground = r.U8();
  c->motionBlur = r.U8();
  c->reserved115 = r.U8();
  c->skipDialogue = r.U8();
  c->reserved117 = r.U8();
  c->windowWidth = static_cast<int16_t>(r.U16());
  c->windowHeight = static_cast<int16_t>(r.U16());
  c->reserved122[0] = r.U8();
  c->reserved122[1] = r.U8();
  c->version = static_cast<int32_t>(r.U32());
  r.I32s(c->padDirections, PAD_DIRECTION_COUNT);
}

void SetDefaultConfig(GameConfig* c) {
  c->reserved[0] = 0;
  c->reserved[1] = 0;
  SetConfigFilePadDefaults(c);
  SetDefaultKeyBindings(c->keys);
  c->fullScreen = 1;
  c->colorDepth32 = 1;
  c->reserved106 = 1;
  c->upscaleMode = 0;
  c->bgmVolume = kDefaultBgmVolume;
  c->seVolume = kDefaultSeVolume;
  c->darkenBackground = 0;
  c->motionBlur = 1;
  c->reserved115 = 0;
  c->skipDialogue = 0;
  c->reserved117 = 1;
  c->windowWidth = 800;
  c->windowHeight = 600;
  c->version = CONFIG_VERSION;
  // showFps, reserved107 and reserved122 have no default: they keep what the
  // record held (the bytes of an outdated file, or 0).
}

void SanitizeConfig(GameConfig* c) {
  int32_t defaultKeys[ACTION_COUNT];
  SetDefaultKeyBindings(defaultKeys);
  for (int action = 0; action < ACTION_COUNT; ++action) {
    if (c->keys[action] < 0 || c->keys[action] >= KEY_CODE_COUNT) c->keys[action] = defaultKeys[action];
  }
  if (c->bgmVolume > kMaxVolumeLevel) c->bgmVolume = kDefaultBgmVolume;
  if (c->seVolume > kMaxVolumeLevel) c->seVolume = kDefaultSeVolume;
  if (c->upscaleMode > 1) c->upscaleMode = 0;
  if (c->fullScreen > 1) c->fullScreen = 1;
  if (c->colorDepth32 > 1) c->colorDepth32 = 1;
}

bool ReadConfigFile() {
  const std::wstring path = SaveFilePath(kConfigFileName);
  if (path.empty()) return false;
  std::FILE* file = std::fopen(MapGamePath(path).c_str(), "rb");
  if (!file) {
    gKeepUnreadableConfig = FileExists(path);
    return false;
  }
  // A short file leaves the rest of the record as it was; the version is
  // cleared first, so a file that ends before it counts as invalid.
  gConfig.version = 0;
  uint8_t bytes[CONFIG_FILE_SIZE];
  EncodeConfig(gConfig, bytes);
  std::fread(bytes, 1, CONFIG_FILE_SIZE, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    gKeepUnreadableConfig = true;
    return false;
  }
  DecodeConfig(bytes, &gConfig);
  return gConfig.version >= CONFIG_VERSION;
}

bool WriteConfigFile() {
  if (gKeepUnreadableConfig) return false;
  uint8_t bytes[CONFIG_FILE_SIZE];
  EncodeConfig(gConfig, bytes);
  return WriteFileReplacing(SaveFilePath(kConfigFileName), bytes, sizeof(bytes));
}

bool LoadOrCreateConfig() {
  gKeepUnreadableConfig = false;
  if (ReadConfigFile()) {
    SanitizeConfig(&gConfig);
    WriteConfigFile();
    return false;
  }
  SetDefaultConfig(&gConfig);
  WriteConfigFile();
  return true;
}
