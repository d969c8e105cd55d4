#pragma once

#include <array>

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
// The liquidities a real-estate holding may get at a year end, each as likely as the others.
inline constexpr std::array<float, 3> realEstateLiquidities{94, 90, 85};

// The liquidity a real-estate holding gets at a year end: one of realEstateLiquidities.
float rollRealEstateLiquidity(Random& random);

}  // namespace cap
