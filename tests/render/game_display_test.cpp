// The game program itself, started where there is no display: it must not
// run unseen (holding the instance lock for ever), but say so and end.
#include <dirent.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/game_process.h"
#include "support/temp_folder.h"

namespace {

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = dir ? readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) closedir(dir);
  return names;
}

struct GameRun {
  bool ended = false;
  int status = -1;
  std::string stderrText;
};

// Runs the game with HOME in the given folder, XDG_RUNTIME_DIR as given
// (unset for none) and no display of any kind; a game still running after a
// minute is killed.
GameRun RunGameWithoutDisplay(const std::string& home, const std::optional<std::string>& runtime) {
  GameProcess game({{"DISPLAY", std::nullopt},
                    {"WAYLAND_DISPLAY", std::nullopt},
                    {"SDL_VIDEODRIVER", std::nullopt},
                    {"XDG_CONFIG_HOME", std::nullopt},
                    {"HOME", home},
                    {"XDG_RUNTIME_DIR", runtime}});
  GameRun run;
  run.stderrText = game.ReadStderr(60);
  // Give it the moment a process needs to end after closing stderr.
  run.ended = game.WaitForEnd(0.5, &run.status);
  return run;
}

TEST(GameDisplayTest, WithoutADisplayItSaysHowToGiveOneExitsNonZeroAndTouchesNoFile) {
  TempFolder home;
  TempFolder runtime;
  const GameRun run = RunGameWithoutDisplay(home.Path(), runtime.Path());
  ASSERT_TRUE(run.ended) << "the game went on running unseen";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
  EXPECT_NE(run.stderrText.find("Skyvelle - Vortane!! cannot start: no display was found"), std::string::npos)
      << run.stderrText;
  EXPECT_NE(run.stderrText.find("set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)"), std::string::npos);
  EXPECT_EQ(NamesIn(runtime.Path()), std::vector<std::string>{});  // no instance lock
  EXPECT_EQ(NamesIn(home.Path()), std::vector<std::string>{});     // no documents, saves or settings
}

// However the runtime folder is given, or not, the game's message stands
// alone on stderr: no library's line comes before it.
TEST(GameDisplayTest, WithoutADisplayTheGamesMessageIsAllThatStderrHolds) {
  const struct {
    const char* name;
    std::optional<std::string> runtime;
  } cases[] = {
      {"no XDG_RUNTIME_DIR", std::nullopt},
      {"an empty XDG_RUNTIME_DIR", ""},
      {"a relative XDG_RUNTIME_DIR", "run"},
      {"an XDG_RUNTIME_DIR that does not exist", "/nonexistent/run"},
  };
  const std::string message = "Skyvelle - Vortane!! cannot start: no display was found";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder home;
    const GameRun run = RunGameWithoutDisplay(home.Path(), c.runtime);
    ASSERT_TRUE(run.ended) << "the game went on running unseen";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << run.status;
    EXPECT_EQ(run.stderrText.rfind(message, 0), 0u) << run.stderrText;
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;  // one line
    EXPECT_EQ(NamesIn(home.Path()), std::vector<std::string>{});
  }
}

}  // namespace
