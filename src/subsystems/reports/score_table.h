#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cap {

// The high-score table: ten records of 128 bytes, the best result first, as one file holds
// them. Only the layout and its rules live here; where the bytes are kept is a ScoreStore's.

inline constexpr int scoreRecordSize = 128;
inline constexpr int scoreTableLength = 10;
inline constexpr int scoreFieldSize = 30;
inline constexpr int initialsFieldSize = 5;

// The two fields of one record of the high-score file, as raw bytes: the score field (the
// four score bytes, then blanks) and the initials field (blank-padded). The other 93 bytes of
// a record carry nothing and are written as zeros.
struct HighScoreRecord {
    std::array<std::uint8_t, scoreFieldSize> scoreField{};
    std::array<std::uint8_t, initialsFieldSize> initialsField{};

    double score() const;
    // A record as the game writes it: initials cut or blank-padded to five bytes.
    static HighScoreRecord entry(float score, std::string_view initials);
    bool operator==(const HighScoreRecord&) const = default;
};

// The head of the high-score file that holds the table: at most ten records' worth of bytes.
// Record writes land here exactly as they would land in the file; whatever the file holds
// beyond the table is carried over separately when it is rewritten.
struct ScoreImage {
    std::vector<std::uint8_t> bytes;

    // Records are numbered from 1; a record past the end reads as zero bytes.
    HighScoreRecord read(int number) const;
    // Replaces the whole record (its last 93 bytes become zeros); a gap before it fills with
    // zeros, as a file grows.
    void write(int number, const HighScoreRecord& record);
};

// The position (1 to 10) a score takes: the first record it strictly beats. None when it beats
// no record, so an equal score goes below the one already there.
std::optional<int> rankScore(const ScoreImage& image, float score);

// Puts the entry at the position and moves the entries below it down one place, dropping the
// last. When the displaced record was an empty slot, the slots below all become empty.
void insertScore(ScoreImage& image, int position, float score, std::string_view initials);

// How the high-score file stands: whether a new table may replace it, and if not, why.
enum class ScoreFileState {
    Replaceable,     // a table, or no file yet, that a save may replace
    ReadOnly,        // a table whose file its owner made read-only: shown, never replaced
    FolderReadOnly,  // a table whose folder takes no new file, so it cannot be replaced
    NotATable,       // a file whose bytes are not laid out as a table: left byte for byte
    ForeignLink,     // a symbolic link that belongs to another user: never followed
    NotAFile,        // a directory, a pipe, a device or a name that ends in a slash
    Unreachable,     // the file or its folder cannot be reached or read: see `error`
};

struct ScoreFileCheck {
    ScoreFileState state = ScoreFileState::Replaceable;
    int error = 0;          // the system's error number for Unreachable
    unsigned fileType = 0;  // the file type bits of what was found, for NotAFile
};

struct ScoreTableRead {
    ScoreImage image;
    // False when the file exists but cannot be read; a missing file is an empty table.
    bool readable = true;
    ScoreFileCheck check;
};

// True when the bytes (the head of a file) are laid out as a table: each record present holds
// its whole score field, which is four score bytes and blanks, or zero bytes only as in a slot
// never written. Anything else is some other file that happens to carry the table's name.
bool hasTableLayout(const std::vector<std::uint8_t>& head);

enum class SaveOutcome {
    Saved,           // the entry is in the table on disk
    NotRanked,       // by the time the lock was held, the entry no longer made the table
    NotATable,       // the file is not a table, or a link not to be followed: left alone
    ReadOnly,        // the table is read-only: left alone
    FolderReadOnly,  // the table's folder takes no new file: left alone
    Failed,          // the file could not be read or replaced; the old file is untouched
};

// The outcome a save meets from a file found in `state` before it is written; Failed for a
// replaceable one, which a save only fails on the way.
SaveOutcome refusalFor(ScoreFileState state);

// Where the table is kept: a file beside the game, or the browser's storage. Each save ranks
// against the table as it stands at that moment and replaces it whole.
class ScoreStore {
  public:
    virtual ~ScoreStore() = default;
    // The table as it stands, and whether a save could replace it (asked before the initials).
    virtual ScoreTableRead read() = 0;
    // Makes an empty table where there is none; no harm done when that fails.
    virtual void createIfMissing() = 0;
    // Ranks and inserts the entry and puts the new table in place of the old.
    virtual SaveOutcome save(float score, std::string_view initials) = 0;
};

}  // namespace cap
