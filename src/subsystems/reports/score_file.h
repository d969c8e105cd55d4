#pragma once

#include <filesystem>
#include <string_view>

#include "subsystems/reports/score_table.h"

namespace cap {

// Reads the table without taking the lock: the file is only ever replaced whole, so a reader
// sees either the old table or the new one. The check tells, before anyone types initials,
// whether a save could go ahead.
ScoreTableRead readScoreTable(const std::filesystem::path& path);

// Creates an empty file when there is none; no harm done when that fails.
void createScoreFileIfMissing(const std::filesystem::path& path);

// The file that serialises the games writing the table; never the table file itself, which is
// replaced by a rename while the lock is held.
std::filesystem::path scoreLockPath(const std::filesystem::path& path);

// The name a save writes the new table under before the rename, for the process `pid`. Like
// the lock's name it fits the longest legal file name, whatever the table's own name.
std::filesystem::path scoreTemporaryPath(const std::filesystem::path& path, long pid);

// The table in a file: the game's own kept beside it, replaced atomically under a lock.
class ScoreFile final : public ScoreStore {
  public:
    explicit ScoreFile(std::filesystem::path path) : path_(std::move(path)) {}
    ScoreTableRead read() override;
    void createIfMissing() override;
    SaveOutcome save(float score, std::string_view initials) override;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Ranks and inserts the entry under an exclusive lock against the table as it is on disk at
// that moment, then replaces the file atomically: the new file is written in full beside the
// old one, flushed and renamed over it. Bytes beyond the table are carried over unchanged.
// Temporary files that a killed save left behind are removed under the lock.
SaveOutcome saveScore(const std::filesystem::path& path, float score, std::string_view initials);

}  // namespace cap
