// Redrawing only what changed since a target's last frame (the rule is
// explained in gl_renderer.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/gl_renderer.h"

namespace {

// The changed pixels are gathered on a grid of cells this many pixels square.
constexpr int kChangedCell = 16;
// How far ahead a quad missing from one frame is looked for in the other.
constexpr size_t kMatchWindow = 32;
// Past this many unmatched quads the frames are too unlike to be worth
// comparing further: the whole target is drawn.
constexpr size_t kMaxUnmatched = 1024;
// The rectangles one flush draws at most: each costs a pass over the batches
// it meets.
constexpr size_t kMaxChangedRects = 32;
// A frame changed over more than this share of the target is drawn whole.
constexpr double kMaxChangedShare = 0.7;

}  // namespace

bool GlRender::QuadBounds(const Vertex* quad, PixelRect* box) {
  float minX = quad[0].x, maxX = quad[0].x, minY = quad[0].y, maxY = quad[0].y;
  for (int k = 1; k < 4; ++k) {
    minX = std::min(minX, quad[k].x);
    maxX = std::max(maxX, quad[k].x);
    minY = std::min(minY, quad[k].y);
    maxY = std::max(maxY, quad[k].y);
  }
  if (!(minX > -1e6f && maxX < 1e6f && minY > -1e6f && maxY < 1e6f)) return false;
  *box = {int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, int(std::ceil(maxX)) + 1, int(std::ceil(maxY)) + 1};
  return true;
}

bool GlRender::SameQuad(const Texture& slot, size_t oldQuad, size_t newQuad) const {
  const BatchKey& key = pending_[queuedBatch_[newQuad]].key;
  const RetainedQuad& old = slot.lastQuads[oldQuad];
  return old.key == key && old.stamp == textures_[key.texture].stamp &&
         std::memcmp(&slot.lastVertices[oldQuad * 4], &queued_[newQuad * 4], 4 * sizeof(Vertex)) == 0;
}

bool GlRender::MarkChanged(const Vertex* quad, const BatchKey& key, int width, int height) {
  PixelRect box;
  if (!QuadBounds(quad, &box)) return false;
  box = Intersection(box, {0, 0, width, height});
  if (key.clipOn) box = Intersection(box, key.Clip());
  if (Area(box) == 0) return true;
  for (int y = box.y0 / kChangedCell; y <= (box.y1 - 1) / kChangedCell; ++y) {
    uint8_t* row = &changedCells_[size_t(y) * changedColumns_];
    for (int x = box.x0 / kChangedCell; x <= (box.x1 - 1) / kChangedCell; ++x) {
      changedCellCount_ += !row[x];
      row[x] = 1;
    }
  }
  // Past the share worth limiting, the comparison stops early.
  return changedCellCount_ <= kMaxChangedShare * changedCells_.size();
}

// A pixel that no unmatched quad of either frame touches is covered by the
// same quads in the same order in both (the matched ones keep their order),
// so it keeps its colour. The frames are walked side by side; where they
// part, the nearer of the two quads found again ahead in the other frame
// resumes the walk, and what is skipped on the way counts as changed.
bool GlRender::ChangedRects(const Texture& slot, std::vector<PixelRect>* rects) {
  rects->clear();
  if (!slot.retained) return false;
  changedColumns_ = (slot.width + kChangedCell - 1) / kChangedCell;
  changedRows_ = (slot.height + kChangedCell - 1) / kChangedCell;
  changedCells_.assign(size_t(changedColumns_) * changedRows_, 0);
  changedCellCount_ = 0;
  const size_t oldCount = slot.lastQuads.size(), newCount = queuedBatch_.size();
  size_t i = 0, j = 0, unmatched = 0;
  auto markOld = [&](size_t quad) {
    return ++unmatched <= kMaxUnmatched &&
           MarkChanged(&slot.lastVertices[quad * 4], slot.lastQuads[quad].key, slot.width, slot.height);
  };
  auto markNew = [&](size_t quad) {
    return ++unmatched <= kMaxUnmatched &&
           MarkChanged(&queued_[quad * 4], pending_[queuedBatch_[quad]].key, slot.width, slot.height);
  };
  while (i < oldCount || j < newCount) {
    if (i < oldCount && j < newCount && SameQuad(slot, i, j)) {
      ++i;
      ++j;
      continue;
    }
    size_t skipOld = 0, skipNew = 0;
    for (size_t k = 1; k <= kMatchWindow && j < newCount && i + k < oldCount && !skipOld; ++k) {
      if (SameQuad(slot, i + k, j)) skipOld = k;
    }
    for (size_t k = 1; k <= kMatchWindow && i < oldCount && j + k < newCount && !skipNew; ++k) {
      if (SameQuad(slot, i, j + k)) skipNew = k;
    }
    if (skipOld && (!skipNew || skipOld <= skipNew)) {
      for (; skipOld > 0; --skipOld) {
        if (!markOld(i++)) return false;
      }
    } else if (skipNew) {
      for (; skipNew > 0; --skipNew) {
        if (!markNew(j++)) return false;
      }
    } else {
      if (i < oldCount && !markOld(i++)) return false;
      if (j < newCount && !markNew(j++)) return false;
    }
  }
  CellsToRects(slot.width, slot.height, rects);
  long long area = 0;
  for (const PixelRect& r : *rects) area += Area(r);
  return area <= kMaxChangedShare * slot.width * slot.height;
}

// Runs of changed cells along each row, a run joining the rectangle above it
// when it spans the same columns; then the pair of neighbours (in that
// order) whose union adds the least unchanged area is merged until few
// enough remain. Rectangles may overlap after merging: each is cleared (or
// wholly replaced) and drawn anew, so a pixel drawn twice ends the same.
void GlRender::CellsToRects(int width, int height, std::vector<PixelRect>* rects) const {
  size_t open = 0;  // rects from `open` on end on the previous row
  for (int y = 0; y < changedRows_; ++y) {
    const uint8_t* row = &changedCells_[size_t(y) * changedColumns_];
    size_t rowStart = rects->size();
    for (int x = 0; x < changedColumns_;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < changedColumns_ && row[x]) ++x;
      const PixelRect run = {x0 * kChangedCell, y * kChangedCell, std::min(width, x * kChangedCell),
                             std::min(height, (y + 1) * kChangedCell)};
      auto above = std::find_if(rects->begin() + long(open), rects->begin() + long(rowStart),
                                [&](const PixelRect& r) { return r.x0 == run.x0 && r.x1 == run.x1 && r.y1 == run.y0; });
      if (above != rects->begin() + long(rowStart)) {
        // Moved to the end so that it stays open for the next row.
        PixelRect grown = *above;
        grown.y1 = run.y1;
        rects->erase(above);
        --rowStart;
        rects->push_back(grown);
        continue;
      }
      rects->push_back(run);
    }
    // Those that did not grow on this row are closed.
    auto stillOpen = std::stable_partition(rects->begin() + long(open), rects->end(),
                                           [&](const PixelRect& r) { return r.y1 < (y + 1) * kChangedCell; });
    open = size_t(stillOpen - rects->begin());
  }
  while (rects->size() > kMaxChangedRects) {
    size_t bestA = 0, bestB = 1;
    long long bestCost = 0;
    bool found = false;
    for (size_t a = 0; a + 1 < rects->size(); ++a) {
      for (size_t b = a + 1; b < rects->size() && b <= a + 8; ++b) {
        const PixelRect& ra = (*rects)[a];
        const PixelRect& rb = (*rects)[b];
        const long long cost = Area(Union(ra, rb)) - Area(ra) - Area(rb);
        if (!found || cost < bestCost) {
          found = true;
          bestCost = cost;
          bestA = a;
          bestB = b;
        }
      }
    }
    (*rects)[bestA] = Union((*rects)[bestA], (*rects)[bestB]);
    rects->erase(rects->begin() + long(bestB));
  }
}

void GlRender::RetainFrame(Texture& slot) {
  const size_t count = queuedBatch_.size();
  slot.lastQuads.resize(count);
  for (size_t quad = 0; quad < count; ++quad) {
    const BatchKey& key = pending_[queuedBatch_[quad]].key;
    slot.lastQuads[quad] = {key, textures_[key.texture].stamp};
  }
  slot.lastVertices.assign(queued_.begin(), queued_.end());
  slot.retained = true;
}

void GlRender::Overwritten(Texture& slot) {
  slot.stamp = ++stamps_;
  if (!slot.retained) return;
  slot.retained = false;
  std::vector<RetainedQuad>().swap(slot.lastQuads);
  std::vector<Vertex>().swap(slot.lastVertices);
}
