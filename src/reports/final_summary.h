#pragma once

namespace cap {

class Game;

// The chart of all twenty years, the ranking and the high-score table. Never returns.
[[noreturn]] void showFinalSummary(Game& game);

// The cells of one year's column: one per 100,000 dollars, rounded half up, and no more than
// the 21 that fit between the axis and the top of the screen.
int summaryColumnCells(float netWorth);

}  // namespace cap
