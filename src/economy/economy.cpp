#include "economy/economy.h"

#include "app/game.h"
#include "app/game_flow.h"

namespace cap {

// TODO(economy update): the draws, the rates, the history and the report hand-overs.
void updateEconomy(Game& game) {
    game.screen.write(22, 28, "PRESS ANY KEY TO CONTINUE");
    waitForAnyKey(game);
    game.state.completedYear = game.state.year - 1;
    if (game.state.completedYear >= 20) endGame();
}

}  // namespace cap
