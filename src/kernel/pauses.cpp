/*
 * Writes the continue prompt at a fixed or given row, then blocks until one key press is read from
 * the game's keyboard and discarded.
 */
#include "kernel/pauses.h"

#include "kernel/game.h"

namespace cap {

void pauseForKey(Game& game) {
    game.screen.write(22, 28, "PRESS ANY KEY TO CONTINUE");
    waitForAnyKey(game);
}

void pauseForKeyAt(Game& game, int row) {
    game.screen.write(row, 28, "PRESS ANY KEY TO CONTINUE");
    game.screen.moveCursor(row, 54);
    waitForAnyKey(game);
}

void waitForAnyKey(Game& game) {
    (void)game.keyboard.readPress();
}

}  // namespace cap
