// The picture backend on OpenGL 3.3 core.
//
// Every draw target is a framebuffer object with a colour texture and a
// depth buffer, the back buffer included: it has the size given to
// SetScreenMode and is fitted into the window only by Present (but see the
// window below). The depth is attached only while a 3D pass draws, since a
// software rasterizer draws 2D much faster into a framebuffer without one,
// and made at the first such pass; a clear while it is detached (or before
// it exists) is made up when it is attached. All targets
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
// and quads with the same texture, blend function, colour-key use, clip and
// filter go into one draw call. Brightness and opacity travel in the
// vertices. A quad whose key differs from the last one's joins the latest
// waiting batch of its own key when it overlaps nothing queued after that
// batch: pixels that no two of them share cannot depend on their order, so
// the picture is the one drawing them in order gives. Overlap is judged on a
// grid of cells over the target, conservatively (by bounding boxes). The
// waiting batches are sent before a target switch, a copy, a read-back, a
// present or a 3D pass (FlushBatch). Where the shader writes alpha 1 at full
// opacity, large quads draw without blending, which gives the same colour.
// A picture drawn upright at its own size on whole pixels samples its texels
// nearest even where bilinear filtering is asked for: each pixel's centre
// lies on a texel's, where the two agree, and a software rasterizer filters
// at several times the cost. Shapes (one white texel) always sample nearest.
// Such a draw of a large picture is split along a grid of tiles: the tiles
// without a visible texel are not drawn and the fully opaque ones are drawn
// without blending where the draw is at full opacity. Nearest sampling at
// texel centres reads the same texel whichever quad a pixel belongs to, and
// quads meeting on whole pixels share none, so the picture is unchanged.
// Draws that cannot show are not sent: a blended quad with nothing to add,
// and the waiting batches when a clear or an unclipped, unblended quad over
// the whole target comes before they are drawn. Likewise, when the batches
// are sent, a quad whose every pixel a later replacing quad (upright, on
// whole pixels, within its clip) overwrites is left out, and where a later
// one hides a part of a shape or of a picture drawn texel on pixel, only the
// rest of it is drawn, in pieces meeting on whole pixels that sample each
// pixel's texel as the whole quad did (gl_hidden_quads.cpp).
// A target other than the back buffer keeps the quads of its last frame:
// from a clear or from an unclipped replacing quad over the whole target
// (which hides all before it) up to the flush that draws them, when nothing
// else was drawn, copied or passed in 3D into it since. The clear then waits
// for that flush, and the next such frame is compared with the kept one,
// quad by quad (the same key, the same vertices, the same picture's
// texels): only the rectangles around the quads that differ are cleared
// and drawn again, every batch within them (gl_retained_frame.cpp). A pixel
// outside them is covered by the same quads in the same order in both
// frames, so it keeps its colour. The menus draw the same screen with a few
// things moving; a software rasterizer then shades a quarter of the pixels.
// The vertices of all batches stream through one buffer, and only the GL
// state that differs from the last batch's is set again (a 3D pass, a copy
// or a present forgets what is known).
//
// When the window's drawable has the back buffer's size, the back buffer is
// the window itself: what is drawn on it lands in the window (rows turned
// over in the transform and the clip), and the present only swaps. Anything
// that needs the back buffer as a texture or with depth (a copy, a read-back,
// a 3D pass) first moves its picture into the back buffer's framebuffer,
// which then serves until the next present; the back buffer's texture and
// framebuffer are made only then. A target of the window's size
// drawn over the whole of that window at 1:1, unblended, at full brightness
// and without the colour key (the game's present of its own 800 x 600
// picture) is copied there instead of drawn: the same pixels, without
// running the pixel shader over a whole screen.
#pragma once

#include <algorithm>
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
  int CreateFont(const std::wstring& face, int size, int thickness, int fontType, int edgeSize, bool italic) override;
  void DestroyFont(int id) override;
  void DrawText(int font, int x, int y, const std::wstring& text, uint32_t color, uint32_t edgeColor,
                const KitDrawState& state) override;
  int TextWidth(int font, const std::wstring& text) override;
  std::wstring FontProblem() override;

  // For a 3D pass between 2D draws: sends the pending 2D batch, so that what
  // follows lands on top of it. The current target stays bound.
  void FlushBatch();
  // The current draw target's framebuffer (colour and depth) and size, with
  // the 2D batch sent. A 3D pass draws into it with any GL state it likes:
  // the next 2D draw sets all of its own state again. False before start.
  bool CurrentTarget(unsigned* framebuffer, int* width, int* height);
  // The GL texture of a picture or target, for a 3D pass to sample, the
  // colour its keyed texels had and whether every texel is opaque (never for
  // a target); 0 for an unknown id or the current target.
  unsigned TextureObject(int id, float keyColor[3], bool* opaque = nullptr);
  // Waits until the GPU has finished every command (benchmarks).
  void Finish();
  // Number of draw calls sent since start (tests check batching with it).
  long DrawCallCount() const { return drawCalls_; }
  // Pictures sent from memory to GL since start, and the bytes sent (texels
  // and vertices), for the frame-cost benchmark.
  long TextureUploadCount() const { return textureUploads_; }
  long long TextureUploadBytes() const { return textureBytes_; }
  long long VertexUploadBytes() const { return vertexBytes_; }
  int TextCacheSize() const { return static_cast<int>(textCache_.size()); }

  // Pixels x0 <= x < x1, y0 <= y < y1 of a target.
  struct PixelRect {
    int x0, y0, x1, y1;
  };
  static PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  }
  static int Area(const PixelRect& r) { return r.x1 > r.x0 && r.y1 > r.y0 ? (r.x1 - r.x0) * (r.y1 - r.y0) : 0; }
  // The smallest rectangle holding both.
  static PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  // What a draw call is made under; a change flushes the batch.
  struct BatchKey {
    int texture = -1;
    bool additive = false;
    bool opaque = false;    // colour key off: keyed texels show the key colour
    bool replaces = false;  // opaque and without blending: the blend would keep nothing of the target
    bool clipOn = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    int filter = FILTER_NEAREST;
    bool operator==(const BatchKey& o) const;
    // The clip's pixels (meaningful while clipOn).
    PixelRect Clip() const { return {clipX, clipY, clipX + clipW, clipY + clipH}; }
  };
  // One quad of a retained frame: its key and its picture's stamp then.
  struct RetainedQuad {
    BatchKey key;
    uint64_t stamp = 0;
  };
  struct Texture {
    bool live = false;
    bool target = false;
    bool internal = false;  // owned by the backend (text cache, white texel)
    int width = 0, height = 0;
    // A target's depth is 0 until its first 3D pass.
    GLuint texture = 0, framebuffer = 0, depth = 0;
    float keyR = 0, keyG = 0, keyB = 0;  // the colour keyed texels had
    bool opaque = false;                 // a picture whose every texel is opaque
    // What each kTileSize square of a picture's texels holds (TileKind), row
    // by row; empty where splitting its draws would gain nothing.
    std::vector<uint8_t> tiles;
    int tileColumns = 0;
    bool depthAttached = false;  // a target's depth is attached only for 3D passes
    bool depthStale = false;     // cleared while detached: to clear when attached
    // Changes whenever the texels may have: a quad drawing it is the same
    // as last frame's only while the stamp is.
    uint64_t stamp = 0;
    // A target whose pixels are those of its last frame's quads (below)
    // drawn over black, so that the next frame redraws only what differs.
    bool retained = false;
    std::vector<RetainedQuad> lastQuads;
    std::vector<Vertex> lastVertices;  // 4 per quad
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
    float sentTransform[3] = {0, 0, 0};  // the uniforms' values, valid while the state is known
    float sentKey[3] = {-1, -1, -1};
  };
  // The GL state the 2D batches last set, to skip what did not change.
  struct SentState {
    bool known = false;
    GLuint framebuffer = 0;
    int viewportW = 0, viewportH = 0;
    int program = -1;
    GLuint texture = 0;
    int filter = -1;
    int blend = -1;  // 0 none, 1 alpha, 2 additive
    bool scissor = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
  };
  bool CreatePrograms();
  int NewTextureSlot();
  // A live slot holding a picture of premultiplied texels.
  int NewPicture(int width, int height, const uint8_t* premultiplied, bool internal);
  // A target slot (texture and framebuffer; the depth comes with the first
  // 3D pass), cleared; -1 on failure.
  int NewTarget(int width, int height, bool internal);
  // Gives the back buffer's slot its texture and framebuffer, cleared.
  void StoreBackBuffer(Texture& slot);
  bool AttachFramebuffer(Texture& slot);
  void AttachDepth(Texture& slot);
  void DetachDepth(Texture& slot);
  void ClearBoundTarget();
  void ReleaseSlot(Texture& slot);
  Texture* Find(int id);
  void BindTarget(int id);
  void EnsureBackBuffer();
  bool WindowFitsBackBuffer();
  // Moves the window's picture into the back buffer's framebuffer when the
  // back buffer is the current target and lives in the window.
  void BackBufferToFramebuffer();
  // Sets the fixed 2D state when a 3D pass or a copy may have changed it.
  void RestoreState();
  void ForgetState() { sent_.known = false; }
  BatchKey KeyFor(int texture, bool opaque, const KitDrawState& state) const;
  // Queues one quad under `key` (see the batching above).
  // Draws a picture placed texel on pixel tile by tile: transparent tiles
  // are left out and opaque ones replace the target where the draw is at
  // full opacity (see above). False, drawing nothing, where too few tiles
  // are clear or opaque for the split to pay.
  bool DrawTiles(const SpriteDraw& sprite, const BatchKey& key, const KitDrawState& state, const uint8_t rgba[4]);
  void AddQuad(const BatchKey& key, const float cx[4], const float cy[4], const float u[4], const float v[4],
               const uint8_t rgba[4]);
  // The waiting batch the quad may join, or a new one; -1 when full.
  int BatchFor(const BatchKey& key, int cellX0, int cellY0, int cellX1, int cellY1);
  bool PendingUses(int texture) const;
  // Forgets the waiting batches: what they draw is hidden before it shows.
  void DropPending();
  // Lays the waiting quads into staging_ batch after batch.
  void SortQueuedQuads();
  // Sorts and thins the waiting quads and sends their vertices; the first
  // one's index in the stream. With `boxes`, notes each batch's box.
  size_t UploadQueuedQuads(bool boxes);
  // Draws the waiting batches (and the waiting clear) whole, or within
  // `rect` alone.
  void DrawPass(size_t firstVertex, const PixelRect* rect);
  void DrawBatch(const BatchKey& key, size_t firstVertex, size_t vertexCount);
  void ApplyKey(const BatchKey& key);
  // The pixels a batch is limited to, its own clip within the flush's; false
  // when it is not limited.
  bool DrawClip(const BatchKey& key, PixelRect* clip) const;
  void SetScissor(const PixelRect& clip);
  void PresentToWindow();
  // Copies a whole target into the window when drawing it there would give
  // the same pixels (see above); false when it would not.
  bool CopyWholeTargetToWindow(const SpriteDraw& sprite, const BatchKey& key, const uint8_t rgba[4]);
  int TextTexture(int font, const std::wstring& text, uint32_t color, uint32_t edgeColor, int* offsetX, int* offsetY);
  void TrimTextCache();
  // Lets go of one cached text (its picture and its place in the LRU order);
  // the entry after it.
  std::unordered_map<std::string, CachedText>::iterator DropCachedText(
      std::unordered_map<std::string, CachedText>::iterator it);

  // Retained frames (gl_retained_frame.cpp).
  // The rectangles of the current target where the waiting quads may give
  // another colour than its retained frame (none: the same frame again);
  // false when the whole target is to be drawn: it retains no frame, or
  // the frames differ too much for the rectangles to pay.
  bool ChangedRects(const Texture& slot, std::vector<PixelRect>* rects);
  // Retained quad `oldQuad` and waiting quad `newQuad` draw the same pixels.
  bool SameQuad(const Texture& slot, size_t oldQuad, size_t newQuad) const;
  // Marks the cells a quad may touch as changed; false for a quad too far
  // off to place, or once too much has changed for the rectangles to pay.
  bool MarkChanged(const Vertex* quad, const BatchKey& key, int width, int height);
  void CellsToRects(int width, int height, std::vector<PixelRect>* rects) const;
  // Keeps the waiting quads as the current target's frame.
  void RetainFrame(Texture& slot);
  // A target or picture drawn, copied or cleared into: its texels changed
  // outside what a retained frame knows.
  void Overwritten(Texture& slot);
  // Every pixel a quad may touch: its corners' box and a pixel around it;
  // false for corners far off or not numbers.
  static bool QuadBounds(const Vertex* quad, PixelRect* box);

  // Hidden quads (gl_hidden_quads.cpp).
  // Leaves out of the waiting batches what later replacing quads hide.
  void DropHiddenQuads();
  // Appends to `out` what shows of one quad under the occluders found so far.
  void PlaceVisible(const BatchKey& key, const Vertex* quad, const PixelRect& clip, std::vector<Vertex>* out);
  void VisiblePieces(const PixelRect& rect, std::vector<PixelRect>* pieces) const;
  // The pixels of an upright quad with corners on whole pixels; false for
  // any other quad.
  static bool UprightRect(const Vertex* quad, PixelRect* rect);
  // Whether parts of the quad may be drawn on their own with the same pixels.
  bool Cuttable(const BatchKey& key, const Vertex* quad) const;
  void AddPiece(const BatchKey& key, const Vertex* quad, const PixelRect& piece, std::vector<Vertex>* out);

  void* context_ = nullptr;  // SDL_GLContext
  bool started_ = false;
  std::vector<Texture> textures_;
  std::vector<int> freeSlots_;
  int backBuffer_ = -1;  // slot of the back buffer's framebuffer
  int whiteTexel_ = -1;  // slot of the 1x1 white texture shapes use
  int target_ = KIT_BACK_BUFFER;
  enum { PROGRAM_KEYED, PROGRAM_OPAQUE, PROGRAM_SHAPE, PROGRAM_COUNT };
  Program programs_[PROGRAM_COUNT];  // colour key on, colour key off, plain colour
  float transformX_ = 1, transformY_ = 1, transformOffsetY_ = -1;
  int boundHeight_ = 0;  // the bound target's height, for turning clips over
  bool boundIsWindow_ = false;
  bool backInWindow_ = false;       // the back buffer's picture is the window's
  bool windowTakesCopies_ = false;  // 8-bit colour, no alpha: a copy sets what a draw would
  SentState sent_;
  // The current target's clear waits for the flush, which may have to
  // clear only where the frame changed.
  bool clearPending_ = false;
  // The waiting quads are the current target's whole frame: it was cleared
  // or wholly replaced since its last flush.
  bool tracking_ = false;
  // While a flush redraws part of a target, the pixels it is limited to.
  bool flushClipOn_ = false;
  PixelRect flushClip_ = {0, 0, 0, 0};
  uint64_t stamps_ = 0;  // the last stamp handed out
  // The changed cells of a retained frame, and the rectangles drawn anew.
  std::vector<uint8_t> changedCells_;
  int changedColumns_ = 0, changedRows_ = 0;
  size_t changedCellCount_ = 0;
  std::vector<PixelRect> changedRects_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t streamOffset_ = 0;  // where the next batch's vertices go in vbo_
  size_t streamBytes_ = 0;   // the size of vbo_'s current store
  GLuint samplers_[2] = {0, 0};
  // Batches waiting to be drawn, in drawing order. Their quads wait in one
  // queue in the order they came, each with its batch, and are sorted into
  // batch order when sent: the memory kept is one flush's vertices, however
  // the quads were spread over the batches in earlier frames.
  struct PendingBatch {
    BatchKey key;
    size_t quads = 0;
    size_t fill = 0;               // while sending: where its next quad goes in staging_
    PixelRect box = {0, 0, 0, 0};  // while sending part of a frame: what its quads touch
  };
  std::vector<PendingBatch> pending_;
  int pendingCount_ = 0;
  std::vector<Vertex> queued_;         // 4 per waiting quad, in the order drawn
  std::vector<uint16_t> queuedBatch_;  // per waiting quad, its batch
  // Per grid cell, 1 + the last waiting batch with a quad over it (0: none).
  std::vector<uint16_t> cells_;
  int cellColumns_ = 0, cellRows_ = 0;
  std::vector<Vertex> staging_;  // the waiting quads in batch order, in one upload
  // The rectangles later replacing quads overwrite, and the scratch space
  // of DropHiddenQuads.
  std::vector<PixelRect> occluders_;
  std::vector<PixelRect> pieces_;
  std::vector<Vertex> cutVertices_;
  std::vector<ShapeQuad> shapeQuads_;
  long drawCalls_ = 0;
  long textureUploads_ = 0;
  long long textureBytes_ = 0;
  long long vertexBytes_ = 0;

  std::unique_ptr<FontLibrary> fonts_;
  std::unordered_map<std::string, CachedText> textCache_;
  std::list<std::string> textLru_;  // most recently used first
  std::string textKey_;             // the key of the text being drawn
  size_t textCacheBytes_ = 0;
};
