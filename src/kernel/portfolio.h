#pragma once

#include <array>
#include <string>

#include "kernel/holding.h"

namespace cap {

// The table of holdings. Every numeric field is kept as the text the game would write for it,
// so a number keeps 7 significant digits from one store to the next.
class Portfolio {
  public:
    // Three offers a year for twenty years need 60 rows; two spare.
    static constexpr int capacity = 62;

    // Rows are numbered from 1. A row never stored reads as zeros and an empty name.
    Holding load(int row) const;
    void store(int row, const Holding& holding);

  private:
    static constexpr std::size_t numericFields = 15;
    struct Row {
        std::string name;
        std::array<std::string, numericFields> numbers;
    };
    std::array<Row, capacity + 1> rows_{};
};

}  // namespace cap
