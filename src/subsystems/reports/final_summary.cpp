/*
 * Draws the end-of-game chart, one column of cells per year from the twenty stored net worths, and
 * reads the same figures out in words to the commentary. It then hands over to the high-score
 * entry and waits for a key. The score entry may write its own key prompt on row 25, and this file
 * writes one only when it did not.
 */
#include "subsystems/reports/final_summary.h"

#include <string>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"
#include "platform/number_text.h"
#include "subsystems/reports/five_year_report.h"
#include "subsystems/reports/high_scores.h"

namespace cap {
namespace {

constexpr int axisRow = 22;
constexpr int axisColumn = 13;
constexpr int tallestColumn = axisRow - 1;  // the 21st cell stands on row 1
constexpr double dollarsPerCell = 100000;

void drawCell(Screen& screen, const GameState& s, int row, int column) {
    useColours(screen, s, Role::SummaryCell);
    screen.write(row, column, " ");
    useColours(screen, s, Role::SummaryChart);
}

}  // namespace

// The thresholds fall at 50,000, 150,000, 250,000 and so on. So 149,999 gives 1 cell, 150,000
// gives 2, and 2,050,000 or more gives the cap of 21. Zero, negative or not-a-number values give
// none, because the first comparison already fails.
int summaryColumnCells(float netWorth) {
    const double value = netWorth;
    int cells = 0;
    while (cells < tallestColumn && dollarsPerCell * (cells + 1) - dollarsPerCell / 2 <= value)
        ++cells;
    return cells;
}

ScoreNotice showFinalSummary(Game& game, ScoreStore& scores) {
    Screen& screen = game.screen;
    const GameState& s = game.state;

    screen.clear();
    useColours(game.screen, game.state, Role::SummaryName);
    screen.write(1, 1, "CAPITALIUM");
    screen.write(1, 70, "CAPITALIUM");
    useColours(game.screen, game.state, Role::SummaryTitle);
    screen.write(1, 29, "FINAL SUMMARY OF NET WORTH");
    screen.write(3, 36, '$' + formatNumber(s.netWorth));

    useColours(game.screen, game.state, Role::SummaryChart);
    screen.write(4, 4, "Dollars");
    for (int row = 6; row <= axisRow; ++row)
        screen.write(row, axisColumn, "\xDB");
    for (int column = axisColumn + 1; column <= 73; ++column)
        screen.write(axisRow, column, "\xDC");
    screen.write(23, 15, " 1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20  Year");
    // Each label stands level with the cell of its value: the 4th, 8th, 12th and 16th.
    screen.write(18, 5, "400,000");
    screen.write(14, 5, "800,000");
    screen.write(10, 3, "1,200,000");
    screen.write(6, 3, "1,600,000");

    std::string words = "Net worth by year:";
    for (int year = 1; year <= 20; ++year) {
        // The history is read at indexes 1 to 20, one per year.
        const float netWorth = s.netWorthHistory[static_cast<std::size_t>(year)];
        const int cells = summaryColumnCells(netWorth);
        for (int k = 1; k <= cells; ++k)
            drawCell(game.screen, game.state, axisRow - k, axisColumn + 3 * year);
        words += chartYearWords(year, netWorth, year == 20);
    }
    game.commentary.chart(words);

    const ScoreEntry entry = enterHighScore(game, scores);
    // When the table could not take the score, its message already put a key prompt on row 25, and
    // this one would cover it.
    if (!entry.keyPromptShown) {
        screen.write(25, 15, "             PRESS ANY KEY TO CONTINUE            ");
        screen.moveCursor(25, 54);
    }
    waitForAnyKey(game);
    return entry.notice;
}

}  // namespace cap
