#pragma once

#include <filesystem>
#include <string_view>

#include "platform/files/locked_file.h"
#include "subsystems/reports/score_store.h"

namespace cap {

namespace detail {
// Holds the file so that it is made before the ScoreStore that keeps the table in it.
struct LockedFileMember {
    LockedFile lockedFile;
};
}  // namespace detail

// The terminal edition's table: the game's own file, replaced whole under a lock.
class ScoreFile final : private detail::LockedFileMember, public ScoreStore {
  public:
    explicit ScoreFile(std::filesystem::path path)
        : LockedFileMember{LockedFile(std::move(path))}, ScoreStore(lockedFile) {}
    ScoreFile(const ScoreFile&) = delete;
    ScoreFile& operator=(const ScoreFile&) = delete;

    const std::filesystem::path& path() const { return lockedFile.path(); }
    // What the last look at the file found, for a message that names it.
    const FileFinding& finding() const { return lockedFile.lastFinding(); }
};

// The table in the file at the path as it stands.
inline ScoreTableRead readScoreTable(const std::filesystem::path& path) {
    return ScoreFile(path).read();
}

// One save into the file at the path: Busy at once when another game holds it.
inline SaveOutcome saveScore(const std::filesystem::path& path, float score,
                             std::string_view initials) {
    return ScoreFile(path).save(score, initials);
}

}  // namespace cap
