#include "reports/high_scores.h"

#include <string>

#include "app/game.h"
#include "app/game_flow.h"
#include "app/palette.h"
#include "console/number_text.h"
#include "reports/score_file.h"

namespace cap {
namespace {

constexpr int initialsKeys = 3;
constexpr int noticeRow = 22;

// What a stored byte looks like on the screen: a zero byte (an empty slot, or the first code
// of a function key) shows as a blank.
std::string shown(std::string text) {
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
    screen.setColours(colour::white | colour::blinking, colour::black);
    screen.write(25, 16, "HIGH SCORE !");
    screen.setColours(colour::white, colour::black);
    screen.write(25, 28, "  ENTER YOUR INITIALS:");
    std::string initials;
    for (int n = 0; n < initialsKeys; ++n) {
        const int column = 51 + 2 * n;
        screen.moveCursor(25, column);
        const std::string text = initialsText(game.keyboard.readKey());
        screen.write(25, column, shown(text));
        initials += text;
    }
    return initials;
}

void writeNotice(Screen& screen, const std::string& text) {
    screen.write(noticeRow, 1 + (Screen::columns - static_cast<int>(text.size())) / 2, text);
}

}  // namespace

ScoreNotice enterHighScore(Game& game) {
    GameState& s = game.state;
    createScoreFileIfMissing(game.scoresPath);
    s.netWorth = wholeDollars(s.netWorth);

    // A first ranking without the lock decides whether to ask; an unreadable file reads as
    // empty slots, and the save below then reports that it could not be written.
    const ScoreTableRead table = readScoreTable(game.scoresPath);
    if (!rankScore(table.image, s.netWorth)) return ScoreNotice::None;

    const std::string initials = readInitials(game);
    switch (saveScore(game.scoresPath, s.netWorth, initials)) {
        case SaveOutcome::Saved:
        case SaveOutcome::NotRanked:
            return ScoreNotice::None;
        case SaveOutcome::Failed:
            break;
    }
    return ScoreNotice::NotSaved;
}

void showHighScoreTable(Game& game, ScoreNotice notice) {
    Screen& screen = game.screen;
    setMonitorColours(game, {colour::white, colour::blue, colour::blue},
                      {colour::white, colour::black});
    screen.clear();
    // One character longer than the row has room for from column 2: the last dash wraps.
    screen.write(1, 2, std::string(34, '-') + "CAPITALIUM" + std::string(36, '-'));
    screen.write(6, 32, "HIGHEST NET WORTH");
    const std::string rule(21, '_');
    screen.write(7, 30, rule);

    const ScoreTableRead table = readScoreTable(game.scoresPath);
    for (int r = 1; r <= scoreTableLength; ++r) {
        const HighScoreRecord record = table.image.read(r);
        const std::string initials(record.initialsField.begin(), record.initialsField.end());
        const std::string line = formatNumber(static_cast<float>(r)) + " " + shown(initials) +
                                 " ................  " +
                                 formatNumber(static_cast<float>(record.score()));
        if (r < scoreTableLength) {
            screen.write(r + 8, 25, line);
        } else {
            screen.write(18, 24, line);
        }
    }
    screen.write(20, 30, rule);

    if (notice == ScoreNotice::NotSaved) {
        writeNotice(screen, "THE HIGH-SCORE FILE COULD NOT BE WRITTEN: YOUR SCORE WAS NOT SAVED");
    } else if (!table.readable) {
        writeNotice(screen, "THE HIGH-SCORE FILE COULD NOT BE READ");
    }

    screen.write(23, 20, "PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE");
    screen.moveCursor(23, 54);
    waitForAnyKey(game);
    endGame();
}

}  // namespace cap
