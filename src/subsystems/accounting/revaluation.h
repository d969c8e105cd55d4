#pragma once

#include "kernel/holding.h"

namespace cap {

class Portfolio;
class Random;
struct EconomyState;

// Moves a holding's market value by chance, climate or (for bonds) the prime rate.
void revalueHolding(Holding& holding, const EconomyState& economy, Random& random);
// Lets the climate reshape the rise and fall sizes of a stock or oil-and-gas row.
void driftRiskSizes(Portfolio& portfolio, int row, const EconomyState& economy, Random& random);

}  // namespace cap
