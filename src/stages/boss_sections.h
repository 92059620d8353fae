// The sections every stage's timeline runs alike: the intro's words, the
// boss fight entered and resumed after a talk, the field cleared after a form break, the boss down,
// the closing talk once the stars are gone, the result, and the game over.
#pragma once

struct Enemy;
struct SidePortrait;

// The armour falls with the sound of the pattern change.
void DropArmour(Enemy* boss);
// A boss form breaks: the flash, the shake and the bang.
void ShowBossBreak();
// The broken form's record becomes the next form: its code and hit points,
// state 0, not hittable until its script says; the timeline sees the break.
void RecodeBossForm(Enemy* boss, int hp, int code);

// Section 1: the stage's word at frame 100 above the centre, "get ready" at 120 below it.
void ShowIntroWords(int stageWord);

// A side portrait fades in with its two pictures.
void ShowSidePortrait(SidePortrait* portrait, const wchar_t* path, const wchar_t* secondPath);
// Both side portraits fade in: the heroine's on the left, the boss's on the right.
void ShowSidePortraits(const wchar_t* left, const wchar_t* leftSecond, const wchar_t* right,
                       const wchar_t* rightSecond);
// A talk or the boss's entry holds the fight: no combat, pause or fire, and the chain timer stops.
void HoldTheFight();
// The fight (re)starts: the boss link, section 12, and the heroine may fight.
void EnterBossFight();
// A talk inside the fight is over: back to the fight (portraits and music stay).
void ResumeBossFightAfterTalk();
// A form broke or the boss died: the flags and chain timer off, the field
// cleared, the hyper ended, the link damage back to its first level.
void ClearFieldAfterBossBreak();
// Section 12 of a boss whose kill leaves part of the field to its stage: a
// break clears the whole field, the kill only what `clearAtKill` clears; then
// the hyper ends, the link damage drops and the chain timer stops, and at the
// kill the boss is down (the link dropped too where `dropLink`).
void RunBossFightClearingAtKill(void (*clearAtKill)(), bool dropLink);
// The boss is down: section 19, the heroine stops, the music stops and the portraits fade out.
void EnterBossDown();
// Section 19: from frame 100, once the stars are gone, the closing talk and the clear.
void StartClosingTalkWhenStarsAreGone(const wchar_t* scriptName);
// Section 17: once the talk is over, the tally and the clear music.
void TallyAfterClosingTalk();
// Section 21: at frame 200, the tally and the field emptied.
void TallyAfterGameOver();
// Section 20: true once, when the result screen has closed.
bool EndAfterResult();
