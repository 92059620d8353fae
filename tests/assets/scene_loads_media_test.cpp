// Every load the game makes finds its file in the stand-in archives: the
// program starts as it does for a player (its folder holds only the
// archives), then the logos, the menu pages walked at the keyboard, an Arcade
// run started from the menu, each stage started on its own and played to its
// end (or past its start while its timeline has no events yet; the last one
// through the ending), a lost run, and every music track and cut-in.
// A load that fails is silent in the game, so a mistyped path would show
// only as a missing picture or a silent sound; here it fails the test, with
// every path the kit could not load and whether the manifest has that file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "app/announce.h"
#include "app/config.h"
#include "app/display.h"
#include "app/fade.h"
#include "app/input.h"
#include "app/save_folder.h"
#include "app/scene.h"
#include "app/sound.h"
#include "archive/archive_manager.h"
#include "archive/file_access_table.h"
#include "assets/asset_manifest.h"
#include "assets/drawn_parts.h"
#include "assets/scene_walk.h"
#include "assets/screen_text.h"
#include "frontend/logo_scene.h"
#include "frontend/menu.h"
#include "platform/load_log.h"
#include "platform/paths.h"
#include "play/stage_definition.h"
#include "presentation/ending.h"
#include "program/scene_table.h"
#include "program/startup.h"
#include "records/save_files.h"
#include "records/steam_services.h"
#include "support/stage_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr int kFrameMs = 16;
constexpr int kStageFrameLimit = 40000;
// A stage that has spawned nothing and not left its intro by then has no
// timeline events yet: its loads (all at stage start) are behind it.
constexpr int kEmptyStageFrames = 3000;

using scene_walk::Heroine;

std::string FailedLoadList() {
  ::testing::Message list;
  for (const std::wstring& path : FailedKitLoads()) {
    list << "\n  " << path
         << (ManifestListsPath(path) ? "  (in the manifest: the file did not load)" : "  (not in the manifest)");
  }
  return list.GetString();
}

class SceneLoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackends();
    previousFolder_ = GetWorkingFolder();
    SaveVariable("HOME", &previousHome_);
    SaveVariable("XDG_CONFIG_HOME", &previousConfigHome_);
    // Start-up forms its save folders under HOME.
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    ResetConfig();
    gSaveDir.clear();
    gSteam = nullptr;
    InitApplication();
    // Start-up made the program's folder the working folder; the stand-in
    // program's folder is the build's game folder, beside its archives.
    ASSERT_TRUE(SetWorkingFolder(Utf8ToWide(GameDir())));
    ResetArchiveSettings();
    SetArchiveKey(L"vomrek");
    SetArchiveExtension(L"dat");
    InstallArchiveAccessHooks();
    ASSERT_EQ(InitializeKit(), 0);
    ClearFailedKitLoads();
    BuildStartupTables();
    ExpectEveryLoadFound("start-up");
    parts_ = DrawnParts();
    parts_.Start();
  }

  void TearDown() override {
    ExpectEveryPartInItsCell();
    EndConversation();
    if (gEndingActive) FreeEnding();  // the walk's last screen is the staff roll
    FreeAllSound();
    FreeAnnounce();
    ShutdownKit();
    ResetDisplay();
    ResetArchiveSettings();
    HeadlessInput().ReleaseAllKeys();
    ClearFailedKitLoads();
    gSaveDir.clear();
    RestoreVariable("HOME", previousHome_);
    RestoreVariable("XDG_CONFIG_HOME", previousConfigHome_);
    SetWorkingFolder(previousFolder_);
  }

  static void ExpectEveryLoadFound(const std::string& where) {
    EXPECT_TRUE(FailedKitLoads().empty()) << where << ": loads that failed:" << FailedLoadList();
    ClearFailedKitLoads();
  }

  // Every part of a stand-in picture drawn since set-up lies in one cell
  // its manifest row names.
  void ExpectEveryPartInItsCell() {
    parts_.Gather(WhereNow());
    parts_.Stop();
    std::vector<AssetEntry> files;
    std::string error;
    ASSERT_TRUE(LoadManifest(files, error)) << error;
    for (const std::string& problem : PartsOutsideTheirCells(files, parts_)) ADD_FAILURE() << problem;
    for (const std::string& problem : TurnedPartsWithText(files, parts_)) ADD_FAILURE() << problem;
  }

  static std::string WhereNow() {
    return "scene " + std::to_string(gSceneIndex) +
           (gSceneIndex == SCENE_MENU ? " page " + std::to_string(gMenu.state)
            : gSceneIndex == SCENE_GAME
                ? " stage " + std::to_string(gRun.stageIndex) + " section " + std::to_string(gStage.stageSection)
                : std::string());
  }

  // One pass of the scene loop with its per-frame services, on the virtual clock.
  static void Frame() {
    const int scene = RunCurrentScene();
    if (StepFade() && scene != SCENE_GAME) DrawFade();
    UpdateBgm();
    OpenSeGates();
    UpdateAnnounce();
    WaitMilliseconds(kFrameMs);
    parts_.Gather(WhereNow());
  }

  static inline DrawnParts parts_;

  // Runs frames until `ready` holds (false if it does not within the limit),
  // then holds the keys of `word` for one frame and releases them for the next.
  static bool PressWhen(const std::function<bool()>& ready, ActionMask word, int limit = 3000) {
    for (int i = 0; i < limit && !ready(); ++i) Frame();
    if (!ready()) return false;
    Heroine::HoldKeys(word);
    Frame();
    Heroine::HoldKeys(0);
    Frame();
    return true;
  }

  // A live Arcade run from `stage`, its in-game scene about to start.
  static void StartRunAt(int stage, int style) {
    Heroine::SetUpLiveRun(stage, style, DIFFICULTY_NORMAL);
    gPrevSceneIndex = SCENE_MENU;
    gSceneIndex = SCENE_GAME;
    gSceneInitRequest = 1;
  }

  struct StagePlay {
    bool exited = false;      // the stage ended and the scene moved on
    bool hadContent = false;  // enemies came or the timeline left the intro
    bool sawEnding = false;   // the all clear ran the ending
  };
  // Frames of the in-game scene with the heroine's keys and no hit on her,
  // until the stage exits, `frames` have run, or it shows no content.
  static StagePlay PlayStage(int frames) {
    StagePlay play;
    for (int frame = 0; frame < frames; ++frame) {
      Heroine::HoldKeys(Heroine::Hunter(frame));
      Frame();
      gStage.playerHittable = 0;
      if (gSceneIndex != SCENE_GAME || gSceneInitRequest == 1) {
        play.exited = true;
        break;
      }
      play.hadContent = play.hadContent || !gEnemies.empty() || gStage.stageSection != SECTION_INTRO;
      play.sawEnding = play.sawEnding || gEndingActive;
      if (!play.hadContent && frame >= kEmptyStageFrames) break;
    }
    HeadlessInput().ReleaseAllKeys();
    return play;
  }

 private:
  static void SaveVariable(const char* name, std::optional<std::string>* value) {
    const char* set = std::getenv(name);
    *value = set ? std::optional<std::string>(set) : std::nullopt;
  }
  static void RestoreVariable(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }

  TempFolder home_;
  std::wstring previousFolder_;
  std::optional<std::string> previousHome_;
  std::optional<std::string> previousConfigHome_;
};

bool InMenu(int state, int settledFrames = 3) {
  return gSceneIndex == SCENE_MENU && gSceneInitRequest == 0 && gMenu.state == state && gFade.active == 0 &&
         gMenu.stateFrames >= settledFrames;
}
bool InMainMenu() { return InMenu(MENU_MAIN, 22); }
std::function<bool()> Menu(int state) {
  return [state]() { return InMenu(state); };
}

class MenuWalk : public SceneLoadsTest {
 protected:
  static void ChooseMainItem(int item) {
    while (gMenu.mainCursor != item) ASSERT_TRUE(PressWhen(InMainMenu, ACTION_BIT_RIGHT));
    ASSERT_TRUE(PressWhen(InMainMenu, ACTION_BIT_ACCEPT)) << "main menu item " << item;
  }
  // Back to the main menu: the rabbit room's greeting is tapped through with
  // accept, the other pages are left with cancel; on the configuration page
  // cancel only reaches the last row, which is then accepted.
  static void BackToMainMenu() {
    for (int frame = 0; frame < 3000 && !InMainMenu(); ++frame) {
      const bool configLastRow = gMenu.state == MENU_CONFIG && gMenu.configCursor == CONFIG_MENU;
      const ActionMask tap = gConversationActive || configLastRow ? ACTION_BIT_ACCEPT : ACTION_BIT_CANCEL;
      Heroine::HoldKeys(frame % 4 < 2 ? tap : 0);
      Frame();
    }
    ASSERT_TRUE(InMainMenu());
  }
  static void MoveSettingsCursorTo(int row) {
    for (int i = 0; i < SETTINGS_ITEM_COUNT && gMenu.settingsCursor != row; ++i) {
      ASSERT_TRUE(PressWhen(Menu(MENU_SETTINGS), ACTION_BIT_DOWN));
    }
    ASSERT_EQ(gMenu.settingsCursor, row);
  }
  // Opens the formation page of a letter and shows each choice in turn.
  static void ShowEveryFormationChoice(int row) {
    ASSERT_NO_FATAL_FAILURE(MoveSettingsCursorTo(row));
    ASSERT_TRUE(PressWhen(Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT));
    const size_t choices = gMenu.formationChoices.size();
    for (size_t i = 0; i < choices; ++i) ASSERT_TRUE(PressWhen(Menu(MENU_FORMATION), ACTION_BIT_RIGHT));
    ASSERT_TRUE(PressWhen(Menu(MENU_FORMATION), ACTION_BIT_ACCEPT));
  }
};

TEST_F(MenuWalk, TheLogosEveryMenuPageAndAnArcadeRunFindTheirFiles) {
  ASSERT_EQ(gSceneIndex, SCENE_LOGO);
  auto logo = [](int state) {
    return [state]() { return gSceneIndex == SCENE_LOGO && gLogoScene.state == state && gLogoScene.stateFrames > 2; };
  };
  ASSERT_TRUE(PressWhen(logo(LOGO_FIRST_SHOWN), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(logo(LOGO_SECOND_SHOWN), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(Menu(MENU_TITLE), ACTION_BIT_ACCEPT));
  ExpectEveryLoadFound("logos and title");

  // Rabbit room, rankings, replays, configuration, manual.
  for (int item = 2; item <= 6; ++item) {
    ASSERT_NO_FATAL_FAILURE(ChooseMainItem(item));
    ASSERT_NO_FATAL_FAILURE(BackToMainMenu());
    ExpectEveryLoadFound("main menu item " + std::to_string(item));
  }

  // An Arcade run set up by a player who owns every formation, so each
  // formation's pictures are shown on the formation pages.
  for (uint8_t& owned : gSystemData.ownedFormations) owned = 1;
  ASSERT_NO_FATAL_FAILURE(ChooseMainItem(0));
  ASSERT_TRUE(PressWhen(Menu(MENU_DIFFICULTY), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(Menu(MENU_SLOT_LIST), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(Menu(MENU_NAME_ENTRY), ACTION_BIT_ACCEPT));  // letter A
  ASSERT_TRUE(PressWhen(Menu(MENU_NAME_ENTRY), ACTION_BIT_UP));
  ASSERT_TRUE(PressWhen(Menu(MENU_NAME_ENTRY), ACTION_BIT_LEFT));  // the end cell
  ASSERT_TRUE(PressWhen(Menu(MENU_NAME_ENTRY), ACTION_BIT_ACCEPT));
  ASSERT_NO_FATAL_FAILURE(MoveSettingsCursorTo(SETTINGS_STYLE));
  ASSERT_TRUE(PressWhen(Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(Menu(MENU_STYLE), ACTION_BIT_ACCEPT));
  for (int row = SETTINGS_FORMATION_A; row <= SETTINGS_FORMATION_C; ++row) {
    ASSERT_NO_FATAL_FAILURE(ShowEveryFormationChoice(row));
  }
  ExpectEveryLoadFound("run set-up pages");

  // The run starts at stage 1; the pause menu's exit leads back to the title.
  ASSERT_NO_FATAL_FAILURE(MoveSettingsCursorTo(SETTINGS_OK));
  ASSERT_TRUE(PressWhen(Menu(MENU_SETTINGS), ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen([]() { return gSceneIndex == SCENE_GAME && gSceneInitRequest == 0 && gStage.stageFrame > 30; },
                        ACTION_BIT_PAUSE));
  EXPECT_EQ(gRun.stageIndex, 1);
  auto pauseOpen = []() {
    return gSceneIndex == SCENE_GAME && gPauseMenu.state == PAUSE_OPEN && gPauseMenu.frame > 20;
  };
  ASSERT_TRUE(PressWhen(pauseOpen, ACTION_BIT_UP));
  ASSERT_TRUE(PressWhen(pauseOpen, ACTION_BIT_ACCEPT));
  ASSERT_TRUE(PressWhen(Menu(MENU_TITLE), ACTION_BIT_ACCEPT));
  ExpectEveryLoadFound("Arcade run from the menu");

  ASSERT_NO_FATAL_FAILURE(ChooseMainItem(7));  // exit
  for (int frame = 0; frame < 300 && gSceneIndex != SCENE_QUIT; ++frame) Frame();
  EXPECT_EQ(gSceneIndex, SCENE_QUIT);
  ExpectEveryLoadFound("leaving the menu");
}

class StageLoads : public SceneLoadsTest, public ::testing::WithParamInterface<int> {};

TEST_P(StageLoads, EveryLoadOfTheStageFindsItsFile) {
  const int stage = GetParam();
  StartRunAt(stage, STYLE_ORTHODOX);
  const StagePlay play = PlayStage(kStageFrameLimit);
  if (stage <= 1) {
    EXPECT_TRUE(play.hadContent) << "the test stage and stage 1 have their timelines";
  }
  if (play.hadContent) {
    EXPECT_TRUE(play.exited) << "the stage was played to its end";
    EXPECT_EQ(gRun.stageIndex, stage + 1) << "and cleared";
  }
  if (stage == StageDefinitionCount() - 1) {
    EXPECT_TRUE(play.sawEnding) << "the last stage's live all clear runs the ending";
    EXPECT_EQ(gSceneIndex, SCENE_MENU) << "and then goes to the menu";
  }
  ExpectEveryLoadFound("stage " + std::to_string(stage));
}

// The test stage and stages 1 to 5 (the registry test pins the count); the
// stages are installed only once the tests start, after this list is made.
INSTANTIATE_TEST_SUITE_P(EachStage, StageLoads, ::testing::Range(0, 6), [](const ::testing::TestParamInfo<int>& info) {
  return info.param == 0 ? std::string("TestStage") : "Stage" + std::to_string(info.param);
});

// The HUD's hyper pictures and digits are chosen by the play style at stage start.
TEST_F(SceneLoadsTest, EveryPlayStyleFindsItsStagePictures) {
  for (int style = STYLE_ORTHODOX; style <= STYLE_MANIAC; ++style) {
    StartRunAt(1, style);
    PlayStage(60);
    gStage.endReason = END_QUIT;
    ExitStage();
    ExpectEveryLoadFound("play style " + std::to_string(style));
  }
}

// A run lost in stage 1's waves by a heroine who never acts but to pass the
// result: the game-over section and its music, and the menu the run returns to.
TEST_F(SceneLoadsTest, ALostRunFindsItsGameOverFilesAndTheMenuItReturnsTo) {
  StartRunAt(1, STYLE_ORTHODOX);
  for (int frame = 0; frame < kStageFrameLimit && gSceneIndex == SCENE_GAME; ++frame) {
    Heroine::HoldKeys(gStage.stageSection == SECTION_RESULT ? Heroine::PassResult(frame) : ActionMask(0));
    Frame();
  }
  ASSERT_EQ(gSceneIndex, SCENE_MENU);
  EXPECT_EQ(gStage.endReason, END_GAME_OVER);
  for (int frame = 0; frame < 120; ++frame) Frame();
  ExpectEveryLoadFound("game over");
}

// Every track of the music table and every boss cut-in, whether or not a
// stage played above reached it.
TEST_F(SceneLoadsTest, EveryMusicTrackAndEveryCutInFindsItsFiles) {
  for (int id = BGM_TITLE; FindBgmTrack(id) != nullptr; ++id) {
    RequestBgm(id, BGM_FLAG_LOOP);
    for (int frame = 0; frame < 300 && gBgm.current != id; ++frame) UpdateBgm();
    EXPECT_EQ(gBgm.current, id);
  }
  ExpectEveryLoadFound("music table");
  for (int id = 0; id < CutinCount(); ++id) {
    StartCutin(id);
    FindCutin(id)->free();
    gCutinActive[id] = 0;
  }
  gCutinRunning = 0;
  ExpectEveryLoadFound("cut-ins");
}

// The ending on its own, as the last stage's all clear starts it.
TEST_F(SceneLoadsTest, TheEndingFindsItsPictures) {
  StartEnding();
  FreeEnding();
  ExpectEveryLoadFound("ending");
}

// Every screen of the walk, with the parts of pictures it draws checked in
// the fixture's tear-down, and the labels of each settled screen read as the
// player sees them: none over another, none past its plate, none too faint.
TEST_F(SceneLoadsTest, EveryScreenOfTheWalkIsReachedAndDrawnFromNamedCells) {
  std::vector<AssetEntry> files;
  std::string error;
  ASSERT_TRUE(LoadManifest(files, error)) << error;
  screen_text::ScreenTextCheck check(files);
  std::vector<std::string> screens;
  std::set<std::string> problems;
  scene_walk::Walk walk({[]() { parts_.Gather(WhereNow()); },
                         [&](const std::string& name) {
                           screens.push_back(name);
                           for (const std::string& problem : check.Problems(parts_.LastFrame())) {
                             if (problems.insert(name + ": " + problem).second) ADD_FAILURE() << name << ": " << problem;
                           }
                         }});
  walk.Everything();
  std::string missed;
  for (const std::string& step : walk.Missed()) missed += "\n  " + step;
  EXPECT_TRUE(walk.Missed().empty()) << "steps not reached:" << missed;
  EXPECT_GE(screens.size(), 20u);
  ExpectEveryLoadFound("the walk");
}

}  // namespace
