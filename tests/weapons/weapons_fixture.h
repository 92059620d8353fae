// A fixture for the enemy weapons: the play-core fixture with a stage index
// of the test's choice, a stand-in owner enemy, and blank pictures for the
// draw tests (the tests run without the picture files).
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "../play/play_core_fixture.h"
#include "platform/kit_handles.h"
#include "support/sprite_geometry.h"

class WeaponsTest : public PlayCoreTest {
 protected:
  void SetUp() override { PlayCoreTest::SetUp(); }
  void TearDown() override {
    PlayCoreTest::TearDown();
    gRun.stageIndex = 0;
    for (std::vector<int>& pictures : gMissileImages) pictures.clear();
    for (std::vector<int>& pictures : gLaserImages) pictures.clear();
    for (std::vector<int>& pictures : gBulletImages) pictures.clear();
    for (std::vector<int>& pictures : gEffectImages) pictures.clear();
  }

  // An enemy at the point appended to gEnemies; returns its id.
  static int AddOwner(Point at, int id = 0) {
    Enemy e = MakeEnemyRecord(id != 0 ? id : NextEnemyId(), 6, 200, 1);
    e.pos = at;
    AppendEnemy(e);
    return e.id;
  }

  static const Enemy* Owner(int id) { return FindEnemyById(id); }

  // Every picture slot of the arrays up to `slots` gets a blank picture of its own.
  template <typename Arrays>
  static void GiveBlankPictures(Arrays* arrays, size_t slots) {
    for (std::vector<int>& pictures : *arrays) {
      pictures.clear();
      for (size_t i = 0; i < slots; ++i) pictures.push_back(CreateBlankImage(8, 8, 0));
    }
  }

  // The backend texture a picture handle draws with (what a recorded sprite names).
  static int TextureOf(int handle) {
    HandleEntry* entry = FindAnyHandle(handle);
    return entry ? entry->backendId : -1;
  }

  // The picture vectors a stage loads: (vector, frame count) pairs, every other vector empty.
  using VectorSizes = std::vector<std::pair<int, size_t>>;
  template <typename Arrays>
  static void ExpectVectorSizes(const Arrays& arrays, const VectorSizes& expected, int stage) {
    std::vector<size_t> wanted(arrays.size(), 0);
    for (const auto& v : expected) wanted[static_cast<size_t>(v.first)] = v.second;
    for (size_t i = 0; i < arrays.size(); ++i)
      EXPECT_EQ(arrays[i].size(), wanted[i]) << "stage " << stage << " vector " << i;
  }

  static int CountEffects(int type) {
    int count = 0;
    for (const Effect& effect : gEffects) count += effect.type == type ? 1 : 0;
    return count;
  }

  static std::vector<RecordedDraw> RecordDraws(void (*draw)()) {
    Headless().ClearRecorded();
    Headless().SetRecording(true);
    draw();
    Headless().SetRecording(false);
    std::vector<RecordedDraw> draws = Headless().Recorded();
    Headless().ClearRecorded();
    return draws;
  }

  // The drawn size of a sprite along its top edge (the picture's width times its scale).
  static float SpriteWidth(const RecordedDraw& draw) {
    const float dx = draw.sprite.cornerX[1] - draw.sprite.cornerX[0];
    const float dy = draw.sprite.cornerY[1] - draw.sprite.cornerY[0];
    return std::sqrt(dx * dx + dy * dy);
  }

  static std::vector<RecordedDraw> Sprites(const std::vector<RecordedDraw>& draws) {
    std::vector<RecordedDraw> sprites;
    for (const RecordedDraw& d : draws) {
      if (d.kind == RecordedDraw::Kind::Sprite) sprites.push_back(d);
    }
    return sprites;
  }
};
