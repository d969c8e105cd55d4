#include "subsystems/reports/five_year_report.h"

#include <algorithm>
#include <cmath>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "platform/number_text.h"

namespace cap {
namespace {

struct BarColours {
    int foreground;
    int background;
};

constexpr int firstBarRow = 6;
constexpr int rowsPerBar = 3;
constexpr BarColours colourBars[] = {
    {colour::white, colour::cyan}, {colour::white, colour::red},   {colour::white, colour::green},
    {colour::white, colour::grey}, {colour::white, colour::brown},
};
constexpr double dollarsPerUnit = 20000;
constexpr double largestBar = 60;  // units: the bar then ends just before the 1,200 mark

void setReportColours(Game& game) {
    setMonitorColours(game, {colour::white, colour::black, colour::black},
                      {colour::grey, colour::black});
}

void setBarColours(Game& game, int bar) {
    if (game.state.colorMonitor) {
        const BarColours& c = colourBars[bar - 1];
        game.screen.setColours(c.foreground, c.background, colour::black);
    } else {
        game.screen.setColours(colour::black, colour::grey);
    }
}

}  // namespace

int fiveYearBarEnd(float netWorth, bool largeScale) {
    // Cut to whole units of 20,000 before the small scale doubles them, so small-scale bars
    // grow two columns at a time.
    double units = std::min(std::trunc(static_cast<double>(netWorth) / dollarsPerUnit), largestBar);
    if (!largeScale) units *= 2;
    // A hugely negative net worth (or no number at all) only needs to stay left of the bar's
    // first column.
    if (!(units > -10.0)) units = -10.0;
    return static_cast<int>(units) + 4;
}

bool fiveYearReportDue(int completedYear) {
    return completedYear == 5 || completedYear == 10 || completedYear == 15;
}

void showFiveYearReport(Game& game) {
    Screen& screen = game.screen;
    const GameState& s = game.state;
    const int first = s.completedYear - 4;

    setReportColours(game);
    screen.clear();
    screen.write(1, 23, "FIVE YEAR REPORT OF NET WORTH");
    screen.write(2, 27,
                 "FOR YEARS" + formatNumber(static_cast<float>(first)) + "THROUGH" +
                     formatNumber(static_cast<float>(s.completedYear)));
    screen.write(21, 5, "+---------+---------+---------+---------+---------+---------+-----");
    if (s.largeChartScale) {
        screen.write(
            22, 5, "0        200       400       600       800     1,000      1,200  (thousands)");
    } else {
        screen.write(
            22, 5, "0        100       200       300       400       500       600   (thousands)");
    }

    for (int bar = 1; bar <= 5; ++bar) {
        const int year = first + bar - 1;
        const int row = firstBarRow + rowsPerBar * (bar - 1);
        const float netWorth = year >= 1 && year < static_cast<int>(s.netWorthHistory.size())
                                   ? s.netWorthHistory[static_cast<std::size_t>(year)]
                                   : 0.0f;
        const int end = fiveYearBarEnd(netWorth, s.largeChartScale);
        setBarColours(game, bar);
        screen.write(row, 5, formatNumber(static_cast<float>(year)));
        // The bar starts on the blank after the year label.
        const int start = year < 10 ? 7 : 8;
        for (int column = start; column <= end; ++column)
            screen.write(row, column, " ");
        setReportColours(game);
    }

    setMonitorColours(game, {colour::red, colour::black, colour::black},
                      {colour::grey, colour::black});
    screen.write(25, 28, "PROCESSING, PLEASE WAIT ");
    setReportColours(game);
}

}  // namespace cap
