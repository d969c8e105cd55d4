/*
 * Tests drawFiveYearReport, the bar chart of the last five completed years' net worth, and
 * fiveYearBarEnd, the column where a bar stops. Each test sets TestGame state (completed year,
 * chart scale, colour and history), draws straight onto the screen without any key wait, then
 * checks texts, cell colours and the commentary's chart line. Bar n sits on row 3 + 3n and starts
 * at column 5, under its year label.
 */
#include "subsystems/reports/five_year_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "kernel/game.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;

// One bar geometry case, named after the test it generates.
struct BarCase {
    const char* name;
    float netWorth;
    bool largeScale;
    int end;  // last column of the bar; below 7 means no bar cell after a one-digit year
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name << ": " << c.netWorth << (c.largeScale ? " on the large" : " on the small")
        << " scale ends at column " << c.end;
}

class FiveYearBar : public ::testing::TestWithParam<BarCase> {};

// The bar of year 3 (third bar, row 12, white on green) in the report after year 5.
TEST_P(FiveYearBar, EndsWhereItsValueSays) {
    const BarCase& c = GetParam();
    // Ends come from net worth truncated to units of 20,000 on the small scale or 40,000 on the
    // large, at two columns per unit after column 4. So 105,000 is 5 units ending at 14, 39,999 is
    // 1 unit ending at 6 inside the label, and 1,500,000 on the large scale, 37 units, is held to
    // 60 columns and ends at 64.
    EXPECT_EQ(fiveYearBarEnd(c.netWorth, c.largeScale), c.end);

    test::TestGame t;
    t.useColour(true);
    t.state.completedYear = 5;
    t.state.largeChartScale = c.largeScale;
    t.state.netWorthHistory[3] = c.netWorth;
    drawFiveYearReport(t.screen, t.game.commentary, t.state);
    const Screen& s = t.screen;
    // The one-digit year label fills columns 5 to 7.
    EXPECT_EQ(s.text(12, 5, 3), " 3 ");
    // The label's cells take the bar colour even when the bar ends before column 7, hence the max.
    for (int column = 5; column <= std::max(c.end, 7); ++column) {
        EXPECT_EQ(coloursAt(s, 12, column), (CellColours{15, 2})) << "column " << column;
    }
    EXPECT_EQ(coloursAt(s, 12, std::max(c.end, 7) + 1), (CellColours{15, 0}));
    // Bars are drawn in colour only: from column 8 onward the row holds no characters.
    EXPECT_EQ(s.text(12, 8, 73), std::string(73, ' '));
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, FiveYearBar,
    ::testing::Values(BarCase{"SmallScaleDoublesWholeUnits", 105000, false, 14},
                      BarCase{"SmallScaleHundredThousandEndsBeforeItsMark", 100000, false, 14},
                      BarCase{"SmallScaleBelow40000HasNoCells", 39999, false, 6},
                      BarCase{"SmallScale40000HasTwoCells", 40000, false, 8},
                      BarCase{"SmallScaleAtExactly500000", 500000, false, 54},
                      BarCase{"LargeScaleBelow60000HasNoCells", 59999, true, 6},
                      BarCase{"LargeScale80000", 80000, true, 8},
                      BarCase{"LargeScaleCappedAt60Units", 1500000, true, 64},
                      BarCase{"LargeScaleAtTheCap", 1200000, true, 64},
                      BarCase{"NegativeNetWorthHasNoCells", -250000, false, -6},
                      BarCase{"HugeNetWorthIsCapped", 3e12f, true, 64},
                      BarCase{"NotANumberHasNoCells", std::numeric_limits<float>::quiet_NaN(), true,
                              -6}),
    [](const auto& param) { return std::string(param.param.name); });

// Years 6 to 10 at 20,000 × year on the small scale are year units, so bar n ends at column 4 + 2
// × year; year 10 reaches column 24.
TEST(FiveYearReport, AfterYear10ShowsYears6To10WithTheirColours) {
    test::TestGame t;
    t.useColour(true);
    t.state.completedYear = 10;
    for (int year = 6; year <= 10; ++year)
        t.state.netWorthHistory[static_cast<std::size_t>(year)] = 20000.0f * year;
    drawFiveYearReport(t.screen, t.game.commentary, t.state);
    const Screen& s = t.screen;
    EXPECT_EQ(s.text(1, 23, 29), "FIVE YEAR REPORT OF NET WORTH");
    EXPECT_EQ(s.text(2, 27, 23), "FOR YEARS 6 THROUGH 10 ");
    EXPECT_EQ(s.text(21, 5, 66),
              "+---------+---------+---------+---------+---------+---------+-----");
    EXPECT_EQ(s.text(22, 5, 76),
              "0        100       200       300       400       500       600   (thousands)");
    // The colour follows the bar's position in the report, not its year.
    const CellColours bars[] = {{15, 3}, {15, 4}, {15, 2}, {15, 7}, {15, 6}};
    for (int bar = 1; bar <= 5; ++bar) {
        const int row = 3 + 3 * bar;
        const int year = 5 + bar;
        const int end = 4 + 2 * year;  // year units of 20,000, doubled
        // A one-digit year is padded to three characters and a two-digit one takes four, as row 18
        // shows.
        EXPECT_EQ(s.text(row, 5, 3), ' ' + std::to_string(year) + (year < 10 ? " " : ""));
        EXPECT_EQ(coloursAt(s, row, end), bars[bar - 1]) << dumpScreen(s);
        EXPECT_EQ(coloursAt(s, row, end + 1), (CellColours{15, 0}));
    }
    EXPECT_EQ(s.text(18, 5, 4), " 10 ");
    EXPECT_EQ(coloursAt(s, 18, 8), (CellColours{15, 6}));  // the bar covers the label's blank
    // The bars in words, each year's net worth in whole dollars.
    EXPECT_EQ(t.commentary.charts,
              std::vector<std::string>{"Net worth by year: year 6, $120000; year 7, $140000; "
                                       "year 8, $160000; year 9, $180000; year 10, $200000."});

    // The report ends with a wait message on row 25 and leaves the screen white on black with a
    // black border.
    EXPECT_EQ(s.text(25, 28, 24), "PROCESSING, PLEASE WAIT ");
    EXPECT_EQ(coloursAt(s, 25, 28), (CellColours{4, 0}));
    EXPECT_EQ(s.foreground(), 15);
    EXPECT_EQ(s.background(), 0);
    EXPECT_EQ(s.border(), 0);
}

// The large scale doubles every axis label; in monochrome the bars are black on white and all text
// white on black.
TEST(FiveYearReport, LargeScaleLabelsAndMonochromeBars) {
    test::TestGame t;
    t.useColour(false);
    t.state.completedYear = 15;
    t.state.largeChartScale = true;
    for (int year = 11; year <= 15; ++year)
        t.state.netWorthHistory[static_cast<std::size_t>(year)] = 600000;
    drawFiveYearReport(t.screen, t.game.commentary, t.state);
    const Screen& s = t.screen;
    EXPECT_EQ(s.text(22, 5, 76),
              "0        200       400       600       800     1,000      1,200  (thousands)");
    for (int row : {6, 9, 12, 15, 18}) {
        EXPECT_EQ(coloursAt(s, row, 5), (CellColours{0, 7}));
        EXPECT_EQ(coloursAt(s, row, 34), (CellColours{0, 7}));  // 30 units end at column 34
        EXPECT_EQ(coloursAt(s, row, 35), (CellColours{7, 0}));
    }
    EXPECT_EQ(coloursAt(s, 1, 30), (CellColours{7, 0}));
    EXPECT_EQ(coloursAt(s, 25, 28), (CellColours{7, 0}));
    EXPECT_EQ(s.foreground(), 7);
    EXPECT_EQ(s.background(), 0);
}

}  // namespace
}  // namespace cap
