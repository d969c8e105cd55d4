#pragma once

#include "kernel/category.h"

namespace cap {

class Game;
class Random;
struct Offer;

// The ledger operations of a purchase and a sale; holdings are read and written back through
// the portfolio itself.
void appendHolding(Game& game, const Offer& offer);
void removeHolding(Game& game, int row);

// The percent of the market value a sale realises. Until its first year end every holding
// has the same; from then on the year end gives each the liquidity of its category.
inline constexpr float purchaseLiquidity = 93;

// The liquidity a holding of the category gets at a year end: its one liquidity, or one rolled
// among its several.
float rollYearEndLiquidity(Category category, Random& random);

}  // namespace cap
