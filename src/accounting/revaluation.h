#pragma once

namespace cap {

class Game;

// Moves the current holding's market value by chance, climate or (for bonds) the prime rate.
void revalueHolding(Game& game);
// Lets the climate reshape the rise and fall sizes of a stock or oil-and-gas row.
void driftRiskSizes(Game& game, int row);

}  // namespace cap
