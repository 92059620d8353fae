// The backgrounds of the single stages, the functions the background tables
// hold, and the drawing steps every stage's draw shares.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <list>
#include <vector>

#include "platform/kit3d.h"

// ---- test stage: a forest tile scrolling toward the camera -----------------------
extern int gTestStageForestModel;
void TestStageLoadBackground();
void TestStageFreeBackground();
void TestStageDrawBackground();

// ---- stage 1: a country road lined with trees -------------------------------------
struct Stage1BackgroundModels {
  int road;
  int tree;
  int lowTree;
  int treeShade;
};
extern Stage1BackgroundModels gStage1BackgroundModels;
void Stage1LoadBackground();
void Stage1FreeBackground();
void Stage1DrawBackground();

// ---- stage 2: a promenade of paved blocks with flowers and trees ------------------

struct PromenadeBlock {
  int32_t kind;  // 0 plaza with water, 1 promenade
  float z;
};
struct PromenadeFlower {
  int32_t kind;  // 0, 1, 2: the three flower models
  float x;
  float z;
};
struct PromenadeTree {
  float x;
  float z;
};
struct Stage2BackgroundModels {
  int plaza;
  int promenade;
  int tree;
  int flowers[3];
  int water;
};
extern Stage2BackgroundModels gStage2BackgroundModels;
extern int32_t gStage2Distance;
extern float gStage2SwayFactor;
extern std::vector<PromenadeBlock> gStage2Blocks;
extern std::vector<PromenadeFlower> gStage2Flowers;
extern std::vector<PromenadeTree> gStage2Trees;
extern int32_t gStage2FlowerCounter;
extern float gStage2WaterScroll;
// Appends the flowers and trees of one block to the lists.
void SpawnPromenadeBlock(const PromenadeBlock& block);
void Stage2LoadBackground();
void Stage2FreeBackground();
void Stage2UpdateBackground();
void Stage2DrawBackground();

// ---- stage 3: a town street at dusk leading to a circus tent, then the ring inside ---

struct Stage3RoadPiece {
  int32_t kind;  // 0 street piece, 1 street end with the plaza floor
  float z;
};
struct Stage3SceneryItem {
  int32_t kind;  // 0 building, 1 tree, 2 street lamp, 100 big tent
  float x;
  float z;
  int32_t lampCountdown;  // lamps: game steps until the lamp is on
};
struct Stage3BackgroundModels {
  int ring;  // the ring inside the tent
  int seat;  // one block of seating
  int spotlight;
  int lightCast;  // the lit spot a spotlight throws on the floor
  int bigTent;
  int lamp;
  int lampGlow;
  int building;
  int tree;
  int road;
  int roadEnd;
  int plazaShade;
  int lampLight;  // picture: the billboard of a lit lamp
};
constexpr int STAGE3_KIND_BUILDING = 0;
constexpr int STAGE3_KIND_TREE = 1;
constexpr int STAGE3_KIND_LAMP = 2;
constexpr int STAGE3_KIND_BIG_TENT = 100;
constexpr int STAGE3_ROAD_STREET = 0;
constexpr int STAGE3_ROAD_STREET_END = 1;

extern Stage3BackgroundModels gStage3BackgroundModels;
extern int32_t gStage3BackgroundTimer;
extern float gStage3ScrollSpeed;
extern float gStage3BackgroundFade;  // 1 = the whole background black
extern float gStage3TentCameraHeight;
extern float gStage3LampLight;   // 1 evening .. 0.5 night
extern float gStage3LightSlant;  // sideways part of the town light
extern float gStage3HighView;    // 0 .. 1 lift of the town camera
extern std::vector<Stage3RoadPiece> gStage3RoadPieces;
extern std::vector<Stage3SceneryItem> gStage3Scenery;
void Stage3LoadBackground();
void Stage3FreeBackground();
void Stage3UpdateBackground();
void Stage3DrawBackground();
void Stage3DrawTownScene();
void Stage3DrawTentScene();

// ---- stage 4: a night city with an elevated highway, flown over low -------------------

// One building of a city row (stage 5's city uses the same record).
struct CityBuilding {
  int32_t model;  // slot in the stage's model table
  float yaw;      // turn about the vertical axis, -pi..pi
  float x;
  float z;
  float y;  // 0 down to -50: how far it is sunk into the ground
};
struct Stage4HighwayPiece {
  float x;
  float z;
};
// Slots of gStage4Models.
constexpr int STAGE4_MODEL_BUILDING = 0;
constexpr int STAGE4_MODEL_BUILDING_2 = 1;  // loaded, never drawn
constexpr int STAGE4_MODEL_HIGHWAY = 2;
constexpr int STAGE4_MODEL_CITY_LIGHT = 3;  // the lit windows drawn over a building
constexpr int STAGE4_MODEL_NIGHT_SKY = 4;   // loaded, never drawn
constexpr int STAGE4_MODEL_GROUND = 5;
constexpr int STAGE4_MODEL_MOON = 6;
constexpr int STAGE4_MODEL_COUNT = 7;

extern int gStage4Models[STAGE4_MODEL_COUNT];
extern int32_t gStage4BackgroundTimer;
extern float gStage4CameraPosition[3];
extern float gStage4CameraPitch;
extern float gStage4CameraSway;                              // 0 .. 1 amplitude of the yaw sway
extern std::deque<CityBuilding> gStage4Buildings;            // farthest first
extern std::deque<Stage4HighwayPiece> gStage4HighwayPieces;  // farthest first
void Stage4LoadBackground();
void Stage4FreeBackground();
void Stage4UpdateBackground();
void Stage4DrawBackground();

// ---- stage 5: a city at dusk falling away, the sky, the wind tube, then space -------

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

// ---- shared drawing steps -------------------------------------------------------------
// The camera's roll sway: 0.2 * sin(2 pi (frame mod 1000) / 1000).
float BackgroundRollSway(int32_t stageFrame);

struct BackgroundScene {
  int clearR, clearG, clearB;  // fills (0, 0)-(800, 600) first
  int depthTest, depthWrite, cullMode;
  int lighting;  // -1 leaves the lighting as it is
  int fogR, fogG, fogB;
  float fogStart, fogEnd;
  float farDistance;
  float cameraX, cameraY, cameraZ, cameraPitch, cameraRoll;
};
// Steps 1 to 4 of every stage's draw: clear colour, depth, culling and
// lighting, fog, projection and camera.
void BeginBackgroundScene(const BackgroundScene& scene);
// Depth test, depth write and culling off.
void EndBackground3D();
// The darken overlay: black at alpha 96 when the configuration asks for it.
void DrawBackgroundDarkening();

// Releases a model handle and leaves -1 in its place.
void ReleaseBackgroundModel(int* model);
