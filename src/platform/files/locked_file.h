#pragma once

#include <filesystem>

#include "platform/byte_store.h"

namespace cap {

// What the last look at a LockedFile found, in the file system's words: for a message that
// names the path, such as the command line's.
struct FileFinding {
    int error = 0;          // the system's error number, when the file or its folder failed us
    unsigned fileType = 0;  // the file type bits of what was found instead of a regular file
};

// Bytes kept in a file. The file is replaced whole: the new bytes are written in full beside
// it under a name of their own, flushed and renamed over it, so that a game killed half way
// leaves the old file. Updates take an exclusive lock on a companion file (never the file
// itself, which the rename replaces), so that games finishing together each see the others'
// bytes. Links at the path are followed only when they belong to the player or to root, so that
// a link planted by someone else in a shared folder never leads the game to replace a file of
// the player's; a pipe or a device is never opened.
class LockedFile final : public ByteStore {
  public:
    explicit LockedFile(std::filesystem::path path) : path_(std::move(path)) {}

    StoredBytes load() override;
    void createIfMissing() override;
    UpdateResult update(const Change& change) override;

    const std::filesystem::path& path() const { return path_; }
    const FileFinding& lastFinding() const { return finding_; }

  private:
    std::filesystem::path path_;
    FileFinding finding_;
};

// The file that serialises the games writing the bytes at `path`.
std::filesystem::path lockPathFor(const std::filesystem::path& path);

// The name an update writes the new bytes under before the rename, for the process `pid`. Like
// the lock's name it fits the longest legal file name, whatever the file's own name.
std::filesystem::path temporaryPathFor(const std::filesystem::path& path, long pid);

}  // namespace cap
