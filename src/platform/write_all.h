#pragma once

#include <cstddef>

namespace cap {

// Writes all of the bytes to the file descriptor, carrying on after a short write or an
// interrupted one. False, with errno set, when a write fails (a full disk, the file-size limit,
// a closed output).
bool writeAll(int fd, const void* data, std::size_t size);

}  // namespace cap
