#pragma once

#include "kernel/category.h"
#include "kernel/holding.h"

namespace cap {

class Random;
struct Offer;

// The holding a purchase of the offer in the year adds to the portfolio.
Holding boughtHolding(const Offer& offer, int year);

// The percent of the market value a sale realises. Until its first year end every holding
// has the same; from then on the year end gives each the liquidity of its category.
inline constexpr float purchaseLiquidity = 93;

// The liquidity a holding of the category gets at a year end: its one liquidity, or one rolled
// among its several.
float rollYearEndLiquidity(Category category, Random& random);

}  // namespace cap
