#pragma once

namespace cap {

class Game;

// Thrown when a game has ended (after the high-score table) so that control unwinds to the one
// loop that starts the next game. Nothing calls itself to start over.
struct GameEnded {};

// Ends the current game; the top-level loop then starts a new one at the title screen.
[[noreturn]] void endGame();

// Runs games one after another until the keyboard reports that no key will ever come
// (InputClosed), which it lets through to the caller.
void playForever(Game& game);

// The start-up of one game, then its yearly cycle. Leaves only by GameEnded or InputClosed.
void startGame(Game& game);

// The monitor question over the first status header: waits for "1" (monochrome) or "2"
// (colour), sets colorMonitor and leaves the chosen palette in force.
void askMonitorType(Game& game);

// The yearly cycle, entered at the year menu of year 1.
void runYearCycle(Game& game);

// The yearly review with its bankruptcy and milestone tests; starts over after every sale.
void openReview(Game& game);

// "PRESS ANY KEY TO CONTINUE" on row 22 and a wait for one key.
void pauseForKey(Game& game);
// "PRESS ANY KEY TO CONTINUE" from column 28 of a row, the cursor just after it, and a wait
// for one key.
void pauseForKeyAt(Game& game, int row);

// Waits for one key, which is thrown away.
void waitForAnyKey(Game& game);

}  // namespace cap
