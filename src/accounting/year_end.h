#pragma once

#include "market/holding.h"

namespace cap {

class Game;

// The year-end accounting: the year advances, holdings are revalued and serviced, totals are
// summed afresh, cash earns interest, NCF and savings; a negative net worth is bankruptcy.
void runYearEnd(Game& game);
// The key pause that ends a year end: the progress marker goes and the prompt covers the
// waiting message, with the WIRENOTE of the year still above it.
void pauseAfterYearEnd(Game& game);
// Recomputes the remaining loan of a holding in the given year.
void serviceLoan(Holding& holding, int year);

// The whole dollars still owed on a loan repaid by equal yearly payments over `term` years at
// the yearly rate `interestRate` (a fraction), after `paymentsMade` payments. A loan past its
// term is repaid.
float loanBalance(float loan, float interestRate, float term, int paymentsMade);

}  // namespace cap
