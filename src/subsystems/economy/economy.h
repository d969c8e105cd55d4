#pragma once

namespace cap {

class Game;

// The years a game lasts.
inline constexpr int lastYear = 20;

// The yearly economy update: climate, certainty, rates, the key pause below the WIRENOTE, and
// the net worth of the year just completed into the history.
void updateEconomy(Game& game);

}  // namespace cap
