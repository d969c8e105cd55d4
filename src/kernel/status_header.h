#pragma once

namespace cap {

class Game;
class Screen;
struct GameState;

// Where the balance block stands: below the year line in the yearly cycle, the review and the
// sale (labels on row 3, values on row 4); at the top of the year menu (rows 1 and 2). The
// separator is on the row below the values.
enum class BalanceRows { Yearly, Menu };

// Drawing only: the callers bring the balances to whole dollars first (roundBalances), and the
// full header's callers show the milestones that are due before it (announceMilestones).

// The full header: economy line, year line and the balance block below the year.
void drawStatusHeader(Screen& screen, const GameState& state);
// The year menu's header: economy line and balance block at the top, no year.
void drawMenuHeader(Screen& screen, const GameState& state);
// The balance block alone. A negative category total is shown as 0.
void drawBalanceBlock(Screen& screen, const GameState& state, BalanceRows rows);

// Cuts the six balances to whole dollars, as every showing of them does first; the fraction
// stays dropped. A negative category total keeps its value: a holding that fell below nothing
// is still in the books, and its sale takes that value out.
void roundBalances(GameState& state);

// The full header as the cycle, the review and the sale show it: the milestones that are due,
// the balances to whole dollars, then the header.
void showStatusHeader(Game& game);

}  // namespace cap
