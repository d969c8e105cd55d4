#pragma once

#include "kernel/holding.h"

namespace cap {

class Game;

enum class YearEnd { Settled, Bankrupt };

// The year-end accounting: the year advances, holdings are revalued and serviced, totals are
// summed afresh, cash earns interest, NCF and savings. A net worth below zero is bankruptcy.
// Shows its progress below the WIRENOTE, and leaves nothing of it but the waiting message.
YearEnd runYearEnd(Game& game);
// Recomputes the remaining loan of a holding in the given year.
void serviceLoan(Holding& holding, int year);

// The whole dollars still owed on a loan repaid by equal yearly payments over `term` years at
// the yearly rate `interestRate` (a fraction), after `paymentsMade` payments. A loan past its
// term is repaid.
float loanBalance(float loan, float interestRate, float term, int paymentsMade);

}  // namespace cap
