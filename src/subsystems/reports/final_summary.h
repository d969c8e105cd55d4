#pragma once

#include "subsystems/reports/high_scores.h"

namespace cap {

class Game;

// The chart of all twenty years with the net worth (already in whole dollars), the entry into
// the high-score table when it ranks, and the key wait. Tells what the table screen must say.
ScoreNotice showFinalSummary(Game& game, ScoreStore& scores);

// The cells of one year's column: one per 100,000 dollars, rounded half up, and no more than
// the 21 that fit between the axis and the top of the screen.
int summaryColumnCells(float netWorth);

}  // namespace cap
