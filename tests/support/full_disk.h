// A full disk for the life of the object: a file-size limit of a few bytes
// makes every longer write fail (with EFBIG), as a full disk does, for any
// user, root included, where folder permissions would not refuse root.
#pragma once

#include <sys/resource.h>

#include <csignal>

class FullDisk {
 public:
  explicit FullDisk(rlim_t bytesLeft = 16) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the test
    struct rlimit tiny = old_;
    tiny.rlim_cur = bytesLeft;
    active_ = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool Active() const { return active_; }

 private:
  struct rlimit old_;
  void (*oldHandler_)(int);
  bool active_ = false;
};
