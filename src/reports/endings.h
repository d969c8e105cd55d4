#pragma once

namespace cap {

class Game;
struct GameState;

// The end of a game whose net worth fell below zero: ends in the high-score table.
[[noreturn]] void showBankruptcy(Game& game);
// The $500,000 milestone: savings turn into yearly living costs.
void showSelfEmployedMilestone(Game& game);
// True while the milestone has not been shown and net worth is over $500,000.
bool selfEmployedMilestoneDue(const GameState& state);
// The $1,000,000 banner with its tune, held for a moment; returns without a key wait.
void showMillionBanner(Game& game);

}  // namespace cap
