#pragma once

namespace cap {

class Game;

// The yearly economy update: climate, certainty, rates, the key pause, the net-worth history,
// and the five-year report or the final summary where they are due.
void updateEconomy(Game& game);

}  // namespace cap
