/*
 * Stands in for the picture, sound and system backends: calls update maps and counters that tests
 * read back. Picture draws become RecordedDraw entries only while recording is on. Textures,
 * render targets and fonts take ids from one counter starting at 1, so none of them share an id.
 * The system side runs a virtual millisecond clock that only Wait and AdvanceClock move, and
 * PumpEvents fires the scheduled test actions.
 */
#include "platform/headless/headless_backend.h"

#include <cstring>
#include <utility>

// ---- picture -------------------------------------------------------------------

int HeadlessRender::CreateTexture(const ImagePixels& pixels) {
  int id = nextId_++;
  textures_[id] = {pixels.width, pixels.height};
  if (!pixels.source.empty()) sources_[id] = pixels.source;
  // The first fully transparent pixel gives the key colour, packed as 0xRRGGBB: red 0x12, green
  // 0x34, blue 0x56 make 0x123456. The bound stops before a partial last pixel.
  for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    if (pixels.rgba[i + 3] != 0) continue;
    keyColours_[id] = (pixels.rgba[i] << 16) | (pixels.rgba[i + 1] << 8) | pixels.rgba[i + 2];
    break;
  }
  return id;
}

int HeadlessRender::TextureKeyColour(int id) const {
  auto found = keyColours_.find(id);
  return found == keyColours_.end() ? -1 : found->second;
}

std::wstring HeadlessRender::TextureSource(int id) const {
  auto found = sources_.find(id);
  return found == sources_.end() ? std::wstring() : found->second;
}

int HeadlessRender::CreateRenderTarget(int width, int height) {
  int id = nextId_++;
  textures_[id] = {width, height};
  return id;
}

void HeadlessRender::DestroyTexture(int id) { textures_.erase(id); }

// Every draw returns before it builds its record when nothing is recorded:
// long headless runs draw hundreds of things a frame.
void HeadlessRender::Record(RecordedDraw draw) {
  // The record takes the target in force at the time of the call, so a later SetTarget does not
  // change it.
  draw.target = target_;
  recorded_.push_back(std::move(draw));
}

void HeadlessRender::Clear() {
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Clear;
  Record(std::move(draw));
}

void HeadlessRender::DrawSprite(const SpriteDraw& sprite, const KitDrawState& state) {
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Sprite;
  draw.sprite = sprite;
  draw.state = state;
  Record(std::move(draw));
}

void HeadlessRender::DrawShape(const ShapeDraw& shape, const KitDrawState& state) {
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Shape;
  draw.shape = shape;
  draw.state = state;
  Record(std::move(draw));
}

// Only the destination texture is kept; the copied region is not recorded.
void HeadlessRender::CopyTargetToTexture(int, int, int, int, int texture) {
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Copy;
  draw.sprite.texture = texture;
  Record(std::move(draw));
}

bool HeadlessRender::ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) {
  // Nothing is rasterized: the picture reads back black, with the right size.
  out->width = x2 > x1 ? x2 - x1 : 0;
  out->height = y2 > y1 ? y2 - y1 : 0;
  out->rgba.assign(static_cast<size_t>(out->width) * out->height * 4, 0);
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return true;
}

void HeadlessRender::Present() {
  ++presents_;
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Present;
  Record(std::move(draw));
}

int HeadlessRender::CreateFont(const std::wstring&, int size, int, int, int, bool) {
  int id = nextId_++;
  // A size of zero or less is taken as 16, the same height FontSize gives for an unknown id.
  fontSizes_[id] = size > 0 ? size : 16;
  return id;
}

void HeadlessRender::DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t,
                              const KitDrawState& state) {
  if (!recording_) return;
  RecordedDraw draw;
  draw.kind = RecordedDraw::Kind::Text;
  draw.text = text;
  draw.font = font;
  draw.shape.x1 = x;
  draw.shape.y1 = y;
  draw.shape.color = color;
  draw.state = state;
  Record(std::move(draw));
}

int HeadlessRender::TextWidth(int font, const std::wstring& text) {
  const int size = FontSize(font);
  int width = 0;
  // Half width for ASCII, full width for everything else, as a monospaced
  // Japanese font lays them out.
  for (wchar_t c : text) width += (c < 0x80 ? size / 2 : size);
  return width;
}

// ---- sound ---------------------------------------------------------------------

int HeadlessAudio::CreateSound(const std::vector<uint8_t>& fileBytes, int bufferCount) {
  // Only the header is checked: RIFF at offset 0 with WAVE at 8, or an ID3 tag or an MPEG frame
  // sync (0xFF, then three set bits) at the start. Anything else gets -1 and uses no id.
  bool wav = fileBytes.size() >= 12 && std::memcmp(fileBytes.data(), "RIFF", 4) == 0 &&
             std::memcmp(fileBytes.data() + 8, "WAVE", 4) == 0;
  bool mp3 = fileBytes.size() >= 3 &&
             (std::memcmp(fileBytes.data(), "ID3", 3) == 0 || (fileBytes[0] == 0xFF && (fileBytes[1] & 0xE0) == 0xE0));
  if (!wav && !mp3) return -1;
  int id = nextId_++;
  sounds_[id].bufferCount = bufferCount < 1 ? 1 : bufferCount;
  return id;
}

// fromStart is ignored, and every call counts one more play, even while the sound is already
// playing.
void HeadlessAudio::Play(int id, bool loop, bool) {
  auto it = sounds_.find(id);
  if (it == sounds_.end()) return;
  it->second.playing = true;
  it->second.loop = loop;
  ++it->second.playCount;
}

void HeadlessAudio::StopSound(int id) {
  auto it = sounds_.find(id);
  if (it != sounds_.end()) it->second.playing = false;
}

void HeadlessAudio::SetVolume(int id, int volume) {
  auto it = sounds_.find(id);
  if (it != sounds_.end()) it->second.volume = volume;
}

void HeadlessAudio::SetLoopStart(int id, int samples) {
  auto it = sounds_.find(id);
  if (it != sounds_.end()) it->second.loopStart = samples;
}

bool HeadlessAudio::IsPlaying(int id) {
  auto it = sounds_.find(id);
  return it != sounds_.end() && it->second.playing;
}

const HeadlessAudio::Sound* HeadlessAudio::Find(int id) const {
  auto it = sounds_.find(id);
  return it == sounds_.end() ? nullptr : &it->second;
}

void HeadlessAudio::FinishSound(int id) {
  auto it = sounds_.find(id);
  // A looping sound keeps playing, as a loop never reaches an end.
  if (it != sounds_.end() && !it->second.loop) it->second.playing = false;
}

// ---- window and input ----------------------------------------------------------

int HeadlessSystem::SetScreenMode(int width, int height, int, int) {
  screenW_ = width;
  screenH_ = height;
  // Colour depth and refresh rate are ignored, and the mode always succeeds.
  return 0;
}

bool HeadlessSystem::PumpEvents() {
  // Actions may schedule further actions, so take the due ones out first.
  std::vector<std::function<void(HeadlessSystem&)>> due;
  // Only actions whose time has come leave the list. Actions they schedule stay queued until the
  // next pump, even if already due.
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->first <= clockMs_) {
      due.push_back(std::move(it->second));
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) action(*this);
  // Reports closed once RequestClose has been called, including by an action that just ran.
  return closed_;
}

void HeadlessSystem::GetKeyStates(uint8_t states[KEY_CODE_COUNT]) {
  for (int i = 0; i < KEY_CODE_COUNT; ++i) states[i] = keys_[i] ? 1 : 0;
}

int HeadlessSystem::ReadXInput(int padNumber, XInputPadState* state) {
  // Only pad 1 answers, and only while a test has set the pad present.
  if (padNumber != 1 || !xinputPresent_) return -1;
  *state = xinput_;
  return 0;
}

bool HeadlessSystem::ReadDirectPad(int pad, PadDigitalState* state) {
  // The low twelve bits pick the pad, so PAD_INPUT_1 and PAD_INPUT_KEY_AND_PAD1 both reach pad 1;
  // the test's pad state is returned alone, with no keys merged.
  if ((pad & 0xFFF) != 1 || !directPresent_) return false;
  *state = direct_;
  return true;
}

bool HeadlessSystem::EnumerateDisplayModes(int index, KitDisplayMode* mode) {
  if (index < 0 || index >= static_cast<int>(modes_.size())) return false;
  *mode = modes_[static_cast<size_t>(index)];
  return true;
}

void HeadlessSystem::ReleaseAllKeys() {
  for (bool& key : keys_) key = false;
}
