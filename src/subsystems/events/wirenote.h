#pragma once

#include "subsystems/events/event_tables.h"

namespace cap {

class Game;
class Random;

// The year's WIRENOTE: banner and three lines of expenses and windfalls, the third possibly a
// wager. No key wait of its own.
void drawWirenote(Game& game);

// B2's amount: a whole percent of the net worth, up to this share, plus a fixed sum.
inline constexpr int largestNetWorthShare = 15;  // percent
inline constexpr int netWorthExpenseBase = 100;  // dollars

// Draws the amount of a line by its code; B2 is a share of the net worth.
float drawEventAmount(Random& random, AmountCode code, float netWorth);

}  // namespace cap
