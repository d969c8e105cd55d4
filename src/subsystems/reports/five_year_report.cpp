#include "subsystems/reports/five_year_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/game_state.h"
#include "kernel/palette.h"
#include "platform/commentary.h"
#include "platform/number_text.h"
#include "platform/screen.h"

namespace cap {
namespace {

constexpr int firstBarRow = 6;
constexpr int rowsPerBar = 3;
constexpr Role barRoles[] = {Role::ReportBarCyan, Role::ReportBarRed, Role::ReportBarGreen,
                             Role::ReportBarGrey, Role::ReportBarBrown};
constexpr double dollarsPerUnit = 20000;
constexpr double largestBar = 60;  // units: the bar then ends just before the 1,200 mark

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

std::string chartYearWords(int year, float netWorth, bool last) {
    std::string amount = numberToText(std::trunc(netWorth));
    if (amount.starts_with(' ')) amount.erase(0, 1);
    return " year " + std::to_string(year) + ", $" + amount + (last ? "." : ";");
}

bool fiveYearReportDue(int completedYear) {
    return completedYear == 5 || completedYear == 10 || completedYear == 15;
}

void drawFiveYearReport(Screen& screen, Commentary& commentary, const GameState& s) {
    const int first = s.completedYear - 4;

    useColours(screen, s, Role::ReportText);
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

    std::string words = "Net worth by year:";
    for (int bar = 1; bar <= 5; ++bar) {
        const int year = first + bar - 1;
        const int row = firstBarRow + rowsPerBar * (bar - 1);
        const float netWorth = year >= 1 && year < static_cast<int>(s.netWorthHistory.size())
                                   ? s.netWorthHistory[static_cast<std::size_t>(year)]
                                   : 0.0f;
        const int end = fiveYearBarEnd(netWorth, s.largeChartScale);
        words += chartYearWords(year, netWorth, bar == 5);
        useColours(screen, s, barRoles[bar - 1]);
        screen.write(row, 5, formatNumber(static_cast<float>(year)));
        // The bar starts on the blank after the year label.
        const int start = year < 10 ? 7 : 8;
        for (int column = start; column <= end; ++column)
            screen.write(row, column, " ");
        useColours(screen, s, Role::ReportText);
    }

    commentary.chart(words);
    useColours(screen, s, Role::ReportProcessing);
    screen.write(25, 28, "PROCESSING, PLEASE WAIT ");
    useColours(screen, s, Role::ReportText);
}

}  // namespace cap
