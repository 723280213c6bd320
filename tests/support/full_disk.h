// Every file the process writes is cut off at a size, as a full disk cuts
// it: a write past that size fails (SIGXFSZ is ignored, so it fails with
// EFBIG instead of ending the process). Writing within the first bytes of a
// file still succeeds, as overwriting blocks a file already has needs no
// free space on a full disk either. The limit ends with the object.
#pragma once

#include <sys/resource.h>

#include <csignal>

class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) : previous_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct rlimit saved_ {};
    void (*previous_)(int);
};
