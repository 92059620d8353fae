// Stage 3, the circus at night: spawn codes, type rows and the behaviours
// that the stage's update dispatches to. The small steps shared with the
// earlier stages (aiming, facing, sparkle and explosion bursts, difficulty)
// come from stage1.h.
#pragma once

#include "play/enemies.h"
#include "presentation/cutins.h"

// ---- the steps its record holds (stage3_definition.cpp) --------------------------

int Stage3SpawnEnemy(int code);
bool Stage3UpdateEnemy(Enemy* enemy);
void Stage3DrawEnemy(Enemy* enemy);
bool Stage3DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage3Timeline();

// Its boss cut-in (stage3_cutin.cpp), number 2 among every stage's.
constexpr int CUTIN_STAGE3_BOSS = 2;
extern const CutinFunctions kStage3Cutins[1];

// Spawn codes (the stored code of a record where it differs is noted).
constexpr int S3_BAT = 100;
constexpr int S3_CLOWN = 200;            // builds the ball (205) carrying its clown (200)
constexpr int S3_BALL_WITH_CLOWN = 205;  // as built; the timeline re-codes it to 215
constexpr int S3_ROLLING_BALL = 215;
constexpr int S3_FALLING_CLOWN = 290;   // a clown whose ball was shot
constexpr int S3_FALLING_BALL = 295;    // a ball whose clown was shot
constexpr int S3_ROCKET_BALLOON = 300;  // as built; the timeline re-codes it to 310
constexpr int S3_RISING_ROCKET_BALLOON = 310;
constexpr int S3_SWAYING_BALLOON = 350;
constexpr int S3_GONDOLA_BALLOON = 380;
constexpr int S3_WHEEL = 500;  // the hub, with twelve spokes and gondolas
constexpr int S3_GONDOLA = 550;
constexpr int S3_SPOKE = 560;
constexpr int S3_TENT = 600;  // the hit body, with its picture (699)
constexpr int S3_PIGEON = 650;
constexpr int S3_TENT_PICTURE = 699;

// The mid-boss and the boss and the records they send (stage3_boss.h).
constexpr int S3_MID_BOSS = 900;
constexpr int S3_GLOVE = 950;
constexpr int S3_CARD = 960;
constexpr int S3_HAT_PIGEON = 970;
constexpr int S3_BOSS = 1000;  // intro and second form; re-coded to 1010 and 1030
constexpr int S3_BOSS_FIRST = 1010;
constexpr int S3_BOSS_THIRD = 1030;
constexpr int S3_SWORD = 1100;  // with its two wall runners (1105)
constexpr int S3_SWORD_RUNNER = 1105;
constexpr int S3_DOLL = 1200;  // re-coded 1250 when it appears in place
constexpr int S3_APPEARING_DOLL = 1250;
constexpr int S3_CAGE = 1300;  // re-coded 1305 when it comes from a side
constexpr int S3_SIDE_CAGE = 1305;
constexpr int S3_FIREBALL = 1500;
constexpr int S3_CHAIR = 1600;
constexpr int S3_LION = 2000;  // with its body (2100) and its upper part (2200)
constexpr int S3_LION_BODY = 2100;
constexpr int S3_LION_UPPER = 2200;

// Type rows (and picture sets).
constexpr int S3_ROW_BAT = 48;
constexpr int S3_ROW_CLOWN = 50;
constexpr int S3_ROW_BALL = 51;
constexpr int S3_ROW_ROCKET_BALLOON = 52;
constexpr int S3_ROW_SWAYING_BALLOON = 53;
constexpr int S3_ROW_GONDOLA_BALLOON = 54;
constexpr int S3_ROW_MID_BOSS = 55;
constexpr int S3_ROW_GLOVE = 56;
constexpr int S3_ROW_CARD = 57;
constexpr int S3_ROW_PIGEON = 58;
constexpr int S3_ROW_WHEEL = 59;
constexpr int S3_ROW_GONDOLA = 61;
constexpr int S3_ROW_SPOKE = 62;
constexpr int S3_ROW_TENT_PICTURE = 63;
constexpr int S3_ROW_TENT = 64;
constexpr int S3_ROW_BOSS = 65;
constexpr int S3_ROW_SWORD = 66;
constexpr int S3_ROW_SWORD_RUNNER = 67;
constexpr int S3_ROW_DOLL = 69;
constexpr int S3_ROW_CAGE = 70;
constexpr int S3_ROW_LION = 72;
constexpr int S3_ROW_LION_UPPER = 73;
constexpr int S3_ROW_LION_BODY = 74;
constexpr int S3_ROW_FIREBALL = 75;
constexpr int S3_ROW_CHAIR = 76;

// A broken gondola keeps hanging, smoking, in this state.
constexpr int S3_GONDOLA_BROKEN = 99;

// ---- behaviours (each returns false when the record leaves by itself) ------------

bool UpdateBat(Enemy* e);
bool UpdateClown(Enemy* e);
bool UpdateRollingBall(Enemy* e);
bool UpdateFallingClown(Enemy* e);
bool UpdateFallingBall(Enemy* e);
bool UpdateRocketBalloon(Enemy* e);
bool UpdateSwayingBalloon(Enemy* e);
bool UpdateGondolaBalloon(Enemy* e);
bool UpdateWheelHub(Enemy* e);
bool UpdateSpoke(Enemy* e);
bool UpdateGondola(Enemy* e);
bool UpdateTent(Enemy* e);
bool UpdateTentPicture(Enemy* e);
bool UpdatePigeon(Enemy* e);

// The Ferris wheel: the hub, then twelve spokes, then twelve gondolas; the hub's index.
int SpawnFerrisWheel();
// The tent body and its picture; the body's index.
int SpawnTent();

// ---- facing toward the heroine ---------------------------------------------------

// Seven sprite directions (subState 1..7) and the matching angle, for the
// swaying balloons; three (1..3) for the gondola balloons.
void Stage3SnapFacing7(Enemy* e);
void Stage3SnapFacing3(Enemy* e);

// ---- shared steps --------------------------------------------------------------

// Spawns through the stage's own spawn function; the record at the returned index, or null.
Enemy* SpawnStage3Enemy(int code);
// One effect of `type` at the point (no angle, no delay).
void Stage3Effect(int type, const Point& at, int layer = -1);

// ---- timeline ------------------------------------------------------------------

// The events of wave sections 2, 3 and 7 for the current section frame; each
// moves on to the next section once its last wave is out and the field is empty.
void RunStage3FirstWaves();
void RunStage3SecondWaves();
void RunStage3ThirdWaves();
