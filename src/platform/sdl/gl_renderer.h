// The picture backend on OpenGL 3.3 core.
//
// Every draw target is a framebuffer object with a colour texture and a
// depth buffer, the back buffer included: it has the size given to
// SetScreenMode and is fitted into the window only by Present. All targets
// store their rows top down (screen row 0 is texture row 0), so a target is
// sampled exactly like a picture loaded from a file, and ReadTargetPixels
// needs no flip. A 3D pass drawing into a target must therefore flip y in its
// projection (and with it the winding of front faces).
//
// Pictures are kept with premultiplied alpha, colour-keyed texels being
// (0, 0, 0, 0): bilinear filtering then never bleeds the key colour into the
// edges. A draw without the colour key adds the key colour back in the
// shader where the texels were keyed, which reproduces the original picture.
//
// 2D draws are batched: sprites, text and the pieces of shapes are all quads,
// and consecutive quads with the same texture, blend function, colour-key
// use, clip and filter go into one draw call. Brightness and opacity travel
// in the vertices. The batch is flushed when any of these changes, and before
// a target switch, a copy, a read-back, a present or a 3D pass (FlushBatch).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/shape_geometry.h"

class FontLibrary;

class GlRender : public RenderBackend {
 public:
  GlRender();
  ~GlRender() override;

  bool Start(int width, int height) override;
  void Stop() override;
  int CreateTexture(const ImagePixels& pixels) override;
  int CreateRenderTarget(int width, int height) override;
  void DestroyTexture(int id) override;
  void SetTarget(int id) override;
  void Clear() override;
  void DrawSprite(const SpriteDraw& sprite, const KitDrawState& state) override;
  void DrawShape(const ShapeDraw& shape, const KitDrawState& state) override;
  void CopyTargetToTexture(int x1, int y1, int x2, int y2, int texture) override;
  bool ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) override;
  void Present() override;
  int CreateFont(const std::wstring& face, int size, int thickness, int fontType, int edgeSize,
                 bool italic) override;
  void DestroyFont(int id) override;
  void DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t edgeColor,
                const KitDrawState& state) override;
  int TextWidth(int font, const std::wstring& text) override;

  // For a 3D pass between 2D draws: sends the pending 2D batch, so that what
  // follows lands on top of it. The current target stays bound.
  void FlushBatch();
  // The current draw target's framebuffer (colour and depth) and size, with
  // the 2D batch sent. A 3D pass draws into it with any GL state it likes:
  // the next 2D draw sets all of its own state again. False before start.
  bool CurrentTarget(unsigned* framebuffer, int* width, int* height);
  // The GL texture of a picture or target, for a 3D pass to sample, and the
  // colour its keyed texels had; 0 for an unknown id or the current target.
  unsigned TextureObject(int id, float keyColor[3]);
  // Waits until the GPU has finished every command (benchmarks).
  void Finish();
  // Number of draw calls sent since start (tests check batching with it).
  long DrawCallCount() const { return drawCalls_; }
  int TextCacheSize() const { return static_cast<int>(textCache_.size()); }

 private:
  struct Texture {
    bool live = false;
    bool target = false;
    bool internal = false;   // owned by the backend (text cache, white texel)
    int width = 0, height = 0;
    GLuint texture = 0, framebuffer = 0, depth = 0;
    float keyR = 0, keyG = 0, keyB = 0;  // the colour keyed texels had
  };
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  // What a draw call is made under; a change flushes the batch.
  struct BatchKey {
    int texture = -1;
    bool additive = false;
    bool opaque = false;     // colour key off: keyed texels show the key colour
    bool clipOn = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int filter = FILTER_NEAREST;
    bool operator==(const BatchKey& o) const;
  };
  struct CachedText {
    int texture = -1;
    int offsetX = 0, offsetY = 0;
    size_t bytes = 0;
    std::list<std::string>::iterator lruPos;
  };

  struct Program {
    GLuint id = 0;
    GLint transform = -1, keyColor = -1;
  };
  bool CreatePrograms();
  int NewTextureSlot();
  // A live slot holding a picture of premultiplied texels.
  int NewPicture(int width, int height, const uint8_t* premultiplied, bool internal);
  // A target slot (texture, depth, framebuffer), cleared; -1 on failure.
  int NewTarget(int width, int height, bool internal);
  bool AttachFramebuffer(Texture& slot);
  void ClearBoundTarget();
  void ReleaseSlot(Texture& slot);
  Texture* Find(int id);
  void BindTarget(int id);
  void EnsureBackBuffer();
  BatchKey KeyFor(int texture, bool opaque, const KitDrawState& state) const;
  void Begin(const BatchKey& key);
  void AddQuad(const float cx[4], const float cy[4], const float u[4], const float v[4], const uint8_t rgba[4]);
  void ApplyKey(const BatchKey& key);
  void PresentToWindow();
  int TextTexture(int font, const std::wstring& text, uint32_t color, uint32_t edgeColor, int* offsetX,
                  int* offsetY);
  void TrimTextCache();

  void* context_ = nullptr;  // SDL_GLContext
  bool started_ = false;
  std::vector<Texture> textures_;
  std::vector<int> freeSlots_;
  int backBuffer_ = -1;      // slot of the back buffer's framebuffer
  int whiteTexel_ = -1;      // slot of the 1x1 white texture shapes use
  int target_ = KIT_BACK_BUFFER;
  Program programs_[2];      // colour key on, colour key off
  float transformX_ = 1, transformY_ = 1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint samplers_[2] = {0, 0};
  std::vector<Vertex> vertices_;
  std::vector<ShapeQuad> shapeQuads_;
  BatchKey batchKey_;
  bool batchOpen_ = false;
  long drawCalls_ = 0;

  std::unique_ptr<FontLibrary> fonts_;
  std::unordered_map<std::string, CachedText> textCache_;
  std::list<std::string> textLru_;   // most recently used first
  std::string textKey_;              // the key of the text being drawn
  size_t textCacheBytes_ = 0;
};
