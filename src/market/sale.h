#pragma once

#include "market/review.h"

namespace cap {

class Game;

// The sell question at the end of a listing; forced while cash is negative.
ReviewOutcome askToSell(Game& game);
// Settles the sale of one item, shows the summary and removes the holding.
void sellHolding(Game& game, int item);

}  // namespace cap
