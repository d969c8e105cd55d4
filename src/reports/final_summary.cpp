#include "reports/final_summary.h"

#include "app/game.h"
#include "app/game_flow.h"

namespace cap {

// TODO(final summary): axes, labels, columns and the hand-over to the high scores.
void showFinalSummary(Game& game) {
    (void)game;
    endGame();
}

}  // namespace cap
