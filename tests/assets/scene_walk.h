// The game walked like a player through its screens, on the virtual clock of
// the headless input: the logos, the title, every menu page and its
// sub-pages (a used Conquest save's stage page and its deletion among them),
// an Arcade run set up and played (talks, the HUD, pause, the
// stage's end and its result screen), a lost run to its game over, and the
// ending with the staff roll. Each screen worth a look is announced by name
// once it has settled, so a check can gather what was drawn and the scene-shot
// tool can take a picture of it.
//
// The program's folder must be the working folder with the stand-in
// archives, and the kit started, as SceneLoadsTest sets them up.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/announce.h"
#include "app/fade.h"
#include "app/scene.h"
#include "app/sound.h"
#include "frontend/logo_scene.h"
#include "frontend/menu.h"
#include "play/pause_menu.h"
#include "presentation/conversation.h"
#include "presentation/ending.h"
#include "program/scene_table.h"
#include "records/result_screen.h"
#include "records/save_files.h"
#include "support/stage_fixture.h"

namespace scene_walk {

constexpr int kFrameMs = 16;

// Called after every frame (a check gathers the draws there) and for every
// settled screen, with its name.
struct Observer {
  std::function<void()> afterFrame;
  std::function<void(const std::string&)> screen;
};

// The heroine of the stage tests: her key words for play, talks and results.
struct Heroine : StageTest {
  using PlayCoreTest::HoldKeys;
  using PlayCoreTest::SetUpLiveRun;
  using StageTest::Hunter;
  using StageTest::PassResult;
};

class Walk {
 public:
  explicit Walk(Observer observer) : observer_(std::move(observer)) {}

  // The steps that could not be reached (empty when the whole walk ran).
  const std::vector<std::string>& Missed() const { return missed_; }

  // One pass of the scene loop with its per-frame services.
  void Frame() {
    const int scene = RunCurrentScene();
    if (StepFade() && scene != SCENE_GAME) DrawFade();
    UpdateBgm();
    OpenSeGates();
    UpdateAnnounce();
    WaitMilliseconds(kFrameMs);
    if (observer_.afterFrame) observer_.afterFrame();
  }

  // Runs frames until `ready` holds, then taps `keys` (a frame down, a frame up).
  bool PressWhen(const std::string& step, const std::function<bool()>& ready, ActionMask keys, int limit = 3000) {
    if (!RunUntil(ready, limit)) {
      missed_.push_back(step + State());
      return false;
    }
    Heroine::HoldKeys(keys);
    Frame();
    Heroine::HoldKeys(0);
    Frame();
    return true;
  }

  bool RunUntil(const std::function<bool()>& ready, int limit = 3000) {
    for (int i = 0; i < limit && !ready(); ++i) Frame();
    return ready();
  }

  // Waits for the screen to settle, then names it.
  void Screen(const std::string& name, const std::function<bool()>& ready, int settleFrames = 90) {
    if (!RunUntil(ready)) {
      missed_.push_back(name + State());
      return;
    }
    for (int i = 0; i < settleFrames; ++i) Frame();
    if (observer_.screen) observer_.screen(name);
  }

  static std::string State() {
    return " (scene " + std::to_string(gSceneIndex) + ", menu page " + std::to_string(gMenu.state) + ")";
  }

  static bool InMenu(int state, int settledFrames = 3) {
    return gSceneIndex == SCENE_MENU && gSceneInitRequest == 0 && gMenu.state == state && gFade.active == 0 &&
           gMenu.stateFrames >= settledFrames;
  }
  static std::function<bool()> Menu(int state) {
    return [state]() { return InMenu(state); };
  }
  static bool InMainMenu() { return InMenu(MENU_MAIN, 22); }
  static bool InGame() { return gSceneIndex == SCENE_GAME && gSceneInitRequest == 0; }

  // The run comes before the rankings and replays, so they have a run to show.
  void Everything() {
    Logos();
    ConfigPages();
    ManualPages();
    RoomPages();
    ConquestPages();
    ArcadeRun();
    RankingPages();
    ReplayPages();
    EndingAndStaffRoll();
  }

  void Logos() {
    auto logo = [](int state) {
      return [state]() { return gSceneIndex == SCENE_LOGO && gLogoScene.state == state && gLogoScene.stateFrames > 2; };
    };
    Screen("logo_first", logo(LOGO_FIRST_SHOWN), 10);
    PressWhen("first logo", logo(LOGO_FIRST_SHOWN), ACTION_BIT_ACCEPT);
    Screen("logo_second", logo(LOGO_SECOND_SHOWN), 10);
    PressWhen("second logo", logo(LOGO_SECOND_SHOWN), ACTION_BIT_ACCEPT);
    Screen("title", Menu(MENU_TITLE), 60);
    PressWhen("title", Menu(MENU_TITLE), ACTION_BIT_ACCEPT);
    Screen("main_menu", InMainMenu);
  }

  void ChooseMainItem(int item) {
    for (int i = 0; i < MAIN_MENU_ITEM_COUNT && gMenu.mainCursor != item; ++i) {
      PressWhen("main menu cursor", InMainMenu, ACTION_BIT_RIGHT);
    }
    PressWhen("main menu item " + std::to_string(item), InMainMenu, ACTION_BIT_ACCEPT);
  }

  // Back to the main menu: talks are tapped through with accept, pages left
  // with cancel; on the configuration page cancel only reaches the last row,
  // which is then accepted.
  void BackToMainMenu() {
    for (int frame = 0; frame < 3000 && !InMainMenu(); ++frame) {
      const bool configLastRow = gMenu.state == MENU_CONFIG && gMenu.configCursor == CONFIG_MENU;
      const ActionMask tap = gConversationActive || configLastRow ? ACTION_BIT_ACCEPT : ACTION_BIT_CANCEL;
      Heroine::HoldKeys(frame % 4 < 2 ? tap : 0);
      Frame();
    }
    if (!InMainMenu()) missed_.push_back("back to the main menu");
  }

  void RoomPages() {
    gSystemData.rPoints = 50000;  // enough to open a purchase
    ChooseMainItem(2);
    Screen(
        "room_greeting", []() { return gConversationActive != 0; }, 30);
    for (int frame = 0; frame < 3000 && !InMenu(MENU_ROOM); ++frame) {
      Heroine::HoldKeys(gConversationActive && frame % 4 < 2 ? ACTION_BIT_ACCEPT : 0);
      Frame();
    }
    Screen("room", Menu(MENU_ROOM));
    PressWhen("shop", Menu(MENU_ROOM), ACTION_BIT_ACCEPT);
    Screen("shop", Menu(MENU_SHOP));
    for (size_t row = 0; row < gMenu.shopList.size(); ++row) {
      const ShopEntry& entry = gMenu.shopList[row];
      if (entry.available && gSystemData.ownedFormations[entry.formationId] == 0) break;
      PressWhen("shop row", Menu(MENU_SHOP), ACTION_BIT_DOWN);
    }
    PressWhen("shop buy", Menu(MENU_SHOP), ACTION_BIT_ACCEPT);
    Screen("shop_buy", Menu(MENU_SHOP_BUY));
    PressWhen("leave buy", Menu(MENU_SHOP_BUY), ACTION_BIT_CANCEL);
    PressWhen("leave shop", Menu(MENU_SHOP), ACTION_BIT_CANCEL);
    PressWhen("room cursor", Menu(MENU_ROOM), ACTION_BIT_DOWN);
    PressWhen("trophies", Menu(MENU_ROOM), ACTION_BIT_ACCEPT);
    Screen("trophies", Menu(MENU_TROPHY_LIST));
    PressWhen("trophy detail", Menu(MENU_TROPHY_LIST), ACTION_BIT_ACCEPT);
    Screen("trophy_detail", Menu(MENU_TROPHY_DETAIL));
    BackToMainMenu();
  }

  void RankingPages() {
    ChooseMainItem(3);
    Screen("rankings", Menu(MENU_RECORD));
    PressWhen("rankings difficulty", Menu(MENU_RECORD), ACTION_BIT_RIGHT);
    Screen("rankings_normal", Menu(MENU_RECORD));
    BackToMainMenu();
  }

  // With the replay a run saved, the list, the stage list and a playback;
  // without, the notice.
  void ReplayPages() {
    ChooseMainItem(4);
    const bool listed = RunUntil([]() { return InMenu(MENU_REPLAY_FILES) || InMenu(MENU_NO_REPLAYS); }) &&
                        gMenu.state == MENU_REPLAY_FILES;
    if (!listed) {
      Screen("replays_none", Menu(MENU_NO_REPLAYS));
      BackToMainMenu();
      return;
    }
    Screen("replays", Menu(MENU_REPLAY_FILES));
    PressWhen("replay file", Menu(MENU_REPLAY_FILES), ACTION_BIT_ACCEPT);
    Screen("replay_stages", Menu(MENU_REPLAY_STAGES));
    PressWhen("replay stage", Menu(MENU_REPLAY_STAGES), ACTION_BIT_ACCEPT);
    Screen(
        "replay_playback", []() { return InGame() && gStage.stageFrame > 200; }, 0);
    Heroine::HoldKeys(0);
    PressWhen(
        "playback pause", []() { return InGame(); }, ACTION_BIT_PAUSE);
    PressWhen("playback exit item", PauseOpen, ACTION_BIT_UP);
    PressWhen("playback exit", PauseOpen, ACTION_BIT_ACCEPT);
    RunUntil([]() { return gSceneIndex == SCENE_MENU && gSceneInitRequest == 0; });
    BackToMainMenu();
  }

  // Settings rows are walked one key at a time, as a player moves the cursor.
  void MoveSettingsCursorTo(int row, ActionMask key = ACTION_BIT_DOWN) {
    for (int i = 0; i < SETTINGS_ITEM_COUNT && gMenu.settingsCursor != row; ++i) {
      PressWhen("settings row", Menu(MENU_SETTINGS), key);
    }
  }

  // A Conquest save that has cleared stages 1 to 4, written to the save
  // folder as a finished run would leave it: its stage page lists all five.
  static void StoreUsedConquestSave() {
    ConquestSave& save = gConquestSaves.at(0);
    save.used = 1;
    save.valid = 1;
    save.version = RECORD_VERSION;
    for (int i = 0; i < NAME_LENGTH; ++i) save.name[i] = i;
    save.style = STYLE_ORTHODOX;
    save.formations[0] = 1;
    save.formations[1] = 2;
    save.formations[2] = 4;
    save.difficulty = DIFFICULTY_NORMAL;
    save.stagesReached = 5;
    ResetStageStartStates(save.stages);
    for (int stage = 1; stage <= 4; ++stage) {
      save.stages[stage].cleared = 1;
      save.stages[stage].score = 1234567 * stage;
    }
    SaveConquestSaves();
  }

  // The saves, the used save's settings and its stage page; then the delete
  // prompt, answered yes, back to the saves with the save gone.
  void ConquestPages() {
    StoreUsedConquestSave();
    ChooseMainItem(1);
    Screen("conquest_saves", Menu(MENU_CONQUEST_SAVES));
    PressWhen("used save", Menu(MENU_CONQUEST_SAVES), ACTION_BIT_ACCEPT);
    Screen("conquest_settings", Menu(MENU_SETTINGS));
    PressWhen("conquest ok", Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT);
    Screen("conquest_stages", Menu(MENU_CONQUEST_STAGE));
    PressWhen("leave stages", Menu(MENU_CONQUEST_STAGE), ACTION_BIT_CANCEL);
    MoveSettingsCursorTo(SETTINGS_DELETE);
    PressWhen("delete", Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT);
    PressWhen("delete yes", Menu(MENU_DELETE), ACTION_BIT_LEFT);
    Screen("delete", Menu(MENU_DELETE));
    PressWhen("delete confirmed", Menu(MENU_DELETE), ACTION_BIT_ACCEPT);
    Screen("conquest_saves_after_delete", Menu(MENU_CONQUEST_SAVES));
    if (!gConquestSaves.empty() && gConquestSaves[0].used) missed_.push_back("the save was not deleted");
    BackToMainMenu();
  }

  void ConfigPages() {
    ChooseMainItem(5);
    Screen("config", Menu(MENU_CONFIG));
    for (int row = 0; row < CONFIG_ROW_COUNT && gMenu.configCursor != CONFIG_CONTROLLER; ++row) {
      PressWhen("config row", Menu(MENU_CONFIG), ACTION_BIT_DOWN);
    }
    PressWhen("key config", Menu(MENU_CONFIG), ACTION_BIT_ACCEPT);
    Screen("key_config", Menu(MENU_KEY_CONFIG));
    for (int row = 0; row < KEY_CONFIG_CANCEL; ++row) PressWhen("key row", Menu(MENU_KEY_CONFIG), ACTION_BIT_DOWN);
    Screen("key_config_end", Menu(MENU_KEY_CONFIG));
    PressWhen("key config cancel", Menu(MENU_KEY_CONFIG), ACTION_BIT_ACCEPT);
    BackToMainMenu();
  }

  void ManualPages() {
    ChooseMainItem(6);
    for (int page = 1; page <= 5; ++page) {
      Screen("manual_" + std::to_string(page), Menu(MENU_MANUAL), 30);
      if (page < 5) PressWhen("manual page", Menu(MENU_MANUAL), ACTION_BIT_RIGHT);
    }
    BackToMainMenu();
  }

  static bool PauseOpen() {
    return gSceneIndex == SCENE_GAME && gPauseMenu.state == PAUSE_OPEN && gPauseMenu.frame > 20;
  }

  // Arcade set-up pages, then stage 1: its talks, the HUD in play, the pause
  // menu, played on to its end and the result screen.
  void ArcadeRun() {
    for (uint8_t& owned : gSystemData.ownedFormations) owned = 1;
    ChooseMainItem(0);
    Screen("difficulty", Menu(MENU_DIFFICULTY));
    PressWhen("difficulty", Menu(MENU_DIFFICULTY), ACTION_BIT_ACCEPT);
    Screen("slots", Menu(MENU_SLOT_LIST));
    PressWhen("new slot", Menu(MENU_SLOT_LIST), ACTION_BIT_ACCEPT);
    // The first letter typed, so the screen shows a name box holding one.
    PressWhen("letter A", Menu(MENU_NAME_ENTRY), ACTION_BIT_ACCEPT);
    Screen("name_entry", Menu(MENU_NAME_ENTRY));
    PressWhen("grid up", Menu(MENU_NAME_ENTRY), ACTION_BIT_UP);
    PressWhen("end cell", Menu(MENU_NAME_ENTRY), ACTION_BIT_LEFT);
    PressWhen("end", Menu(MENU_NAME_ENTRY), ACTION_BIT_ACCEPT);
    Screen("settings", Menu(MENU_SETTINGS));
    MoveSettingsCursorTo(SETTINGS_STYLE, ACTION_BIT_UP);
    PressWhen("style page", Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT);
    Screen("style", Menu(MENU_STYLE));
    PressWhen("style chosen", Menu(MENU_STYLE), ACTION_BIT_ACCEPT);
    MoveSettingsCursorTo(SETTINGS_FORMATION_A);
    PressWhen("formation page", Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT);
    Screen("formation", Menu(MENU_FORMATION));
    for (size_t i = 0; i < gMenu.formationChoices.size(); ++i) {
      PressWhen("formation choice", Menu(MENU_FORMATION), ACTION_BIT_RIGHT);
    }
    PressWhen("formation chosen", Menu(MENU_FORMATION), ACTION_BIT_ACCEPT);
    MoveSettingsCursorTo(SETTINGS_OK);
    PressWhen("start", Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT);
    PlayStage();
  }

  // Stage 1 played with the heroine kept safe: its talk, the HUD, the pause
  // menu and its result; then stage 2 with no one at the keys, to the game
  // over and the run's last result, which saves the replay.
  void PlayStage() {
    bool talkSeen = false, hudSeen = false, pauseSeen = false, resultSeen = false, gameOverSeen = false;
    int talkFrames = 0, gameOverFrames = 0;
    for (int frame = 0; frame < 60000; ++frame) {
      if (gSceneIndex != SCENE_GAME && gSceneInitRequest == 0 && frame > 100) break;
      const bool losing = resultSeen && !gResultScreen.active && gRun.stageIndex > 1;
      talkFrames = gConversationActive ? talkFrames + 1 : 0;
      if (!talkSeen && talkFrames > 90) {
        talkSeen = true;
        if (observer_.screen) observer_.screen("stage_talk");
      }
      if (!hudSeen && InGame() && gStage.stageSection >= 2 && gStage.stageSection <= 11 && !gEnemies.empty() && gStage.stageFrame > 600) {
        hudSeen = true;
        if (observer_.screen) observer_.screen("stage_play");
      }
      if (hudSeen && !pauseSeen) {
        pauseSeen = true;
        PressWhen(
            "pause", []() { return true; }, ACTION_BIT_PAUSE);
        Screen("pause", PauseOpen, 10);
        PressWhen("unpause", PauseOpen, ACTION_BIT_PAUSE);
      }
      gameOverFrames = gStage.stageSection == SECTION_GAME_OVER ? gameOverFrames + 1 : 0;
      if (!gameOverSeen && gameOverFrames > 60) {
        gameOverSeen = true;
        if (observer_.screen) observer_.screen("game_over");
      }
      if (gResultScreen.active) {
        resultSeen = true;
        Heroine::HoldKeys(ResultKeys(frame));
        Frame();
        continue;
      }
      // Hands off the keys while the first talk opens, so it is seen as it reads.
      const bool waitingForTalk = !talkSeen && gConversationActive;
      Heroine::HoldKeys(losing || waitingForTalk ? ActionMask(0) : Heroine::Hunter(frame));
      Frame();
      if (!losing) gStage.playerHittable = 0;
    }
    Heroine::HoldKeys(0);
    if (!talkSeen) missed_.push_back("stage_talk");
    if (!hudSeen) missed_.push_back("stage_play");
    if (!gameOverSeen) missed_.push_back("game_over");
    for (int state : {RESULT_WAIT, RESULT_STAGE_LIST, RESULT_ASK_REPLAY}) {
      if (!resultNamed_.count(state)) missed_.push_back("result state " + std::to_string(state));
    }
    Screen("rankings_after_run", Menu(MENU_RECORD));
    BackToMainMenu();
  }

  // The ending as the last stage's live all clear starts it, hurried by the
  // slow key as a player may; its notice is tapped away.
  void EndingAndStaffRoll() {
    Heroine::SetUpLiveRun(5, STYLE_ORTHODOX, DIFFICULTY_NORMAL);
    gPrevSceneIndex = SCENE_MENU;
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
    if (!RunUntil([]() { return InGame() && gStage.stageFrame > 30; })) {
      missed_.push_back("last stage" + State());
      return;
    }
    StartEnding();
    std::set<int> named;
    int rollFrames = 0;
    // Done once the final picture is seen: the rest is its long fade.
    for (int frame = 0; frame < 20000 && gSceneIndex == SCENE_GAME && gSceneInitRequest == 0; ++frame) {
      const int state = gEnding.state;
      if (named.count(ENDING_FINAL)) break;
      if (gEndingActive && gEnding.stateFrames > 120 && named.insert(state).second && observer_.screen) {
        observer_.screen("ending_" + std::to_string(state));
      }
      // The staff roll's pages and strips pass by: a few moments of it.
      rollFrames += state == ENDING_ROLL ? 1 : 0;
      if (state == ENDING_ROLL && (rollFrames == 500 || rollFrames == 1000 || rollFrames == 1500) && observer_.screen) {
        observer_.screen("staff_roll_" + std::to_string(rollFrames));
      }
      const ActionMask tap = gEnding.state == ENDING_MESSAGE && frame % 4 < 2 ? ActionMask(ACTION_BIT_SHOT)
                                                                              : ActionMask(0);
      Heroine::HoldKeys(ACTION_BIT_SLOW | tap);
      Frame();
    }
    Heroine::HoldKeys(0);
    if (!named.count(ENDING_ROLL)) {
      std::string seen;
      for (int s : named) seen += " " + std::to_string(s);
      missed_.push_back("staff roll; seen" + seen + State());
    }
  }

  // Each part of the result screen is named once settled, then passed;
  // the replay is saved, for the replay pages.
  ActionMask ResultKeys(int frame) {
    const ResultScreen& screen = gResultScreen;
    const auto tap = [frame](ActionMask keys) { return frame % 4 < 2 ? keys : ActionMask(0); };
    const auto named = [this, &screen](int state, const char* name) {
      if (screen.state != state || screen.stateFrames < 60) return false;
      if (resultNamed_.insert(state).second && observer_.screen) observer_.screen(name);
      return true;
    };
    if (named(RESULT_WAIT, "result_tally") || named(RESULT_STAGE_LIST, "result_stages")) return tap(ACTION_BIT_ACCEPT);
    if (named(RESULT_ASK_PROGRESS, "result_save_progress")) return tap(ACTION_BIT_ACCEPT);
    if (named(RESULT_ASK_REPLAY, "result_save_replay")) {
      return screen.yesNo != 0 ? tap(ACTION_BIT_LEFT) : tap(ACTION_BIT_ACCEPT);
    }
    return screen.state == RESULT_TROPHIES ? tap(ACTION_BIT_ACCEPT) : ActionMask(0);
  }

 private:
  Observer observer_;
  std::vector<std::string> missed_;
  std::set<int> resultNamed_;
};

}  // namespace scene_walk
