#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "platform/byte_store.h"
#include "subsystems/reports/score_table.h"

namespace cap {

// The high-score table kept whole in a ByteStore (a file beside the game, the browser's
// storage): each save ranks against the table as it stands at that moment, under the store's
// lock, and replaces it whole; bytes beyond the table are carried over; stored bytes that are
// not a table are never replaced.
class ScoreStore {
  public:
    explicit ScoreStore(ByteStore& store) : store_(store) {}
    virtual ~ScoreStore() = default;
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // The table as it stands, and whether a save could replace it (asked before the initials).
    virtual ScoreTableRead read();
    // Makes an empty table where there is none; no harm done when that fails.
    virtual void createIfMissing();
    // Ranks and inserts the entry and puts the new table in place of the old. Busy, at once,
    // when another game holds the table: the caller decides how long to wait.
    virtual SaveOutcome save(float score, std::string_view initials);

    // Whether the bytes, were they stored, would be a table a save may replace.
    static bool holdsTable(std::span<const std::uint8_t> bytes);
    // The results (entries with a score) in the bytes when they are a table whose every score
    // is one the game could have stored, a whole number of 0 or more; nothing otherwise. A file
    // the player chooses to put in the table's place must pass this.
    static std::optional<int> resultsIn(std::span<const std::uint8_t> bytes);

    // What to do when the stored table is replaced from outside the game while it is shown
    // (the page's Load...): draw it again. Nothing when no screen shows it.
    virtual void whileShown(std::function<void()> redraw) { redraw_ = std::move(redraw); }
    void storedChanged() {
        if (redraw_) redraw_();
    }

  protected:
    // A table that stands in front of another (to watch or hold back its saves) keeps the
    // other's store.
    struct InFrontOf {};
    ScoreStore(InFrontOf, ScoreStore& behind) : store_(behind.store_) {}

  private:
    ByteStore& store_;
    std::function<void()> redraw_;
};

}  // namespace cap
