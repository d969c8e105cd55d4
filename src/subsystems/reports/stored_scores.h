#pragma once

#include <cstdint>
#include <span>

#include "platform/byte_store.h"
#include "subsystems/reports/score_table.h"

namespace cap {

// The high-score table kept whole in a ByteStore (the browser's storage), by the rules of the
// file: each save ranks against the table as it stands and replaces it whole, bytes beyond the
// table are carried over, and stored bytes that are not a table are never replaced.
class StoredScores final : public ScoreStore {
  public:
    explicit StoredScores(ByteStore& store) : store_(store) {}
    ScoreTableRead read() override;
    void createIfMissing() override;
    SaveOutcome save(float score, std::string_view initials) override;

    // Whether the bytes, were they stored, would be a table a save may replace: a chosen file
    // that is not is refused rather than put in the table's place.
    static bool holdsTable(std::span<const std::uint8_t> bytes);

  private:
    ByteStore& store_;
};

}  // namespace cap
