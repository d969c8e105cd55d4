#pragma once

namespace cap {

class Game;

// A wager is offered only to a player with at least this much cash.
inline constexpr float smallestCashForWager = 100;
// The stake is a share of the cash rolled from these percentages, the odds from these to 1.
inline constexpr int smallestStakePercent = 1;
inline constexpr int largestStakePercent = 9;
inline constexpr int shortestOdds = 1;
inline constexpr int longestOdds = 5;

// The wager of the third WIRENOTE line: fanfare, banner, stake and odds, the question.
void offerWager(Game& game);

}  // namespace cap
