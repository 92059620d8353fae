// Stage 5, the city at dusk and the road above it: spawn codes, type rows and
// the behaviours that the stage's update dispatches to, one group per file:
// the ordinary waves (stage5_ordinary.cpp), the bumpers and the ship
// (stage5_bumpers.cpp), the mid-boss (stage5_midboss.cpp), the boss's entry,
// its three forms and their parts (stage5_boss.cpp) and the final form with
// its mines (stage5_final.cpp). The small steps shared with the earlier
// stages (legs, sparkle and explosion bursts, difficulty) come from stage1.h.
//
// Field names of the record as this stage uses them: `baseAngle` is the
// heading of travel, `auxValue` the spare value, `linkId` the piece ahead or
// the owner. A part sits at parent + R(parent angle) mount - R(angle) pivot:
// `mount` is its offset along the parent, `pivot` its own offset negated.
// A record that is no part may keep a point of its own in `pivot` (an orbit
// centre, an orbit radius in x).
#pragma once

#include "play/enemies.h"
#include "presentation/cutins.h"

// ---- the steps its record holds (stage5_definition.cpp) --------------------------

int Stage5SpawnEnemy(int code);
bool Stage5UpdateEnemy(Enemy* enemy);
void Stage5DrawEnemy(Enemy* enemy);
bool Stage5DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage5Timeline();

// The final form's cut-ins (stage5_cutins.cpp), numbers 5 to 7 among every
// stage's: it runs 5, then 7, then 6.
constexpr int CUTIN_FINAL_FIRST = 5;
constexpr int CUTIN_FINAL_THIRD = 6;
constexpr int CUTIN_FINAL_SECOND = 7;
extern const CutinFunctions kStage5Cutins[3];

// ---- spawn codes (the stored code of a record where it differs is noted) ----------

constexpr int S5_FIGHTER = 100;
constexpr int S5_ORBITING_FIGHTER = 110;  // a fighter re-coded by the timeline
constexpr int S5_HOMING_FIGHTER = 140;    // a fighter re-coded by the mid-boss
constexpr int S5_GUNNER = 150;
constexpr int S5_ORBITING_GUNNER = 160;  // a gunner re-coded by the timeline
constexpr int S5_SATELLITE = 180;        // a gunner re-coded by the mid-boss, circling it
constexpr int S5_CARRIER = 300;
constexpr int S5_CARRIER_SATELLITE = 350;
constexpr int S5_HEAVY_CRAFT = 400;  // with its two side guns (410)
constexpr int S5_SIDE_GUN = 410;
constexpr int S5_BUMPER = 600;  // 600..603, one per rock; the timeline sets the code
constexpr int S5_BUMPER_LAST = 603;
constexpr int S5_SHIP = 700;  // builds the head, two segments and the tail
constexpr int S5_SHIP_HEAD = 710;
constexpr int S5_SHIP_SEGMENT = 720;
constexpr int S5_SHIP_TAIL = 730;
constexpr int S5_MID_BOSS = 900;  // the head; re-coded to 905 at its first defeat
constexpr int S5_MID_BOSS_RAGING = 905;
constexpr int S5_MID_BOSS_SEGMENT = 910;
constexpr int S5_MID_BOSS_TIP = 920;
constexpr int S5_BOSS = 1000;  // the entry; re-coded to each form in turn
constexpr int S5_BOSS_FIRST = 1100;
constexpr int S5_BOSS_SECOND = 1200;
constexpr int S5_BOSS_THIRD = 1400;
constexpr int S5_BOSS_FINAL = 1900;
constexpr int S5_ORBITER = 2200;  // 2200..2203 pick the row, all stored as 2200
constexpr int S5_ORBITER_LAST = 2203;
constexpr int S5_PROJECTILE = 2220;  // an orbiter re-coded by the third form
constexpr int S5_STAKE = 2300;
constexpr int S5_LAUNCHER = 2350;
constexpr int S5_BLOCK = 2400;
constexpr int S5_BLOCK_FIRING = 2450;  // a block the sweeper woke as the aiming kind
constexpr int S5_SWEEPER = 2500;
constexpr int S5_MINE = 2600;
constexpr int S5_MINE_CARRIER = 2700;

// ---- type rows (and picture sets) --------------------------------------------------

constexpr int S5_ROW_FIGHTER = 123;
constexpr int S5_ROW_GUNNER = 124;
constexpr int S5_ROW_CARRIER = 125;
constexpr int S5_ROW_CARRIER_SATELLITE = 126;
constexpr int S5_ROW_MID_BOSS = 127;
constexpr int S5_ROW_MID_BOSS_SEGMENT = 128;
constexpr int S5_ROW_MID_BOSS_TIP = 129;
constexpr int S5_ROW_BUMPER = 134;
constexpr int S5_ROW_HEAVY_CRAFT = 136;  // also the side guns' picture set
constexpr int S5_ROW_SIDE_GUN = 137;
constexpr int S5_ROW_SHIP_HEAD = 138;
constexpr int S5_ROW_SHIP_SEGMENT = 139;
constexpr int S5_ROW_SHIP_TAIL = 140;  // also the ship's flame pictures
constexpr int S5_ROW_BOSS = 141;
constexpr int S5_ROW_ORBITER_FIRST = 144;  // 144..147, one per colour
constexpr int S5_ROW_ORBITER_LAST = 147;
constexpr int S5_ROW_STAKE = 148;  // also the launchers' picture set
constexpr int S5_ROW_LAUNCHER = 149;
constexpr int S5_ROW_BLOCK = 150;
constexpr int S5_ROW_SWEEPER = 151;
constexpr int S5_ROW_MINE = 152;
constexpr int S5_ROW_MINE_CARRIER = 153;

// ---- states several files share ----------------------------------------------------

// A shot ship segment or tail stays behind as a falling wreck in this state.
constexpr int S5_SHIP_WRECK = 900;
// The part motion curve the mid-boss's segments and tip hang on.
constexpr int S5_MID_BOSS_CHAIN_CURVE = 9;

// ---- behaviours (each returns false when the record leaves by itself) ------------

// The ordinary waves.
bool UpdateStage5Fighter(Enemy* e);
bool UpdateStage5OrbitingFighter(Enemy* e);
bool UpdateStage5HomingFighter(Enemy* e);
bool UpdateStage5Gunner(Enemy* e);
bool UpdateStage5OrbitingGunner(Enemy* e);
bool UpdateStage5Satellite(Enemy* e);
bool UpdateStage5Carrier(Enemy* e);
bool UpdateStage5CarrierSatellite(Enemy* e);
bool UpdateStage5HeavyCraft(Enemy* e);
bool UpdateStage5SideGun(Enemy* e);

// The bumpers and the four-piece ship.
bool UpdateStage5Bumper(Enemy* e);
bool UpdateStage5ShipHead(Enemy* e);
bool UpdateStage5ShipSegment(Enemy* e);
bool UpdateStage5ShipTail(Enemy* e);
// The bumpers bounce off each other; the timeline calls it every frame of their section.
void Stage5CollideBumpers();

// The mid-boss's head in its two forms (its segments and tip have no behaviour).
bool UpdateStage5MidBoss(Enemy* e);
bool UpdateStage5RagingMidBoss(Enemy* e);

// The boss's entry, its three forms and the parts they send.
bool UpdateStage5BossEntry(Enemy* e);
void Stage5UpdateBossForm1(Enemy* boss);
void Stage5UpdateBossForm2(Enemy* boss);
void Stage5UpdateBossForm3(Enemy* boss);
bool UpdateStage5Orbiter(Enemy* e);
bool UpdateStage5Projectile(Enemy* e);
bool UpdateStage5Stake(Enemy* e);
bool UpdateStage5Launcher(Enemy* e);
bool UpdateStage5Block(Enemy* e);  // both kinds, 2400 and 2450
bool UpdateStage5Sweeper(Enemy* e);

// The final form (its flight, talks and hand-over, then its attack) and its mines.
bool UpdateStage5FinalForm(Enemy* boss);
void Stage5UpdateFinalBoss(Enemy* boss);
bool UpdateStage5MineCarrier(Enemy* e);
bool UpdateStage5Mine(Enemy* e);

// ---- shared steps --------------------------------------------------------------

// Spawns through the stage's own spawn function; the record at the returned index, or null.
Enemy* SpawnStage5Enemy(int code);
// The star a cancelled bullet becomes: big while the heroine's hyper runs.
int Stage5StarKind();
// One effect of `type` at the point (no angle, no delay, the type's own layer).
void Stage5Effect(int type, const Point& at);

// ---- drawing -------------------------------------------------------------------

// Picture `picture` of set `set`, centred on the screen point.
void DrawStage5Picture(int set, int picture, int x, int y, double scale, double angle, int mirror);
// The mid-boss's head and the boss in every form, at their screen point.
void DrawStage5MidBossHead(const Enemy* head, int x, int y);
void DrawStage5Boss(const Enemy* boss, int x, int y);

// ---- the timeline's wave sections (stage5_waves.cpp) ----------------------------------

// The events of one frame of each wave section, run by the timeline with the
// section frame as it stands; each section also ends itself.
void RunStage5FirstWaves();  // fighters, carriers with satellites, a ship, gunners
void RunStage5HeavyCraft();  // two and then three heavy craft
void RunStage5MixedWaves();  // all of them, then the warning before the mid-boss
void RunStage5Bumpers();     // two ships and a rain of bumpers, then on to the boss
