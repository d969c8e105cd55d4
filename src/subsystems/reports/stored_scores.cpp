#include "subsystems/reports/stored_scores.h"

#include <algorithm>

namespace cap {
namespace {

constexpr std::size_t tableBytes = static_cast<std::size_t>(scoreRecordSize) * scoreTableLength;

// The head of the bytes, where the table is.
std::vector<std::uint8_t> headOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), tableBytes))};
}

// The table at the head of the stored bytes, and how it stands.
ScoreTableRead tableOf(const StoredBytes& stored) {
    ScoreTableRead table;
    if (!stored.readable) {
        table.readable = false;
        table.check.state = ScoreFileState::Unreachable;
        return table;
    }
    table.image.bytes = headOf(stored.bytes);
    if (!hasTableLayout(table.image.bytes)) table.check.state = ScoreFileState::NotATable;
    return table;
}

}  // namespace

bool StoredScores::holdsTable(std::span<const std::uint8_t> bytes) {
    return hasTableLayout(headOf(bytes));
}

ScoreTableRead StoredScores::read() {
    return tableOf(store_.load());
}

void StoredScores::createIfMissing() {
    const StoredBytes stored = store_.load();
    if (stored.readable && !stored.found) (void)store_.replace({});
}

SaveOutcome StoredScores::save(float score, std::string_view initials) {
    // Ranked against the table as it stands now, loaded with nothing waited for before the
    // replace: another game of the same storage may have saved while this player typed.
    const StoredBytes stored = store_.load();
    ScoreTableRead table = tableOf(stored);
    if (table.check.state != ScoreFileState::Replaceable) return refusalFor(table.check.state);
    const std::optional<int> position = rankScore(table.image, score);
    if (!position) return SaveOutcome::NotRanked;
    insertScore(table.image, *position, score, initials);
    std::vector<std::uint8_t> bytes = std::move(table.image.bytes);
    if (stored.bytes.size() > tableBytes)
        bytes.insert(bytes.end(), stored.bytes.begin() + static_cast<std::ptrdiff_t>(tableBytes),
                     stored.bytes.end());
    return store_.replace(bytes) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

}  // namespace cap
