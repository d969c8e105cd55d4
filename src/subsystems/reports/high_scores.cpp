#include "subsystems/reports/high_scores.h"

#include <string>
#include <string_view>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"
#include "platform/number_text.h"

namespace cap {
namespace {

constexpr int initialsKeys = 3;
constexpr int noticeRow = 22;
// While another game holds the table, the save is tried again this often, this many times:
// a few seconds, since a save takes milliseconds and only a stuck or hostile holder takes
// longer.
constexpr double busyStep = 0.25;
constexpr int busyTries = 20;
constexpr int busyRow = 24;

// What a stored byte looks like on the screen: a zero byte (an empty slot, or the first code
// of a function key) shows as a blank.
std::string shownText(std::string text) {
    for (char& ch : text) {
        if (ch == '\0') ch = ' ';
    }
    return text;
}

// The text one key adds to the initials: Enter is a blank, a function or cursor key both of
// its codes.
std::string initialsText(const Key& key) {
    if (key.isExtended()) return std::string{'\0', static_cast<char>(key.scan)};
    if (key.code == keycode::enter) return " ";
    return std::string(1, static_cast<char>(key.code));
}

std::string readInitials(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::HighScoreFlash);
    screen.write(25, 16, "HIGH SCORE !");
    useColours(game.screen, game.state, Role::HighScoreText);
    screen.write(25, 28, "  ENTER YOUR INITIALS:");
    // Keys typed or held before the prompt showed (the one that left the last pause, repeated)
    // would become initials the player never chose.
    screen.moveCursor(25, 51);
    game.keyboard.dropTypedAhead();
    std::string initials;
    for (int n = 0; n < initialsKeys; ++n) {
        const int column = 51 + 2 * n;
        screen.moveCursor(25, column);
        const std::string text = initialsText(game.keyboard.readPress());
        screen.write(25, column, shownText(text));
        initials += text;
    }
    return initials;
}

// Row 25 when the score would rank but the table cannot take it: the player is told at once,
// instead of typing initials that cannot count, and the key prompt stands where it always does.
void tellCannotSave(Screen& screen, const GameState& state) {
    useColours(screen, state, Role::HighScoreFlash);
    screen.write(25, 3, "HIGH SCORE !");
    useColours(screen, state, Role::HighScoreText);
    screen.write(25, 15, " NOT SAVED.  PRESS ANY KEY TO CONTINUE");
    screen.moveCursor(25, 54);
}

// Saves, waiting a few seconds at most while another game holds the table, with a line on the
// screen that says so. The pauses are the game's: a stop request ends the wait at once.
SaveOutcome saveWhenFree(Game& game, ScoreStore& scores, float score, std::string_view initials) {
    SaveOutcome outcome = scores.save(score, initials);
    if (outcome != SaveOutcome::Busy) return outcome;
    const std::string waiting = "ANOTHER GAME IS SAVING ITS SCORE: WAITING FOR IT";
    const int column = 1 + (Screen::columns - static_cast<int>(waiting.size())) / 2;
    useColours(game.screen, game.state, Role::HighScoreText);
    game.screen.write(busyRow, column, waiting);
    for (int tries = 0; tries < busyTries && outcome == SaveOutcome::Busy; ++tries) {
        game.clock.pause(busyStep);
        outcome = scores.save(score, initials);
    }
    useColours(game.screen, game.state, Role::HighScoreText);
    game.screen.write(busyRow, column, std::string(waiting.size(), ' '));
    return outcome;
}

ScoreNotice noticeFor(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::Saved:
            return ScoreNotice::None;
        case SaveOutcome::TooLarge:
            return ScoreNotice::TooLarge;
        case SaveOutcome::Unreadable:
            return ScoreNotice::Unreadable;
        case SaveOutcome::Busy:
            return ScoreNotice::Busy;
        case SaveOutcome::NotRanked:
            return ScoreNotice::NoLongerRanks;
        case SaveOutcome::NotATable:
            return ScoreNotice::NotATable;
        case SaveOutcome::ReadOnly:
            return ScoreNotice::ReadOnly;
        case SaveOutcome::PlaceReadOnly:
            return ScoreNotice::FolderReadOnly;
        case SaveOutcome::Failed:
            break;
    }
    return ScoreNotice::NotSaved;
}

std::string noticeText(ScoreNotice notice, const ScoreTableRead& table) {
    switch (notice) {
        case ScoreNotice::NotSaved:
            return "THE HIGH-SCORE FILE COULD NOT BE WRITTEN: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::ReadOnly:
            return "THE HIGH-SCORE FILE IS READ-ONLY: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::FolderReadOnly:
            return "THE HIGH-SCORE FOLDER CANNOT BE WRITTEN: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::NotATable:
            return "THE FILE IS NOT A HIGH-SCORE TABLE: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::TooLarge:
            return "THE HIGH-SCORE FILE IS TOO LARGE: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::Unreadable:
            return "THE HIGH-SCORE FILE COULD NOT BE READ: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::Busy:
            return "ANOTHER GAME KEPT THE HIGH-SCORE FILE BUSY: YOUR SCORE WAS NOT SAVED";
        case ScoreNotice::NoLongerRanks:
            return "OTHER GAMES FILLED THE TABLE MEANWHILE: YOUR SCORE NO LONGER RANKS";
        case ScoreNotice::None:
            break;
    }
    if (!table.readable) return "THE HIGH-SCORE FILE COULD NOT BE READ";
    if (table.state == ScoreTableState::TooLarge) return "THE HIGH-SCORE FILE IS TOO LARGE";
    if (refusalFor(table.state) == SaveOutcome::NotATable)
        return "THE FILE IS NOT A HIGH-SCORE TABLE";
    return "";
}

// The results a read shows: some other file's bytes are never shown as results, and a file
// that cannot be read shows empty slots.
ScoreImage shownResults(const ScoreTableRead& table) {
    return refusalFor(table.state) == SaveOutcome::NotATable ? ScoreImage{} : table.image;
}

void writeNotice(Screen& screen, const std::string& text) {
    screen.write(noticeRow, 1 + (Screen::columns - static_cast<int>(text.size())) / 2, text);
}

// The table screen, from the table as it stands.
void drawHighScoreTable(Screen& screen, const GameState& s, const ScoreTableRead& table,
                        ScoreNotice notice) {
    useColours(screen, s, Role::ScoreTable);
    screen.clear();
    // One character longer than the row has room for from column 2: the last dash wraps.
    screen.write(1, 2, std::string(34, '-') + "CAPITALIUM" + std::string(36, '-'));
    screen.write(6, 32, "HIGHEST NET WORTH");
    const std::string rule(21, '_');
    screen.write(7, 30, rule);

    const ScoreImage shown = shownResults(table);
    for (int r = 1; r <= scoreTableLength; ++r) {
        const HighScoreRecord record = shown.read(r);
        const std::string initials(record.initialsField.begin(), record.initialsField.end());
        const std::string line = formatNumber(static_cast<float>(r)) + " " + shownText(initials) +
                                 " ................  " +
                                 formatNumber(static_cast<float>(record.score()));
        if (r < scoreTableLength) {
            screen.write(r + 8, 25, line);
        } else {
            screen.write(18, 24, line);
        }
    }
    screen.write(20, 30, rule);

    if (const std::string text = noticeText(notice, table); !text.empty())
        writeNotice(screen, text);

    screen.write(23, 20, "PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE");
    screen.moveCursor(23, 54);
}

}  // namespace

ScoreEntry enterHighScore(Game& game, ScoreStore& scores) {
    GameState& s = game.state;
    scores.createIfMissing();
    s.netWorth = wholeDollars(s.netWorth);

    // A first ranking without the lock decides whether to ask, against the table as the
    // player will see it.
    const ScoreTableRead table = scores.read();
    if (!rankScore(shownResults(table), s.netWorth)) return {};
    // Found out before asking: initials that cannot count are never typed.
    if (table.state != ScoreTableState::Replaceable) {
        tellCannotSave(game.screen, game.state);
        return {noticeFor(refusalFor(table.state)), true, false};
    }

    const std::string initials = readInitials(game);
    const SaveOutcome outcome = saveWhenFree(game, scores, s.netWorth, initials);
    return {noticeFor(outcome), false, outcome == SaveOutcome::Saved};
}

void showHighScoreTable(Game& game, ScoreStore& scores, ScoreNotice notice) {
    // After a bankruptcy this is the first look at the file: a missing one starts empty.
    scores.createIfMissing();
    drawHighScoreTable(game.screen, game.state, scores.read(), notice);
    // A table loaded in place of the stored one while the screen waits is shown at once.
    scores.whileShown([&] { drawHighScoreTable(game.screen, game.state, scores.read(), notice); });
    struct StopWatching {
        ScoreStore& scores;
        ~StopWatching() { scores.whileShown(nullptr); }
    } stopWatching{scores};
    waitForAnyKey(game);
}

}  // namespace cap
