#include "reports/endings.h"

#include "app/game.h"
#include "app/game_flow.h"

namespace cap {

// TODO(endings): the bankruptcy frame, the milestone screens and their tune.
void showBankruptcy(Game& game) {
    (void)game;
    endGame();
}
void showSelfEmployedMilestone(Game& game) {
    game.state.selfEmployed = true;
    game.state.annualSavings = -30000;
}
void showMillionBanner(Game& game) {
    game.state.millionReached = true;
}

}  // namespace cap
