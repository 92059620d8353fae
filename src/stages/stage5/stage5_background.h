// Stage 5's background, a city at dusk falling away, the sky, the wind tube,
// then space: its state, with the phase its content sets, and the steps its
// record holds (stage5_definition.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <list>

#include "platform/kit3d.h"
#include "presentation/background_common.h"

constexpr int SKY_DOME_RINGS = 24;  // rings -12 to 12
constexpr int SKY_DOME_SEGMENTS = 24;
constexpr int SKY_DOME_TRIANGLES = SKY_DOME_RINGS * SKY_DOME_SEGMENTS * 2;
constexpr int SKY_DOME_VERTEX_COUNT = SKY_DOME_TRIANGLES * 3;

// The wind tube: an ellipsoid of streaks around the camera, stood upright by
// its tilt and scrolled along its length. Its shape is built once; the draw
// places it with the tilt and scroll of the moment. It starts around the
// camera, as long as the view is deep, turned upright by a quarter turn.
struct SkyDome {
  float radiusX = 200.0f, radiusY = 200.0f, height = 1000.0f;
  float centreX = 0.0f, centreY = 450.0f, centreZ = -550.0f;
  float tilt = 3.14159265f / 2;  // turn about the x axis
  float uOffset = 0.0f, vOffset = 0.0f;
  std::array<KitVertex3D, SKY_DOME_VERTEX_COUNT> vertices;  // as last placed
  int texture = -1;                                         // the wind-streak picture
  // The grid points before the tilt, ring by ring (25 by 25), and the tilt
  // and scroll the vertices were last placed with.
  std::array<std::array<double, 3>, (SKY_DOME_RINGS + 1) * (SKY_DOME_SEGMENTS + 1)> shape;
  float placedTilt, placedUOffset, placedVOffset;
};

// Slots of the stage-5 model table.
constexpr int STAGE5_MODEL_BUILDING = 0;
constexpr int STAGE5_MODEL_BUILDING_2 = 1;  // loaded, never drawn
constexpr int STAGE5_MODEL_CITY_LIGHTS = 2;
constexpr int STAGE5_MODEL_EARTH = 3;
constexpr int STAGE5_MODEL_STAR_SKY = 4;
constexpr int STAGE5_MODEL_EARTH_GLOW = 5;
constexpr int STAGE5_MODEL_EARTH_SHADE = 6;
constexpr int STAGE5_MODEL_SUN = 7;
constexpr int STAGE5_MODEL_COUNT = 8;

// What the background holds from its load to its free, its model and
// picture handles included: the load starts it afresh (the values below are
// the ones each play of the stage begins with), fills the handles, builds
// the dome and lays the city; the free releases the handles.
struct Stage5Background {
  int models[STAGE5_MODEL_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int nightSkyImage = -1;
  float cameraPitch = 0.75f;  // above 0 looks down
  float cityDrop = 0.0f;      // added to every building's height
  float skyAlpha = 0.0f;
  float windAlpha = 0.0f;
  float starAlpha = 0.0f;
  float earthGlow = 0.0f;
  float shadeDrop = 0.0f;
  float sunRise = 0.0f;
  std::list<CityBuilding> buildings;
  SkyDome skyDome;

  // ---- shared with the stage's content

  // Phase 0, 100, 200, 300, 400, written by the timeline and the final form,
  // and the steps counted by the update (the timeline resets the timer with
  // phase 200).
  int32_t phase = 0;
  int32_t timer = 0;
  // Daylight factor 1 (city) to 0 (space); computed by the background, read
  // by the stage-5 enemy drawing.
  float cityAlpha = 1.0f;
};
extern Stage5Background gStage5Background;
// One vertex of the dome: ring -12 to 12 along its length, segment 0 to 24 around it.
void ComputeSkyDomeVertex(const SkyDome& dome, int ring, KitVertex3D* out, int segment);
// Builds the dome's shape from its size and writes every triangle.
void BuildSkyDome(SkyDome* dome);
// Writes the triangles again for the dome's present tilt and scroll when
// they moved since the last time (only the v coordinates when the tilt and
// u did not move), with the same values BuildSkyDome gives.
void PlaceSkyDome(SkyDome* dome);
void Stage5LoadBackground();
void Stage5FreeBackground();
void Stage5UpdateBackground();
void Stage5DrawBackground();
