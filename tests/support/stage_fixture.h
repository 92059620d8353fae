// The fixture every stage's tests share: a live run on the play-core
// fixture, started at a stage and difficulty through one function; a
// scripted heroine who hunts whatever can be hit; a player loop through the
// in-game scene that records what the stage went through; and the helpers
// for single behaviours (spawning by code, stepping the enemies, counting
// what the field holds) and for the timeline (calling it at a section's
// frame, listing what it spawned when). Tests may make the heroine
// invincible (the run's hittable switch held off from the stage's first
// frame), so a run always reaches the stage's end.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "ingame/run_hash.h"
#include "play/play_core_fixture.h"
#include "play/stage_definition.h"
#include "presentation/ending.h"
#include "presentation/side_portraits.h"
#include "presentation/words.h"

// What a stage played through the scene went through.
struct StageRun {
  std::vector<int> sections;                // in the order entered
  std::vector<uint64_t> stepHashes;         // run state after every game step
  std::set<int> codesSeen;                  // every enemy code seen on the field
  std::set<int> bossCodes;                  // the boss's forms: codes of the id-11 record of the boss's row
  std::set<std::pair<int, int>> bossModes;  // the boss's (code, state) pairs seen
  std::vector<int> cutins;                  // in the order started
  std::vector<int> music;                   // the music requested, in the order asked
  std::map<int, int> lastFrameIn;           // the last section frame seen in each section
  int fightRestarts = 0;                    // the boss fight's section entered anew while under way
  float leastCameraX = 0.0f;
  float mostCameraX = 0.0f;
  bool flewFinalFormation = false;
  bool sawEnding = false;
  size_t mostBullets = 0;
  int endReason = END_NONE;
  int resultFrame = -1;  // stage frame at which the result opened
  int frames = 0;
  bool exited = false;  // the stage ended and the scene moved on

  bool Saw(int code) const { return codesSeen.count(code) == 1; }
  bool SawBoss(int code, int state) const { return bossModes.count({code, state}) == 1; }
};

// Appends `value` unless it repeats the last one noted.
inline void NoteChange(std::vector<int>* seen, int value) {
  if (seen->empty() || seen->back() != value) seen->push_back(value);
}

// A place the text leaves to the random stream: any value matches it.
constexpr float kDrawn = 1e30f;

// A timeline row as a stage's text gives it: `times` records of `code`, the
// k-th (k from 0) at section frame `frame + every·k`, placed at
// (x + dx·k, y + dy·k); `difficulty` limits the row to one difficulty (-1: all).
struct TimelineRow {
  int section;
  int frame;
  int every;
  int times;
  int code;
  float x;
  float y;
  float dx = 0.0f;
  float dy = 0.0f;
  int difficulty = -1;
};

// A record a timeline call made: the section and section frame the call saw,
// the record's code and where it stood after the call.
struct Placed {
  int section;
  int frame;
  int code;
  float x;
  float y;
  bool operator<(const Placed& o) const {
    return std::tie(section, frame, code, x, y) < std::tie(o.section, o.frame, o.code, o.x, o.y);
  }
};

// A music request a timeline call wrote, by the section frame the call saw.
struct MusicCue {
  int section;
  int frame;
  int track;
  int loop;
  bool operator==(const MusicCue& o) const {
    return std::tie(section, frame, track, loop) == std::tie(o.section, o.frame, o.track, o.loop);
  }
};

// A word a timeline call put up: its letters and the place of the first.
struct WordCue {
  int section;
  int frame;
  int letters;
  float x;
  float y;
  bool operator==(const WordCue& o) const {
    return std::tie(section, frame, letters, x, y) == std::tie(o.section, o.frame, o.letters, o.x, o.y);
  }
};

inline std::ostream& operator<<(std::ostream& out, const MusicCue& m) {
  return out << "{section " << m.section << " frame " << m.frame << " track " << m.track << " loop " << m.loop << "}";
}
inline std::ostream& operator<<(std::ostream& out, const WordCue& w) {
  return out << "{section " << w.section << " frame " << w.frame << " " << w.letters << " letters at (" << w.x << ", "
             << w.y << ")}";
}

// What a stretch of timeline calls made, in the order made.
struct TimelineLog {
  std::vector<Placed> records;
  std::vector<MusicCue> music;
  std::vector<WordCue> words;
};

// A stage's timeline as its text gives it: the rows of records, how far
// each section is called (from its first frame through `ends`), the
// section each is in afterwards where it moved on, the codes of parts a
// spawn builds along, and the words and music requests at their frames.
struct TimelineTable {
  std::vector<TimelineRow> rows;
  std::map<int, int> ends;
  std::map<int, int> next;
  std::set<int> ignored;
  std::vector<WordCue> words;
  std::vector<MusicCue> music;
};

class StageTest : public PlayCoreTest {
 protected:
  using Script = std::function<ActionMask(int frame)>;
  // A spawn a timeline made: the section frame its call saw and the record's code.
  using Spawned = std::pair<int, int>;

  // How far a reset takes the program: a live run set up at the stage, or
  // that run with the stage started too (without the scene).
  enum class StartPoint { kRun, kStage };

  // Every reset a stage test makes goes through here, so that the order of
  // the resets lives in one place.
  static void ResetTo(StartPoint point, int stage, int style, int difficulty) {
    SetUpLiveRun(stage, style, difficulty);
    if (point == StartPoint::kRun) return;
    StartStage();
    ResetFade();
  }

  // A live run at `stage` with the style and difficulty, its stage not yet started.
  static void StartRunOn(int stage, int style, int difficulty) { ResetTo(StartPoint::kRun, stage, style, difficulty); }

  // The stage started on the difficulty without going through the scene,
  // for the tests of single behaviours.
  static void StartStageOn(int stage, int difficulty) {
    ResetTo(StartPoint::kStage, stage, STYLE_ORTHODOX, difficulty);
  }

  // ---- playing through the scene ------------------------------------------------------

  // Plays from the stage's first frame until it has exited, `stop` holds
  // after a frame, or `maxFrames` have run. `afterFrame` may stand in for
  // what the field's behaviours would do, before the frame is observed;
  // `observe` notes what the stage's own run record holds. The boss is the
  // record with id 11 of `bossRow` (a mid-boss has the id too).
  static void PlayInto(StageRun* run, int bossRow, const Script& script, bool invincible, int maxFrames,
                       const std::function<void()>& observe = nullptr, const std::function<bool()>& stop = nullptr,
                       const std::function<void()>& afterFrame = nullptr) {
    int lastStep = -1;
    std::vector<uint8_t> cutinWasActive(static_cast<size_t>(CutinCount()));
    run->frames = PlayScene(
        script, invincible, maxFrames,
        [&] {
          if (afterFrame) afterFrame();
          Observe(run, bossRow, &lastStep, cutinWasActive.data());
          if (observe) observe();
        },
        &run->exited, stop);
  }

  // Plays the stage with the run record every stage shares.
  static StageRun Play(int bossRow, const Script& script, bool invincible, int maxFrames = 50000) {
    StageRun run;
    PlayInto(&run, bossRow, script, invincible, maxFrames);
    return run;
  }

  // The in-game scene from the stage's first frame until it has exited (then
  // *exited is set), `stop` holds after an observed frame, or `maxFrames`;
  // `observe` after every other frame. The frames run.
  static int PlayScene(const Script& script, bool invincible, int maxFrames, const std::function<void()>& observe,
                       bool* exited, const std::function<bool()>& stop = nullptr) {
    int frames = 0;
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    for (int frame = 0; frame < maxFrames; ++frame) {
      HoldKeys(script(frame));
      RunFrame();
      if (invincible) gStage.playerHittable = 0;
      frames = frame + 1;
      if (gSceneIndex != SCENE_GAME || gSceneInitRequest == 1) {
        *exited = true;
        break;
      }
      observe();
      if (stop && stop()) break;
    }
    HeadlessInput().ReleaseAllKeys();
    return frames;
  }

  // ---- the scripted heroine ------------------------------------------------------------

  // The x the heroine lines up under: the boss while it can be hit, else
  // the lowest enemy that can, else the centre.
  static float TargetX() { return HuntTargetX(); }

  // Taps through the result screen: the shot key (also the accept key),
  // and right to answer "no" when it asks about a replay.
  static ActionMask PassResult(int frame) {
    if (frame % 8 < 2) return ACTION_BIT_SHOT;
    return frame % 8 >= 4 && frame % 8 < 6 ? ACTION_BIT_RIGHT : 0;
  }

  // Shoots all the time, steers under its target, starts the hyper when it
  // is ready, and taps the shot key through conversations, the result and
  // the ending (a held key is no accept press: the ending's unlock notice
  // waits for one).
  static ActionMask Hunter(int frame) {
    if (gStage.stageSection == SECTION_RESULT) return PassResult(frame);
    if (gConversationActive || gEndingActive) return frame % 4 < 2 ? ACTION_BIT_SHOT : 0;
    ActionMask word = ACTION_BIT_SHOT;
    const float target = TargetX();
    if (gPlayer.x < target - 6.0f) word |= ACTION_BIT_RIGHT;
    if (gPlayer.x > target + 6.0f) word |= ACTION_BIT_LEFT;
    if (gPlayer.hyperGauge >= HYPER_READY_GAUGE && !gPlayer.hyper && frame % 2 == 0) word |= ACTION_BIT_HYPER;
    return word;
  }

  // Stands still but for the result screen, which it passes.
  static ActionMask Idle(int frame) { return gStage.stageSection == SECTION_RESULT ? PassResult(frame) : ActionMask(0); }

  // ---- single behaviours -----------------------------------------------------------------

  static void UseDifficulty(int difficulty) { gRun.difficulty = static_cast<uint8_t>(difficulty); }

  // The first record the playing stage's spawn builds for a code, placed at `at`.
  static Enemy& Spawn(int code, Point at) {
    const int index = CurrentStageDefinition()->spawnEnemy(code);
    Enemy& e = gEnemies[static_cast<size_t>(index)];
    e.pos = at;
    return e;
  }

  // A hittable record of the type and code appended to the field.
  static Enemy& AddRecord(int type, int code) {
    const int index = AppendEnemy(MakeEnemyRecord(NextEnemyId(), type, code, 1));
    return gEnemies[static_cast<size_t>(index)];
  }

  // The index of what the playing stage's spawn builds for `code` when one
  // record of type `fillerType` (code 100) already stands on the field: a
  // table of spawn codes checks where each lands against it.
  static int SpawnBesideOneRecord(int fillerType, int code) {
    gEnemies.clear();
    AddRecord(fillerType, 100);
    return CurrentStageDefinition()->spawnEnemy(code);
  }

  // The fields every stage's table of spawn codes checks on a record built
  // for `code`: its type's row, layer, stored code and hittability.
  static void ExpectBuiltAs(const Enemy& e, int code, int row, int layer, int storedCode, uint8_t hittable) {
    EXPECT_EQ(e.type, row) << code;
    EXPECT_EQ(e.layer, layer) << code;
    EXPECT_EQ(e.code, storedCode) << code;
    EXPECT_EQ(e.hittable, hittable) << code;
  }

  static Enemy& WithId(int id) {
    Enemy* e = FindEnemyById(id);
    EXPECT_NE(e, nullptr) << "no record with id " << id;
    return *e;
  }
  static bool IsLive(int id) { return FindEnemyById(id) != nullptr; }

  // One update of every enemy as the game step runs it, the zones of the
  // step before cleared first.
  static void Steps(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ClearHitZones();
      UpdateEnemies();
    }
  }

  // Steps of the enemies and of what they fire, without the scene.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Steps();
      UpdateBullets();
      UpdateMissiles();
    }
  }

  // The records of a code, in index order.
  static std::vector<Enemy*> RecordsOf(int code) {
    std::vector<Enemy*> found;
    for (Enemy& e : gEnemies) {
      if (e.code == code) found.push_back(&e);
    }
    return found;
  }
  static std::vector<const Enemy*> OfCode(int code) {
    std::vector<const Enemy*> found;
    for (const Enemy& e : gEnemies) {
      if (e.code == code) found.push_back(&e);
    }
    return found;
  }
  static int CountCode(int code) { return static_cast<int>(OfCode(code).size()); }

  static int BulletsOf(int patternId) {
    return static_cast<int>(std::count_if(gEnemyBullets.begin(), gEnemyBullets.end(),
                                          [&](const EnemyBullet& b) { return b.patternId == patternId; }));
  }
  static int BulletsOfOwner(int id) {
    return static_cast<int>(std::count_if(gEnemyBullets.begin(), gEnemyBullets.end(),
                                          [&](const EnemyBullet& b) { return b.ownerId == id; }));
  }
  static int LasersOf(int code) {
    return static_cast<int>(
        std::count_if(gLasers.begin(), gLasers.end(), [&](const Laser& laser) { return laser.code == code; }));
  }
  static std::vector<const Effect*> EffectsOfType(int type) {
    std::vector<const Effect*> found;
    for (size_t i = 0; i < gEffects.Count(); ++i) {
      if (gEffects[i].type == type) found.push_back(&gEffects[i]);
    }
    return found;
  }
  static int EffectsOf(int type) { return static_cast<int>(EffectsOfType(type).size()); }
  static const HitZone* ZoneOf(int ownerId) {
    for (size_t i = 0; i < gHitZones.Count(); ++i) {
      if (gHitZones[i].ownerId == ownerId) return &gHitZones[i];
    }
    return nullptr;
  }

  // ---- the timeline ---------------------------------------------------------------------

  static void EnterSection(int section, int frame) {
    gStage.stageSection = section;
    gStage.sectionFrame = frame;
  }

  // Timeline calls as the game step makes them: the call sees the frame
  // counters, then they advance.
  static void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      CurrentStageDefinition()->timeline();
      gStage.stageFrame += 1;
      gStage.sectionFrame += 1;
    }
  }

  // The steps after one whose call has been made: the counters advance,
  // then the call sees them.
  static void TickNext(int n = 1) {
    for (int i = 0; i < n; ++i) {
      gStage.stageFrame += 1;
      gStage.sectionFrame += 1;
      CurrentStageDefinition()->timeline();
    }
  }

  // Calls the timeline at every frame of a section from `from` through `to`
  // (while it stays in that section) and lists what came when, in the order
  // made; a record counts as new when its id was not on the field before the
  // call (spawns at the front of the list count too).
  static std::vector<Spawned> SpawnsOfSection(int section, int from, int to) {
    std::vector<Spawned> out;
    EnterSection(section, from);
    while (gStage.sectionFrame <= to && gStage.stageSection == section) {
      const int frame = gStage.sectionFrame;
      std::set<int> before;
      for (const Enemy& e : gEnemies) before.insert(e.id);
      Tick();
      for (const Enemy& e : gEnemies) {
        if (before.count(e.id) == 0) out.push_back({frame, e.code});
      }
    }
    return out;
  }

  // Calls the timeline at every frame of a section from `from` through `to`
  // (while it stays in that section) and notes the records, music requests
  // and words each call made. A request counts even where it writes the
  // value already there.
  static TimelineLog LogOfSection(int section, int from, int to) {
    TimelineLog log;
    EnterSection(section, from);
    while (gStage.sectionFrame <= to && gStage.stageSection == section) {
      const int frame = gStage.sectionFrame;
      std::set<int> before;
      for (const Enemy& e : gEnemies) before.insert(e.id);
      const BgmState music = gBgm;
      gBgm.requested = -1;
      const size_t letters = gWordLetters.size();
      Tick();
      for (const Enemy& e : gEnemies) {
        if (before.count(e.id) == 0) log.records.push_back({section, frame, e.code, e.pos.x, e.pos.y});
      }
      if (gBgm.requested == -1) {
        gBgm = music;
      } else {
        log.music.push_back({section, frame, gBgm.requested, gBgm.loop});
      }
      if (gWordLetters.size() > letters) {
        const WordLetter& first = gWordLetters[letters];
        log.words.push_back({section, frame, static_cast<int>(gWordLetters.size() - letters), first.x, first.y});
      }
    }
    return log;
  }

  // The records the rows of `section` make on the difficulty, in frame order.
  static std::vector<Placed> Expand(const std::vector<TimelineRow>& rows, int section, int difficulty) {
    std::vector<Placed> out;
    for (const TimelineRow& r : rows) {
      if (r.section != section || (r.difficulty >= 0 && r.difficulty != difficulty)) continue;
      for (int k = 0; k < r.times; ++k) {
        const float fk = static_cast<float>(k);
        out.push_back({section, r.frame + r.every * k, r.code, r.x == kDrawn ? kDrawn : r.x + r.dx * fk,
                       r.y == kDrawn ? kDrawn : r.y + r.dy * fk});
      }
    }
    return out;
  }

  // Every record made is one the rows name, at its frame and place, and
  // every one the rows name was made; codes in `ignored` (parts a spawn
  // builds along with its record) are left out.
  static void ExpectRecordsAsRows(std::vector<Placed> made, std::vector<Placed> expected,
                                  const std::set<int>& ignored = {}) {
    made.erase(std::remove_if(made.begin(), made.end(), [&](const Placed& p) { return ignored.count(p.code) != 0; }),
               made.end());
    const auto byFrame = [](const Placed& a, const Placed& b) {
      return std::tie(a.section, a.frame, a.code) < std::tie(b.section, b.frame, b.code);
    };
    std::stable_sort(made.begin(), made.end(), byFrame);
    std::stable_sort(expected.begin(), expected.end(), byFrame);
    // Within one frame and code the places may come in any order the rows allow: match each expected one.
    // The rows with a place go first, so that a drawn place never takes a record a placed row names.
    std::stable_partition(expected.begin(), expected.end(),
                          [](const Placed& e) { return e.x != kDrawn && e.y != kDrawn; });
    std::vector<bool> used(made.size(), false);
    for (const Placed& e : expected) {
      bool found = false;
      for (size_t i = 0; i < made.size() && !found; ++i) {
        const Placed& m = made[i];
        if (used[i] || m.section != e.section || m.frame != e.frame || m.code != e.code) continue;
        if ((e.x != kDrawn && std::fabs(m.x - e.x) > 1e-3f) || (e.y != kDrawn && std::fabs(m.y - e.y) > 1e-3f))
          continue;
        used[i] = found = true;
      }
      EXPECT_TRUE(found) << "section " << e.section << " frame " << e.frame << ": no code " << e.code << " at (" << e.x
                         << ", " << e.y << ")";
    }
    for (size_t i = 0; i < made.size(); ++i) {
      if (used[i]) continue;
      const Placed& m = made[i];
      ADD_FAILURE() << "section " << m.section << " frame " << m.frame << ": code " << m.code << " at (" << m.x << ", "
                    << m.y << ") that no row names";
    }
  }

  // Calls each section of the table on every difficulty, from an empty
  // field, and checks what it made against the rows, the words and the
  // music; `more` checks what else a stage's text asks of a section.
  static void ExpectTimelineAsTable(
      const TimelineTable& table,
      const std::function<void(int section, int difficulty, const TimelineLog& log)>& more = nullptr) {
    const int stage = gRun.stageIndex;
    for (int difficulty = DIFFICULTY_EASY; difficulty <= DIFFICULTY_SUPER; ++difficulty) {
      SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty);
      StartStageOn(stage, difficulty);
      for (const auto& [section, end] : table.ends) {
        SCOPED_TRACE(::testing::Message() << "section " << section);
        gEnemies.clear();
        const TimelineLog log = LogOfSection(section, 1, end);
        ExpectRecordsAsRows(log.records, Expand(table.rows, section, difficulty), table.ignored);
        std::vector<WordCue> words;
        std::copy_if(table.words.begin(), table.words.end(), std::back_inserter(words),
                     [&](const WordCue& w) { return w.section == section; });
        EXPECT_EQ(log.words, words);
        std::vector<MusicCue> music;
        std::copy_if(table.music.begin(), table.music.end(), std::back_inserter(music),
                     [&](const MusicCue& m) { return m.section == section; });
        EXPECT_EQ(log.music, music);
        const auto next = table.next.find(section);
        EXPECT_EQ(gStage.stageSection, next == table.next.end() ? section : next->second);
        if (more) more(section, difficulty, log);
      }
    }
  }

  // What SpawnWord puts up for `id` at `at`, as a cue at the frame: the
  // letters of the word, and the place of the first.
  static WordCue WordAt(int section, int frame, int id, Point at) {
    std::vector<WordLetter> kept;
    kept.swap(gWordLetters);
    SpawnWord(&at, id);
    const WordCue cue{section, frame, static_cast<int>(gWordLetters.size()),
                      gWordLetters.empty() ? 0.0f : gWordLetters[0].x, gWordLetters.empty() ? 0.0f : gWordLetters[0].y};
    kept.swap(gWordLetters);
    return cue;
  }

  // How a boss fight opens once the talk before it is over: its section with
  // the link on and a chain interval of 2, combat, pause and fire allowed,
  // the boss's `music` looped, and both side portraits shown, fading in from
  // clear.
  static void ExpectBossFightOpened(int music) {
    EXPECT_EQ(gStage.stageSection, SECTION_BOSS_FIGHT);
    EXPECT_EQ(gStage.bossLinkActive, 1);
    EXPECT_EQ(gStage.chainInterval, 2);
    EXPECT_EQ(gStage.combatEnabled, 1);
    EXPECT_EQ(gStage.pauseEnabled, 1);
    EXPECT_EQ(gStage.fireEnabled, 1);
    EXPECT_EQ(gBgm.requested, music);
    EXPECT_EQ(gBgm.loop, 1);
    for (const SidePortrait& p : gSidePortraits) {
      EXPECT_EQ(p.visible, 1);
      EXPECT_EQ(p.state, PORTRAIT_FADE_IN);
      EXPECT_FLOAT_EQ(p.alpha, 0.0f);
    }
  }

  static std::vector<int> FramesOf(const std::vector<Spawned>& spawns, int code) {
    std::vector<int> frames;
    for (const Spawned& s : spawns) {
      if (s.second == code) frames.push_back(s.first);
    }
    return frames;
  }

  static int CountAt(const std::vector<Spawned>& spawns, int frame, int code) {
    return static_cast<int>(std::count(spawns.begin(), spawns.end(), Spawned{frame, code}));
  }

  static std::map<int, int> CodeTotals(const std::vector<Spawned>& spawns) {
    std::map<int, int> totals;
    for (const Spawned& s : spawns) totals[s.second] += 1;
    return totals;
  }

 private:
  static void Observe(StageRun* run, int bossRow, int* lastStep, uint8_t* cutinWasActive) {
    const bool stillFighting = !run->sections.empty() && run->sections.back() == SECTION_BOSS_FIGHT;
    if (gStage.stageSection == SECTION_BOSS_FIGHT && stillFighting && gStage.sectionFrame < run->lastFrameIn[gStage.stageSection]) {
      run->fightRestarts += 1;
    }
    run->lastFrameIn[gStage.stageSection] = gStage.sectionFrame;
    NoteChange(&run->sections, gStage.stageSection);
    NoteChange(&run->music, gBgm.requested);
    if (gStage.stageFrame != *lastStep) {
      *lastStep = gStage.stageFrame;
      run->stepHashes.push_back(HashRunState());
    }
    for (const Enemy& e : gEnemies) run->codesSeen.insert(e.code);
    for (int id = 0; id < CutinCount(); ++id) {
      if (gCutinActive[id] && !cutinWasActive[id]) run->cutins.push_back(id);
      cutinWasActive[id] = gCutinActive[id] != 0;
    }
    for (const Enemy& e : gEnemies) {
      if (e.id != ENEMY_ID_BOSS || e.type != bossRow) continue;
      run->bossCodes.insert(e.code);
      run->bossModes.insert({e.code, e.state});
    }
    run->leastCameraX = std::min(run->leastCameraX, gStage.cameraX);
    run->mostCameraX = std::max(run->mostCameraX, gStage.cameraX);
    run->flewFinalFormation = run->flewFinalFormation || gPlayer.currentFormation == FORMATION_FINAL;
    run->sawEnding = run->sawEnding || gEndingActive;
    run->mostBullets = std::max(run->mostBullets, gEnemyBullets.Count());
    if (gResultScreen.active && run->resultFrame < 0) run->resultFrame = gStage.stageFrame;
    run->endReason = gStage.endReason;
  }
};

// A stage's tests: the live run set up at the stage on Normal, and the test
// stage's index back afterwards.
template <int kStage>
class StageTestOf : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    StartRunOn(kStage, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
  }
  void TearDown() override {
    StageTest::TearDown();
    gRun.stageIndex = 0;
  }

  static void StartOn(int difficulty) { StartStageOn(kStage, difficulty); }
};

// The stage started on Normal without the scene, for the tests of single
// behaviours; `Base` is the stage's own fixture where it has one.
template <int kStage, class Base = StageTestOf<kStage>>
class StartedStageTestOf : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    StageTest::StartStageOn(kStage, DIFFICULTY_NORMAL);
  }
};
