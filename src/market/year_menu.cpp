#include "market/year_menu.h"

#include "app/game.h"

namespace cap {

// TODO(year menu): offers, purchases, reviews and the cash alarm.
void runYearMenu(Game& game) {
    (void)game.keyboard.readKey();
}

void checkCashRequired(Game& game, const Offer& offer) {
    game.state.cashAfterCost = game.state.cash - offer.cashRequired;
}

}  // namespace cap
