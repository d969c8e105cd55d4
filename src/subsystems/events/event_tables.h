#pragma once

#include <string_view>

namespace cap {

// How the amount of a WIRENOTE line is rolled, and whether it is paid or received.
enum class AmountCode { A, B, B1, B2, C, ZY1, ZY2, ZY3 };

// One line of news: an expense or a windfall; rows are picked by position.
struct EventRow {
    std::string_view description;
    AmountCode code;
    std::string_view caption;
};

inline constexpr int expenseRowCount = 36;
inline constexpr int windfallRowCount = 12;
inline constexpr int wagerRowCount = 10;

// The row at a position counted from 1; a position past the end gives the last row.
const EventRow& expenseAt(int position);
const EventRow& windfallAt(int position);
// The contest at a position from 1 to 10.
std::string_view wagerContestAt(int position);

// True for the codes whose amount is added to cash.
bool isWindfallCode(AmountCode code);

}  // namespace cap
