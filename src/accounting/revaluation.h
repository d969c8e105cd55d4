#pragma once

#include <string_view>

namespace cap {

class Game;

// Moves the current holding's market value by chance, climate or (for bonds) the prime rate.
void revalueHolding(Game& game);
// Lets the climate reshape the rise and fall sizes of a stock or oil-and-gas row.
void driftRiskSizes(Game& game, int row);

// Bonds follow the prime rate instead of chance, and their risk sizes never drift.
bool isBond(std::string_view name);

}  // namespace cap
