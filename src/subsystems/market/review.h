#pragma once

namespace cap {

class Game;

// How a review listing ended: left at the sell question, with a holding sold (after which the
// review starts over), or with the net worth below zero at the sell question.
enum class ReviewOutcome { Finished, Sold, Bankrupt };

// Lists the holdings, seven to a page, and ends in the sell question.
ReviewOutcome reviewHoldings(Game& game);

}  // namespace cap
