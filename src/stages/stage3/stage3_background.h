// Stage 3's background, a town street at dusk leading to a circus tent, then
// the ring inside: the steps its record holds (stage3_definition.cpp) and the
// cues its content sets.
#pragma once

#include <cstdint>
#include <vector>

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

// ---- cues: written only by the stage's content, read only by its background

// Stage-3 background phase: 0 at load; the background moves it to 80 and 90;
// stage content writes 1 (town scenery) and 110 (the tent camera sinks).
extern int32_t gStage3BackgroundPhase;
struct Stage3BackgroundCues {
  uint8_t nightfall;  // 1 starts the night
  uint8_t highView;   // 1 lifts the town camera
};
extern Stage3BackgroundCues gStage3BackgroundCues;
