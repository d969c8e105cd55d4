#pragma once

#include "kernel/holding.h"

namespace cap {

class Random;
struct EconomyState;

// A rise or fall of a stock or oil-and-gas holding is spread over a whole number of years rolled
// afresh at each year end, from 1 to this (a property's over the term of its loan).
inline constexpr int longestYearlySpread = 6;

// Moves a holding's market value by chance, climate or (for bonds) the prime rate.
void revalueHolding(Holding& holding, const EconomyState& economy, Random& random);
// Lets the climate reshape the rise and fall sizes of a stock or oil-and-gas holding.
void driftRiskSizes(Holding& holding, const EconomyState& economy, Random& random);

}  // namespace cap
