// A target whose frame starts with a clear (or a quad replacing all of it)
// keeps that frame's quads, and the next frame redraws only where its quads
// differ: every frame must read back exactly as the same frame drawn whole
// into a fresh target.
#include "render/render_fixture.h"

namespace {

struct Scene {
  int pattern;   // 200 x 150, every texel different, some keyed
  int wall;      // 300 x 200, opaque
  int changing;  // 64 x 64, its texels replaced by a copy in some frames
  int font;
};

// One frame of a scene that changes a little from frame to frame in every
// way a frame can: quads moving, coming and going, changing order, colour,
// blend and clip, turned bilinear pictures, text, and a picture whose texels
// change under the same quads.
void DrawFrame(const Scene& s, int frame, bool clearFirst) {
  if (clearFirst) {
    ClearScreen();
  } else {
    DrawImageStretched(0, 0, 800, 600, s.wall, 0);
  }
  DrawImage(100, 100, s.wall, 0);
  // Two overlapping pictures that swap order every third frame.
  if (frame % 3 == 0) {
    DrawImage(420, 60, s.pattern, 1);
    DrawImage(470, 90, s.changing, 1);
  } else {
    DrawImage(470, 90, s.changing, 1);
    DrawImage(420, 60, s.pattern, 1);
  }
  // A still row, one of it there only in even frames.
  for (int i = 0; i < 6; ++i) {
    if (i != 3 || frame % 2 == 0) DrawImagePart(300 + i * 70, 10, i * 30, 20, 40, 40, s.pattern, 1);
  }
  // Particles drifting, one of them there only in even frames.
  for (int i = 0; i < 12; ++i) {
    if (i == 5 && frame % 2) continue;
    SetBlendMode(i % 2 ? BLEND_ADD : BLEND_ALPHA, 160 + i * 7);
    DrawCircleShape(40 + i * 60 + frame * 3, 400 + (i * 37 + frame * 5) % 150, 6 + i % 4, 0x40A0F0 + i * 0x0A0300, 1);
  }
  SetBlendMode(BLEND_NONE, 255);
  // A turned, bilinear picture moving by fractions of a pixel.
  SetFilterMode(FILTER_BILINEAR);
  DrawImageRotatedF(600.25f + frame * 0.4f, 420.5f, 0.9, 0.2 + frame * 0.05, s.pattern, 1);
  SetFilterMode(FILTER_NEAREST);
  // A pulsing colour and a clip that grows.
  SetDrawBrightness(255, 128 + (frame * 40) % 128, 255);
  DrawImage(150, 300, s.pattern, 1);
  SetDrawBrightness(255, 255, 255);
  SetClipRect(300, 250, 360 + frame * 10, 330);
  DrawRectangle(250, 200, 500, 400, 0xF0C040, 1);
  ResetClipRect();
  // A line of text that changes now and then.
  const std::wstring text = L"frame " + std::to_wstring(frame / 2);
  DrawTextWithFont(20, 20, text.c_str(), 0xFFFFFF, s.font, 0);
}

class RetainedFrameRenderTest : public RenderTest {
 protected:
  Scene MakeScene() {
    Scene s;
    s.pattern = MakeImage(200, 150, [](int x, int y) {
      if ((x / 10 + y / 10) % 4 == 0) return kKey;
      return Rgb{(x * 5) % 256, (y * 7) % 256, (x + y) % 256};
    });
    s.wall = MakeImage(300, 200, [](int x, int y) { return Rgb{(x * 3) % 256, 90, (y * 3) % 256}; });
    s.changing = MakeSolid(64, 64, {200, 30, 30});
    s.font = CreateFontToHandle(L"MS Gothic", 16, 4, 2, -1, -1, 0, -1);
    return s;
  }

  // The frame drawn whole into a target that has never drawn before.
  std::vector<uint8_t> DrawnWhole(const Scene& s, int frame, bool clearFirst) {
    const int fresh = CreateOffscreenImage(800, 600, 0);
    EXPECT_NE(fresh, -1);
    SetDrawTarget(fresh);
    DrawFrame(s, frame, clearFirst);
    Read();
    SetDrawTarget(target_);
    DeleteHandle(fresh);
    return picture_;
  }

  // Replaces the changing picture's texels with part of a target painted
  // `color`.
  void RepaintChanging(const Scene& s, uint32_t color) {
    const int source = CreateOffscreenImage(64, 64, 0);
    SetDrawTarget(source);
    DrawRectangle(0, 0, 64, 64, color, 1);
    DrawRectangle(10, 10, 30, 50, 0x102030, 1);
    CopyScreenToImage(0, 0, 64, 64, s.changing);
    SetDrawTarget(target_);
    DeleteHandle(source);
  }
};

TEST_F(RetainedFrameRenderTest, EveryFrameMatchesTheSameFrameDrawnWhole) {
  if (!started_) return;
  const Scene scene = MakeScene();
  for (bool clearFirst : {true, false}) {
    for (int frame = 0; frame < 16; ++frame) {
      if (frame == 6) RepaintChanging(scene, 0x30D050);
      if (frame == 11) RepaintChanging(scene, 0xD0D0D0);
      SetDrawTarget(target_);
      DrawFrame(scene, frame, clearFirst);
      Read();
      const std::vector<uint8_t> retained = picture_;
      // Every third frame is drawn twice: the repeat changes nothing.
      if (frame % 3 == 1) {
        DrawFrame(scene, frame, clearFirst);
        Read();
        ASSERT_TRUE(retained == picture_) << "frame " << frame << " repeated";
      }
      const std::vector<uint8_t> whole = DrawnWhole(scene, frame, clearFirst);
      size_t differing = 0;
      for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] != retained[i];
      ASSERT_EQ(differing, 0u) << "frame " << frame << (clearFirst ? " after a clear" : " over a whole picture");
    }
  }
}

TEST_F(RetainedFrameRenderTest, OnlyFramesStartedAfreshAreRedrawnInPart) {
  if (!started_) return;
  GlRender* render = SdlRenderBackend();
  const Scene scene = MakeScene();
  auto drawCalls = [&](const std::function<void()>& draw) {
    render->FlushBatch();
    const long before = render->DrawCallCount();
    draw();
    render->FlushBatch();
    return render->DrawCallCount() - before;
  };
  auto frame = [&](int x) {
    ClearScreen();
    DrawImage(100, 100, scene.wall, 0);
    DrawImage(x, 400, scene.pattern, 1);
  };
  drawCalls([&] { frame(500); });
  // The same frame again draws nothing; a change draws only around it.
  EXPECT_EQ(drawCalls([&] { frame(500); }), 0);
  EXPECT_GT(drawCalls([&] { frame(520); }), 0);
  // A frame that neither clears nor covers the target draws over what is
  // there, whole; so does the next one, which then has nothing to compare
  // with.
  EXPECT_GT(drawCalls([&] { DrawImage(520, 400, scene.pattern, 1); }), 0);
  EXPECT_GT(drawCalls([&] { frame(520); }), 0);
  EXPECT_EQ(drawCalls([&] { frame(520); }), 0);
  // A 3D pass or a copy into the target forgets the frame it held.
  unsigned framebuffer = 0;
  int width = 0, height = 0;
  ASSERT_TRUE(render->CurrentTarget(&framebuffer, &width, &height));
  EXPECT_GT(drawCalls([&] { frame(520); }), 0);
}

}  // namespace
