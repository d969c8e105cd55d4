#pragma once

namespace cap {

class Game;

// The key pauses of the game: a prompt, then a wait for one key, read without echo and thrown
// away (a function or cursor key counts as one). A key held down counts once, so that its
// repeats never skip the screens after it.

// "PRESS ANY KEY TO CONTINUE" on row 22, column 28.
void pauseForKey(Game& game);
// "PRESS ANY KEY TO CONTINUE" from column 28 of a row, the cursor just after it.
void pauseForKeyAt(Game& game, int row);
// The wait alone, for screens that write their own prompt.
void waitForAnyKey(Game& game);

}  // namespace cap
