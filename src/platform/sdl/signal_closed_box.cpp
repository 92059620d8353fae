#include "platform/sdl/signal_closed_box.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kBoxSignals[] = {SIGINT, SIGTERM};
// How often a box shown after the signal is looked for.
constexpr int kWatchMilliseconds = 50;

// Lock-free, so the handler may set it and the watcher read it.
std::atomic<int> gBoxSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The pipe a signal wakes the watcher through; kept for the process's life,
// so a handler still running on another thread never writes into a
// descriptor closed and handed out again.
int gWake[2] = {-1, -1};

// Runs in whichever thread the signal reaches: a flag and a write, nothing
// a signal handler may not do.
void NoteBoxSignal(int signal) {
  gBoxSignal.store(signal);
  const char byte = 1;
  if (gWake[1] >= 0) (void)!write(gWake[1], &byte, 1);
}

// The processes whose parent is this process.
std::set<pid_t> ChildProcesses() {
  std::set<pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) state parent ...": the name may hold spaces and brackets.
    const size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    long parent = 0;
    if (fields >> state >> parent && parent == self) children.insert(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return children;
}

// Once a signal came, ends every process started since the box began, and
// any the box starts after (SDL tries another kind of box when one fails),
// until `show` has returned.
void EndTheBoxOnceSignalled(int wakeRead, const std::set<pid_t>& before, const std::atomic<bool>& shown) {
  while (!shown.load()) {
    pollfd wake = {wakeRead, POLLIN, 0};
    if (poll(&wake, 1, kWatchMilliseconds) > 0) {
      char drained[64];
      while (read(wakeRead, drained, sizeof(drained)) > 0) {
      }
    }
    if (gBoxSignal.load() == 0) continue;
    for (pid_t child : ChildProcesses()) {
      if (before.count(child) == 0) kill(child, SIGKILL);
    }
  }
}

}  // namespace

bool ShowBoxClosedBySignals(const std::function<void()>& show) {
  if (gWake[0] < 0 && pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) {
    show();
    return false;
  }
  gBoxSignal.store(0);
  struct sigaction noted = {};
  noted.sa_handler = NoteBoxSignal;
  sigemptyset(&noted.sa_mask);
  // A signal this process was started to ignore stays ignored.
  struct sigaction previous[2];
  for (int i = 0; i < 2; ++i) {
    sigaction(kBoxSignals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(kBoxSignals[i], &noted, nullptr);
  }
  const std::set<pid_t> before = ChildProcesses();
  std::atomic<bool> shown{false};
  std::thread watcher(EndTheBoxOnceSignalled, gWake[0], std::cref(before), std::cref(shown));
  show();
  shown.store(true);
  watcher.join();
  for (int i = 0; i < 2; ++i) sigaction(kBoxSignals[i], &previous[i], nullptr);
  return gBoxSignal.load() != 0;
}
