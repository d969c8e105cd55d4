#pragma once

namespace cap {

class Game;

// What the table screen has to tell about the player's entry.
enum class ScoreNotice {
    None,      // entered, or not good enough for the table
    NotSaved,  // good enough, but the file could not be written: the old table stands
};

// Ranks the final net worth (cut to whole dollars in place) and, when it makes the table, asks
// for the initials on row 25 and writes the table. The player's typing never holds the lock on
// the file; the entry is ranked again under the lock before it is written.
ScoreNotice enterHighScore(Game& game);

// The table of the ten best results, a key wait, and a new game. Never returns.
[[noreturn]] void showHighScoreTable(Game& game, ScoreNotice notice = ScoreNotice::None);

}  // namespace cap
