// The game program's message boxes, shown for real on a private X server:
// a box waiting for OK with nobody at the screen (a scripted start) ends as
// OK would when the program gets SIGTERM or SIGINT, instead of holding the
// program for ever.
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/game_process.h"
#include "support/case_names.h"
#include "support/temp_folder.h"

namespace {

// A scalable font file with Latin letters, from fontconfig; empty when none.
std::string LatinFontFile() {
  std::string file;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
  if (!wanted) return file;
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcChar8* path = nullptr;
  if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return file;
}

// A private Xvfb whose only core font, besides its own "fixed", is a
// scalable one SDL's X11 box can open (it asks for a medium, upright,
// normal-width font of 12 points).
class PrivateXServer {
 public:
  PrivateXServer() {
    const std::string font = LatinFontFile();
    if (font.empty()) return;
    std::filesystem::create_symlink(font, fonts_.Path() + "/box.ttf");
    std::ofstream(fonts_.Path() + "/fonts.dir") << "1\nbox.ttf -misc-box-medium-r-normal--0-0-0-0-p-0-iso8859-1\n";
    // The server's own talk goes to a file of the test's folder, named
    // before the fork: the child only calls what is safe there.
    const std::string log = fonts_.Path() + "/xvfb.log";
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string readyFd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      const int quiet = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-nolisten", "tcp", "-fp", fonts_.Path().c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    // The server writes the number and its line end apart, and ends itself
    // when the second write finds the pipe closed: read the whole line.
    std::string number;
    char c = 0;
    pollfd wait = {ready[0], POLLIN, 0};
    while (number.size() < 16 && poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    if (c == '\n' && !number.empty()) display_ = ":" + number;
    close(ready[0]);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  ~PrivateXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }

  // ":N", or empty when no server could start.
  const std::string& Display() const { return display_; }

 private:
  TempFolder fonts_;
  pid_t pid_ = -1;
  std::string display_;
};

// The name and parent in /proc/<pid>/stat ("pid (name) state parent ...").
bool ReadNameAndParent(const std::string& pid, std::string* name, long* parent) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  std::getline(stat, line);
  const size_t open = line.find('('), close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  *name = line.substr(open + 1, close - open - 1);
  std::istringstream rest(line.substr(close + 1));
  char state = 0;
  return static_cast<bool>(rest >> state >> *parent);
}

// A process the game forked and that runs on as the game itself (a box;
// a helper the game starts soon runs a program of its own); -1 when none.
pid_t ForkOfTheGame(pid_t game, const std::string& programName) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename();
    std::string name;
    long parent = 0;
    if (pid.find_first_not_of("0123456789") == std::string::npos && ReadNameAndParent(pid, &name, &parent) &&
        parent == game && name == programName) {
      return static_cast<pid_t>(std::stol(pid));
    }
  }
  return -1;
}

// The box, once it has stood for a moment; -1 when none came in `seconds`.
pid_t WaitForTheBox(pid_t game, const std::string& program, int seconds) {
  const std::string programName = std::filesystem::path(program).filename().string().substr(0, 15);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const pid_t box = ForkOfTheGame(game, programName);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (box != -1 && ForkOfTheGame(game, programName) == box) return box;
  }
  return -1;
}

struct BoxCase {
  const char* label;
  int signal;
  bool secondStart;  // else the first start, with its files missing
  int status;        // the game's exit status once the signal closed the box
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.label; }

// A second start shows "already running" and exits 1 once it is closed; a
// start without its archives lists them in a box, and a signal there ends
// the program as closing its window does.
const BoxCase kBoxCases[] = {
    {"SIGTERM while a second start tells it is already running", SIGTERM, true, 1},
    {"SIGINT while a second start tells it is already running", SIGINT, true, 1},
    {"SIGTERM while the start up lists missing files", SIGTERM, false, 0},
    {"SIGINT while the start up lists missing files", SIGINT, false, 0},
};

class GameMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(GameMessageBoxTest, ASignalClosesTheWaitingBoxAndEndsTheProgram) {
  const BoxCase& c = GetParam();
  PrivateXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb, or no scalable font for its boxes";
  TempFolder home, runtime, programFolder;
  // The first instance's lock, held here.
  const std::string lock = runtime.Path() + "/skyvelle-" + std::to_string(getuid()) + ".lock";
  const int firstInstance = c.secondStart ? open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600) : -1;
  if (c.secondStart) {
    ASSERT_EQ(flock(firstInstance, LOCK_EX | LOCK_NB), 0);
  }
  // The game's own folder holds its archives; a copy of the program alone
  // finds none.
  std::string program = SKYVELLE_GAME_PROGRAM;
  if (!c.secondStart) {
    const std::string alone = programFolder.Path() + "/skyvelle";
    if (link(program.c_str(), alone.c_str()) != 0) std::filesystem::copy_file(program, alone);
    program = alone;
  }
  GameProcess game({{"DISPLAY", server.Display()},
                    {"WAYLAND_DISPLAY", std::nullopt},
                    {"SDL_VIDEODRIVER", "x11"},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"XDG_CONFIG_HOME", std::nullopt},
                    {"HOME", home.Path()},
                    {"XDG_RUNTIME_DIR", runtime.Path()}},
                   program);
  // The program says on stderr what its box is about to show.
  const std::string told = c.secondStart ? "is already running." : "start: cannot open";
  ASSERT_NE(game.ReadStderr(60, told).find(told), std::string::npos) << game.ReadStderr(0);
  const pid_t box = WaitForTheBox(game.Pid(), program, 60);
  ASSERT_NE(box, -1) << "no box came up";
  kill(game.Pid(), c.signal);
  int status = 0;
  const bool ended = game.WaitForEnd(20, &status);
  const bool boxLeft = kill(box, 0) == 0;
  if (boxLeft) kill(box, SIGKILL);
  ASSERT_TRUE(ended) << "the box held the program";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
  EXPECT_FALSE(boxLeft) << "the box stayed up";
  if (firstInstance >= 0) close(firstInstance);
}

INSTANTIATE_TEST_SUITE_P(Boxes, GameMessageBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return NameFromLabel(info.param.label); });

}  // namespace
