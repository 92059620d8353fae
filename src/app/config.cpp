// The configuration record and "game.cfg".
#include "app/config.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/input.h"
#include "app/stored_file.h"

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

constexpr int kDefaultBgmVolume = 5;
constexpr int kDefaultSeVolume = 3;
constexpr int kMaxVolumeLevel = 10;

// "game.cfg" as start-up found it: one that exists but could not be read is
// never replaced by this run, and a damaged one keeps its bytes beside it.
StoredFile gConfigFile = {L"game.cfg", "ANNOUNCE_SAVE_ERROR_CONFIG", STORED_FILE_SOUND};

// Little-endian writer and reader over the stored bytes, with the same
// operations so one field list serves both directions.
class ByteWriter {
 public:
  explicit ByteWriter(uint8_t* out) : out_(out) {}
  void U8(uint8_t& v) { out_[pos_++] = v; }
  void U16(uint16_t& v) {
    out_[pos_++] = static_cast<uint8_t>(v);
    out_[pos_++] = static_cast<uint8_t>(v >> 8);
  }
  void I16(int16_t& v) {
    uint16_t bits = static_cast<uint16_t>(v);
    U16(bits);
  }
  void I32(int32_t& v) {
    const uint32_t bits = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out_[pos_++] = static_cast<uint8_t>(bits >> shift);
  }

 private:
  uint8_t* out_;
  size_t pos_ = 0;
};

// Reads the fields that lie whole within the first `size` bytes; a field the
// bytes end in or before keeps the value the record held.
class ByteReader {
 public:
  ByteReader(const uint8_t* in, size_t size) : in_(in), size_(size) {}
  void U8(uint8_t& v) {
    if (Whole(1)) v = in_[pos_];
    pos_ += 1;
  }
  void U16(uint16_t& v) {
    if (Whole(2)) v = static_cast<uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
  }
  void I16(int16_t& v) {
    uint16_t bits = static_cast<uint16_t>(v);
    U16(bits);
    v = static_cast<int16_t>(bits);
  }
  void I32(int32_t& v) {
    if (Whole(4)) {
      uint32_t bits = 0;
      for (int shift = 0; shift < 32; shift += 8) bits |= static_cast<uint32_t>(in_[pos_ + shift / 8]) << shift;
      v = static_cast<int32_t>(bits);
    }
    pos_ += 4;
  }

 private:
  bool Whole(size_t bytes) const { return pos_ + bytes <= size_; }
  const uint8_t* in_;
  size_t size_;
  size_t pos_ = 0;
};

bool IsPadCode(int32_t code) {
  return code == PAD_CODE_NONE || (code >= PAD_BUTTON_1 && code <= PAD_BUTTON_16) ||
         (code >= PAD_UP && code <= PAD_RIGHT) || (code >= PAD_ANALOG1_UP && code <= PAD_ANALOG2_RIGHT);
}

// Every field in stored order.
template <class Io>
void TransferConfig(Io& io, GameConfig& c) {
  for (int32_t& v : c.reserved) io.I32(v);
  for (int32_t& v : c.padButtons) io.I32(v);
  for (int32_t& v : c.keys) io.I32(v);
  io.U8(c.fullScreen);
  io.U8(c.colorDepth32);
  io.U8(c.reserved106);
  io.U8(c.reserved107);
  io.U16(c.upscaleMode);
  io.U8(c.showFps);
  io.U8(c.bgmVolume);
  io.U8(c.seVolume);
  io.U8(c.darkenBackground);
  io.U8(c.motionBlur);
  io.U8(c.reserved115);
  io.U8(c.skipDialogue);
  io.U8(c.reserved117);
  io.I16(c.windowWidth);
  io.I16(c.windowHeight);
  io.U8(c.reserved122[0]);
  io.U8(c.reserved122[1]);
  io.I32(c.version);
  for (int32_t& v : c.padDirections) io.I32(v);
}

}  // namespace

void EncodeConfig(const GameConfig& config, uint8_t out[CONFIG_FILE_SIZE]) {
  GameConfig copy = config;
  ByteWriter writer(out);
  TransferConfig(writer, copy);
}

void DecodeConfig(const uint8_t in[CONFIG_FILE_SIZE], GameConfig* config) {
  DecodeConfigPrefix(in, CONFIG_FILE_SIZE, config);
}

void DecodeConfigPrefix(const uint8_t* in, size_t size, GameConfig* config) {
  ByteReader reader(in, size);
  TransferConfig(reader, *config);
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
  // Copied into every replay's header, whose reader takes only 0 or 1.
  if (c->skipDialogue > 1) c->skipDialogue = 0;
  GameConfig padDefaults;
  SetConfigFilePadDefaults(&padDefaults);
  for (int b = 0; b < PAD_BUTTON_ACTION_COUNT; ++b) {
    if (!IsPadCode(c->padButtons[b])) c->padButtons[b] = padDefaults.padButtons[b];
  }
  for (int d = 0; d < PAD_DIRECTION_COUNT; ++d) {
    if (!IsPadCode(c->padDirections[d])) c->padDirections[d] = padDefaults.padDirections[d];
  }
}

namespace {

// A file the game did not write as it is: one it cannot take (no whole
// version, or an older one) resets every setting; one cut short keeps the
// fields it holds whole; a longer one has every field whole in its first
// bytes, and only its length is told. Each is kept before it is rewritten.
void CheckConfigFile(uint64_t size, int32_t version) {
  const bool usable = version >= CONFIG_VERSION;
  if (usable && size == CONFIG_FILE_SIZE) return;
  if (usable && size > CONFIG_FILE_SIZE) {
    TellStoredFileLonger(&gConfigFile,
                         "holds more than the game writes (" + WrongSizeFault(size, CONFIG_FILE_SIZE) +
                             "); every setting is read from its first " + std::to_string(CONFIG_FILE_SIZE) + " bytes",
                         "ANNOUNCE_LONG_CONFIG_FILE");
    return;
  }
  const std::string fault = size != CONFIG_FILE_SIZE ? WrongSizeFault(size, CONFIG_FILE_SIZE)
                                                     : "version " + std::to_string(version) + ", older than " +
                                                           std::to_string(CONFIG_VERSION);
  if (usable) {
    TellStoredFileDamaged(&gConfigFile, fault + "; the settings it does not hold whole take their defaults",
                          "ANNOUNCE_DAMAGED_CONFIG_PART");
  } else {
    TellStoredFileDamaged(&gConfigFile, fault + "; every setting and key binding takes its default",
                          "ANNOUNCE_DAMAGED_CONFIG_FILE");
  }
}

}  // namespace

bool ReadConfigFile() {
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  if (LoadStoredFile(&gConfigFile, CONFIG_FILE_SIZE, &bytes, &size) != StoredRead::kLoaded) return false;
  // A file cut short keeps every field it holds whole; the rest take their
  // defaults. Without a whole version field nothing says the layout is this
  // one, so such a file counts as invalid (the version is cleared first).
  SetDefaultConfig(&gConfig);
  gConfig.version = 0;
  DecodeConfigPrefix(bytes.data(), bytes.size(), &gConfig);
  CheckConfigFile(size, gConfig.version);
  return gConfig.version >= CONFIG_VERSION;
}

bool WriteConfigFile() {
  uint8_t bytes[CONFIG_FILE_SIZE];
  EncodeConfig(gConfig, bytes);
  return SaveStoredFile(&gConfigFile, bytes, sizeof(bytes));
}

void ResetConfig() {
  gConfig = GameConfig{};
  gConfigFile.state = STORED_FILE_SOUND;
}

bool LoadOrCreateConfig() {
  if (ReadConfigFile()) {
    SanitizeConfig(&gConfig);
    WriteConfigFile();
    return false;
  }
  SetDefaultConfig(&gConfig);
  WriteConfigFile();
  return true;
}
