#include "market/sale.h"

#include "app/game.h"

namespace cap {

// TODO(sale): the question, item selection, settlement and the transaction summary.
ReviewOutcome askToSell(Game& game) {
    (void)game;
    return ReviewOutcome::Finished;
}
void sellHolding(Game& game, int item) {
    (void)game, (void)item;
}

}  // namespace cap
