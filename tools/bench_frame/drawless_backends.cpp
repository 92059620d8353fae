/*
 * Wraps the real picture and 3D backends so that the game can run its frames without drawing
 * anything. Each wrapper forwards every call that makes, frees or measures something to the
 * backend it wraps, and turns every drawing call into a no-op. UseDrawlessBackends switches
 * between the wrappers and the real backends, and it can be called any number of times.
 */
#include "drawless_backends.h"

#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_backends.h"

namespace {

// Texture, target, font, pixel-read and text-width calls reach the real backend, so their ids and
// widths match a real run. Clear, draw, copy and present do nothing, so a pixel read returns
// whatever the real target last held.
class DrawlessRender : public RenderBackend {
 public:
  explicit DrawlessRender(RenderBackend* real) : real_(real) {}
  bool Start(int width, int height) override { return real_->Start(width, height); }
  void Stop() override { real_->Stop(); }
  int CreateTexture(const ImagePixels& pixels) override { return real_->CreateTexture(pixels); }
  int CreateRenderTarget(int width, int height) override { return real_->CreateRenderTarget(width, height); }
  void DestroyTexture(int id) override { real_->DestroyTexture(id); }
  void SetTarget(int id) override { real_->SetTarget(id); }
  void Clear() override {}
  void DrawSprite(const SpriteDraw&, const KitDrawState&) override {}
  void DrawShape(const ShapeDraw&, const KitDrawState&) override {}
  void CopyTargetToTexture(int, int, int, int, int) override {}
  bool ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) override {
    return real_->ReadTargetPixels(x1, y1, x2, y2, out);
  }
  void Present() override {}
  int CreateFont(const std::wstring& face, int size, int thickness, int fontType, int edgeSize, bool italic) override {
    return real_->CreateFont(face, size, thickness, fontType, edgeSize, italic);
  }
  void DestroyFont(int id) override { real_->DestroyFont(id); }
  void DrawText(int, int, int, const std::wstring&, uint32_t, uint32_t, const KitDrawState&) override {}
  int TextWidth(int font, const std::wstring& text) override { return real_->TextWidth(font, text); }

 private:
  RenderBackend* real_;
};

class Drawless3D : public Render3DBackend {
 public:
  explicit Drawless3D(Render3DBackend* real) : real_(real) {}
  void Stop() override { real_->Stop(); }
  int CreateModel(const ModelGeometry& geometry) override { return real_->CreateModel(geometry); }
  void DestroyModel(int id) override { real_->DestroyModel(id); }
  // Both drawing calls are dropped, while models are still made and freed by the real 3D backend.
  void DrawModel(const ModelDraw&, const Kit3DState&, const Kit3DView&, const KitDrawState&) override {}
  void DrawTriangles(const KitVertex3D*, int, int, bool, bool, const Kit3DState&, const Kit3DView&,
                     const KitDrawState&) override {}

 private:
  Render3DBackend* real_;
};

}  // namespace

void UseDrawlessBackends(bool drawless) {
  // These statics are made on the first call only. real3D is fetched before anything below
  // installs a wrapper, so every later call still restores the real 3D backend and never the
  // wrapper itself.
  static Render3DBackend* real3D = GetRender3DBackend();
  static DrawlessRender render(SdlRenderBackend());
  static Drawless3D render3D(real3D);
  InstallBackends(drawless ? static_cast<RenderBackend*>(&render) : SdlRenderBackend(), nullptr, nullptr);
  InstallRender3DBackend(drawless ? static_cast<Render3DBackend*>(&render3D) : real3D);
}
