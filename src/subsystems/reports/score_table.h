#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace cap {

// The high-score table: ten records of 128 bytes, the best result first, as one file holds
// them. The layout and its rules live here; ScoreStore keeps the table in a ByteStore.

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

// How the stored table stands: whether a new table may replace it, and if not, why.
enum class ScoreTableState {
    Replaceable,    // a table, or none yet, that a save may replace
    ReadOnly,       // a table made read-only by its owner: shown, never replaced
    PlaceReadOnly,  // a table whose place (the file's folder) takes nothing new, or is gone
    NotATable,      // bytes not laid out as a table: left byte for byte
    Untrusted,      // a name that leads somewhere not to be followed: left alone
    TooLarge,       // more bytes than a table's store takes: left alone, never read
    Unreadable,     // the stored bytes cannot be reached or read
};

struct ScoreTableRead {
    ScoreImage image;
    // False when something is stored but cannot be read; nothing stored is an empty table.
    bool readable = true;
    ScoreTableState state = ScoreTableState::Replaceable;
};

// True when the bytes (the head of a file) are laid out as a table: each record present holds
// its whole score field, which is four score bytes and blanks, or zero bytes only as in a slot
// never written. Anything else is some other file that happens to carry the table's name.
bool hasTableLayout(const std::vector<std::uint8_t>& head);

enum class SaveOutcome {
    Saved,          // the entry is in the stored table
    NotRanked,      // by the time the table was held, the entry no longer made it
    NotATable,      // the bytes are not a table, or a name not to be followed: left alone
    ReadOnly,       // the table is read-only: left alone
    PlaceReadOnly,  // the table's place takes nothing new: left alone
    TooLarge,       // what is stored is too large to be a table: left alone
    Unreadable,     // the stored table cannot be read: left alone
    Busy,           // another game holds the table: nothing read or written, try again
    Failed,         // the new table could not be put in place; the old one is untouched
};

// The outcome a save meets from a table found in `state` before it is written; Failed for a
// replaceable one, which a save only fails on the way.
SaveOutcome refusalFor(ScoreTableState state);

}  // namespace cap
