#include "platform/sdl/gl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/shape_geometry.h"

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uTransform;  // pixels to clip space: scale xy, offset zw
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos * uTransform.xy + uTransform.zw, 0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Texels are premultiplied, and so is vColor: the brightness (times a shape's
// colour) scaled by the opacity or additive strength in a. The plain shader
// is the simplest textured one, which software rasterizers run fastest.
const char* const kKeyedFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
  outColor = texture(uTexture, vUv) * vColor;
}
)";

// The colour key off: keyed texels show the colour they had.
const char* const kOpaqueFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uKeyColor;
out vec4 outColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  outColor = vec4(t.rgb + (1.0 - t.a) * uKeyColor, 1.0) * vColor;
}
)";

// Shapes: their one white texel would multiply the colour by one.
const char* const kShapeFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = vColor;
}
)";

// Large enough for the bullets of a busy frame in one call.
constexpr size_t kMaxBatchQuads = 16384;
// Waiting batches before they are sent anyway; cells of the overlap grid.
constexpr int kMaxPendingBatches = 512;
constexpr int kCellSize = 16;
// Quads smaller than this (in square pixels) blend even where they could
// replace: the blend costs them less than the extra draw call would.
constexpr float kMinReplacingArea = 64 * 64;
// Pictures are split into tiles of this many texels square for drawing
// texel on pixel; smaller pictures are drawn whole.
constexpr int kTileSize = 32;
constexpr int kMinTiledSize = 2 * kTileSize;
enum TileKind : uint8_t { TILE_CLEAR, TILE_SOLID, TILE_MIXED };
// The stream buffer holds a few frames' batches before it is orphaned. It
// starts small (the rasterizer clears a new store, which costs the start-up
// for every byte) and doubles at each renewal up to the largest size, which
// holds four of the busiest frames' vertices: a software rasterizer keeps
// the whole store resident, and a larger one only renews less often.
constexpr size_t kFirstStreamBytes = 256u << 10;
constexpr size_t kMaxStreamBytes = 1u << 20;
// The text cache keeps at most this many strings and texels.
constexpr size_t kTextCacheEntries = 512;
constexpr size_t kTextCacheBytes = 32u << 20;

// An RGBA8 texture without mipmaps; `texels` may be null (a target's).
GLuint UploadTexture(int width, int height, const uint8_t* texels) {
  GLuint texture = 0;
  gGl.GenTextures(1, &texture);
  gGl.BindTexture(GL_TEXTURE_2D, texture);
  gGl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  return texture;
}

uint8_t ToByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

// Premultiplied copy; the key colour is what the keyed texels held, and
// `opaque` whether every texel is.
std::vector<uint8_t> Premultiply(const ImagePixels& pixels, float key[3], bool* opaque) {
  std::vector<uint8_t> out(pixels.rgba.size());
  bool keyFound = false;
  key[0] = key[1] = key[2] = 0;
  *opaque = true;
  for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
    const unsigned a = pixels.rgba[i + 3];
    if (a != 255) *opaque = false;
    if (a == 0 && !keyFound) {
      keyFound = true;
      for (int c = 0; c < 3; ++c) key[c] = pixels.rgba[i + c] / 255.0f;
    }
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>((pixels.rgba[i + c] * a + 127) / 255);
    out[i + 3] = static_cast<uint8_t>(a);
  }
  return out;
}

// The kind of each tile of a picture's texels (rows of `columns`), or
// nothing where every tile is mixed or the picture is small.
std::vector<uint8_t> ClassifyTiles(const uint8_t* rgba, int width, int height, int* columns) {
  *columns = (width + kTileSize - 1) / kTileSize;
  const int rows = (height + kTileSize - 1) / kTileSize;
  if (width < kMinTiledSize || height < kMinTiledSize) return {};
  std::vector<uint8_t> tiles(size_t(*columns) * rows, TILE_MIXED);
  bool useful = false;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < *columns; ++column) {
      bool anyVisible = false, allOpaque = true;
      for (int y = row * kTileSize; y < std::min(height, (row + 1) * kTileSize); ++y) {
        for (int x = column * kTileSize; x < std::min(width, (column + 1) * kTileSize); ++x) {
          const uint8_t a = rgba[(size_t(y) * width + x) * 4 + 3];
          anyVisible |= a != 0;
          allOpaque &= a == 255;
        }
      }
      const uint8_t kind = !anyVisible ? TILE_CLEAR : (allOpaque ? TILE_SOLID : TILE_MIXED);
      tiles[size_t(row) * *columns + column] = kind;
      useful |= kind != TILE_MIXED;
    }
  }
  if (!useful) tiles.clear();
  return tiles;
}

// A window of 8 bits per colour and no alpha: a copy of a target's texels
// leaves in it what the unblended opaque shader would write.
bool WindowTakesCopies() {
  int red = 0, green = 0, blue = 0, alpha = -1;
  if (SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red) != 0 || SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green) != 0 ||
      SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue) != 0 || SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alpha) != 0) {
    return false;
  }
  return red == 8 && green == 8 && blue == 8 && alpha == 0;
}

}  // namespace

bool GlRender::BatchKey::operator==(const BatchKey& o) const {
  return texture == o.texture && additive == o.additive && opaque == o.opaque && replaces == o.replaces &&
         clipOn == o.clipOn && filter == o.filter &&
         (!clipOn || (clipX == o.clipX && clipY == o.clipY && clipW == o.clipW && clipH == o.clipH));
}

GlRender::GlRender() : fonts_(new FontLibrary()) {}

GlRender::~GlRender() { Stop(); }

bool GlRender::Start(int width, int height) {
  if (started_) return true;
  SdlWindowState& screen = SdlWindow();
  if (!screen.window) return false;
  if (screen.screenWidth <= 0 || screen.screenHeight <= 0) {
    screen.screenWidth = width;
    screen.screenHeight = height;
  }
  // Fontconfig starts on a worker while the context and shaders are made.
  fonts_->Start();
  SDL_GLContext context = SDL_GL_CreateContext(screen.window);
  if (!context) {
    std::fprintf(stderr, "picture: no OpenGL 3.3 context: %s\n", SDL_GetError());
    return false;
  }
  context_ = context;
  const char* missing = nullptr;
  if (SDL_GL_MakeCurrent(screen.window, context) != 0 || !LoadGlApi(&missing) || !CreatePrograms()) {
    std::fprintf(stderr, "picture: OpenGL unusable (%s)\n", missing ? missing : SDL_GetError());
    SDL_GL_DeleteContext(context);
    context_ = nullptr;
    return false;
  }
  // The game paces its frames itself and expects a present to wait for the
  // display; where there is no vertical sync this simply does nothing.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);

  gGl.GenVertexArrays(1, &vao_);
  gGl.BindVertexArray(vao_);
  gGl.GenBuffers(1, &vbo_);
  gGl.GenBuffers(1, &ibo_);
  gGl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Everything 2D is drawn as quads: one index pattern serves every batch.
  std::vector<uint32_t> indices(kMaxBatchQuads * 6);
  for (uint32_t q = 0; q < kMaxBatchQuads; ++q) {
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) indices[q * 6 + k] = q * 4 + order[k];
  }
  gGl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  streamBytes_ = kFirstStreamBytes;
  gGl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamBytes_), nullptr, GL_STREAM_DRAW);
  streamOffset_ = 0;
  gGl.EnableVertexAttribArray(0);
  gGl.EnableVertexAttribArray(1);
  gGl.EnableVertexAttribArray(2);
  gGl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  gGl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  gGl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
  gGl.GenSamplers(2, samplers_);
  for (int i = 0; i < 2; ++i) {
    const GLint filter = i == FILTER_BILINEAR ? GL_LINEAR : GL_NEAREST;
    gGl.SamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
    gGl.SamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
    gGl.SamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGl.SamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  gGl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gGl.Disable(GL_DEPTH_TEST);
  gGl.Disable(GL_CULL_FACE);
  gGl.Enable(GL_BLEND);
  gGl.BlendEquation(GL_FUNC_ADD);
  staging_.reserve(kMaxBatchQuads * 4);

  textures_.assign(1, Texture());  // id 0 stays unused
  started_ = true;
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexel_ = NewPicture(1, 1, white, true);
  textures_[whiteTexel_].opaque = true;
  target_ = KIT_BACK_BUFFER;
  windowTakesCopies_ = WindowTakesCopies();
  EnsureBackBuffer();
  backInWindow_ = WindowFitsBackBuffer();
  ForgetState();
  BindTarget(KIT_BACK_BUFFER);
  Clear();
  return true;
}

bool GlRender::CreatePrograms() {
  const char* const fragments[PROGRAM_COUNT] = {kKeyedFragmentShader, kOpaqueFragmentShader, kShapeFragmentShader};
  for (int i = 0; i < PROGRAM_COUNT; ++i) {
    Program& program = programs_[i];
    program.id = BuildGlProgram(kVertexShader, fragments[i], "picture");
    if (!program.id) return false;
    gGl.UseProgram(program.id);
    gGl.Uniform1i(gGl.GetUniformLocation(program.id, "uTexture"), 0);
    program.transform = gGl.GetUniformLocation(program.id, "uTransform");
    program.keyColor = gGl.GetUniformLocation(program.id, "uKeyColor");
  }
  return true;
}

void GlRender::Stop() {
  if (!started_) return;
  pending_.clear();
  pendingCount_ = 0;
  clearPending_ = tracking_ = flushClipOn_ = false;
  queued_.clear();
  queuedBatch_.clear();
  textCache_.clear();
  textLru_.clear();
  textCacheBytes_ = 0;
  fonts_->Stop();
  for (Texture& slot : textures_) ReleaseSlot(slot);
  textures_.clear();
  freeSlots_.clear();
  backBuffer_ = whiteTexel_ = -1;
  backInWindow_ = false;
  sent_ = SentState();
  streamOffset_ = 0;
  gGl.DeleteSamplers(2, samplers_);
  gGl.DeleteBuffers(1, &vbo_);
  gGl.DeleteBuffers(1, &ibo_);
  gGl.DeleteVertexArrays(1, &vao_);
  for (Program& program : programs_) {
    gGl.DeleteProgram(program.id);
    program = Program();
  }
  vao_ = vbo_ = ibo_ = 0;
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  started_ = false;
}

// ---- textures and targets ---------------------------------------------------

int GlRender::NewTextureSlot() {
  if (!freeSlots_.empty()) {
    int id = freeSlots_.back();
    freeSlots_.pop_back();
    return id;
  }
  textures_.emplace_back();
  return static_cast<int>(textures_.size()) - 1;
}

GlRender::Texture* GlRender::Find(int id) {
  if (id <= 0 || id >= static_cast<int>(textures_.size()) || !textures_[id].live) return nullptr;
  return &textures_[id];
}

int GlRender::CreateTexture(const ImagePixels& pixels) {
  if (!started_ || pixels.width <= 0 || pixels.height <= 0 ||
      pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
    return -1;
  }
  float key[3];
  bool opaque = false;
  std::vector<uint8_t> texels = Premultiply(pixels, key, &opaque);
  const int id = NewPicture(pixels.width, pixels.height, texels.data(), false);
  Texture& slot = textures_[id];
  slot.opaque = opaque;
  if (!opaque) slot.tiles = ClassifyTiles(texels.data(), pixels.width, pixels.height, &slot.tileColumns);
  slot.keyR = key[0];
  slot.keyG = key[1];
  slot.keyB = key[2];
  return id;
}

int GlRender::NewPicture(int width, int height, const uint8_t* premultiplied, bool internal) {
  const int id = NewTextureSlot();
  Texture& slot = textures_[id];
  slot = Texture();
  slot.live = true;
  slot.internal = internal;
  slot.width = width;
  slot.height = height;
  slot.texture = UploadTexture(width, height, premultiplied);
  slot.stamp = ++stamps_;
  sent_.texture = slot.texture;  // left bound by the upload
  if (premultiplied) {
    ++textureUploads_;
    textureBytes_ += 4LL * width * height;
  }
  return id;
}

// Software rasterizers take a much slower path for every draw into a
// framebuffer with depth, even with the depth test off: the depth is attached
// only while a 3D pass draws (AttachDepth), and made at the first one, so
// that a target never drawn in 3D (the menus' and the logos') costs no memory
// for it.
bool GlRender::AttachFramebuffer(Texture& slot) {
  gGl.GenFramebuffers(1, &slot.framebuffer);
  gGl.BindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  gGl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
  bool complete = gGl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) ClearBoundTarget();  // a new target starts black and opaque
  slot.depthAttached = false;
  slot.depthStale = true;  // cleared like the colour, once it exists
  return complete;
}

void GlRender::AttachDepth(Texture& slot) {
  if (slot.depthAttached || !slot.framebuffer) return;
  ForgetState();
  if (!slot.depth) {
    gGl.GenRenderbuffers(1, &slot.depth);
    gGl.BindRenderbuffer(GL_RENDERBUFFER, slot.depth);
    gGl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, slot.width, slot.height);
  }
  gGl.BindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  gGl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, slot.depth);
  slot.depthAttached = true;
  if (slot.depthStale) {
    // The target was cleared since the depth was last attached.
    gGl.Disable(GL_SCISSOR_TEST);
    gGl.ClearDepth(1.0);
    gGl.DepthMask(GL_TRUE);
    gGl.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    slot.depthStale = false;
  }
}

void GlRender::DetachDepth(Texture& slot) {
  if (!slot.depthAttached) return;
  ForgetState();
  gGl.BindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  gGl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  slot.depthAttached = false;
}

int GlRender::NewTarget(int width, int height, bool internal) {
  const int id = NewPicture(width, height, nullptr, internal);
  Texture& slot = textures_[id];
  slot.target = true;
  if (AttachFramebuffer(slot)) return id;
  ReleaseSlot(slot);
  freeSlots_.push_back(id);
  return -1;
}

void GlRender::StoreBackBuffer(Texture& slot) {
  slot.texture = UploadTexture(slot.width, slot.height, nullptr);
  AttachFramebuffer(slot);
  // Whatever was known to be bound (a flush may be under way) is not any more.
  sent_ = SentState();
}

void GlRender::ClearBoundTarget() {
  ForgetState();
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.ClearColor(0, 0, 0, 1);
  gGl.ClearDepth(1.0);
  gGl.DepthMask(GL_TRUE);
  gGl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

int GlRender::CreateRenderTarget(int width, int height) {
  if (!started_ || width <= 0 || height <= 0) return -1;
  FlushBatch();
  const int id = NewTarget(width, height, false);
  BindTarget(target_);
  return id;
}

void GlRender::ReleaseSlot(Texture& slot) {
  if (!slot.live) return;
  // GL hands the names out again: none may stay in what is known as bound.
  ForgetState();
  if (slot.framebuffer) gGl.DeleteFramebuffers(1, &slot.framebuffer);
  if (slot.depth) gGl.DeleteRenderbuffers(1, &slot.depth);
  if (slot.texture) gGl.DeleteTextures(1, &slot.texture);
  slot = Texture();
}

void GlRender::DestroyTexture(int id) {
  Texture* slot = Find(id);
  if (!slot || id == backBuffer_ || id == whiteTexel_) return;
  if (PendingUses(id)) FlushBatch();
  if (id == target_) {
    FlushBatch();
    target_ = KIT_BACK_BUFFER;
    BindTarget(target_);
  }
  ReleaseSlot(*slot);
  freeSlots_.push_back(id);
}

// The back buffer follows the screen mode: a size change makes a new one. Its
// texture and framebuffer wait until it is drawn outside the window
// (StoreBackBuffer): while the window has its size, most runs never need them.
void GlRender::EnsureBackBuffer() {
  const SdlWindowState& screen = SdlWindow();
  Texture* current = Find(backBuffer_);
  if (current && current->width == screen.screenWidth && current->height == screen.screenHeight) return;
  if (current) {
    ReleaseSlot(*current);
    freeSlots_.push_back(backBuffer_);
  }
  backBuffer_ = NewTextureSlot();
  Texture& slot = textures_[backBuffer_];
  slot = Texture();
  slot.live = slot.target = slot.internal = true;
  slot.width = std::max(1, screen.screenWidth);
  slot.height = std::max(1, screen.screenHeight);
}

void GlRender::BindTarget(int id) {
  if (id == KIT_BACK_BUFFER) EnsureBackBuffer();
  Texture* slot = Find(id == KIT_BACK_BUFFER ? backBuffer_ : id);
  if (!slot || !slot->target) return;
  boundIsWindow_ = id == KIT_BACK_BUFFER && backInWindow_;
  if (!boundIsWindow_ && !slot->framebuffer) StoreBackBuffer(*slot);
  const GLuint framebuffer = boundIsWindow_ ? 0 : slot->framebuffer;
  if (!sent_.known || sent_.framebuffer != framebuffer) gGl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (!sent_.known || sent_.viewportW != slot->width || sent_.viewportH != slot->height) {
    gGl.Viewport(0, 0, slot->width, slot->height);
  }
  sent_.framebuffer = framebuffer;
  sent_.viewportW = slot->width;
  sent_.viewportH = slot->height;
  boundHeight_ = slot->height;
  // Targets store rows top down: screen y 0 is framebuffer row 0. The
  // window's rows run bottom up.
  transformX_ = 2.0f / slot->width;
  transformY_ = boundIsWindow_ ? -2.0f / slot->height : 2.0f / slot->height;
  transformOffsetY_ = boundIsWindow_ ? 1.0f : -1.0f;
}

bool GlRender::WindowFitsBackBuffer() {
  const SdlWindowState& screen = SdlWindow();
  const Texture* back = Find(backBuffer_);
  if (!screen.window || !back) return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(screen.window, &w, &h);
  return w == back->width && h == back->height;
}

void GlRender::BackBufferToFramebuffer() {
  if (!backInWindow_ || target_ != KIT_BACK_BUFFER) return;
  FlushBatch();
  Texture* back = Find(backBuffer_);
  if (!back) return;
  if (!back->framebuffer) StoreBackBuffer(*back);
  ForgetState();
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, back->framebuffer);
  gGl.BlitFramebuffer(0, 0, back->width, back->height, 0, back->height, back->width, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  backInWindow_ = false;
  Overwritten(*back);
  BindTarget(target_);
}

void GlRender::SetTarget(int id) {
  if (!started_) return;
  FlushBatch();
  Texture* slot = id == KIT_BACK_BUFFER ? nullptr : Find(id);
  if (id != KIT_BACK_BUFFER && (!slot || !slot->target)) return;
  target_ = id;
  BindTarget(target_);
}

void GlRender::Clear() {
  if (!started_) return;
  // The clear overwrites every pixel the waiting batches would draw.
  DropPending();
  Texture* slot = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  if (slot && target_ != KIT_BACK_BUFFER && !slot->depthAttached) {
    // Made by the flush, which starts the frame that the waiting quads
    // then hold whole.
    clearPending_ = true;
    tracking_ = true;
    slot->depthStale = true;
    return;
  }
  BindTarget(target_);
  ClearBoundTarget();
  tracking_ = false;
  if (!slot) return;
  Overwritten(*slot);
  // A detached depth (and the window's, which has none) is cleared when a 3D
  // pass attaches it.
  if (!slot->depthAttached || boundIsWindow_) slot->depthStale = true;
}

// ---- batching -------------------------------------------------------------------

namespace {
// Drawn without blending, an opaque texel gives the colour the blend would.
bool FullOpacity(const KitDrawState& state) {
  return state.blendMode == BLEND_NONE || (state.blendMode == BLEND_ALPHA && state.blendValue >= 255);
}
}  // namespace

GlRender::BatchKey GlRender::KeyFor(int texture, bool opaque, const KitDrawState& state) const {
  BatchKey key;
  key.texture = texture;
  key.additive = state.blendMode == BLEND_ADD;
  const Texture* slot = texture > 0 && texture < static_cast<int>(textures_.size()) ? &textures_[texture] : nullptr;
  // A picture without a transparent texel gives the same colour through the
  // plain shader, which the rasterizer runs several times faster.
  key.opaque = opaque && !(slot && slot->opaque);
  // Where the shader writes alpha 1 (the colour key off or a picture without
  // any transparent texel, at full opacity) the blend would give the colour
  // drawn, at the cost of reading the target: it is left off.
  key.replaces = FullOpacity(state) && (opaque || (slot && slot->opaque));
  key.filter = state.filterMode == FILTER_BILINEAR ? FILTER_BILINEAR : FILTER_NEAREST;
  key.clipOn = state.clipOn;
  if (state.clipOn) {
    key.clipX = std::max(0, std::min(state.clipX1, state.clipX2));
    key.clipY = std::max(0, std::min(state.clipY1, state.clipY2));
    key.clipW = std::max(0, std::max(state.clipX1, state.clipX2) - key.clipX);
    key.clipH = std::max(0, std::max(state.clipY1, state.clipY2) - key.clipY);
  }
  return key;
}

bool GlRender::PendingUses(int texture) const {
  for (int i = 0; i < pendingCount_; ++i) {
    if (pending_[i].key.texture == texture) return true;
  }
  return false;
}

int GlRender::BatchFor(const BatchKey& key, int cellX0, int cellY0, int cellX1, int cellY1) {
  if (pendingCount_ > 0 && pending_[pendingCount_ - 1].key == key) return pendingCount_ - 1;
  int latest = pendingCount_ - 1;
  while (latest >= 0 && !(pending_[latest].key == key)) --latest;
  if (latest >= 0) {
    // Joins it only when no later batch touches the quad's cells.
    bool clear = true;
    for (int y = cellY0; y <= cellY1 && clear; ++y) {
      const uint16_t* row = &cells_[size_t(y) * cellColumns_];
      for (int x = cellX0; x <= cellX1; ++x) {
        if (row[x] > latest + 1) {
          clear = false;
          break;
        }
      }
    }
    if (clear) return latest;
  }
  if (pendingCount_ >= kMaxPendingBatches) return -1;
  if (pendingCount_ == static_cast<int>(pending_.size())) pending_.emplace_back();
  pending_[pendingCount_].key = key;
  pending_[pendingCount_].quads = 0;
  return pendingCount_++;
}

namespace {
// Blended with nothing to add (a faded-out draw): every pixel stays as it is.
bool LeavesTarget(bool replaces, bool additive, const uint8_t rgba[4]) {
  return !replaces && rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0 && (additive || rgba[3] == 0);
}

// An axis-aligned rectangle over the whole width x height target.
bool CoversTarget(const float cx[4], const float cy[4], int width, int height) {
  const bool upright = cx[0] == cx[3] && cx[1] == cx[2] && cy[0] == cy[1] && cy[2] == cy[3];
  const bool turned = cx[0] == cx[1] && cx[2] == cx[3] && cy[0] == cy[3] && cy[1] == cy[2];
  if (!upright && !turned) return false;
  const float minX = std::min(cx[0], cx[2]), maxX = std::max(cx[0], cx[2]);
  const float minY = std::min(cy[0], cy[2]), maxY = std::max(cy[0], cy[2]);
  return minX <= 0 && minY <= 0 && maxX >= width && maxY >= height;
}
}  // namespace

void GlRender::DropPending() {
  pendingCount_ = 0;
  queued_.clear();
  queuedBatch_.clear();
}

void GlRender::AddQuad(const BatchKey& drawKey, const float cx[4], const float cy[4], const float u[4],
                       const float v[4], const uint8_t rgba[4]) {
  if (LeavesTarget(drawKey.replaces, drawKey.additive, rgba)) return;
  const float minX = std::min({cx[0], cx[1], cx[2], cx[3]}), maxX = std::max({cx[0], cx[1], cx[2], cx[3]});
  const float minY = std::min({cy[0], cy[1], cy[2], cy[3]}), maxY = std::max({cy[0], cy[1], cy[2], cy[3]});
  if (drawKey.replaces) {
    // A quad that replaces every pixel of the target hides whatever waits
    // to be drawn under it, and starts a frame the waiting quads hold whole.
    const Texture* slot = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
    const bool clipped = drawKey.clipOn && slot &&
                         (drawKey.clipX > 0 || drawKey.clipY > 0 || drawKey.clipX + drawKey.clipW < slot->width ||
                          drawKey.clipY + drawKey.clipH < slot->height);
    if (slot && !clipped && CoversTarget(cx, cy, slot->width, slot->height)) {
      DropPending();
      tracking_ = target_ != KIT_BACK_BUFFER;
    }
  }
  if (queuedBatch_.size() >= kMaxBatchQuads) FlushBatch();
  if (pendingCount_ == 0) {
    // A fresh grid over the current target.
    const Texture* slot = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
    const int width = slot ? slot->width : 1, height = slot ? slot->height : 1;
    cellColumns_ = std::max(1, (width + kCellSize - 1) / kCellSize);
    cellRows_ = std::max(1, (height + kCellSize - 1) / kCellSize);
    cells_.assign(size_t(cellColumns_) * cellRows_, 0);
  }
  // Cells from the one left of the box to the one right of it; NaNs and
  // far-off corners end up on the grid's edges.
  auto cell = [](float value, int count) {
    const float c = std::floor(value / kCellSize);
    return !(c > 0) ? 0 : (c >= count - 1 ? count - 1 : static_cast<int>(c));
  };
  const int x0 = cell(minX - 1, cellColumns_), x1 = cell(maxX + 1, cellColumns_);
  const int y0 = cell(minY - 1, cellRows_), y1 = cell(maxY + 1, cellRows_);
  BatchKey key = drawKey;
  if (key.replaces && (maxX - minX) * (maxY - minY) < kMinReplacingArea) key.replaces = false;
  int batch = BatchFor(key, x0, y0, x1, y1);
  if (batch < 0) {
    FlushBatch();
    AddQuad(drawKey, cx, cy, u, v, rgba);
    return;
  }
  const uint16_t mark = static_cast<uint16_t>(batch + 1);
  for (int y = y0; y <= y1; ++y) {
    uint16_t* row = &cells_[size_t(y) * cellColumns_];
    for (int x = x0; x <= x1; ++x) row[x] = std::max(row[x], mark);
  }
  for (int i = 0; i < 4; ++i) queued_.push_back({cx[i], cy[i], u[i], v[i], rgba[0], rgba[1], rgba[2], rgba[3]});
  queuedBatch_.push_back(static_cast<uint16_t>(batch));
  ++pending_[batch].quads;
}

void GlRender::SortQueuedQuads() {
  size_t start = 0;
  for (int i = 0; i < pendingCount_; ++i) {
    pending_[i].fill = start;
    start += pending_[i].quads * 4;
  }
  staging_.resize(queued_.size());
  for (size_t quad = 0; quad < queuedBatch_.size(); ++quad) {
    size_t& fill = pending_[queuedBatch_[quad]].fill;
    std::copy_n(&queued_[quad * 4], 4, &staging_[fill]);
    fill += 4;
  }
}

void GlRender::ApplyKey(const BatchKey& key) {
  const Texture& slot = textures_[key.texture];
  // The shape program samples nothing: the bound picture can stay.
  const int programIndex = key.texture == whiteTexel_ ? PROGRAM_SHAPE : (key.opaque ? PROGRAM_OPAQUE : PROGRAM_KEYED);
  if (programIndex != PROGRAM_SHAPE && sent_.texture != slot.texture) {
    gGl.BindTexture(GL_TEXTURE_2D, slot.texture);
    sent_.texture = slot.texture;
  }
  if (programIndex != PROGRAM_SHAPE && sent_.filter != key.filter) {
    gGl.BindSampler(0, samplers_[key.filter]);
    sent_.filter = key.filter;
  }
  Program& program = programs_[programIndex];
  if (sent_.program != programIndex) {
    gGl.UseProgram(program.id);
    sent_.program = programIndex;
  }
  const float transform[3] = {transformX_, transformY_, transformOffsetY_};
  if (!std::equal(transform, transform + 3, program.sentTransform)) {
    gGl.Uniform4f(program.transform, transformX_, transformY_, -1.0f, transformOffsetY_);
    std::copy_n(transform, 3, program.sentTransform);
  }
  const float keyColor[3] = {slot.keyR, slot.keyG, slot.keyB};
  if (key.opaque && !std::equal(keyColor, keyColor + 3, program.sentKey)) {
    gGl.Uniform3f(program.keyColor, slot.keyR, slot.keyG, slot.keyB);
    std::copy_n(keyColor, 3, program.sentKey);
  }
  const int blend = key.replaces ? 0 : (key.additive ? 2 : 1);
  if (sent_.blend != blend) {
    if (blend == 0) gGl.Disable(GL_BLEND);
    if (blend != 0 && sent_.blend <= 0) gGl.Enable(GL_BLEND);
    if (blend == 2) {
      // Adds the colour; the target's alpha stays as it is.
      gGl.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else if (blend == 1) {
      gGl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    sent_.blend = blend;
  }
  PixelRect clip;
  if (DrawClip(key, &clip)) {
    SetScissor(clip);
  } else if (sent_.scissor) {
    gGl.Disable(GL_SCISSOR_TEST);
    sent_.scissor = false;
  }
}

bool GlRender::DrawClip(const BatchKey& key, PixelRect* clip) const {
  if (!key.clipOn && !flushClipOn_) return false;
  *clip = !key.clipOn ? flushClip_ : (flushClipOn_ ? Intersection(key.Clip(), flushClip_) : key.Clip());
  return true;
}

void GlRender::SetScissor(const PixelRect& clip) {
  // The window's rows run bottom up.
  const int w = std::max(0, clip.x1 - clip.x0), h = std::max(0, clip.y1 - clip.y0);
  const int y = boundIsWindow_ ? boundHeight_ - clip.y0 - h : clip.y0;
  if (!sent_.scissor) gGl.Enable(GL_SCISSOR_TEST);
  if (!sent_.scissor || sent_.scissorX != clip.x0 || sent_.scissorY != y || sent_.scissorW != w ||
      sent_.scissorH != h) {
    gGl.Scissor(clip.x0, y, w, h);
  }
  sent_.scissor = true;
  sent_.scissorX = clip.x0;
  sent_.scissorY = y;
  sent_.scissorW = w;
  sent_.scissorH = h;
}

void GlRender::RestoreState() {
  if (sent_.known) return;
  gGl.BindVertexArray(vao_);
  gGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gGl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gGl.Disable(GL_DEPTH_TEST);
  gGl.Disable(GL_STENCIL_TEST);
  gGl.DepthMask(GL_FALSE);
  gGl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gGl.Disable(GL_CULL_FACE);
  gGl.BlendEquation(GL_FUNC_ADD);
  gGl.ActiveTexture(GL_TEXTURE0);
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.Enable(GL_BLEND);
  sent_ = SentState();
  sent_.scissor = false;
  sent_.blend = -1;
  for (Program& program : programs_) {
    std::fill_n(program.sentTransform, 3, 0.0f);
    std::fill_n(program.sentKey, 3, -1.0f);
  }
  sent_.known = true;
  // The framebuffer and viewport are sent again by this.
  sent_.framebuffer = ~0u;
  BindTarget(target_);
}

void GlRender::DrawBatch(const BatchKey& key, size_t firstVertex, size_t vertexCount) {
  PixelRect clip;
  if (!Find(key.texture) || (DrawClip(key, &clip) && Area(clip) == 0)) return;
  ApplyKey(key);
  gGl.DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(vertexCount / 4 * 6), GL_UNSIGNED_INT, nullptr,
                             static_cast<GLint>(firstVertex));
  ++drawCalls_;
  NoteGlDraw();
}

void GlRender::FlushBatch() {
  if (!started_ || (pendingCount_ == 0 && !clearPending_)) return;
  Texture* slot = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  bool limited = false;
  if (slot) {
    DetachDepth(*slot);
    if (tracking_) {
      limited = ChangedRects(*slot, &changedRects_);
      RetainFrame(*slot);
      if (!limited || !changedRects_.empty()) slot->stamp = ++stamps_;
    } else {
      Overwritten(*slot);
    }
  }
  tracking_ = false;
  if (limited && changedRects_.empty()) {
    // The same frame again: the target already shows it.
    DropPending();
    clearPending_ = false;
    return;
  }
  if (!sent_.known) {
    RestoreState();
  } else {
    BindTarget(target_);
  }
  const size_t first = pendingCount_ > 0 ? UploadQueuedQuads(limited) : 0;
  if (!limited) {
    DrawPass(first, nullptr);
  } else {
    for (const PixelRect& rect : changedRects_) DrawPass(first, &rect);
  }
  clearPending_ = false;
  DropPending();
}

size_t GlRender::UploadQueuedQuads(bool boxes) {
  SortQueuedQuads();
  DropHiddenQuads();
  const size_t bytes = staging_.size() * sizeof(Vertex);
  if (streamOffset_ + bytes > streamBytes_) {
    // A fresh store: the draws still reading the old one keep it.
    streamBytes_ = std::max(std::min(streamBytes_ * 2, kMaxStreamBytes), bytes);
    gGl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamBytes_), nullptr, GL_STREAM_DRAW);
    streamOffset_ = 0;
  }
  gGl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(streamOffset_), static_cast<GLsizeiptr>(bytes),
                    staging_.data());
  vertexBytes_ += static_cast<long long>(bytes);
  const size_t first = streamOffset_ / sizeof(Vertex);
  streamOffset_ += bytes;
  if (boxes) {
    size_t quad = 0;
    for (int i = 0; i < pendingCount_; ++i) {
      PendingBatch& batch = pending_[i];
      batch.box = {0, 0, 0, 0};
      for (size_t end = quad + batch.quads; quad < end; ++quad) {
        PixelRect box;
        if (!QuadBounds(&staging_[quad * 4], &box)) box = {-1, -1, 1 << 20, 1 << 20};
        batch.box = Area(batch.box) == 0 ? box : Union(batch.box, box);
      }
    }
  }
  return first;
}

void GlRender::DrawPass(size_t firstVertex, const PixelRect* rect) {
  flushClipOn_ = rect != nullptr;
  if (rect) flushClip_ = *rect;
  if (clearPending_) {
    if (rect) {
      SetScissor(*rect);
    } else if (sent_.scissor) {
      gGl.Disable(GL_SCISSOR_TEST);
      sent_.scissor = false;
    }
    gGl.ClearColor(0, 0, 0, 1);
    gGl.Clear(GL_COLOR_BUFFER_BIT);
  }
  size_t first = firstVertex;
  for (int i = 0; i < pendingCount_; ++i) {
    const size_t count = pending_[i].quads * 4;
    if (count > 0 && (!rect || Area(Intersection(pending_[i].box, *rect)) > 0)) {
      DrawBatch(pending_[i].key, first, count);
    }
    first += count;
  }
  flushClipOn_ = false;
}

bool GlRender::CurrentTarget(unsigned* framebuffer, int* width, int* height) {
  Texture* slot = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  if (!started_ || !slot) return false;
  FlushBatch();
  BackBufferToFramebuffer();
  AttachDepth(*slot);
  Overwritten(*slot);
  // The 3D pass sets whatever it needs.
  ForgetState();
  if (framebuffer) *framebuffer = slot->framebuffer;
  if (width) *width = slot->width;
  if (height) *height = slot->height;
  return true;
}

unsigned GlRender::TextureObject(int id, float keyColor[3], bool* opaque) {
  Texture* slot = Find(id);
  if (!started_ || !slot || id == (target_ == KIT_BACK_BUFFER ? backBuffer_ : target_)) return 0;
  keyColor[0] = slot->keyR;
  keyColor[1] = slot->keyG;
  keyColor[2] = slot->keyB;
  if (opaque) *opaque = slot->opaque && !slot->target;
  return slot->texture;
}

void GlRender::Finish() {
  if (!started_) return;
  FlushBatch();
  gGl.Finish();
}

// ---- 2D drawing ---------------------------------------------------------------------

namespace {
// Brightness times an optional colour, premultiplied by the blend value (the
// opacity or additive strength), which also goes to alpha.
void DrawColor(const KitDrawState& state, uint32_t color, uint8_t rgba[4]) {
  const int factor = state.blendMode == BLEND_NONE ? 255 : std::max(0, std::min(255, state.blendValue));
  const int channels[3] = {int((color >> 16) & 255) * state.brightR, int((color >> 8) & 255) * state.brightG,
                           int(color & 255) * state.brightB};
  for (int c = 0; c < 3; ++c) rgba[c] = ToByte((channels[c] * factor + 255 * 255 / 2) / (255 * 255));
  rgba[3] = static_cast<uint8_t>(factor);
}

// A sprite drawn upright at its own size on whole pixels: every pixel's
// centre falls on a texel's centre, where bilinear filtering gives that
// texel alone, as nearest sampling does at a fraction of a software
// rasterizer's cost.
bool TexelsOnPixels(const SpriteDraw& sprite) {
  const float* x = sprite.cornerX;
  const float* y = sprite.cornerY;
  const bool upright = x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3];
  return upright && std::fabs(x[1] - x[0]) == std::fabs(sprite.srcW) &&
         std::fabs(y[2] - y[1]) == std::fabs(sprite.srcH) && IsWhole(x[0]) && IsWhole(x[1]) && IsWhole(y[0]) &&
         IsWhole(y[2]) && IsWhole(sprite.srcX) && IsWhole(sprite.srcY) && IsWhole(sprite.srcW) && IsWhole(sprite.srcH);
}
}  // namespace

void GlRender::DrawSprite(const SpriteDraw& sprite, const KitDrawState& state) {
  if (!started_) return;
  Texture* slot = Find(sprite.texture);
  if (!slot || sprite.texture == (target_ == KIT_BACK_BUFFER ? backBuffer_ : target_)) return;
  BatchKey key = KeyFor(sprite.texture, !sprite.useColorKey, state);
  const bool texelOnPixel = TexelsOnPixels(sprite);
  if (texelOnPixel) key.filter = FILTER_NEAREST;
  const float iw = 1.0f / slot->width, ih = 1.0f / slot->height;
  const float u0 = sprite.srcX * iw, u1 = (sprite.srcX + sprite.srcW) * iw;
  const float v0 = sprite.srcY * ih, v1 = (sprite.srcY + sprite.srcH) * ih;
  const float u[4] = {u0, u1, u1, u0};
  const float v[4] = {v0, v0, v1, v1};
  uint8_t rgba[4];
  DrawColor(state, 0xFFFFFF, rgba);
  if (CopyWholeTargetToWindow(sprite, key, rgba)) return;
  if (texelOnPixel && !key.opaque && !slot->tiles.empty() && DrawTiles(sprite, key, state, rgba)) return;
  AddQuad(key, sprite.cornerX, sprite.cornerY, u, v, rgba);
}

bool GlRender::DrawTiles(const SpriteDraw& sprite, const BatchKey& key, const KitDrawState& state,
                         const uint8_t rgba[4]) {
  const Texture& slot = textures_[sprite.texture];
  // Texel coordinates map onto the screen one to one, mirrored where the
  // source runs backwards.
  const float stepX = (sprite.cornerX[1] - sprite.cornerX[0]) / sprite.srcW;
  const float stepY = (sprite.cornerY[2] - sprite.cornerY[0]) / sprite.srcH;
  auto screenX = [&](int tx) { return sprite.cornerX[0] + (tx - sprite.srcX) * stepX; };
  auto screenY = [&](int ty) { return sprite.cornerY[0] + (ty - sprite.srcY) * stepY; };
  const int left = int(std::min(sprite.srcX, sprite.srcX + sprite.srcW));
  const int right = int(std::max(sprite.srcX, sprite.srcX + sprite.srcW));
  const int top = int(std::min(sprite.srcY, sprite.srcY + sprite.srcH));
  const int bottom = int(std::max(sprite.srcY, sprite.srcY + sprite.srcH));
  // Outside the picture the edge texels repeat, which no tile holds.
  if (left < 0 || top < 0 || right > slot.width || bottom > slot.height) return false;
  const int rows = int(slot.tiles.size()) / slot.tileColumns;
  const int row0 = std::max(0, top / kTileSize), row1 = std::min(rows, (bottom + kTileSize - 1) / kTileSize);
  const int column0 = std::max(0, left / kTileSize);
  const int column1 = std::min(slot.tileColumns, (right + kTileSize - 1) / kTileSize);
  // Split only where at least half the tiles are clear or opaque: each
  // piece of a picture may cost its own draw call where pictures overlap.
  int mixedTiles = 0, otherTiles = 0;
  for (int row = row0; row < row1; ++row) {
    for (int column = column0; column < column1; ++column) {
      ++(slot.tiles[size_t(row) * slot.tileColumns + column] == TILE_MIXED ? mixedTiles : otherTiles);
    }
  }
  if (otherTiles < mixedTiles) return false;
  const float iw = 1.0f / slot.width, ih = 1.0f / slot.height;
  // The tiles share no pixel, so their order does not matter: the blended
  // ones go first and the opaque ones after, each kind in one batch. At less
  // than full opacity both blend alike and go together.
  BatchKey solidKey = key;
  solidKey.replaces = FullOpacity(state);
  auto drawRuns = [&](bool mixed, bool solid, const BatchKey& runKey) {
    auto wanted = [&](uint8_t kind) { return (kind == TILE_MIXED && mixed) || (kind == TILE_SOLID && solid); };
    for (int row = row0; row < row1; ++row) {
      const int y0 = std::max(top, row * kTileSize), y1 = std::min(bottom, (row + 1) * kTileSize);
      const float cy[4] = {screenY(y0), screenY(y0), screenY(y1), screenY(y1)};
      const float v[4] = {y0 * ih, y0 * ih, y1 * ih, y1 * ih};
      const uint8_t* kinds = &slot.tiles[size_t(row) * slot.tileColumns];
      // A run of wanted tiles along the row makes one quad.
      int column = column0;
      while (column < column1) {
        const bool drawn = wanted(kinds[column]);
        const int x0 = std::max(left, column * kTileSize);
        while (column < column1 && wanted(kinds[column]) == drawn) ++column;
        if (!drawn) continue;
        const int x1 = std::min(right, column * kTileSize);
        const float cx[4] = {screenX(x0), screenX(x1), screenX(x1), screenX(x0)};
        const float u[4] = {x0 * iw, x1 * iw, x1 * iw, x0 * iw};
        AddQuad(runKey, cx, cy, u, v, rgba);
      }
    }
  };
  if (!solidKey.replaces) {
    drawRuns(true, true, key);
  } else {
    drawRuns(true, false, key);
    drawRuns(false, true, solidKey);
  }
  return true;
}

bool GlRender::CopyWholeTargetToWindow(const SpriteDraw& sprite, const BatchKey& key, const uint8_t rgba[4]) {
  if (!windowTakesCopies_ || !backInWindow_ || target_ != KIT_BACK_BUFFER) return false;
  const Texture* source = Find(sprite.texture);
  const Texture* back = Find(backBuffer_);
  if (!source || !back || !source->target || source->width != back->width || source->height != back->height) {
    return false;
  }
  // The opaque shader writes the texel's colour plus the key colour times
  // its transparency: a target's key colour is black.
  const bool plain = key.opaque && key.replaces && source->keyR == 0 && source->keyG == 0 && source->keyB == 0 &&
                     rgba[0] == 255 && rgba[1] == 255 && rgba[2] == 255 && rgba[3] == 255;
  const float w = float(back->width), h = float(back->height);
  const bool whole = sprite.srcX == 0 && sprite.srcY == 0 && sprite.srcW == w && sprite.srcH == h;
  const bool placed = sprite.cornerX[0] == 0 && sprite.cornerX[1] == w && sprite.cornerX[2] == w &&
                      sprite.cornerX[3] == 0 && sprite.cornerY[0] == 0 && sprite.cornerY[1] == 0 &&
                      sprite.cornerY[2] == h && sprite.cornerY[3] == h;
  const bool unclipped = !key.clipOn ||
                         (key.clipX == 0 && key.clipY == 0 && key.clipW >= back->width && key.clipH >= back->height);
  if (!plain || !whole || !placed || !unclipped) return false;
  // Whatever waits to be drawn on the window lies under the copy.
  DropPending();
  ForgetState();
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
  gGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The window's rows run bottom up.
  gGl.BlitFramebuffer(0, 0, back->width, back->height, 0, back->height, back->width, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  BindTarget(target_);
  return true;
}

void GlRender::DrawShape(const ShapeDraw& shape, const KitDrawState& state) {
  if (!started_) return;
  std::vector<ShapeQuad>& quads = shapeQuads_;
  quads.clear();
  ShapeToQuads(shape, &quads);
  if (quads.empty()) return;
  BatchKey key = KeyFor(whiteTexel_, false, state);
  // One texel, sampled at its centre: any filter gives it.
  key.filter = FILTER_NEAREST;
  uint8_t rgba[4];
  DrawColor(state, shape.color, rgba);
  const float u[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  for (const ShapeQuad& q : quads) {
    AddQuad(key, q.x, q.y, u, u, rgba);
  }
}

// ---- copies, read-back and present ------------------------------------------------

void GlRender::CopyTargetToTexture(int x1, int y1, int x2, int y2, int texture) {
  if (!started_) return;
  Texture* dest = Find(texture);
  Texture* source = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  if (!dest || !source || dest == source) return;
  FlushBatch();
  BackBufferToFramebuffer();
  ForgetState();
  // The part inside both the source and the picture, at the picture's (0, 0)
  // plus however far the rectangle started outside the source.
  const int sx = std::max(0, x1), sy = std::max(0, y1);
  const int w = std::min({x2, source->width}) - sx, h = std::min({y2, source->height}) - sy;
  const int dx = sx - x1, dy = sy - y1;
  const int cw = std::min(w, dest->width - dx), ch = std::min(h, dest->height - dy);
  if (cw <= 0 || ch <= 0) return;
  Overwritten(*dest);
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
  if (dest->target) {
    gGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, dest->framebuffer);
    gGl.BlitFramebuffer(sx, sy, sx + cw, sy + ch, dx, dy, dx + cw, dy + ch, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    gGl.BindTexture(GL_TEXTURE_2D, dest->texture);
    gGl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, dx, dy, sx, sy, cw, ch);
  }
  BindTarget(target_);
}

bool GlRender::ReadTargetPixels(int x1, int y1, int x2, int y2, ImagePixels* out) {
  if (!started_ || !out || x2 <= x1 || y2 <= y1) return false;
  Texture* source = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  if (!source) return false;
  FlushBatch();
  BackBufferToFramebuffer();
  ForgetState();
  out->width = x2 - x1;
  out->height = y2 - y1;
  out->rgba.assign(static_cast<size_t>(out->width) * out->height * 4, 0);
  const int sx = std::max(0, x1), sy = std::max(0, y1);
  const int w = std::min(x2, source->width) - sx, h = std::min(y2, source->height) - sy;
  if (w > 0 && h > 0) {
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer);
    gGl.ReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) {
      std::copy_n(&rows[size_t(y) * w * 4], size_t(w) * 4,
                  &out->rgba[((size_t(y) + sy - y1) * out->width + (sx - x1)) * 4]);
    }
  }
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  return true;
}

void GlRender::PresentToWindow() {
  SdlWindowState& screen = SdlWindow();
  Texture* back = Find(backBuffer_);
  if (!back || !screen.window) return;
  if (!back->framebuffer) StoreBackBuffer(*back);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(screen.window, &dw, &dh);
  gGl.Disable(GL_SCISSOR_TEST);
  gGl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gGl.Viewport(0, 0, dw, dh);
  gGl.ClearColor(0, 0, 0, 1);
  gGl.Clear(GL_COLOR_BUFFER_BIT);
  if (dw > 0 && dh > 0) {
    // The whole back buffer, as large as fits, centred; the window's rows run
    // bottom up, so the copy turns it over.
    const double scale = std::min(double(dw) / back->width, double(dh) / back->height);
    const int w = static_cast<int>(back->width * scale), h = static_cast<int>(back->height * scale);
    const int x = (dw - w) / 2, y = (dh - h) / 2;
    gGl.BindFramebuffer(GL_READ_FRAMEBUFFER, back->framebuffer);
    gGl.BlitFramebuffer(0, 0, back->width, back->height, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                        w == back->width && h == back->height ? GL_NEAREST : GL_LINEAR);
  }
  SDL_GL_SwapWindow(screen.window);
}

void GlRender::Present() {
  if (!started_) return;
  FlushBatch();
  ForgetState();
  if (backInWindow_) {
    SDL_GL_SwapWindow(SdlWindow().window);
  } else {
    PresentToWindow();
  }
  backInWindow_ = WindowFitsBackBuffer();
  BindTarget(target_);
}

// ---- text ---------------------------------------------------------------------------

int GlRender::CreateFont(const std::wstring& face, int size, int thickness, int fontType, int edgeSize, bool italic) {
  return fonts_->Create(face, size, thickness, fontType, edgeSize, italic);
}

void GlRender::DestroyFont(int id) {
  fonts_->Destroy(id);
  // Its texts cannot be drawn again: they would only wait for the LRU order
  // to reach them (the menu's stayed in memory through play).
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    uint32_t font = 0;
    std::memcpy(&font, it->first.data(), sizeof(font));
    it = static_cast<int>(font) == id ? DropCachedText(it) : std::next(it);
  }
}

int GlRender::TextWidth(int font, const std::wstring& text) { return fonts_->Width(font, text); }

std::wstring GlRender::FontProblem() { return fonts_->Problem(); }

int GlRender::TextTexture(int font, const std::wstring& text, uint32_t color, uint32_t edgeColor, int* offsetX,
                          int* offsetY) {
  // The key is written into one buffer kept from draw to draw, so a text
  // already drawn is found without allocating: the three numbers, then the
  // text's characters as they lie in memory.
  std::string& key = textKey_;
  key.clear();
  for (uint32_t number : {static_cast<uint32_t>(font), color, edgeColor}) {
    key.append(reinterpret_cast<const char*>(&number), sizeof(number));
  }
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
  auto it = textCache_.find(key);
  if (it != textCache_.end()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lruPos);
    *offsetX = it->second.offsetX;
    *offsetY = it->second.offsetY;
    return it->second.texture;
  }
  ImagePixels pixels;
  CachedText entry;
  if (!fonts_->Render(font, text, color, edgeColor, &pixels, &entry.offsetX, &entry.offsetY)) return -1;
  // Already premultiplied: uploaded as it is.
  const int id = NewPicture(pixels.width, pixels.height, pixels.rgba.data(), true);
  entry.texture = id;
  entry.bytes = pixels.rgba.size();
  textLru_.push_front(key);
  entry.lruPos = textLru_.begin();
  textCache_[key] = entry;
  textCacheBytes_ += entry.bytes;
  TrimTextCache();
  *offsetX = entry.offsetX;
  *offsetY = entry.offsetY;
  return id;
}

void GlRender::TrimTextCache() {
  // The newest entry always stays, however large.
  while (textLru_.size() > 1 && (textCache_.size() > kTextCacheEntries || textCacheBytes_ > kTextCacheBytes)) {
    auto it = textCache_.find(textLru_.back());
    if (it == textCache_.end()) {
      textLru_.pop_back();
      continue;
    }
    DropCachedText(it);
  }
}

std::unordered_map<std::string, GlRender::CachedText>::iterator GlRender::DropCachedText(
    std::unordered_map<std::string, CachedText>::iterator it) {
  const int id = it->second.texture;
  if (PendingUses(id)) FlushBatch();
  ReleaseSlot(textures_[id]);
  freeSlots_.push_back(id);
  textCacheBytes_ -= it->second.bytes;
  textLru_.erase(it->second.lruPos);
  return textCache_.erase(it);
}

void GlRender::DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t edgeColor,
                        const KitDrawState& state) {
  if (!started_) return;
  // Text that starts right of or below the target cannot show: it is not
  // even rendered (the frame-rate text waits there while it is hidden).
  const Texture* target = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  const int reach = fonts_->Reach(font);
  if (target && (x - reach >= target->width || y - reach >= target->height)) return;
  int ox = 0, oy = 0;
  const int id = TextTexture(font, text, color, edgeColor, &ox, &oy);
  Texture* slot = Find(id);
  if (!slot) return;
  SpriteDraw sprite;
  sprite.texture = id;
  sprite.srcW = float(slot->width);
  sprite.srcH = float(slot->height);
  const float left = float(x + ox), top = float(y + oy);
  const float right = left + slot->width, bottom = top + slot->height;
  const float cx[4] = {left, right, right, left};
  const float cy[4] = {top, top, bottom, bottom};
  std::copy_n(cx, 4, sprite.cornerX);
  std::copy_n(cy, 4, sprite.cornerY);
  sprite.useColorKey = true;
  DrawSprite(sprite, state);
}
