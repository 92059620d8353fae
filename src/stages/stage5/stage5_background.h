// Stage 5's background, a city at dusk falling away, the sky, the wind tube,
// then space: the steps its record holds (stage5_definition.cpp) and the cues
// its content sets.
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
// places it with the tilt and scroll of the moment.
struct SkyDome {
  float radiusX, radiusY, height;
  float centreX, centreY, centreZ;
  float tilt;  // turn about the x axis
  float uOffset, vOffset;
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

extern float gStage5CameraPitch;  // above 0 looks down
extern float gStage5CityDrop;     // added to every building's height
extern float gStage5SkyAlpha;
extern float gStage5WindAlpha;
extern float gStage5StarAlpha;
extern float gStage5EarthGlow;
extern float gStage5ShadeDrop;
extern float gStage5SunRise;
extern int gStage5Models[STAGE5_MODEL_COUNT];
extern int gStage5NightSkyImage;
extern std::list<CityBuilding> gStage5Buildings;
extern SkyDome gSkyDome;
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

// ---- cues: written only by the stage's content, read only by its background

// Stage-5 background phase 0, 100, 200, 300, 400, and the steps counted by
// its update (the timeline resets the timer with phase 200).
extern int32_t gStage5BackgroundPhase;
extern int32_t gStage5BackgroundTimer;
// Daylight factor 1 (city) to 0 (space); computed by the stage-5 background,
// read by the stage-5 enemy drawing.
extern float gStage5CityAlpha;
