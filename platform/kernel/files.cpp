// The working directory, over POSIX.
#include <unistd.h>

#include <cstring>

#include "platform/kernel.h"

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
    if (!buffer || size == 0) return 0;
    if (!getcwd(buffer, size)) {
        // getcwd leaves the buffer undefined on failure, so a caller that ignores the 0 still
        // finds an empty string.
        buffer[0] = '\0';
        return 0;
    }
    return DWORD(std::strlen(buffer));
}
