// Stage 3's background, a town street at dusk leading to a circus tent, then
// the ring inside: its state, with the phase and cues its content sets, and
// the steps its record holds (stage3_definition.cpp).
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
  int ring = -1;  // the ring inside the tent
  int seat = -1;  // one block of seating
  int spotlight = -1;
  int lightCast = -1;  // the lit spot a spotlight throws on the floor
  int bigTent = -1;
  int lamp = -1;
  int lampGlow = -1;
  int building = -1;
  int tree = -1;
  int road = -1;
  int roadEnd = -1;
  int plazaShade = -1;
  int lampLight = -1;  // picture: the billboard of a lit lamp
};
constexpr int STAGE3_KIND_BUILDING = 0;
constexpr int STAGE3_KIND_TREE = 1;
constexpr int STAGE3_KIND_LAMP = 2;
constexpr int STAGE3_KIND_BIG_TENT = 100;
constexpr int STAGE3_ROAD_STREET = 0;
constexpr int STAGE3_ROAD_STREET_END = 1;

struct Stage3BackgroundCues {
  uint8_t nightfall = 0;  // 1 starts the night
  uint8_t highView = 1;   // 1 lifts the town camera
};
// What the background holds from its load to its free, its model handles
// included: the load starts it afresh (the values below are the ones each
// play of the stage begins with), fills the handles and lays the opening
// street; the free releases the handles.
struct Stage3Background {
  Stage3BackgroundModels models;
  int32_t timer = 0;  // game steps since load, or since the plaza was placed
  float scrollSpeed = 2.0f;
  float fade = 0.0f;  // 1 = the whole background black
  float tentCameraHeight = 450.0f;
  float lampLight = 1.0f;   // 1 evening .. 0.5 night
  float lightSlant = 1.0f;  // sideways part of the town light
  float highView = 1.0f;    // 0 .. 1 lift of the town camera
  std::vector<Stage3RoadPiece> roadPieces;
  std::vector<Stage3SceneryItem> scenery;

  // ---- cues: written only by the stage's content, read only by the background

  // 0 at load; the background moves it to 80 and 90; stage content writes 1
  // (town scenery) and 110 (the tent camera sinks).
  int32_t phase = 0;
  Stage3BackgroundCues cues;
};
extern Stage3Background gStage3Background;
void Stage3LoadBackground();
void Stage3FreeBackground();
void Stage3UpdateBackground();
void Stage3DrawBackground();
void Stage3DrawTownScene();
void Stage3DrawTentScene();
