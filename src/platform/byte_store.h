#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace cap {

// The most bytes a store takes or gives: anything larger is not what the game keeps, and
// reading or copying it whole would stall the game (a sparse file of a gigabyte, say).
inline constexpr std::size_t largestStoredBytes = 64 * 1024;

// Whether what is stored under the name may be replaced, and if not, why.
enum class StoreAccess {
    Replaceable,    // the bytes, or nothing yet, which new bytes may take the place of
    ReadOnly,       // bytes their owner made read-only: read, never replaced
    PlaceReadOnly,  // the place the bytes are kept takes nothing new, or is gone
    Untrusted,      // the name leads somewhere it must not be followed: nothing is read
    TooLarge,       // more than largestStoredBytes: nothing is read
    Unreadable,     // the bytes cannot be reached or read
};

// What a ByteStore holds.
struct StoredBytes {
    std::vector<std::uint8_t> bytes;
    bool found = false;  // something is stored
    StoreAccess access = StoreAccess::Replaceable;
};

enum class UpdateResult {
    Replaced,   // the new bytes are in place
    Unchanged,  // the change kept the bytes as they were: nothing written
    Busy,       // another writer holds the store: nothing read or written, try again later
    Failed,     // the new bytes could not be put in place: the old ones stand
};

// Bytes kept whole under one name outside the program: a file beside the game, or the
// browser's storage. They are only ever replaced whole, so that a reader sees either the old
// bytes or the new ones.
class ByteStore {
  public:
    virtual ~ByteStore() = default;

    // What is stored now, read without waiting for a writer.
    virtual StoredBytes load() = 0;

    // Keeps zero bytes under the name where nothing is stored; no harm done when that fails.
    virtual void createIfMissing() = 0;

    // Loads the bytes and puts what `change` makes of them in their place, with no update of
    // the same store by another game in between. `change` sees the bytes as load() gives them
    // and returns nothing to leave them as they are. Never waits for another writer: Busy
    // instead, so that the caller decides how long to wait and what to show meanwhile.
    using Change = std::function<std::optional<std::vector<std::uint8_t>>(const StoredBytes&)>;
    virtual UpdateResult update(const Change& change) = 0;
};

}  // namespace cap
