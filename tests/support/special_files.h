// Files that are not regular files (FIFOs and sockets, always in the test's
// own folder), put where the game reads or writes one, and a watch that
// tells whether a read waited on a FIFO.
//
// Opening a FIFO that has no writer waits until one comes. A read run under
// WritersNeededWhile that does so is let go by a writer opened here, so a
// test fails where the read would hang the game, and does not hang itself.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

inline bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }

inline bool MakeLink(const std::string& target, const std::string& path) {
  return symlink(target.c_str(), path.c_str()) == 0;
}

// A Unix socket's name under `path`; the socket itself is closed at once.
inline bool MakeSocket(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return bound;
}

// Runs `read` on a thread of its own. Once it has gone `patience` without
// finishing, each FIFO in `fifos` that a reader holds open (a reader waiting
// in open() holds it) is opened for writing and closed at once, which lets
// that open return. How many times that was done: 0 when the read never
// waited on one of them. A read that finishes is never waited for longer
// than it takes.
inline int WritersNeededWhile(const std::vector<std::string>& fifos, const std::function<void()>& read,
                              std::chrono::milliseconds patience = std::chrono::milliseconds(3000)) {
  std::atomic<bool> done(false);
  std::thread reader([&] {
    read();
    done = true;
  });
  int writers = 0;
  auto waitingSince = std::chrono::steady_clock::now();
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (std::chrono::steady_clock::now() - waitingSince < patience) continue;
    for (const std::string& fifo : fifos) {
      // Without a reader this fails (ENXIO) and nothing changes.
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      close(fd);
      ++writers;
    }
    waitingSince = std::chrono::steady_clock::now();
  }
  reader.join();
  return writers;
}
