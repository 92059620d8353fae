// The drawing steps every stage background shares, and the city building
// record that more than one city uses.
#pragma once

#include <cstdint>

// One building of a city row: stages 4 and 5 fly over cities of these.
struct CityBuilding {
  int32_t model;  // slot in the stage's model table
  float yaw;      // turn about the vertical axis, -pi..pi
  float x;
  float z;
  float y;  // 0 down to -50: how far it is sunk into the ground
};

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
