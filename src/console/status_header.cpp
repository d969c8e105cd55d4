#include "console/status_header.h"

#include "app/game.h"

namespace cap {

// TODO(status header): economy line, year line, balance block, milestone tests.
void drawStatusHeader(Game& game) {
    game.screen.clear();
}
void drawMenuHeader(Game& game) {
    game.screen.clear();
}
void drawBalanceBlock(Game& game) {
    (void)game;
}

}  // namespace cap
