/*
 * Checks that ScoreStore ranks a score into the stored table and replaces its bytes, that reads
 * and saves report storage that holds no table or cannot be read, and that createIfMissing writes
 * an empty table only where nothing is stored. MemoryStore's flags let each test make loading,
 * replacing or updating fail. Its replace count shows whether a write was tried at all. Expected
 * bytes come from fixture files and are compared whole.
 */
#include "subsystems/reports/score_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "report_support.h"
#include "support/test_game.h"

namespace cap {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads a fixture as text and copies its characters into a byte vector, so stored bytes compare
// with ==.
Bytes fixtureBytes(const std::string& name) {
    const std::string bytes = test::readBytes(test::fixture(name));
    return {bytes.begin(), bytes.end()};
}

// Storage in memory that can be made unreadable, made to refuse new bytes or held by another
// game, and counts replaces.
class MemoryStore final : public ByteStore {
  public:
    // An empty optional means nothing is stored, which load reports through its second field; an
    // empty vector is a stored, empty table.
    std::optional<Bytes> bytes;
    bool readable = true;
    bool refuses = false;
    bool held = false;
    int replaces = 0;

    // Missing bytes load as an empty vector with the second field false, so an empty store and a
    // missing one differ only by that flag.
    StoredBytes load() override {
        if (!readable) return {{}, true, StoreAccess::Unreadable};
        return {bytes.value_or(Bytes{}), bytes.has_value(), StoreAccess::Replaceable};
    }
    // Goes through replace, so the attempt is counted and a refusing store can still turn it down.
    void createIfMissing() override {
        if (readable && !bytes) replace({});
    }
    // The change sees the bytes as they stand at this call, not as they were when last read. It
    // returns no bytes to leave the store untouched, which never counts a replace.
    UpdateResult update(const Change& change) override {
        if (held) return UpdateResult::Busy;
        const std::optional<Bytes> next = change(load());
        if (!next) return UpdateResult::Unchanged;
        return replace(*next) ? UpdateResult::Replaced : UpdateResult::Failed;
    }

  private:
    // Counts refused attempts too, so a count of zero proves that no write was even tried.
    bool replace(const Bytes& next) {
        ++replaces;
        if (refuses) return false;
        bytes = next;
        return true;
    }
};

// The long.in case has bytes past the table, which must come through the save unchanged.
TEST(ScoreStore, ASaveRanksAndReplacesTheTableKeepingBytesBeyondIt) {
    struct Case {
        const char* before;
        float score;
        const char* initials;
        const char* after;
    };
    for (const Case& c : {Case{"full.in", 2000000.0f, "TOP", "full_at_1.out"},
                          Case{"long.in", 2000000.0f, "TOP", "long_at_1.out"},
                          Case{"short.in", 700000.0f, "MNO", "short_700000.out"}}) {
        SCOPED_TRACE(c.before);
        MemoryStore store;
        store.bytes = fixtureBytes(c.before);
        ScoreStore scores(store);
        EXPECT_EQ(scores.save(c.score, c.initials), SaveOutcome::Saved);
        EXPECT_EQ(store.bytes, fixtureBytes(c.after));
    }
}

// The read sees an empty store. A score of 100 can only miss the table if save ranks it against
// the full table written afterwards.
TEST(ScoreStore, RanksAgainstTheTableAsItStandsWhenSaving) {
    // Another game of the same storage filled the table after this one's was read.
    MemoryStore store;
    ScoreStore scores(store);
    EXPECT_EQ(scores.read().state, ScoreTableState::Replaceable);
    store.bytes = fixtureBytes("full.in");
    EXPECT_EQ(scores.save(100.0f, "LOW"), SaveOutcome::NotRanked);
    EXPECT_EQ(store.replaces, 0);
    EXPECT_EQ(store.bytes, fixtureBytes("full.in"));
}

TEST(ScoreStore, StoredBytesThatAreNoTableAreReportedAndNeverReplaced) {
    const std::string text = "These notes are not a high-score table at all, whatever their name.";
    MemoryStore store;
    store.bytes = Bytes(text.begin(), text.end());
    ScoreStore scores(store);
    EXPECT_EQ(scores.read().state, ScoreTableState::NotATable);
    EXPECT_EQ(scores.save(2000000.0f, "TOP"), SaveOutcome::NotATable);
    scores.createIfMissing();
    EXPECT_EQ(store.replaces, 0);
    EXPECT_FALSE(ScoreStore::holdsTable(*store.bytes));
    EXPECT_TRUE(ScoreStore::holdsTable(fixtureBytes("long.in")));
    // An empty byte sequence counts as a table, the one createIfMissing writes.
    EXPECT_TRUE(ScoreStore::holdsTable({}));
}

// Unreadable storage must be neither saved into nor created over; refusing storage must keep its
// old bytes after a failed save.
TEST(ScoreStore, StorageThatFailsLosesNothing) {
    MemoryStore unreadable;
    unreadable.bytes = fixtureBytes("full.in");
    unreadable.readable = false;
    ScoreStore fromUnreadable(unreadable);
    const ScoreTableRead table = fromUnreadable.read();
    EXPECT_FALSE(table.readable);
    EXPECT_EQ(fromUnreadable.save(2000000.0f, "TOP"), SaveOutcome::Unreadable);
    fromUnreadable.createIfMissing();
    EXPECT_EQ(unreadable.replaces, 0);

    MemoryStore refusing;
    refusing.bytes = fixtureBytes("full.in");
    refusing.refuses = true;
    ScoreStore intoRefusing(refusing);
    EXPECT_EQ(intoRefusing.save(2000000.0f, "TOP"), SaveOutcome::Failed);
    EXPECT_EQ(refusing.bytes, fixtureBytes("full.in"));
}

// A store with no bytes gets an empty vector, while one already holding a table gets no replace
// attempt.
TEST(ScoreStore, AnEmptyTableIsMadeOnlyWhereNothingIsStored) {
    MemoryStore empty;
    ScoreStore scores(empty);
    scores.createIfMissing();
    EXPECT_EQ(empty.bytes, Bytes{});

    MemoryStore holding;
    holding.bytes = fixtureBytes("short.in");
    ScoreStore kept(holding);
    kept.createIfMissing();
    EXPECT_EQ(holding.replaces, 0);
}

}  // namespace
}  // namespace cap
