#pragma once

#include "subsystems/reports/score_store.h"

namespace cap {

class Game;

// What the table screen has to tell about the player's entry.
enum class ScoreNotice {
    None,            // entered, or not good enough for the table
    NotSaved,        // good enough, but the file could not be written: the old table stands
    ReadOnly,        // good enough, but the table is read-only
    FolderReadOnly,  // good enough, but the table's folder takes no new file
    NotATable,       // good enough, but the file is not a table (or a link not followed)
    TooLarge,        // good enough, but the file is too large to be a table
    Unreadable,      // good enough, but the stored table cannot be read
    Busy,            // good enough, but another game held the table for too long
    NoLongerRanks,   // good enough when asked, but other games filled the table meanwhile
};

struct ScoreEntry {
    ScoreNotice notice = ScoreNotice::None;
    // Row 25 already tells that the score cannot be saved, followed by the key prompt: the
    // table could not be written, so no initials were asked.
    bool keyPromptShown = false;
    // The entry is in the stored table.
    bool saved = false;
};

// Ranks the final net worth (cut to whole dollars in place) and, when it makes the table, asks
// for the initials on row 25 and writes the table. When the table cannot be written, row 25
// says so instead of asking. The player's typing never holds the lock on the table; the entry
// is ranked again under the lock before it is written. While another game holds the lock, a
// line on the screen says so, for a few seconds at most; a stop request ends the wait at once.
ScoreEntry enterHighScore(Game& game, ScoreStore& scores);

// The table of the ten best results and its key wait; a new game follows.
void showHighScoreTable(Game& game, ScoreStore& scores, ScoreNotice notice = ScoreNotice::None);

}  // namespace cap
