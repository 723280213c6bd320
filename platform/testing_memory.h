// For tests: memory running out, made by limiting the address space of the
// test process. AddressSanitizer reserves terabytes of address space at
// start, so under it no such limit can be set; tests skip these cases then.
#pragma once

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace platform_testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// While it lives, the process may map only `room` bytes more than it has
// mapped now: an allocation that does not fit is refused, as on a machine
// whose memory is running out.
class MemoryLimit {
  public:
    explicit MemoryLimit(rlim_t room) {
        ::getrlimit(RLIMIT_AS, &saved_);
        struct rlimit limited = saved_;
        limited.rlim_cur = mappedBytes() + room;
        ::setrlimit(RLIMIT_AS, &limited);
    }
    ~MemoryLimit() { ::setrlimit(RLIMIT_AS, &saved_); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

  private:
    static rlim_t mappedBytes() {
        std::ifstream status("/proc/self/status");
        for (std::string field; status >> field;) {
            rlim_t kiB = 0;
            if (field == "VmSize:" && status >> kiB) return kiB * 1024;
        }
        return 0;
    }
    struct rlimit saved_ {};
};

}  // namespace platform_testing
