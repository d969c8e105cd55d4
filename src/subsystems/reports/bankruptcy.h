#pragma once

namespace cap {

class Game;

// The screen of a game whose net worth fell below zero, up to its key wait. What follows, the
// high-score table, is the game cycle's to show.
void showBankruptcy(Game& game);

}  // namespace cap
