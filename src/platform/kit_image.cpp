// Images, render targets, draw state and 2D drawing.
#include <cmath>

#include "platform/backend.h"
#include "platform/file_access.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "platform/load_log.h"
#include "platform/new_file.h"
#include "platform/picture_file.h"

namespace {

// The draw state handed to the backend with every sprite and shape; CurrentDrawState gives the
// other drawing files this same object.
KitDrawState gDrawState;
// Either KIT_BACK_BUFFER or a handle that SetDrawTarget found to be a live render target; the
// target size and clip reset are read from it.
int gDrawTarget = KIT_BACK_BUFFER;
// The colour key, each channel clamped to 0..255 by SetTransparentColor. It is applied to pixels
// only when an image is created, so a later change leaves existing images as they are.
int gKeyR = 0, gKeyG = 0, gKeyB = 0;
// The size used whenever the draw target is not a live render target; kit_core starts the render
// backend at the same 800 by 600.
constexpr int kBackBufferWidth = 800;
constexpr int kBackBufferHeight = 600;

// Keeps a channel in byte range, e.g. 300 gives 255 and -5 gives 0.
int ClampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// Walks whole RGBA pixels (i + 3 < size drops any trailing partial pixel). Only pixels whose RGB
// equals the key get alpha 0, e.g. key (0,0,0) turns (0,0,0,255) into (0,0,0,0); all other alpha
// values stay.
void ApplyColorKey(ImagePixels* pixels) {
  for (size_t i = 0; i + 3 < pixels->rgba.size(); i += 4) {
    if (pixels->rgba[i] == gKeyR && pixels->rgba[i + 1] == gKeyG && pixels->rgba[i + 2] == gKeyB) {
      pixels->rgba[i + 3] = 0;
    }
  }
}

// Images and render targets can both be drawn.
HandleEntry* FindDrawable(int handle) {
  // A handle has one kind, so at most one of the two lookups matches.
  HandleEntry* entry = FindHandle(handle, HandleKind::Image);
  return entry ? entry : FindHandle(handle, HandleKind::RenderTarget);
}

// Serves both images and render targets, which each own one backend texture id.
void ReleaseTexture(HandleEntry& entry) { GetRenderBackend()->DestroyTexture(entry.backendId); }

// Non-positive sizes and backend failure both give -1. The size is kept in the entry because
// CurrentTargetWidth/Height and ResetClipRect read it.
int CreateTargetHandle(int width, int height) {
  if (width <= 0 || height <= 0) return -1;
  int id = GetRenderBackend()->CreateRenderTarget(width, height);
  if (id < 0) return -1;
  HandleEntry entry;
  entry.kind = HandleKind::RenderTarget;
  entry.backendId = id;
  entry.width = width;
  entry.height = height;
  return NewHandle(entry);
}

// Draws `src` of a picture onto four corners.
int DrawCorners(HandleEntry* image, float srcX, float srcY, float srcW, float srcH, const float cx[4],
                const float cy[4], int transFlag, bool mirror) {
  // A backend that takes no draws gets nothing built, and the draw still reports success.
  if (!GetRenderBackend()->TakesDraws()) return 0;
  SpriteDraw sprite;
  sprite.texture = image->backendId;
  // Mirroring flips the source horizontally by starting at its right edge with a negative width,
  // e.g. srcX 10, srcW 32 becomes srcX 42, srcW -32.
  sprite.srcX = mirror ? srcX + srcW : srcX;
  sprite.srcY = srcY;
  sprite.srcW = mirror ? -srcW : srcW;
  sprite.srcH = srcH;
  for (int i = 0; i < 4; ++i) {
    sprite.cornerX[i] = cx[i];
    sprite.cornerY[i] = cy[i];
  }
  sprite.useColorKey = transFlag != 0;
  GetRenderBackend()->DrawSprite(sprite, gDrawState);
  return 0;
}

int DrawRectPart(int x, int y, float srcX, float srcY, float w, float h, HandleEntry* image, int transFlag,
                 bool mirror) {
  // Corners run top-left, top-right, bottom-right, bottom-left at the source's own size, e.g. x
  // 100, y 50, w 32, h 16 gives (100,50), (132,50), (132,66), (100,66).
  const float cx[4] = {float(x), float(x) + w, float(x) + w, float(x)};
  const float cy[4] = {float(y), float(y), float(y) + h, float(y) + h};
  return DrawCorners(image, srcX, srcY, w, h, cx, cy, transFlag, mirror);
}

// Turned clockwise on the screen (y points down), about (x, y).
int DrawTurned(float x, float y, float srcX, float srcY, float w, float h, double scale, double angle,
               HandleEntry* image, int transFlag, bool mirror) {
  if (!GetRenderBackend()->TakesDraws()) return 0;
  // Half extents after scaling; corners are built around (x, y), so that point is the picture's
  // centre. The source rectangle keeps the unscaled w and h.
  const float hw = static_cast<float>(w * scale / 2.0), hh = static_cast<float>(h * scale / 2.0);
  const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
  const float lx[4] = {-hw, hw, hw, -hw};
  const float ly[4] = {-hh, -hh, hh, hh};
  float cx[4], cy[4];
  for (int i = 0; i < 4; ++i) {
    // Rotation by angle, e.g. angle pi/2 with hw 10, hh 5 moves corner (-10,-5) to (x+5, y-10).
    cx[i] = x + lx[i] * c - ly[i] * s;
    cy[i] = y + lx[i] * s + ly[i] * c;
  }
  return DrawCorners(image, srcX, srcY, w, h, cx, cy, transFlag, mirror);
}

}  // namespace

KitDrawState& CurrentDrawState() { return gDrawState; }

// Falls back to the back buffer size when the target is KIT_BACK_BUFFER or no longer a live render
// target.
int CurrentTargetWidth() {
  HandleEntry* target = FindHandle(gDrawTarget, HandleKind::RenderTarget);
  return target ? target->width : kBackBufferWidth;
}

int CurrentTargetHeight() {
  HandleEntry* target = FindHandle(gDrawTarget, HandleKind::RenderTarget);
  return target ? target->height : kBackBufferHeight;
}

namespace {

// A null path or an unreadable file gives -1; the reader's problem text is not kept.
int LoadImageHandle(const wchar_t* path) {
  if (!path) return -1;
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!ReadPictureFile(path, &bytes, &problem)) return -1;
  return ImageFromBmpBytes(bytes, path);
}

}  // namespace

int ImageFromBmpBytes(const std::vector<uint8_t>& bytes, const wchar_t* path) {
  ImagePixels pixels;
  if (!DecodeBmp(bytes, &pixels)) return -1;
  return ImageFromPixels(&pixels, path);
}

// Returns -1 when the backend makes no texture. The handle records the decoded width and height,
// which drawing uses as the default source rectangle.
int ImageFromPixels(ImagePixels* decoded, const wchar_t* path) {
  ImagePixels& pixels = *decoded;
  ApplyColorKey(&pixels);
  pixels.source = path;
  int id = GetRenderBackend()->CreateTexture(pixels);
  if (id < 0) return -1;
  HandleEntry entry;
  entry.kind = HandleKind::Image;
  entry.backendId = id;
  entry.width = pixels.width;
  entry.height = pixels.height;
  return NewHandle(entry);
}

// The second argument is ignored. Only this entry point records a failed load, and only when the
// result is -1.
int LoadImageFile(const wchar_t* path, int) {
  const int handle = LoadImageHandle(path);
  if (handle == -1) RecordFailedKitLoad(path);
  return handle;
}

// Also answers for render targets. A null out-pointer is skipped.
int GetImageSize(int handle, int* width, int* height) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  if (width) *width = image->width;
  if (height) *height = image->height;
  return 0;
}

// Both creators ignore their third argument and make render targets, so the result can be drawn to
// and drawn.
int CreateOffscreenImage(int width, int height, int) { return CreateTargetHandle(width, height); }
int CreateBlankImage(int width, int height, int) { return CreateTargetHandle(width, height); }

// Images go first, then render targets; each texture is destroyed before its slot is freed.
int DeleteAllImages() {
  ReleaseHandlesOfKind(HandleKind::Image, ReleaseTexture);
  ReleaseHandlesOfKind(HandleKind::RenderTarget, ReleaseTexture);
  return 0;
}

// Only KIT_BACK_BUFFER or a live render target is accepted; an image handle returns -1 and leaves
// the target unchanged. The clip must be reset after gDrawTarget changes, because ResetClipRect
// reads the new target's size.
int SetDrawTarget(int handle) {
  HandleEntry* target = FindHandle(handle, HandleKind::RenderTarget);
  if (handle != KIT_BACK_BUFFER && !target) return -1;
  gDrawTarget = handle;
  GetRenderBackend()->SetTarget(target ? target->backendId : KIT_BACK_BUFFER);
  ResetClipRect();
  return 0;
}

int GetDrawTarget() { return gDrawTarget; }

int ClearScreen() {
  GetRenderBackend()->Clear();
  return 0;
}

int PresentFrame() {
  GetRenderBackend()->Present();
  return 0;
}

// The rectangle needs x2 > x1 and y2 > y1. It is copied from the current draw target into the
// texture of an image or render target.
int CopyScreenToImage(int x1, int y1, int x2, int y2, int image) {
  HandleEntry* entry = FindDrawable(image);
  if (!entry || x2 <= x1 || y2 <= y1) return -1;
  GetRenderBackend()->CopyTargetToTexture(x1, y1, x2, y2, entry->backendId);
  return 0;
}

// Only SAVE_TYPE_BMP is written; the last three arguments are ignored.
int SaveDrawScreen(int x1, int y1, int x2, int y2, const wchar_t* path, int saveType, int, int, int) {
  if (!path || saveType != SAVE_TYPE_BMP || x2 <= x1 || y2 <= y1) return -1;
  ImagePixels pixels;
  if (!GetRenderBackend()->ReadTargetPixels(x1, y1, x2, y2, &pixels)) return -1;
  std::vector<uint8_t> bytes;
  if (!EncodeBmp(pixels, &bytes)) return -1;
  // A full disk never leaves half a picture under the real name.
  return WriteFileReplacingOld(path, bytes.data(), bytes.size()) ? 0 : -1;
}

// Affects images created from now on, not ones already loaded.
int SetTransparentColor(int r, int g, int b) {
  gKeyR = ClampByte(r);
  gKeyG = ClampByte(g);
  gKeyB = ClampByte(b);
  return 0;
}

// All three pointers must be non-null; unlike GetImageSize, none is checked.
int GetTransparentColor(int* r, int* g, int* b) {
  *r = gKeyR;
  *g = gKeyG;
  *b = gKeyB;
  return 0;
}

// Any mode other than FILTER_BILINEAR becomes FILTER_NEAREST.
int SetFilterMode(int mode) {
  gDrawState.filterMode = mode == FILTER_BILINEAR ? FILTER_BILINEAR : FILTER_NEAREST;
  return 0;
}

// Whole image at its own size, top-left corner at (x, y).
int DrawImage(int x, int y, int handle, int transFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  return DrawRectPart(x, y, 0, 0, float(image->width), float(image->height), image, transFlag, false);
}

int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transFlag, int mirrorFlag) {
  return DrawImageRotatedF(float(x), float(y), scale, angle, handle, transFlag, mirrorFlag);
}

// Whole image centred on (x, y), scaled on both axes and turned by angle; any non-zero mirrorFlag
// mirrors it.
int DrawImageRotatedF(float x, float y, double scale, double angle, int handle, int transFlag, int mirrorFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  return DrawTurned(x, y, 0, 0, float(image->width), float(image->height), scale, angle, image, transFlag,
                    mirrorFlag != 0);
}

// A non-positive width or height gives -1. The source rectangle is passed on without checking it
// against the image size.
int DrawImagePart(int x, int y, int srcX, int srcY, int width, int height, int handle, int transFlag, int mirrorFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image || width <= 0 || height <= 0) return -1;
  return DrawRectPart(x, y, float(srcX), float(srcY), float(width), float(height), image, transFlag, mirrorFlag != 0);
}

// The part is turned about (x, y) as its centre, not about its top-left corner.
int DrawImagePartRotated(int x, int y, int srcX, int srcY, int width, int height, double scale, double angle,
                         int handle, int transFlag, int mirrorFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image || width <= 0 || height <= 0) return -1;
  return DrawTurned(float(x), float(y), float(srcX), float(srcY), float(width), float(height), scale, angle, image,
                    transFlag, mirrorFlag != 0);
}

int DrawImageMirrored(int x, int y, int handle, int transFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  return DrawRectPart(x, y, 0, 0, float(image->width), float(image->height), image, transFlag, true);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  // The whole image is stretched to the box from (x1, y1) to (x2, y2), with corners in the order
  // DrawRectPart uses.
  const float cx[4] = {float(x1), float(x2), float(x2), float(x1)};
  const float cy[4] = {float(y1), float(y1), float(y2), float(y2)};
  return DrawCorners(image, 0, 0, float(image->width), float(image->height), cx, cy, transFlag, false);
}

int DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transFlag) {
  HandleEntry* image = FindDrawable(handle);
  if (!image) return -1;
  // The four points are taken as given, in the order DrawRectPart uses for its corners.
  const float cx[4] = {float(x1), float(x2), float(x3), float(x4)};
  const float cy[4] = {float(y1), float(y2), float(y3), float(y4)};
  return DrawCorners(image, 0, 0, float(image->width), float(image->height), cx, cy, transFlag, false);
}

int SetBlendMode(int mode, int value) {
  // Unknown modes become BLEND_NONE; the value is clamped to 0..255 whatever the mode.
  gDrawState.blendMode = (mode == BLEND_ALPHA || mode == BLEND_ADD) ? mode : BLEND_NONE;
  gDrawState.blendValue = ClampByte(value);
  return 0;
}

// Each channel is clamped to 0..255 on its own.
int SetDrawBrightness(int r, int g, int b) {
  gDrawState.brightR = ClampByte(r);
  gDrawState.brightG = ClampByte(g);
  gDrawState.brightB = ClampByte(b);
  return 0;
}

// Coordinates are stored as given, neither ordered nor clamped to the target.
int SetClipRect(int x1, int y1, int x2, int y2) {
  gDrawState.clipOn = true;
  gDrawState.clipX1 = x1;
  gDrawState.clipY1 = y1;
  gDrawState.clipX2 = x2;
  gDrawState.clipY2 = y2;
  return 0;
}

// Turns clipping off and sets the bounds to the full current target; SetDrawTarget calls this
// after each switch.
int ResetClipRect() {
  gDrawState.clipOn = false;
  gDrawState.clipX1 = 0;
  gDrawState.clipY1 = 0;
  gDrawState.clipX2 = CurrentTargetWidth();
  gDrawState.clipY2 = CurrentTargetHeight();
  return 0;
}

// Packs clamped channels as 0xRRGGBB with the top byte zero, e.g. (255, 128, 0) gives 0xFF8000.
uint32_t MakeColorCode(int r, int g, int b) {
  return (static_cast<uint32_t>(ClampByte(r)) << 16) | (static_cast<uint32_t>(ClampByte(g)) << 8) |
         static_cast<uint32_t>(ClampByte(b));
}

// Any non-zero fillFlag fills. Unlike sprites, shapes are sent even when the backend takes no
// draws.
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int fillFlag) {
  ShapeDraw shape;
  shape.kind = fillFlag ? ShapeKind::FilledRect : ShapeKind::RectOutline;
  shape.x1 = x1;
  shape.y1 = y1;
  shape.x2 = x2;
  shape.y2 = y2;
  shape.color = color;
  GetRenderBackend()->DrawShape(shape, gDrawState);
  return 0;
}

int DrawCircleShape(int x, int y, int radius, uint32_t color, int fillFlag, int thickness) {
  ShapeDraw shape;
  shape.kind = fillFlag ? ShapeKind::FilledCircle : ShapeKind::CircleOutline;
  shape.x1 = x;
  shape.y1 = y;
  // The radius travels in x2; thickness is raised to at least 1 even for a filled circle.
  shape.x2 = radius;
  shape.color = color;
  shape.thickness = thickness < 1 ? 1 : thickness;
  GetRenderBackend()->DrawShape(shape, gDrawState);
  return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
  ShapeDraw shape;
  shape.kind = ShapeKind::Line;
  shape.x1 = x1;
  shape.y1 = y1;
  shape.x2 = x2;
  shape.y2 = y2;
  shape.color = color;
  // A thickness below 1, such as 0, is drawn as 1.
  shape.thickness = thickness < 1 ? 1 : thickness;
  GetRenderBackend()->DrawShape(shape, gDrawState);
  return 0;
}
