// The box a signal closes, shown as SDL shows one: in a child process this
// process waits for, retrying the wait whenever a signal breaks into it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sdl/signal_closed_box.h"

namespace {

std::atomic<int> gNotedHere{0};
void NoteHere(int) { gNotedHere.fetch_add(1); }

// A process that waits until it is ended.
pid_t StartWaitingProcess() {
  const pid_t pid = fork();
  if (pid == 0) {
    for (;;) pause();
  }
  return pid;
}

// A box as SDL's: a child process waited for through signals. It answers
// by itself after `seconds`, as a player would, and says whether the
// process was ended before that.
void ShowBox(double seconds, bool* endedEarly) {
  const pid_t box = StartWaitingProcess();
  const auto answer = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(box, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= answer) {
      kill(box, SIGKILL);
      waitpid(box, &status, 0);
      *endedEarly = false;
      return;
    }
    usleep(10000);
  }
  *endedEarly = true;
}

class SignalClosedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction here = {};
    here.sa_handler = NoteHere;
    sigemptyset(&here.sa_mask);
    sigaction(SIGINT, &here, &savedInt_);
    sigaction(SIGTERM, &here, &savedTerm_);
    gNotedHere = 0;
    bystander_ = StartWaitingProcess();
  }
  void TearDown() override {
    kill(bystander_, SIGKILL);
    waitpid(bystander_, nullptr, 0);
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGTERM, &savedTerm_, nullptr);
  }
  bool BystanderRuns() const { return waitpid(bystander_, nullptr, WNOHANG) == 0; }
  static void (*HandlerOf(int signal))(int) {
    struct sigaction now = {};
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
  }

  struct sigaction savedInt_ = {}, savedTerm_ = {};
  pid_t bystander_ = -1;
};

// Each signal ends the box's process, and that one alone; the handlers that
// were in place are back afterwards, and never saw the signal.
TEST_F(SignalClosedBoxTest, SigintAndSigtermEndTheBoxAndNothingElse) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    bool endedEarly = false;
    std::thread sender([signal]() {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      kill(getpid(), signal);
    });
    const bool signalled = ShowBoxClosedBySignals([&]() { ShowBox(20, &endedEarly); });
    sender.join();
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(endedEarly) << "the box waited on";
    EXPECT_TRUE(BystanderRuns());
    EXPECT_EQ(HandlerOf(SIGINT), NoteHere);
    EXPECT_EQ(HandlerOf(SIGTERM), NoteHere);
    EXPECT_EQ(gNotedHere.load(), 0);
  }
}

// A box the player answers is no signal's; a signal the process was started
// to ignore stays ignored, and the box waits for its answer.
TEST_F(SignalClosedBoxTest, AnAnsweredBoxOrAnIgnoredSignalLeavesTheBoxToThePlayer) {
  bool endedEarly = true;
  EXPECT_FALSE(ShowBoxClosedBySignals([&]() { ShowBox(0.2, &endedEarly); }));
  EXPECT_FALSE(endedEarly);

  signal(SIGTERM, SIG_IGN);
  std::thread sender([]() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGTERM);
  });
  EXPECT_FALSE(ShowBoxClosedBySignals([&]() { ShowBox(1, &endedEarly); }));
  sender.join();
  EXPECT_FALSE(endedEarly);
  EXPECT_EQ(HandlerOf(SIGTERM), SIG_IGN);
  EXPECT_TRUE(BystanderRuns());
}

}  // namespace
