// Helpers for the stages' draw tests: blank pictures stand in for the
// enemies' picture sets, each as wide as 4 + its index, so a recorded sprite
// names the set, picture and mirroring it showed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <vector>

#include "platform/backend.h"
#include "platform/kit.h"
#include "platform/kit_handles.h"
#include "play/enemies.h"
#include "support/recorded_draws.h"
#include "support/sprite_geometry.h"

struct Shown {
  int set;
  int picture;
  int mirror;
};

inline bool operator==(const Shown& a, const Shown& b) {
  return a.set == b.set && a.picture == b.picture && a.mirror == b.mirror;
}
inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "{" << s.set << ", " << s.picture << ", " << s.mirror << "}";
}

// Swaps `perSet` blank pictures into each of the sets and later puts the real ones back.
class BlankEnemyPictures {
 public:
  template <size_t N>
  void Install(const int (&sets)[N], int perSet) {
    for (int set : sets) {
      sets_.push_back(set);
      saved_.push_back(gEnemyImages[static_cast<size_t>(set)]);
      std::vector<int> pictures;
      for (int i = 0; i < perSet; ++i) pictures.push_back(MakeBlankPicture(4 + i));
      gEnemyImages[static_cast<size_t>(set)] = pictures;
    }
  }
  void Restore() {
    for (size_t i = 0; i < sets_.size(); ++i) gEnemyImages[static_cast<size_t>(sets_[i])] = saved_[i];
    sets_.clear();
    saved_.clear();
  }

 private:
  std::vector<int> sets_;
  std::vector<std::vector<int>> saved_;
};

// The set, picture and mirroring of a recorded sprite among the blank sets; {-1, -1, 0} if none.
template <size_t N>
Shown IdentifyIn(const int (&sets)[N], const RecordedDraw& draw) {
  for (int set : sets) {
    const std::vector<int>& pictures = gEnemyImages[static_cast<size_t>(set)];
    for (size_t k = 0; k < pictures.size(); ++k) {
      if (TextureOfHandle(pictures[k]) == draw.sprite.texture) {
        return {set, static_cast<int>(k), draw.sprite.srcW < 0.0f ? 1 : 0};
      }
    }
  }
  return {-1, -1, 0};
}

using EnemyDrawEntry = void (*)(Enemy*);

// The sprites one call of a stage's draw entry draws for `e`.
inline std::vector<RecordedDraw> SpritesDrawnFor(EnemyDrawEntry drawEnemy, Enemy* e) {
  StartDrawRecording();
  drawEnemy(e);
  Headless().SetRecording(false);
  return RecordedOfKind(RecordedDraw::Kind::Sprite);
}

template <size_t N>
std::vector<Shown> ShownIn(const int (&sets)[N], EnemyDrawEntry drawEnemy, Enemy* e) {
  std::vector<Shown> shown;
  for (const RecordedDraw& draw : SpritesDrawnFor(drawEnemy, e)) shown.push_back(IdentifyIn(sets, draw));
  return shown;
}

// The drawn scale: the top edge's length over the picture's width (4 + its index).
template <size_t N>
float ScaleIn(const int (&sets)[N], const RecordedDraw& draw) {
  return SpriteTopEdgeLength(draw) / static_cast<float>(4 + IdentifyIn(sets, draw).picture);
}

// Every blend and brightness change undone.
inline void ExpectDrawStateRestored(const char* what = "") {
  const KitDrawState& state = CurrentDrawState();
  EXPECT_EQ(state.blendMode, BLEND_NONE) << what;
  EXPECT_EQ(state.blendValue, 255) << what;
  EXPECT_EQ(state.brightR, 255) << what;
  EXPECT_EQ(state.brightG, 255) << what;
  EXPECT_EQ(state.brightB, 255) << what;
}

// An enemy of the row and code at the given age, standing on screen point (410, 320).
inline Enemy EnemyToDraw(int row, int code, int age) {
  Enemy e = MakeEnemyRecord(NextEnemyId(), row, code, 1);
  e.age = age;
  e.pos = {10.7f, 20.2f};
  return e;
}

// A stage's draw tests on the stage's started fixture `Base`: `kPerSet`
// blank pictures in each of the sets `kSets` for every test, and the real
// pictures and a stopped, empty draw recorder back afterwards; what one
// enemy's call of `kDraw` drew, and which pictures that was.
template <class Base, const auto& kSets, int kPerSet, EnemyDrawEntry kDraw>
class StageDrawTestOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    pictures_.Install(kSets, kPerSet);
  }
  void TearDown() override {
    pictures_.Restore();
    Headless().SetRecording(false);
    Headless().ClearRecorded();
    Base::TearDown();
  }

  static std::vector<RecordedDraw> DrawsOf(Enemy* e) { return SpritesDrawnFor(kDraw, e); }
  static std::vector<Shown> ShownFor(Enemy* e) { return ShownIn(kSets, kDraw, e); }
  static Shown Identify(const RecordedDraw& draw) { return IdentifyIn(kSets, draw); }
  static float ScaleOf(const RecordedDraw& draw) { return ScaleIn(kSets, draw); }

 private:
  BlankEnemyPictures pictures_;
};
