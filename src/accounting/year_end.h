#pragma once

namespace cap {

class Game;

// The year-end accounting: the year advances, holdings are revalued and serviced, totals are
// summed afresh, cash earns interest, NCF and savings; a negative net worth is bankruptcy.
void runYearEnd(Game& game);
// Recomputes the remaining loan of the current holding.
void serviceLoan(Game& game);

}  // namespace cap
