/*
 * Writes a whole buffer to a file descriptor, looping over partial writes until all is written or
 * a write fails.
 */
#include "platform/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace cap {

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            // A write interrupted by a signal is retried rather than reported as a failure.
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace cap
