// Leaves out what the waiting batches would draw only for a later quad to
// replace it (the rule is explained in gl_renderer.h).
#include <algorithm>
#include <cmath>

#include "platform/sdl/gl_renderer.h"

namespace {

// Occluders kept per flush, and the overlap worth cutting a quad for.
constexpr size_t kMaxOccluders = 64;
constexpr int kMinCutArea = 16 * 16;

bool Inside(const GlRender::PixelRect& inner, const GlRender::PixelRect& outer) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

bool GlRender::UprightRect(const Vertex* q, PixelRect* rect) {
  const bool upright = q[0].x == q[3].x && q[1].x == q[2].x && q[0].y == q[1].y && q[2].y == q[3].y;
  if (!upright || !IsWhole(q[0].x) || !IsWhole(q[1].x) || !IsWhole(q[0].y) || !IsWhole(q[2].y)) return false;
  if (std::fabs(q[0].x) > 1e6f || std::fabs(q[1].x) > 1e6f || std::fabs(q[0].y) > 1e6f || std::fabs(q[2].y) > 1e6f) {
    return false;
  }
  rect->x0 = int(std::min(q[0].x, q[1].x));
  rect->x1 = int(std::max(q[0].x, q[1].x));
  rect->y0 = int(std::min(q[0].y, q[2].y));
  rect->y1 = int(std::max(q[0].y, q[2].y));
  return true;
}

bool GlRender::Cuttable(const BatchKey& key, const Vertex* q) const {
  // A shape's one texel is the same everywhere.
  if (key.texture == whiteTexel_) return true;
  if (key.filter != FILTER_NEAREST) return false;
  // Texel on pixel, as DrawTiles draws: a piece samples every pixel's own
  // texel centre as the whole quad did.
  const Texture& slot = textures_[key.texture];
  const float du = (q[1].u - q[0].u) * slot.width, dx = q[1].x - q[0].x;
  const float dv = (q[2].v - q[1].v) * slot.height, dy = q[2].y - q[1].y;
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  return q[0].u == q[3].u && q[1].u == q[2].u && q[0].v == q[1].v && q[2].v == q[3].v &&
         near(std::fabs(du), std::fabs(dx)) && near(std::fabs(dv), std::fabs(dy)) &&
         near(q[0].u * slot.width, std::round(q[0].u * slot.width)) &&
         near(q[0].v * slot.height, std::round(q[0].v * slot.height));
}

void GlRender::AddPiece(const BatchKey& key, const Vertex* q, const PixelRect& piece, std::vector<Vertex>* out) {
  Vertex corners[4];
  std::copy_n(q, 4, corners);
  const bool shape = key.texture == whiteTexel_;
  const Texture& slot = textures_[key.texture];
  const float iw = 1.0f / slot.width, ih = 1.0f / slot.height;
  // Texel edges run with the pixel edges, forwards or mirrored.
  const float texelX0 = std::round(q[0].u * slot.width), texelY0 = std::round(q[0].v * slot.height);
  const float stepX = q[1].x == q[0].x ? 0 : std::round((q[1].u - q[0].u) * slot.width / (q[1].x - q[0].x));
  const float stepY = q[2].y == q[1].y ? 0 : std::round((q[2].v - q[1].v) * slot.height / (q[2].y - q[1].y));
  for (int k = 0; k < 4; ++k) {
    const float x = float(q[k].x == std::min(q[0].x, q[1].x) ? piece.x0 : piece.x1);
    const float y = float(q[k].y == std::min(q[0].y, q[2].y) ? piece.y0 : piece.y1);
    corners[k].x = x;
    corners[k].y = y;
    if (!shape) {
      corners[k].u = (texelX0 + (x - q[0].x) * stepX) * iw;
      corners[k].v = (texelY0 + (y - q[0].y) * stepY) * ih;
    }
  }
  out->insert(out->end(), corners, corners + 4);
}

// The quad's pixels outside the occluders, cut into rectangles that share
// none; `pieces` is left empty when every pixel is hidden.
void GlRender::VisiblePieces(const PixelRect& rect, std::vector<PixelRect>* pieces) const {
  pieces->assign(1, rect);
  for (const PixelRect& o : occluders_) {
    for (size_t i = 0; i < pieces->size();) {
      const PixelRect p = (*pieces)[i];
      const PixelRect overlap = Intersection(p, o);
      if (Area(overlap) < kMinCutArea && !Inside(p, o)) {
        ++i;
        continue;
      }
      // The parts above, below, left and right of the overlap.
      const PixelRect parts[4] = {{p.x0, p.y0, p.x1, overlap.y0},
                                  {p.x0, overlap.y1, p.x1, p.y1},
                                  {p.x0, overlap.y0, overlap.x0, overlap.y1},
                                  {overlap.x1, overlap.y0, p.x1, overlap.y1}};
      pieces->erase(pieces->begin() + long(i));
      for (const PixelRect& part : parts) {
        if (Area(part) > 0) pieces->insert(pieces->begin() + long(i++), part);
      }
    }
  }
}

void GlRender::DropHiddenQuads() {
  const Texture* target = Find(target_ == KIT_BACK_BUFFER ? backBuffer_ : target_);
  if (!target) return;
  bool anyReplaces = false;
  for (int b = 0; b < pendingCount_; ++b) anyReplaces |= pending_[b].key.replaces;
  if (!anyReplaces) return;
  const PixelRect whole = {0, 0, target->width, target->height};
  occluders_.clear();
  // Back to front through staging_ (the batches one after another): a quad
  // meets only the occluders drawn after it. Every quad's vertices are
  // appended in reverse order, so the whole is turned around at the end.
  std::vector<Vertex>& out = cutVertices_;
  out.clear();
  size_t end = staging_.size();
  for (int b = pendingCount_ - 1; b >= 0; --b) {
    PendingBatch& batch = pending_[b];
    const BatchKey& key = batch.key;
    PixelRect clip = whole;
    if (key.clipOn) clip = Intersection(whole, key.Clip());
    const size_t begin = end - batch.quads * 4, shownBefore = out.size();
    for (size_t q = end; q >= begin + 4; q -= 4) {
      const Vertex* quad = &staging_[q - 4];
      const size_t before = out.size();
      PlaceVisible(key, quad, clip, &out);
      std::reverse(out.begin() + long(before), out.end());
      PixelRect rect;
      if (key.replaces && occluders_.size() < kMaxOccluders && UprightRect(quad, &rect)) {
        rect = Intersection(rect, clip);
        if (Area(rect) > 0) occluders_.push_back(rect);
      }
    }
    batch.quads = (out.size() - shownBefore) / 4;
    end = begin;
  }
  std::reverse(out.begin(), out.end());
  staging_.swap(out);
}

void GlRender::PlaceVisible(const BatchKey& key, const Vertex* quad, const PixelRect& clip, std::vector<Vertex>* out) {
  if (occluders_.empty()) {
    out->insert(out->end(), quad, quad + 4);
    return;
  }
  // Every pixel the quad can touch, inside the clip.
  PixelRect box;
  if (!QuadBounds(quad, &box)) {
    out->insert(out->end(), quad, quad + 4);
    return;
  }
  box = Intersection(clip, box);
  for (const PixelRect& o : occluders_) {
    if (Area(box) > 0 && Inside(box, o)) return;
  }
  PixelRect rect;
  if (!UprightRect(quad, &rect) || !Cuttable(key, quad)) {
    out->insert(out->end(), quad, quad + 4);
    return;
  }
  std::vector<PixelRect>& pieces = pieces_;
  VisiblePieces(rect, &pieces);
  if (pieces.size() == 1 && pieces[0].x0 == rect.x0 && pieces[0].y0 == rect.y0 && pieces[0].x1 == rect.x1 &&
      pieces[0].y1 == rect.y1) {
    out->insert(out->end(), quad, quad + 4);
    return;
  }
  for (const PixelRect& piece : pieces) AddPiece(key, quad, piece, out);
}
