#include "subsystems/reports/score_store.h"

#include <algorithm>
#include <cmath>

namespace cap {
namespace {

constexpr std::size_t tableBytes = static_cast<std::size_t>(scoreRecordSize) * scoreTableLength;

// The head of the bytes, where the table is.
std::vector<std::uint8_t> headOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(),
            bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), tableBytes))};
}

ScoreTableState stateOf(StoreAccess access) {
    switch (access) {
        case StoreAccess::Replaceable:
            break;
        case StoreAccess::ReadOnly:
            return ScoreTableState::ReadOnly;
        case StoreAccess::PlaceReadOnly:
            return ScoreTableState::PlaceReadOnly;
        case StoreAccess::Untrusted:
            return ScoreTableState::Untrusted;
        case StoreAccess::TooLarge:
            return ScoreTableState::TooLarge;
        case StoreAccess::Unreadable:
            return ScoreTableState::Unreadable;
    }
    return ScoreTableState::Replaceable;
}

// The table at the head of the stored bytes, and how it stands. Bytes that are not a table
// say so first, whatever else holds for them.
ScoreTableRead tableOf(const StoredBytes& stored) {
    ScoreTableRead table;
    table.readable = stored.access != StoreAccess::Unreadable;
    table.image.bytes = headOf(stored.bytes);
    table.state = stateOf(stored.access);
    if (hasTableLayout(table.image.bytes)) return table;
    table.state = ScoreTableState::NotATable;
    return table;
}

}  // namespace

bool ScoreStore::holdsTable(std::span<const std::uint8_t> bytes) {
    return bytes.size() <= largestStoredBytes && hasTableLayout(headOf(bytes));
}

std::optional<int> ScoreStore::resultsIn(std::span<const std::uint8_t> bytes) {
    if (!holdsTable(bytes)) return std::nullopt;
    const ScoreImage image{headOf(bytes)};
    int results = 0;
    for (int r = 1; r <= scoreTableLength; ++r) {
        const double score = image.read(r).score();
        if (score < 0 || std::floor(score) != score) return std::nullopt;
        if (score > 0) ++results;
    }
    return results;
}

ScoreTableRead ScoreStore::read() {
    return tableOf(store_.load());
}

void ScoreStore::createIfMissing() {
    store_.createIfMissing();
}

SaveOutcome ScoreStore::save(float score, std::string_view initials) {
    // Looked at before the store is held, so that a table that is not to be replaced is not
    // even locked.
    if (const ScoreTableRead before = read(); before.state != ScoreTableState::Replaceable)
        return refusalFor(before.state);
    SaveOutcome outcome = SaveOutcome::Failed;
    // Ranked against the table as it stands once held: another game of the same store may
    // have saved while this player typed.
    const UpdateResult result =
        store_.update([&](const StoredBytes& stored) -> std::optional<std::vector<std::uint8_t>> {
            ScoreTableRead table = tableOf(stored);
            if (table.state != ScoreTableState::Replaceable) {
                outcome = refusalFor(table.state);
                return std::nullopt;
            }
            const std::optional<int> position = rankScore(table.image, score);
            if (!position) {
                outcome = SaveOutcome::NotRanked;
                return std::nullopt;
            }
            insertScore(table.image, *position, score, initials);
            std::vector<std::uint8_t> bytes = std::move(table.image.bytes);
            if (stored.bytes.size() > tableBytes)
                bytes.insert(bytes.end(),
                             stored.bytes.begin() + static_cast<std::ptrdiff_t>(tableBytes),
                             stored.bytes.end());
            return bytes;
        });
    switch (result) {
        case UpdateResult::Replaced:
            return SaveOutcome::Saved;
        case UpdateResult::Unchanged:
            return outcome;
        case UpdateResult::Busy:
            return SaveOutcome::Busy;
        case UpdateResult::Failed:
            break;
    }
    return SaveOutcome::Failed;
}

}  // namespace cap
