#pragma once

namespace cap {

class Game;

// The year's WIRENOTE: banner and three lines of expenses and windfalls, the third possibly a
// wager. No key wait of its own.
void drawWirenote(Game& game);

}  // namespace cap
