#include "market/review.h"

#include "app/game.h"
#include "market/sale.h"

namespace cap {

// TODO(review listing): pages of seven, the heading, the holding lines, the page question.
ReviewOutcome reviewHoldings(Game& game) {
    return askToSell(game);
}

}  // namespace cap
