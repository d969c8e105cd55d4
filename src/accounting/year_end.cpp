#include "accounting/year_end.h"

#include "app/game.h"

namespace cap {

// TODO(year-end accounting): the holdings loop, interest, savings, NCF and net worth.
void runYearEnd(Game& game) {
    game.state.year += 1;
    game.state.offersStarted = false;
}
void serviceLoan(Game& game) {
    (void)game;
}

}  // namespace cap
