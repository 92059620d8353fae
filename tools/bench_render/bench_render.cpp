// Frame cost of bullet-heavy scenes through the real picture backend: each
// iteration draws one frame of rotated 32x32 sprites into the 800x600 target
// and waits for the GPU (glFinish), so the time is the whole frame's.
//
//   SDL_VIDEODRIVER=offscreen ./bench_render
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "archive/archive_manager.h"
#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_backends.h"

namespace {

int gTarget = -1;
int gBullet = -1;

// A round bullet with a colour-keyed surround, like the game's bullet sheets.
int MakeBulletTexture() {
  ImagePixels pixels;
  pixels.width = pixels.height = 32;
  pixels.rgba.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &pixels.rgba[size_t(y * 32 + x) * 4];
      const float dx = x - 15.5f, dy = y - 15.5f;
      const bool inside = dx * dx + dy * dy < 15.0f * 15.0f;
      p[0] = inside ? 255 : 32;
      p[1] = inside ? uint8_t(128 + x * 4) : 144;
      p[2] = inside ? uint8_t(64 + y * 4) : 144;
      p[3] = inside ? 255 : 0;
    }
  }
  return GetRenderBackend()->CreateTexture(pixels);
}

bool StartKit() {
  InstallSdlBackends();
  SetScreenMode(800, 600, 32, 60);
  InstallArchiveAccessHooks();
  if (InitializeKit() != 0) return false;
  gTarget = CreateOffscreenImage(800, 600, 0);
  SetDrawTarget(gTarget);
  SetFilterMode(FILTER_BILINEAR);
  gBullet = MakeBulletTexture();
  return gTarget != -1 && gBullet != -1;
}

// One frame: clear, then `count` bullets spread over the field, each turned.
void DrawFrame(int count, int blendMode, int filter, int frame) {
  RenderBackend* render = GetRenderBackend();
  ClearScreen();
  KitDrawState state;
  state.blendMode = blendMode;
  state.blendValue = blendMode == BLEND_ALPHA ? 192 : 160;
  state.filterMode = filter;
  state.clipOn = true;
  state.clipX1 = 150;
  state.clipX2 = 650;
  state.clipY2 = 600;
  SpriteDraw sprite;
  sprite.texture = gBullet;
  sprite.srcW = sprite.srcH = 32;
  for (int i = 0; i < count; ++i) {
    const float cx = 150.0f + float((i * 37 + frame) % 500), cy = float((i * 53 + frame * 3) % 600);
    const float angle = i * 0.05f + frame * 0.02f, c = std::cos(angle) * 16.0f, s = std::sin(angle) * 16.0f;
    const float lx[4] = {-1, 1, 1, -1}, ly[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      sprite.cornerX[k] = cx + lx[k] * c - ly[k] * s;
      sprite.cornerY[k] = cy + lx[k] * s + ly[k] * c;
    }
    render->DrawSprite(sprite, state);
  }
  SdlRenderBackend()->Finish();
}

void BM_AlphaSprites(benchmark::State& state) {
  int frame = 0;
  for (auto _ : state)
    DrawFrame(static_cast<int>(state.range(0)), BLEND_ALPHA, static_cast<int>(state.range(1)), frame++);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_AdditiveSprites(benchmark::State& state) {
  int frame = 0;
  for (auto _ : state)
    DrawFrame(static_cast<int>(state.range(0)), BLEND_ADD, static_cast<int>(state.range(1)), frame++);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same frame through the kit's draw calls (handle lookup, corner maths).
void BM_KitRotatedSprites(benchmark::State& state) {
  int image = CreateBlankImage(32, 32, 0);
  SetBlendMode(BLEND_ALPHA, 192);
  int frame = 0;
  for (auto _ : state) {
    ClearScreen();
    for (int i = 0; i < state.range(0); ++i) {
      DrawImageRotatedF(150.0f + float((i * 37 + frame) % 500), float((i * 53) % 600), 1.0, i * 0.05, image, 1);
    }
    SdlRenderBackend()->Finish();
    ++frame;
  }
  SetBlendMode(BLEND_NONE, 255);
  DeleteHandle(image);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Arguments: sprite count, filter (1 bilinear as the game sets it, 0 nearest).
BENCHMARK(BM_AlphaSprites)->Args({5000, FILTER_BILINEAR})->Args({5000, FILTER_NEAREST})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdditiveSprites)
    ->Args({2000, FILTER_BILINEAR})
    ->Args({2000, FILTER_NEAREST})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitRotatedSprites)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!StartKit()) {
    std::fprintf(stderr, "bench_render: no OpenGL 3.3 context\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShutdownKit();
  return 0;
}
