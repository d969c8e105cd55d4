#pragma once

namespace cap {

class Game;
class Random;
struct Offer;

// The ledger operations of a purchase and a sale; holdings are read and written back through
// the portfolio itself.
void appendHolding(Game& game, const Offer& offer);
void removeHolding(Game& game, int row);

// The liquidity a real-estate holding gets at a year end: 94, 90 or 85, a third each.
float drawRealEstateLiquidity(Random& random);

}  // namespace cap
