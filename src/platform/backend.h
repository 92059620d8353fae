// The seam between the kit's own bookkeeping (handles, draw state, files) and
// the machinery that shows, sounds and reads devices. The kit talks to three
// backends; the headless ones are installed by default, the real SDL2/OpenGL
// ones by the game's main().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit.h"

// Decoded picture, 8 bits per channel, RGBA in memory order, rows top down.
// Pixels that match the colour key at load time carry alpha 0.
struct ImagePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::wstring source;  // the file it was loaded from, when it was; kept by the headless record
};

// The global draw state every draw call runs under.
struct KitDrawState {
  int blendMode = BLEND_NONE;
  int blendValue = 255;
  int brightR = 255, brightG = 255, brightB = 255;
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  bool clipOn = false;
  int filterMode = FILTER_NEAREST;
};

// One textured quad: a source rectangle of a texture mapped onto four screen
// corners (top-left, top-right, bottom-right, bottom-left).
struct SpriteDraw {
  int texture = -1;
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  float cornerX[4] = {0, 0, 0, 0};
  float cornerY[4] = {0, 0, 0, 0};
  bool useColorKey = true;
};

enum class ShapeKind { FilledRect, RectOutline, FilledCircle, CircleOutline, Line };

struct ShapeDraw {
  ShapeKind kind = ShapeKind::FilledRect;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangles: right and bottom exclusive; circles: centre and radius in x2
  uint32_t color = 0;                  // 0x00RRGGBB
  int thickness = 1;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool Start(int width, int height) = 0;
  virtual void Stop() = 0;
  // Textures and render targets share one id space of the backend; -1 fails.
  virtual int CreateTexture(const ImagePixels& pixels) = 0;
  virtual int CreateRenderTarget(int width, int height) = 0;
  virtual void DestroyTexture(int id) = 0;
  // id of a render target, or KIT_BACK_BUFFER.
  virtual void SetTarget(int id) = 0;
  virtual void Clear() = 0;
  virtual void DrawSprite(const SpriteDraw& sprite, const KitDrawState& state) = 0;
  // False while the backend throws its draws away (the headless one when it
  // is not recording): the kit then does not work out a sprite's corners.
  virtual bool TakesDraws() const { return true; }
  virtual void DrawShape(const ShapeDraw& shape, const KitDrawState& state) = 0;
  virtual void CopyTargetToTexture(int x1, int y1, int x2, int y2, int texture) = 0;
  // Pixels of the current target; false when the backend keeps none.
  virtual bool ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) = 0;
  virtual void Present() = 0;
  virtual int CreateFont(const std::wstring& face, int size, int thickness, int fontType, int edgeSize,
                         bool italic) = 0;
  virtual void DestroyFont(int id) = 0;
  virtual void DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t edgeColor,
                        const KitDrawState& state) = 0;
  virtual int TextWidth(int font, const std::wstring& text) = 0;
  // Why texts are drawn blank, in whole or in part (no usable font), with
  // what to do about it; empty when the fonts are there. Asked once the
  // first fonts were made.
  virtual std::wstring FontProblem() { return std::wstring(); }
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  // The bytes of a WAV or MP3 file; -1 when they cannot be decoded.
  virtual int CreateSound(const std::vector<uint8_t>& fileBytes, int bufferCount) = 0;
  virtual void DestroySound(int id) = 0;
  virtual void Play(int id, bool loop, bool fromStart) = 0;
  virtual void StopSound(int id) = 0;
  virtual void SetVolume(int id, int volume) = 0;      // 0..255
  virtual void SetLoopStart(int id, int samples) = 0;  // -1 clears
  virtual bool IsPlaying(int id) = 0;
};

struct PadDigitalState {
  int buttons = 0;             // GetPadButtons bits
  int stickX = 0, stickY = 0;  // -1000..1000
  int rightX = 0, rightY = 0;
};

class SystemBackend {
 public:
  virtual ~SystemBackend() = default;
  virtual bool Start(const std::wstring& title, const ImagePixels* icon) = 0;
  virtual void Stop() = 0;
  virtual bool WantsSingleInstance() = 0;
  // A message box of an error the player must see (a display may not be up
  // yet, or at all: then nothing is shown).
  virtual void ShowErrorMessage(const std::wstring& title, const std::wstring& text) = 0;
  virtual int SetScreenMode(int width, int height, int colorBits, int refreshRate) = 0;
  virtual int ChangeWindowMode(int windowFlag) = 0;
  virtual void SetTitle(const std::wstring& title) = 0;
  // Processes pending events; true once the window was closed.
  virtual bool PumpEvents() = 0;
  virtual bool IsActive() = 0;
  virtual void GetKeyStates(uint8_t states[KEY_CODE_COUNT]) = 0;
  virtual int ReadXInput(int padNumber, XInputPadState* state) = 0;
  virtual bool ReadDirectPad(int pad, PadDigitalState* state) = 0;
  virtual bool EnumerateDisplayModes(int index, KitDisplayMode* mode) = 0;
  virtual void GetDesktopSize(int* width, int* height) = 0;
  virtual int Milliseconds() = 0;
  virtual void Wait(int milliseconds) = 0;
  // The local date and time of the system clock.
  virtual std::tm LocalTime();
};

// The installed backends. Headless until InstallBackends is called.
RenderBackend* GetRenderBackend();
AudioBackend* GetAudioBackend();
SystemBackend* GetSystemBackend();
// Installs backends (null keeps the current one). Call before InitializeKit.
void InstallBackends(RenderBackend* render, AudioBackend* audio, SystemBackend* system);
// Puts the headless backends back and resets their state, the kit settings
// and the failed-load log: the platform as the program starts (for tests).
void InstallHeadlessBackends();

// The 3D backend (platform/backend3d.h); headless until one is installed.
class Render3DBackend;
Render3DBackend* GetRender3DBackend();
void InstallRender3DBackend(Render3DBackend* backend);

// Decodes a BMP file (1, 4, 8, 16, 24 or 32 bits). False for anything else,
// and for every file while no media decoders are installed
// (platform/media_decoders.h).
bool DecodeBmp(const std::vector<uint8_t>& bytes, ImagePixels* out);
// True when the header's sizes are ones the decoder can meet: sides up to
// 4096 pixels, a known depth and compression, a palette and pixel rows that
// the file is long enough to hold, the pixels starting no more than
// BMP_MOST_PIXEL_GAP past the palette.
bool BmpHeaderFits(const std::vector<uint8_t>& bytes);

// The first bytes of a BMP file that hold all its header says of it (the
// file header and the largest info header); a shorter file is judged whole.
constexpr size_t BMP_HEAD_BYTES = 14 + 124;
// The most a BMP's pixels may start past its palette: room for a colour
// profile kept between them, while a header cannot make a reader take
// gigabytes of nothing before a small picture.
constexpr uint64_t BMP_MOST_PIXEL_GAP = 1u << 20;
// How much of a BMP file its picture takes, from its header.
struct BmpLayout {
  // Bytes from the file's start to the end of its header, masks, palette
  // and pixel data (rows padded as stored; for a run-length stream, what
  // the decoder may take of it): what is past them is never read.
  uint64_t extent = 0;
  uint64_t decodedBytes = 0;  // 4 bytes a pixel
};
// Judges the BMP whose first bytes are `head` (BMP_HEAD_BYTES, or the whole
// file when it is shorter) in a file of `fileSize` bytes, as BmpHeaderFits
// does. False, with what is wrong in a few words in `problem` ("a size of 0 x
// 16 pixels", "cut short" ...), when the decoder could not meet it.
bool JudgeBmp(const std::vector<uint8_t>& head, uint64_t fileSize, BmpLayout* layout, std::string* problem);
// Writes a 24-bit BMP file; false on failure.
bool EncodeBmp(const ImagePixels& pixels, std::vector<uint8_t>* out);
