#include "events/wirenote.h"

#include "app/game.h"

namespace cap {

// TODO(wirenote): banner, tables, amounts and the wager chance.
void drawWirenote(Game& game) {
    game.screen.clear();
}

}  // namespace cap
