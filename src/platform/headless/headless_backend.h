// The backends that run the game without a window, a GPU or an audio device:
// they keep every piece of state the game can query, record draw calls for
// tests, and rasterize nothing. Time is virtual: waits advance the clock.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"

// One recorded draw call.
struct RecordedDraw {
  enum class Kind { Sprite, Shape, Text, Clear, Present, Copy } kind = Kind::Sprite;
  SpriteDraw sprite;
  ShapeDraw shape;
  std::wstring text;
  int font = -1;
  int target = KIT_BACK_BUFFER;
  KitDrawState state;
};

class HeadlessRender : public RenderBackend {
 public:
  bool Start(int, int) override { return true; }
  void Stop() override {}
  int CreateTexture(const ImagePixels& pixels) override;
  int CreateRenderTarget(int width, int height) override;
  void DestroyTexture(int id) override;
  void SetTarget(int id) override { target_ = id; }
  void Clear() override;
  void DrawSprite(const SpriteDraw& sprite, const KitDrawState& state) override;
  void DrawShape(const ShapeDraw& shape, const KitDrawState& state) override;
  void CopyTargetToTexture(int, int, int, int, int) override;
  bool ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) override;
  void Present() override;
  int CreateFont(const std::wstring&, int size, int, int, int, bool) override;
  void DestroyFont(int id) override { fontSizes_.erase(id); }
  void DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t edgeColor,
                const KitDrawState& state) override;
  int TextWidth(int font, const std::wstring& text) override;
  std::wstring FontProblem() override { return fontProblem_; }

  // Plays a machine without a usable font.
  void SetFontProblem(const std::wstring& problem) { fontProblem_ = problem; }
  // Recording is off by default so long runs do not grow memory.
  void SetRecording(bool on) { recording_ = on; }
  bool TakesDraws() const override { return recording_; }
  const std::vector<RecordedDraw>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }
  // The record so far, handed over whole; the backend starts a new one.
  std::vector<RecordedDraw> TakeRecorded() {
    std::vector<RecordedDraw> taken;
    taken.swap(recorded_);
    return taken;
  }
  int LiveTextures() const { return static_cast<int>(textures_.size()); }
  int PresentCount() const { return presents_; }
  int CurrentTarget() const { return target_; }
  // The file a texture was loaded from ("" for targets and unknown ids); kept
  // after the texture is destroyed, so a recorded draw can still be named.
  std::wstring TextureSource(int id) const;
  // The colour (0xRRGGBB) of the pixels the colour key made see-through when
  // the texture was made, -1 when none were: a picture loaded before the key
  // was set shows its key colour.
  int TextureKeyColour(int id) const;
  // The size a font was made with (16 for an unknown id): a drawn text's height.
  int FontSize(int id) const {
    auto it = fontSizes_.find(id);
    return it == fontSizes_.end() ? 16 : it->second;
  }

 private:
  void Record(RecordedDraw draw);
  std::map<int, std::pair<int, int>> textures_;
  std::map<int, std::wstring> sources_;
  std::map<int, int> keyColours_;
  std::map<int, int> fontSizes_;
  std::vector<RecordedDraw> recorded_;
  int nextId_ = 1;
  int target_ = KIT_BACK_BUFFER;
  int presents_ = 0;
  bool recording_ = false;
  std::wstring fontProblem_;
};

class HeadlessAudio : public AudioBackend {
 public:
  struct Sound {
    int bufferCount = 1;
    bool playing = false;
    bool loop = false;
    int volume = 255;
    int loopStart = -1;
    int playCount = 0;  // how many times Play started it
  };
  bool Start() override { return true; }
  void Stop() override {}
  int CreateSound(const std::vector<uint8_t>& fileBytes, int bufferCount) override;
  void DestroySound(int id) override { sounds_.erase(id); }
  void Play(int id, bool loop, bool fromStart) override;
  void StopSound(int id) override;
  void SetVolume(int id, int volume) override;
  void SetLoopStart(int id, int samples) override;
  bool IsPlaying(int id) override;

  const Sound* Find(int id) const;
  // Ends a sound that plays once, as if it had reached its end.
  void FinishSound(int id);
  int LiveSounds() const { return static_cast<int>(sounds_.size()); }

 private:
  std::map<int, Sound> sounds_;
  int nextId_ = 1;
};

class HeadlessSystem : public SystemBackend {
 public:
  bool Start(const std::wstring& title, const ImagePixels*) override {
    title_ = title;
    return true;
  }
  void Stop() override {}
  bool WantsSingleInstance() override { return wantsSingleInstance_; }
  // No display: the message is only kept for tests to read.
  void ShowErrorMessage(const std::wstring&, const std::wstring& text) override { messages_.push_back(text); }
  int SetScreenMode(int width, int height, int colorBits, int refreshRate) override;
  int ChangeWindowMode(int windowFlag) override {
    windowed_ = windowFlag != 0;
    return 0;
  }
  void SetTitle(const std::wstring& title) override { title_ = title; }
  bool PumpEvents() override;
  bool IsActive() override { return active_; }
  void GetKeyStates(uint8_t states[KEY_CODE_COUNT]) override;
  int ReadXInput(int padNumber, XInputPadState* state) override;
  bool ReadDirectPad(int pad, PadDigitalState* state) override;
  bool EnumerateDisplayModes(int index, KitDisplayMode* mode) override;
  void GetDesktopSize(int* width, int* height) override {
    *width = desktopW_;
    *height = desktopH_;
  }
  int Milliseconds() override { return clockMs_; }
  void Wait(int milliseconds) override {
    if (milliseconds > 0) clockMs_ += milliseconds;
  }
  // The system's local time, or the moment a test fixed.
  std::tm LocalTime() override { return localTimeFixed_ ? localTime_ : SystemBackend::LocalTime(); }

  // Test controls.
  void SetKey(int keyCode, bool down) {
    if (keyCode >= 0 && keyCode < KEY_CODE_COUNT) keys_[keyCode] = down;
  }
  void ReleaseAllKeys();
  void SetXInputPad(bool present, const XInputPadState& state) {
    xinputPresent_ = present;
    xinput_ = state;
  }
  void SetDirectPad(bool present, const PadDigitalState& state) {
    directPresent_ = present;
    direct_ = state;
  }
  void SetActive(bool active) { active_ = active; }
  // Plays a desktop start, where a second instance is refused.
  void SetWantsSingleInstance(bool wants) { wantsSingleInstance_ = wants; }
  const std::vector<std::wstring>& ErrorMessages() const { return messages_; }
  void RequestClose() { closed_ = true; }
  // Runs `action` in the first event pump at or after that time of the
  // virtual clock, so a test can press keys or close the window while a whole
  // program runs.
  void ScheduleAt(int milliseconds, std::function<void(HeadlessSystem&)> action) {
    scheduled_.push_back({milliseconds, std::move(action)});
  }
  void AdvanceClock(int milliseconds) { clockMs_ += milliseconds; }
  // Stops the local time at `when` (all of its fields, the weekday too).
  void FixLocalTime(const std::tm& when) {
    localTime_ = when;
    localTimeFixed_ = true;
  }
  void SetDisplayModes(const std::vector<KitDisplayMode>& modes) { modes_ = modes; }
  void SetDesktopSize(int width, int height) {
    desktopW_ = width;
    desktopH_ = height;
  }
  const std::wstring& Title() const { return title_; }
  bool Windowed() const { return windowed_; }
  int ScreenWidth() const { return screenW_; }
  int ScreenHeight() const { return screenH_; }

 private:
  bool keys_[KEY_CODE_COUNT] = {};
  bool wantsSingleInstance_ = false;
  std::vector<std::wstring> messages_;
  bool xinputPresent_ = false;
  XInputPadState xinput_ = {};
  bool directPresent_ = false;
  PadDigitalState direct_;
  bool active_ = true;
  bool closed_ = false;
  bool windowed_ = true;
  int clockMs_ = 0;
  std::tm localTime_ = {};
  bool localTimeFixed_ = false;
  int desktopW_ = 1920, desktopH_ = 1080;
  int screenW_ = 800, screenH_ = 600;
  std::wstring title_;
  std::vector<std::pair<int, std::function<void(HeadlessSystem&)>>> scheduled_;
  std::vector<KitDisplayMode> modes_ = {
      {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 720, 32, 60}, {1920, 1080, 32, 60}};
};

// The headless backends the kit uses by default; tests reach them here.
HeadlessRender& Headless();
HeadlessAudio& HeadlessSound();
HeadlessSystem& HeadlessInput();
