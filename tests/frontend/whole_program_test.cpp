// The whole program driven like a player at the keyboard: the logos, the
// title, an Arcade run set up with difficulty, name, style and three
// formations, the first stage, the pause menu's exit back to the menu, and
// the menu's exit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/logo_scene.h"
#include "menu_fixture.h"
#include "play/pause_menu.h"
#include "program/startup.h"

namespace {

// One frame of virtual time in milliseconds. The player checks once per frame, so a key that is
// pressed on one check is released on the next check.
constexpr int kFrameMs = 16;

// One key press, made once its condition holds.
struct PlayerStep {
  // The step's label. Waiting() returns it until the key is pressed, so a stalled run names the
  // step it stopped on.
  std::string what;
  // Polled once on each check that has no key held. It may record things as it is polled, as
  // inGame does.
  std::function<bool()> ready;
  int key;
};

// Presses the keys of the steps in order, one frame down and one up, each
// when its condition holds; checks the game once per frame of virtual time.
class KeyboardPlayer {
 public:
  // Takes the steps by value and moves them in. Their order is the order of the presses.
  explicit KeyboardPlayer(std::vector<PlayerStep> steps) : steps_(std::move(steps)) {}
  // Queues the first check at 16 ms. The test calls this before WinMain, so the check is waiting
  // when the virtual clock starts.
  void Start() { Schedule(kFrameMs); }
  size_t Done() const { return next_; }
  // Returns a reference, which is why "done" is kept in a member rather than a temporary. The
  // reference stays valid after the last step.
  const std::string& Waiting() const { return next_ < steps_.size() ? steps_[next_].what : done_; }

 private:
  // The callback captures this, so the player must outlive WinMain. In the test it is a local that
  // stays in scope for the whole run.
  void Schedule(int at) {
    HeadlessInput().ScheduleAt(at, [this, at](HeadlessSystem& system) { Tick(system, at); });
  }
  // A check either releases the held key or tests the next condition, never both. Each key is down
  // for exactly one frame, and presses are at least two frames apart. For example, a step that is
  // ready at 16 ms goes down at 16, comes up at 32, and the next step is checked at 48.
  void Tick(HeadlessSystem& system, int now) {
    if (heldKey_ >= 0) {
      system.SetKey(heldKey_, false);
      heldKey_ = -1;
    } else if (next_ < steps_.size() && steps_[next_].ready()) {
      heldKey_ = steps_[next_].key;
      system.SetKey(heldKey_, true);
      ++next_;
    }
    // The chain continues until every step is pressed and the last key is released. If a condition
    // never holds, the checks go on until the safety close.
    if (next_ < steps_.size() || heldKey_ >= 0) Schedule(now + kFrameMs);
  }

  std::vector<PlayerStep> steps_;
  // Advances at press time, so Done() counts presses, not releases.
  size_t next_ = 0;
  // -1 means no key is held.
  int heldKey_ = -1;
  std::string done_ = "done";
};

// Requires the menu scene with no scene start pending, no fade, and the given state held for
// settledFrames frames. A press therefore never lands while a screen is still changing.
bool InMenu(int state, int settledFrames = 3) {
  return gSceneIndex == SCENE_MENU && gSceneInitRequest == 0 && gMenu.state == state && gFade.active == 0 &&
         gMenu.stateFrames >= settledFrames;
}

class WholeProgramMenuTest : public MenuFixture {
 protected:
  // HOME points at the fixture's temporary folder and XDG_CONFIG_HOME is removed, so the saves
  // land where SaveDir() names. The config and gSaveDir are reset so that no earlier test's state
  // carries over.
  void SetUp() override {
    MenuFixture::SetUp();
    // Start-up forms its own folders under HOME and works in the program's folder.
    setenv("HOME", home_.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    ResetConfig();
    gSaveDir.clear();
  }
  void TearDown() override { MenuFixture::TearDown(); }
  std::string SaveDir() const { return home_.Path() + "/Documents/Quenmar/Skyvelle - Vortane"; }

  TempFolder home_;
};

// Everything seen while the run started and while it ran.
struct RunObservations {
  RunSettings settings = {};
  int stage = -1;
  int style = 0;
  bool gameSeen = false;
  bool titleAfterRun = false;
};

TEST_F(WholeProgramMenuTest, AnArcadeRunIsSetUpPlayedQuitAndTheProgramEnds) {
  RunObservations seen;
  // The first time the game scene is current with no start pending, this copies the settings,
  // stage and replay style. It becomes ready only after the fade ends and 30 stage frames have
  // passed.
  auto inGame = [&seen]() {
    if (gSceneIndex != SCENE_GAME || gSceneInitRequest != 0) return false;
    if (!seen.gameSeen) {
      seen.gameSeen = true;
      seen.settings = gRunSettings;
      seen.stage = gStageIndex;
      seen.style = gReplayHeader.style;
    }
    return gFade.active == 0 && gStageFrame > 30;
  };
  auto pauseOpen = []() {
    return gSceneIndex == SCENE_GAME && gPauseMenu.state == PAUSE_OPEN && gPauseMenu.frame > 20;
  };
  // Requires gameSeen, so the title shown before the run cannot satisfy this step.
  auto titleAgain = [&seen]() {
    const bool ready = seen.gameSeen && InMenu(MENU_TITLE);
    if (ready) seen.titleAfterRun = true;
    return ready;
  };
  auto logo = [](int state) {
    return [state]() { return gSceneIndex == SCENE_LOGO && gLogoScene.state == state && gLogoScene.stateFrames > 2; };
  };
  auto menu = [](int state) { return [state]() { return InMenu(state); }; };
  // The main menu waits 22 settled frames, not the default 3.
  auto mainMenu = []() { return InMenu(MENU_MAIN, 22); };
  std::vector<PlayerStep> steps = {
      {"first logo", logo(LOGO_FIRST_SHOWN), KEY_ACCEPT},
      {"second logo", logo(LOGO_SECOND_SHOWN), KEY_ACCEPT},
      {"title", menu(MENU_TITLE), KEY_ACCEPT},
      {"Arcade", mainMenu, KEY_ACCEPT},
      {"difficulty down", menu(MENU_DIFFICULTY), KEY_DOWN},
      {"Normal", menu(MENU_DIFFICULTY), KEY_ACCEPT},
      {"new slot", menu(MENU_SLOT_LIST), KEY_ACCEPT},
      {"letter A", menu(MENU_NAME_ENTRY), KEY_ACCEPT},
      {"grid up", menu(MENU_NAME_ENTRY), KEY_UP},
      {"grid left to the end cell", menu(MENU_NAME_ENTRY), KEY_LEFT},
      {"end", menu(MENU_NAME_ENTRY), KEY_ACCEPT},
  };
  // Six presses, each one waiting for the settings page to be settled again after the previous
  // press.
  for (int i = 0; i < 6; ++i) steps.push_back({"up to style", menu(MENU_SETTINGS), KEY_UP});
  steps.push_back({"style page", menu(MENU_SETTINGS), KEY_ACCEPT});
  steps.push_back({"Aggressive", menu(MENU_STYLE), KEY_RIGHT});
  steps.push_back({"style chosen", menu(MENU_STYLE), KEY_ACCEPT});
  steps.push_back({"down to the slow row", menu(MENU_SETTINGS), KEY_DOWN});
  steps.push_back({"down to the control row", menu(MENU_SETTINGS), KEY_DOWN});
  for (int letter = 0; letter < 3; ++letter) {
    steps.push_back({"next formation row", menu(MENU_SETTINGS), KEY_DOWN});
    steps.push_back({"formation page", menu(MENU_SETTINGS), KEY_ACCEPT});
    steps.push_back({"next formation", menu(MENU_FORMATION), KEY_RIGHT});
    steps.push_back({"formation chosen", menu(MENU_FORMATION), KEY_ACCEPT});
  }
  steps.push_back({"OK row", menu(MENU_SETTINGS), KEY_DOWN});
  // Also waits for the cursor to reach SETTINGS_OK, so the accept cannot land on another row.
  steps.push_back({"OK", [&]() { return InMenu(MENU_SETTINGS) && gMenu.settingsCursor == SETTINGS_OK; }, KEY_ACCEPT});
  steps.push_back({"pause", inGame, KEY_PAUSE});
  steps.push_back({"exit item", pauseOpen, KEY_UP});
  steps.push_back({"exit", pauseOpen, KEY_ACCEPT});
  steps.push_back({"title after the run", titleAgain, KEY_ACCEPT});
  steps.push_back({"carousel to exit", mainMenu, KEY_LEFT});
  steps.push_back({"exit the program", mainMenu, KEY_ACCEPT});

  KeyboardPlayer player(std::move(steps));
  player.Start();
  HeadlessInput().ScheduleAt(300000, [](HeadlessSystem& s) { s.RequestClose(); });  // a safety net
  ASSERT_EQ(WinMain(), 0);

  // "done" means every step was pressed.
  EXPECT_EQ(player.Waiting(), "done");
  EXPECT_EQ(gSceneIndex, SCENE_QUIT) << "the menu's exit ended the program";
  EXPECT_LT(HeadlessInput().Milliseconds(), 300000);
  ASSERT_TRUE(seen.gameSeen);
  EXPECT_EQ(seen.stage, 1);
  EXPECT_EQ(seen.settings.mode, MODE_ARCADE);
  EXPECT_EQ(seen.settings.playMode, PLAY_LIVE);
  EXPECT_EQ(seen.settings.difficulty, DIFFICULTY_NORMAL);
  EXPECT_EQ(seen.settings.style, STYLE_AGGRESSIVE);
  EXPECT_EQ(seen.style, STYLE_AGGRESSIVE);
  // After letter A, moving up and left to the end cell and accepting leaves the second letter
  // blank.
  EXPECT_EQ(seen.settings.name[0], 0);  // A
  EXPECT_EQ(seen.settings.name[1], LETTER_BLANK);
  // Each letter moved one choice on from the start formations 1, 2, 4.
  const int startFormations[3] = {1, 2, 4};
  for (int letter = 0; letter < 3; ++letter) EXPECT_NE(seen.settings.formations[letter], startFormations[letter]);
  EXPECT_NE(seen.settings.formations[0], seen.settings.formations[1]);
  EXPECT_NE(seen.settings.formations[1], seen.settings.formations[2]);
  EXPECT_NE(seen.settings.formations[0], seen.settings.formations[2]);
  EXPECT_TRUE(seen.titleAfterRun) << "a run quit from the pause menu returns to the title";
  EXPECT_EQ(gEndReason, END_QUIT);

  // The slot was stored with the run's settings.
  const std::vector<uint8_t> slots = ReadFileBytes(SaveDir() + "/game.slt");
  // Ten slots are stored. The first slot's byte 0 is 1 and its byte 40 holds the chosen style.
  ASSERT_EQ(slots.size(), 10 * SETTING_SLOT_BYTES);
  EXPECT_EQ(slots[0], 1);
  EXPECT_EQ(slots[40], STYLE_AGGRESSIVE);
  // Every texture is freed by the time WinMain returns.
  EXPECT_EQ(Headless().LiveTextures(), 0);
}

}  // namespace
