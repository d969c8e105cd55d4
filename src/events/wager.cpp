#include "events/wager.h"

#include "app/game.h"

namespace cap {

// TODO(wager): the fanfare, the draws, the question and the outcome.
void offerWager(Game& game) {
    (void)game;
}

}  // namespace cap
