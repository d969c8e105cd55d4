#pragma once

#include <vector>

#include "kernel/holding.h"

namespace cap {

// The holdings, in the order they were bought. Every number of a holding is kept to the 7
// significant digits the game writes numbers with, so a value is the same from one year end to
// the next as the player saw it.
class Portfolio {
  public:
    // Three offers a year for twenty years need 60 rows; two spare.
    static constexpr int capacity = 62;

    int size() const { return static_cast<int>(holdings_.size()); }
    bool empty() const { return holdings_.empty(); }

    // Rows are numbered from 1, as the review lists them.
    const Holding& at(int row) const;
    // Adds a row at the end. Throws std::logic_error when the portfolio is full.
    void add(const Holding& holding);
    // Puts a row's new values in its place.
    void replace(int row, const Holding& holding);
    // Takes a row out; the rows after it move up one.
    void remove(int row);

  private:
    std::vector<Holding> holdings_;
};

}  // namespace cap
