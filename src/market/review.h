#pragma once

namespace cap {

class Game;

// How a review listing ended: left at the sell question, or with a holding sold (after which
// the review starts over).
enum class ReviewOutcome { Finished, Sold };

// Lists the holdings, seven to a page, and ends in the sell question.
ReviewOutcome reviewHoldings(Game& game);

}  // namespace cap
