#pragma once

namespace cap {

class Game;

// The chart of all twenty years, the ranking and the high-score table. Never returns.
[[noreturn]] void showFinalSummary(Game& game);

}  // namespace cap
