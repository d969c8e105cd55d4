#pragma once

#include <functional>

namespace cap {

class Game;
class ScoreStore;

// How a game ended.
enum class GameEnd { Bankrupt, Completed };

// Runs games one after another, each from the title screen to its high-score table. Only the
// end of the player's session ends it (SessionEnded, thrown by the keyboard), which it lets
// through to the caller.
void playForever(Game& game, ScoreStore& scores);

// Told once a game's outcome is settled (before the bankruptcy screen, or before the table
// after the last year), so that whatever keeps an unfinished game for later can let it go.
using GameOverHook = std::function<void()>;

// One game: the start-up, the years, and its end with the high-score table.
void playGame(Game& game, ScoreStore& scores, const GameOverHook& over = {});

// The start-up of a game: title and welcome screens, a fresh state, the first status header and
// the monitor question.
void startGame(Game& game);

// The monitor question over the first status header: waits for "1" (monochrome) or "2"
// (colour), sets colorMonitor and leaves the chosen palette in force.
void askMonitorType(Game& game);

// The twenty years, from the year menu of year 1, until bankruptcy or the last year end.
GameEnd playYears(Game& game);

enum class ReviewEnd { Finished, Bankrupt };

// The yearly review with its bankruptcy and milestone tests; starts over after every sale.
ReviewEnd openReview(Game& game);

// The end of a game: the bankruptcy screen, or the final summary with the entry into the
// table; then the high-score table.
void endGame(Game& game, ScoreStore& scores, GameEnd end, const GameOverHook& over = {});

}  // namespace cap
