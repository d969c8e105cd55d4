#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cap {

// What a ByteStore holds.
struct StoredBytes {
    std::vector<std::uint8_t> bytes;
    bool found = false;    // something is stored
    bool readable = true;  // false when the storage cannot be read at all
};

// Bytes kept whole under one name outside the program, such as in the browser's storage: read
// whole and replaced whole, so that a reader sees either the old bytes or the new ones.
class ByteStore {
  public:
    virtual ~ByteStore() = default;
    virtual StoredBytes load() = 0;
    // False when the bytes could not be kept; what was stored before is then left as it was.
    virtual bool replace(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace cap
