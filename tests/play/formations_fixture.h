// A fixture for the formation, HUD and pause-menu tests: the play core's
// fixture with the test stage started, and helpers that give the HUD and
// Rbit pictures sizes the draw recorder can tell apart and read its sprites.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit_handles.h"
#include "play/formation_behaviours.h"
#include "play/hud.h"
#include "play_core_fixture.h"
#include "support/recorded_draws.h"
#include "support/sprite_geometry.h"

// The action bits the scripted inputs hold.
constexpr ActionMask kUp = ACTION_BIT_UP;
constexpr ActionMask kDown = ACTION_BIT_DOWN;
constexpr ActionMask kLeft = ACTION_BIT_LEFT;
constexpr ActionMask kRight = ACTION_BIT_RIGHT;
constexpr ActionMask kShot = ACTION_BIT_SHOT;
constexpr ActionMask kSlow = ACTION_BIT_SLOW;
constexpr ActionMask kPause = ACTION_BIT_PAUSE;
constexpr ActionMask kAccept = ACTION_BIT_ACCEPT;
constexpr ActionMask kCancel = ACTION_BIT_CANCEL;

class FormationsTest : public PlayCoreTest {
 protected:
  void SetUp() override {
    PlayCoreTest::SetUp();
    StartStage();
    SetPlayWord(0);
  }

  // A blank picture `width` pixels wide and 4 high: its width names it in the recorded draws.
  static int MakePicture(int width) { return MakeBlankPicture(width); }

  static int TextureOf(int handle) { return TextureOfHandle(handle); }

  static void StartRecording() { StartDrawRecording(); }

  static std::vector<RecordedDraw> Recorded(RecordedDraw::Kind kind) { return RecordedOfKind(kind); }
  static std::vector<RecordedDraw> Sprites() { return Recorded(RecordedDraw::Kind::Sprite); }
  static std::vector<RecordedDraw> Shapes() { return Recorded(RecordedDraw::Kind::Shape); }

  static std::vector<RecordedDraw> SpritesOf(int handle) {
    std::vector<RecordedDraw> found;
    const int texture = TextureOf(handle);
    for (const RecordedDraw& draw : Sprites()) {
      if (draw.sprite.texture == texture) found.push_back(draw);
    }
    return found;
  }

  static float CentreX(const RecordedDraw& d) { return SpriteCentreX(d); }
  static float CentreY(const RecordedDraw& d) { return SpriteCentreY(d); }
  // Left and top of the drawn quad.
  static float Left(const RecordedDraw& d) { return *std::min_element(d.sprite.cornerX, d.sprite.cornerX + 4); }
  static float Top(const RecordedDraw& d) { return *std::min_element(d.sprite.cornerY, d.sprite.cornerY + 4); }
  // Drawn width along the quad's top edge: picture width times scale.
  static float DrawnWidth(const RecordedDraw& d) { return SpriteTopEdgeLength(d); }
  // Turn of the quad's top edge.
  static float DrawnAngle(const RecordedDraw& d) { return SpriteTopEdgeAngle(d); }

  // The shots the Rbits fired (the heroine's own main shots left out).
  static std::vector<PlayerShot> RbitShots() {
    std::vector<PlayerShot> shots;
    for (const PlayerShot& shot : gPlayerShots) {
      if (shot.kind != SHOT_MAIN && shot.kind != SHOT_MAIN_HYPER) shots.push_back(shot);
    }
    return shots;
  }

  // The heroine flies `id` with `rbits` units, all of them just switched in:
  // flying from her start point, angle straight up, radius 0.
  static void FlyFormation(int id, int rbits) {
    gPlayer.currentFormation = id;
    gPlayer.formationIds[0] = id;
    gPlayer.rbitCount = rbits;
    gPlayer.formationCentreX = gPlayer.x;
    gPlayer.formationCentreY = gPlayer.y;
    gPlayer.formationAngle = -MATH_PI_F / 2;
    gPlayer.formationRadius = 0.0f;
    for (int slot = 0; slot < RBIT_UNIT_COUNT; ++slot) {
      RbitUnit& unit = gPlayer.units[slot];
      unit = RbitUnit{};
      unit.state = RBIT_FLYING;
      unit.active = slot < rbits ? 1 : 0;
      unit.x = gPlayer.x;
      unit.y = gPlayer.y;
      unit.aimAngle = -MATH_PI_F / 2;
    }
  }
};
