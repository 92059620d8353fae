// The game program itself run as a child process, for the tests of what it
// does before and around its window: its environment changed as a test
// asks, its stderr read through a pipe, its end waited for within a limit.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A variable of the game's environment: set to a value, or unset.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

class GameProcess {
 public:
  // Starts `program` with this process's environment changed as given, and
  // SIGINT and SIGTERM as a shell leaves them for a command it runs.
  explicit GameProcess(const std::vector<EnvironmentChange>& changes,
                       const std::string& program = SKYVELLE_GAME_PROGRAM) {
    int errors[2];
    if (pipe(errors) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(errors[1], STDERR_FILENO);
      close(errors[0]);
      close(errors[1]);
      for (const EnvironmentChange& change : changes) {
        if (change.value) {
          setenv(change.name.c_str(), change.value->c_str(), 1);
        } else {
          unsetenv(change.name.c_str());
        }
      }
      signal(SIGINT, SIG_DFL);
      signal(SIGTERM, SIG_DFL);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(errors[1]);
    errors_ = errors[0];
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // A game still running at the end of the test is killed.
  ~GameProcess() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (errors_ >= 0) close(errors_);
  }

  pid_t Pid() const { return pid_; }

  // What the game wrote on stderr until it closed it or `seconds` passed,
  // or, given `until`, until that text came.
  std::string ReadStderr(int seconds, const std::string& until = std::string()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buffer[4096];
    while (until.empty() || stderrText_.find(until) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd wait = {errors_, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t got = read(errors_, buffer, sizeof(buffer));
      if (got <= 0) break;  // the game closed its stderr: it has ended
      stderrText_.append(buffer, static_cast<size_t>(got));
    }
    return stderrText_;
  }

  // Waits up to `seconds` for the game to end; true, with its wait status,
  // when it did.
  bool WaitForEnd(double seconds, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (waitpid(pid_, status, WNOHANG) == pid_) {
        ended_ = true;
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  pid_t pid_ = -1;
  int errors_ = -1;
  bool ended_ = false;
  std::string stderrText_;
};
