// What a later replacing quad overwrites is left out of a batch, and the
// part of a shape or of a picture drawn texel on pixel that it leaves is
// drawn in pieces: the target must hold exactly the pixels that drawing every
// quad whole, one flush at a time, gives.
#include "render/render_fixture.h"

namespace {

struct Pictures {
  int pattern;  // 200 x 150, every texel different, some keyed
  int wall;     // 300 x 200, opaque, every texel different
};

struct HiddenCase {
  const char* name;
  // Draws the scene; `step` runs between draws.
  void (*draw)(const Pictures& p, const std::function<void()>& step);
  bool changesBatches;  // the scene has something to leave out or cut
};

const uint32_t kGrey = 0x808080;

const HiddenCase kCases[] = {
    {"a band over a picture drawn texel on pixel",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImage(100, 100, p.wall, 0);
       step();
       DrawRectangle(0, 150, 800, 230, kGrey, 1);
     },
     true},
    {"a window in the middle of a mirrored part of a keyed picture",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImagePart(41, 33, 10, 7, 170, 120, p.pattern, 1, 1);
       step();
       DrawImage(90, 70, p.wall, 0);
     },
     true},
    {"a half-transparent shape under an opaque picture",
     [](const Pictures& p, const std::function<void()>& step) {
       SetBlendMode(BLEND_ALPHA, 128);
       DrawRectangle(50, 60, 500, 400, 0x3050F0, 1);
       SetBlendMode(BLEND_NONE, 255);
       step();
       DrawImage(120, 90, p.wall, 0);
     },
     true},
    {"a turned picture wholly under, and a turned one partly under, an opaque one",
     [](const Pictures& p, const std::function<void()>& step) {
       SetFilterMode(FILTER_BILINEAR);
       DrawImageRotatedF(250.3f, 190.6f, 0.3, 0.7, p.pattern, 1);
       step();
       DrawImageRotatedF(110.5f, 110.5f, 0.8, 0.3, p.pattern, 1);
       step();
       DrawImage(100, 100, p.wall, 0);
       SetFilterMode(FILTER_NEAREST);
     },
     true},
    {"a clipped replacing picture hides nothing outside its clip",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImage(100, 100, p.wall, 0);
       step();
       SetClipRect(150, 120, 330, 260);
       DrawRectangle(0, 0, 800, 600, kGrey, 1);
       ResetClipRect();
     },
     true},
    {"a blended picture hides nothing",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImage(100, 100, p.wall, 0);
       step();
       SetBlendMode(BLEND_ALPHA, 200);
       DrawRectangle(0, 150, 800, 230, kGrey, 1);
       SetBlendMode(BLEND_NONE, 255);
     },
     false},
    {"a scaled picture is not cut",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImageStretched(50, 40, 450, 353, p.pattern, 1);
       step();
       DrawRectangle(200, 0, 260, 600, kGrey, 1);
     },
     false},
    {"a replacing picture off the whole pixels hides nothing",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImage(100, 100, p.wall, 0);
       step();
       DrawImageRotatedF(250.75f, 200.75f, 1.0, 0.0, p.wall, 0);
     },
     false},
    {"a later picture on top of a replacing one stays",
     [](const Pictures& p, const std::function<void()>& step) {
       DrawImage(100, 100, p.wall, 0);
       step();
       DrawImagePart(130, 120, 0, 0, 150, 100, p.pattern, 1);
     },
     false},
};

class HiddenQuadsTest : public RenderTest {
 protected:
  Pictures MakePictures() {
    Pictures p;
    p.pattern = MakeImage(200, 150, [](int x, int y) {
      return (x * 7 + y * 3) % 11 == 0 ? kKey : Rgb{x, y, (x * 5 + y * 3) & 255};
    });
    p.wall = MakeImage(300, 200, [](int x, int y) { return Rgb{(x * 3) & 255, y, (x + y) & 255}; });
    return p;
  }

  // The case drawn in one batch or one flush per draw: its picture and the
  // vertex bytes sent.
  long long DrawCase(const HiddenCase& c, const Pictures& p, bool flushEach, std::vector<uint8_t>* picture) {
    GlRender* render = SdlRenderBackend();
    ClearScreen();
    DrawRectangle(0, 0, 800, 600, 0x204060, 1);
    render->FlushBatch();
    const long long before = render->VertexUploadBytes();
    c.draw(p, [&] {
      if (flushEach) render->FlushBatch();
    });
    render->FlushBatch();
    const long long bytes = render->VertexUploadBytes() - before;
    Read();
    *picture = picture_;
    return bytes;
  }
};

TEST_F(HiddenQuadsTest, LeavingOutWhatLaterQuadsReplaceKeepsEveryPixel) {
  if (!started_) return;
  const Pictures p = MakePictures();
  for (const HiddenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> whole, batched;
    const long long wholeBytes = DrawCase(c, p, true, &whole);
    const long long batchedBytes = DrawCase(c, p, false, &batched);
    ASSERT_EQ(whole.size(), batched.size());
    int differences = 0;
    for (size_t i = 0; i < whole.size(); ++i) differences += whole[i] != batched[i] ? 1 : 0;
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(wholeBytes != batchedBytes, c.changesBatches);
  }
}

}  // namespace
