#pragma once

#include <string>

#include "subsystems/market/review.h"

namespace cap {

class Game;

// The sell question at the end of a listing; forced while cash is negative. A net worth below
// zero ends it at once.
ReviewOutcome askToSell(Game& game);
// Settles the sale of one item, shows the summary and removes the holding.
void sellHolding(Game& game, int item);

// An amount of the transaction summary: rounded to whole dollars, its sign ("+" for zero and
// above) right before the digits, right-aligned in 8 columns. A wider amount is shown whole
// and takes the room it needs.
std::string signedAmountField(float amount);

}  // namespace cap
