// The stage timeline machine that every stage shares: numbered sections with
// a frame counter each, the flags between the boss behaviours and the
// timeline, the field clear and the boss bonus.
#pragma once

#include <cstdint>

// StageSection
enum StageSection : int32_t {
  SECTION_NONE = 0,
  SECTION_INTRO = 1,
  // 2..11: wave sections
  SECTION_BOSS_FIGHT = 12,
  SECTION_SUB_BOSS = 13,
  SECTION_BOSS_TALK = 15,
  SECTION_BOSS_TALK_2 = 16,
  SECTION_CLEAR_TALK = 17,
  SECTION_LAST_TALK = 18,
  SECTION_BOSS_DOWN = 19,
  SECTION_RESULT = 20,
  SECTION_GAME_OVER = 21,
};

// FieldClearFlags
constexpr int CLEAR_ENEMIES = 1;
constexpr int CLEAR_BULLETS = 2;
constexpr int CLEAR_MISSILES = 4;
constexpr int CLEAR_LASERS = 8;
constexpr int CLEAR_HIT_ZONES = 16;
constexpr int CLEAR_TRAILS = 32;
constexpr int CLEAR_ALL = 63;

// Boss bonuses paid by CheckBossDefeat.
constexpr int BOSS_BONUS_KILL_HYPER = 300000;
constexpr int BOSS_BONUS_BREAK_HYPER = 100000;
constexpr int BOSS_BONUS_KILL = 150000;
constexpr int BOSS_BONUS_BREAK = 50000;

// Destroys every enemy but the boss records (id 11) as a kill and erases it.
void DestroyAllButBoss();
// Empties the field by flags; enemies are destroyed as kills, but the boss
// records (id 11) stay.
void ClearField(int flags);
// True when a boss form broke or a boss died this frame (the bonus is paid,
// the flags are left for the caller to clear).
bool CheckBossDefeat();

// Moves the timeline to a section and restarts its frame counter.
void SetStageSection(int section);
// gStage.linkDamageLevel 0 and the first factor, as at every boss start and form break.
void ResetLinkDamage();
// A story conversation, started only while no end reason is set and the
// run's skip-dialogue copy is 0.
void StartStoryConversation(const wchar_t* scriptName);
// The star kind that cancelled bullets and zones become: big in hyper or
// with the final formation, else small.
int FieldClearStarKind();
// Writes the music request fields: the track wanted and whether it loops.
void RequestMusic(int bgmId, uint8_t loop);
// Empties the object pools of the field: shots, enemies, bullets, lasers,
// bullet trails, hit zones, stars, effects and popups, and the missiles when
// asked (stage start keeps them; stage exit and the game-over clear do not).
void EmptyFieldObjects(uint8_t includeMissiles);
// Section 21 at its frame 200: drops every object of the field without
// rewards (the balloons stay).
void EmptyFieldAfterGameOver();
