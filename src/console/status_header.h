#pragma once

namespace cap {

class Game;

// The full header: milestone tests, economy line, year line and balance block (rows set by the
// caller in headerRow and valueRow).
void drawStatusHeader(Game& game);
// The year menu's header: economy line and balance block, no year and no milestone tests.
void drawMenuHeader(Game& game);
// The balance block alone; rounds the six amounts to whole dollars in place. A negative category
// total is shown as 0 and kept as it is.
void drawBalanceBlock(Game& game);

}  // namespace cap
