// Stage 4, the night city: spawn codes, stored codes, type rows and the
// behaviours that the stage's update dispatches to, one group per file:
// stage4_ordinary.cpp (the waves), stage4_midboss.cpp (the flying machine),
// stage4_boss.cpp (the boss's entry and forms), stage4_minions.cpp (what the
// forms send) and stage4_figure.cpp (the last form's figure). The spawn and
// update entries are in stage4_enemies.cpp, the linked groups in
// stage4_groups.cpp, the kills in stage4_destroy.cpp and the drawing in
// stage4_draw.cpp and stage4_draw_boss.cpp. The small steps shared with the
// earlier stages (aiming, legs, sparkle and explosion bursts, difficulty)
// come from stage1.h.
#pragma once

#include "play/enemies.h"
#include "presentation/cutins.h"

// ---- the steps its record holds (stage4_definition.cpp) --------------------------

int Stage4SpawnEnemy(int code);
bool Stage4UpdateEnemy(Enemy* enemy);
void Stage4DrawEnemy(Enemy* enemy);
bool Stage4DestroyEnemy(Enemy* enemy, DestroyCause cause);
bool Stage4Timeline();

// Its cut-ins (stage4_cutins.cpp), numbers 3 and 4 among every stage's.
constexpr int CUTIN_STAGE4_BOSS = 3;
constexpr int CUTIN_STAGE4_MIDBOSS = 4;
extern const CutinFunctions kStage4Cutins[2];

// ---- spawn codes (the stored code of a record where it differs is noted) --------

// The waves.
constexpr int S4_DIVING_GUNSHIP = 100;
constexpr int S4_STRAIGHT_DIVER = 110;  // a diving gunship re-coded by the timeline
constexpr int S4_SIDE_CROSSER = 150;
constexpr int S4_LASER_GUNSHIP = 200;
constexpr int S4_DRIFTER = 300;               // inserted at the front
constexpr int S4_DRIFTER_SLIDING = 301;       // re-codes of 300 sliding one way
constexpr int S4_DRIFTER_SLIDING_BACK = 302;  // and the other
constexpr int S4_LATE_DRIFTER = 360;          // inserted at the front
constexpr int S4_SWOOPER = 400;
constexpr int S4_CARRIER = 500;  // with its turret (510)
constexpr int S4_TURRET = 510;
constexpr int S4_JET = 600;
constexpr int S4_GUNSHIP = 650;  // with its three guns (660)
constexpr int S4_GUNSHIP_GUN = 660;
constexpr int S4_FALLING_BOMB = 700;
constexpr int S4_MIDBOSS_DART = 750;

// The mid-boss: ten records built by one spawn (the group's stored codes below).
constexpr int S4_MIDBOSS = 800;       // the root
constexpr int S4_MIDBOSS_CORE = 810;  // id 11
constexpr int S4_MIDBOSS_LEFT_POD = 820;
constexpr int S4_MIDBOSS_RIGHT_POD = 825;
constexpr int S4_MIDBOSS_LOWER_LEFT = 830;
constexpr int S4_MIDBOSS_LOWER_RIGHT = 835;
constexpr int S4_MIDBOSS_LEFT_OUTER_GUN = 840;
constexpr int S4_MIDBOSS_RIGHT_OUTER_GUN = 845;
constexpr int S4_MIDBOSS_LEFT_INNER_GUN = 850;  // stored code only
constexpr int S4_MIDBOSS_RIGHT_INNER_GUN = 855;
// Spawn code 850 builds the fly-over silhouette, stored as 890 (the stored
// 850 belongs to the left inner gun of the group above).
constexpr int S4_SPAWN_FLY_OVER = 850;
constexpr int S4_FLY_OVER = 890;
// A five-record group no event of the stage spawns; only its root moves.
constexpr int S4_SPARE_GROUP = 900;
constexpr int S4_SPARE_CARRIER = 910;
constexpr int S4_SPARE_LIMB = 920;
constexpr int S4_SPARE_ARM = 940;

// The boss (id 11, inserted at the front): the entry, re-coded to the first
// form 1300 after the talk; broken forms are re-coded 1100, 1200, 1500.
constexpr int S4_BOSS = 1000;
constexpr int S4_BOSS_SECOND = 1100;
constexpr int S4_BOSS_THIRD = 1200;
constexpr int S4_BOSS_FIRST = 1300;
constexpr int S4_BOSS_LAST = 1500;

// What the forms send.
constexpr int S4_DICE = 2000;
constexpr int S4_BIG_DICE = 2050;
constexpr int S4_BOSS_DART = 2100;
constexpr int S4_CARD = 2200;
constexpr int S4_ROULETTE = 2300;
constexpr int S4_ROULETTE_BALL = 2400;
constexpr int S4_TRUMP = 2500;

// The last form's figure: the anchor with its body, head and two arms (five
// records), and what the anchor throws.
constexpr int S4_FIGURE = 3000;
constexpr int S4_FIGURE_BODY = 3100;
constexpr int S4_FIGURE_HEAD = 3200;
constexpr int S4_FIGURE_ARM = 3300;
constexpr int S4_HAMMER = 3400;
constexpr int S4_SIDE_HAMMER = 3450;  // a hammer re-coded to come in from a side
constexpr int S4_SHIELD = 3500;

constexpr int S4_AURA_BALL = 5000;  // built on request; nothing sends it

// ---- type rows (and picture sets) ---------------------------------------------------

constexpr int S4_ROW_DIVER = 78;  // codes 100 and 110
constexpr int S4_ROW_SIDE_CROSSER = 79;
constexpr int S4_ROW_LASER_GUNSHIP = 80;
constexpr int S4_ROW_DRIFTER = 81;
constexpr int S4_ROW_CARRIER = 82;  // also the turret's pictures
constexpr int S4_ROW_TURRET = 83;
constexpr int S4_ROW_SWOOPER = 84;
constexpr int S4_ROW_LATE_DRIFTER = 85;
constexpr int S4_ROW_SPARE_GROUP = 86;
constexpr int S4_ROW_SPARE_CARRIER = 87;
constexpr int S4_ROW_SPARE_LIMB = 88;
constexpr int S4_ROW_SPARE_ARM = 90;
constexpr int S4_ROW_MIDBOSS = 91;  // the root; every mid-boss picture
constexpr int S4_ROW_MIDBOSS_CORE = 92;
constexpr int S4_ROW_MIDBOSS_LEFT_POD = 93;
constexpr int S4_ROW_MIDBOSS_RIGHT_POD = 94;
constexpr int S4_ROW_MIDBOSS_LOWER_LEFT = 95;
constexpr int S4_ROW_MIDBOSS_LOWER_RIGHT = 96;
constexpr int S4_ROW_MIDBOSS_LEFT_OUTER_GUN = 97;
constexpr int S4_ROW_MIDBOSS_LEFT_INNER_GUN = 98;
constexpr int S4_ROW_MIDBOSS_RIGHT_OUTER_GUN = 99;
constexpr int S4_ROW_MIDBOSS_RIGHT_INNER_GUN = 100;
constexpr int S4_ROW_FLY_OVER = 101;
constexpr int S4_ROW_FALLING_BOMB = 102;
constexpr int S4_ROW_MIDBOSS_DART = 103;
constexpr int S4_ROW_JET = 104;
constexpr int S4_ROW_GUNSHIP = 105;  // also the guns' pictures
constexpr int S4_ROW_GUNSHIP_GUN = 106;
constexpr int S4_ROW_BOSS = 107;
constexpr int S4_ROW_DICE = 108;
constexpr int S4_ROW_BIG_DICE = 109;
constexpr int S4_ROW_BOSS_DART = 110;
constexpr int S4_ROW_CARD = 111;
constexpr int S4_ROW_ROULETTE = 112;
constexpr int S4_ROW_ROULETTE_BALL = 113;
constexpr int S4_ROW_TRUMP = 114;
constexpr int S4_ROW_AURA_BALL = 115;
constexpr int S4_ROW_FIGURE = 117;
constexpr int S4_ROW_FIGURE_BODY = 118;
constexpr int S4_ROW_FIGURE_HEAD = 119;
constexpr int S4_ROW_FIGURE_ARM = 120;
constexpr int S4_ROW_HAMMER = 121;  // codes 3400 and 3450
constexpr int S4_ROW_SHIELD = 122;

// A shot-down part that stays on the field, dark and smoking, until its group leaves.
constexpr int S4_WRECKED = 900;

// ---- behaviours (each returns false when the record leaves by itself) ------------

// The waves (stage4_ordinary.cpp).
bool UpdateDivingGunship(Enemy* e);
bool UpdateStraightDiver(Enemy* e);
bool UpdateSideCrosser(Enemy* e);
bool UpdateLaserGunship(Enemy* e);
bool UpdateDrifter(Enemy* e);  // 300, 301, 302
bool UpdateLateDrifter(Enemy* e);
bool UpdateSwooper(Enemy* e);
bool UpdateCarrier(Enemy* e);
bool UpdateTurret(Enemy* e);
bool UpdateJet(Enemy* e);
bool UpdateGunship(Enemy* e);
bool UpdateGunshipGun(Enemy* e);
bool UpdateFallingBomb(Enemy* e);
bool UpdateMidBossDart(Enemy* e);

// The mid-boss (stage4_midboss.cpp).
bool UpdateMidBossRoot(Enemy* e);
bool UpdateMidBossCore(Enemy* e);
bool UpdateMidBossPod(Enemy* e);        // 820, 825
bool UpdateMidBossLowerPart(Enemy* e);  // 830, 835
bool UpdateMidBossGun(Enemy* e);        // 840, 845, 850, 855
bool UpdateFlyOver(Enemy* e);
bool UpdateSpareGroupRoot(Enemy* e);

// The boss's entry and forms (stage4_boss.cpp).
bool UpdateStage4BossEntry(Enemy* boss);
bool UpdateStage4BossFirst(Enemy* boss);
bool UpdateStage4BossSecond(Enemy* boss);
bool UpdateStage4BossThird(Enemy* boss);
bool UpdateStage4BossLast(Enemy* boss);

// What the forms send (stage4_minions.cpp).
bool UpdateDice(Enemy* e);
bool UpdateBigDice(Enemy* e);
bool UpdateBossDart(Enemy* e);
bool UpdateStage4Card(Enemy* e);
bool UpdateRoulette(Enemy* e);
bool UpdateRouletteBall(Enemy* e);
bool UpdateTrump(Enemy* e);

// The last form's figure (stage4_figure.cpp).
bool UpdateFigureAnchor(Enemy* e);
bool UpdateFigureBody(Enemy* e);
bool UpdateFigureHead(Enemy* e);
bool UpdateFigureArm(Enemy* e);
bool UpdateHammer(Enemy* e);  // 3400, 3450
bool UpdateShield(Enemy* e);

// ---- the group spawns (stage4_groups.cpp); each returns its first record's index ----

int SpawnCarrierWithTurret();
int SpawnGunshipWithGuns();
int SpawnStage4MidBoss();
int SpawnSpareGroup();
int SpawnFigure();

// ---- drawing ---------------------------------------------------------------------

// The last angle drawn for the last form's aura; kept across frames and stages.
extern float gStage4BossAuraAngle;

// The string from the boss to a trump: ten pieces fading in toward the
// trump, pulsing with the stage frame.
void Stage4DrawFlickerLine(const Point& from, const Point& to);

// ---- shared steps --------------------------------------------------------------

// Spawns through the stage's own spawn function; the record at the returned index, or null.
Enemy* SpawnStage4Enemy(int code);
// One effect of `type` at the point (no angle, no delay).
void Stage4Effect(int type, const Point& at, int layer = -1);

// ---- timeline (stage4_timeline.cpp; the wave lists in stage4_waves.cpp) -----------

// The timeline's spawns go through the running stage's table; the record at
// the returned index, or null when the spawn made none.
Enemy* SpawnStage4TimelineEnemy(int code);

// The events of wave sections 2 and 3 for the current section frame; each
// moves on to the next section at its end.
void RunStage4FirstWaves();
void RunStage4SecondWaves();
// Five zig-zag rows of caution signs from `firstSign`, ten frames apart,
// then falling bombs from `firstBomb` to `lastBomb` at the difficulty's pace.
void RunStage4BombRain(int firstSign, int firstBomb, int lastBomb);
// The jets and gunships while a pod fights: side -1 the left pod, 1 the right.
void RunStage4PodPhaseWaves(float side);
// The bombs, jets and gunships while the core fights.
void RunStage4CoreWaves();
