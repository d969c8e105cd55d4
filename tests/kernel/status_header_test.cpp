/*
 * Tests the header drawing. drawBalanceBlock writes a row of six labels, a row of values and a
 * separator two rows below the labels, on the row pair that BalanceRows picks. roundBalances cuts
 * the books to whole dollars before they are drawn. drawStatusHeader and drawMenuHeader add the
 * economy line on row 25, and the status header also adds a year line. showStatusHeader first
 * deals with the half-million and million milestones, then leaves the header on the screen. Each
 * test sets state on a TestGame, draws, then compares whole rows through rowOf and separator, or
 * single texts through expectTexts, and dumps the screen when a check fails.
 */
#include "kernel/status_header.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "platform/number_text.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;

// A full 80-character row as rowText returns it: 79 dashes, then a blank in column 80.
const std::string separator = std::string(79, '-') + " ";

// A row of the screen built from texts at their columns, blanks elsewhere.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    // Columns are 1-based, so a text at column 4 starts at index 3. Parts are placed in list
    // order, so a later part overwrites an earlier one where they overlap. Each text must end by
    // column 80, or replace makes the row longer than 80.
    std::string row(80, ' ');
    for (const auto& [column, text] : parts)
        row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// The text at a position, as long as the expected text.
std::string at(const Screen& screen, int row, int column, const std::string& expected) {
    // Reads exactly as many characters as the expected text has, so trailing blanks such as those
    // in " 1234 " are compared as well.
    return screen.text(row, column, static_cast<int>(expected.size()));
}

// A 1-based screen position and the text expected to start there.
struct Placed {
    int row;
    int column;
    std::string text;
};

// Each text stands at its row and column.
void expectTexts(const Screen& screen, std::initializer_list<Placed> texts) {
    for (const Placed& p : texts)
        EXPECT_EQ(at(screen, p.row, p.column, p.text), p.text)
            << "row " << p.row << ", column " << p.column << "\n"
            << dumpScreen(screen);
}

// A BalanceRows choice with the label and value rows it should produce. The separator is expected
// on labelRow + 2.
struct BlockRows {
    BalanceRows rows;
    int labelRow;
    int valueRow;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a BlockRows
// parameter in failure messages.
void PrintTo(const BlockRows& rows, std::ostream* os) {
    *os << "labels on row " << rows.labelRow << ", values on row " << rows.valueRow;
}

class BalanceBlockRows : public ::testing::TestWithParam<BlockRows> {};

TEST_P(BalanceBlockRows, LabelsValuesAndSeparatorOnTheirRowsWithoutClearing) {
    test::TestGame t;
    t.state.cash = 4300;
    t.state.realEstateValue = 250000;
    t.state.stocksValue = 12000;
    t.state.oilGasValue = 7;
    t.state.debt = 180000;
    t.state.netWorth = 93307;
    // Nothing is drawn on row 12, so this text survives only if the block does not clear the
    // screen.
    t.screen.write(12, 10, "KEEP ME");
    // Old, longer values must be wiped.
    t.screen.write(GetParam().valueRow, 1, std::string(80, '9'));

    drawBalanceBlock(t.game.screen, t.game.state, GetParam().rows);

    const Screen& s = t.screen;
    const int labels = GetParam().labelRow;
    const int values = GetParam().valueRow;
    // Six labels starting at columns 4, 14, 30, 44, 57 and 67, with blanks everywhere else on the
    // row.
    EXPECT_EQ(s.rowText(labels), rowOf({{4, "CASH"},
                                        {14, "REAL ESTATE"},
                                        {30, "STKS/BNDS"},
                                        {44, "OIL/GAS"},
                                        {57, "DEBT"},
                                        {67, "NET WORTH"}}))
        << dumpScreen(s);
    // The 75 blanks wipe columns 2 to 76; the old 9s outside them stay.
    EXPECT_EQ(s.rowText(values), rowOf({{1, "9"},
                                        {3, "4300"},
                                        {16, "250000"},
                                        {31, "12000"},
                                        {45, "7"},
                                        {56, "180000"},
                                        {68, "93307"},
                                        {77, "9999"}}))
        << dumpScreen(s);
    // The separator lands on row 3 for Menu and on row 5 for Yearly, the same rows the menu and
    // status header tests expect.
    EXPECT_EQ(s.rowText(labels + 2), separator);
    EXPECT_EQ(at(s, 12, 10, "KEEP ME"), "KEEP ME");
}

// Menu puts labels on row 1 and values on row 2. Yearly puts them on rows 3 and 4.
INSTANTIATE_TEST_SUITE_P(Rows, BalanceBlockRows,
                         ::testing::Values(BlockRows{BalanceRows::Menu, 1, 2},
                                           BlockRows{BalanceRows::Yearly, 3, 4}),
                         test::PrintedCaseName());

// Fractions are dropped toward zero, for example 1234.56 becomes 1234 and 99999.99 becomes 99999.
// Each value is shown with a blank on both sides.
TEST(BalanceBlock, RoundedBalancesAreWholeDollarsInTheBooksAndOnTheScreen) {
    test::TestGame t;
    t.state.cash = 1234.56f;
    t.state.realEstateValue = 99999.99f;
    t.state.stocksValue = -250.4f;
    t.state.oilGasValue = -0.3f;
    t.state.debt = 12.9f;
    t.state.netWorth = 5000.7f;

    // Rounding must come first, because the block draws whatever values are in the books at that
    // moment.
    roundBalances(t.state);
    drawBalanceBlock(t.game.screen, t.game.state, BalanceRows::Yearly);

    expectTexts(t.screen, {{4, 2, " 1234 "},
                           {4, 15, " 99999 "},
                           {4, 30, " 0 "},
                           {4, 44, " 0 "},
                           {4, 55, " 12 "},
                           {4, 67, " 5000 "}});
    EXPECT_EQ(t.state.cash, 1234.0f);
    EXPECT_EQ(t.state.realEstateValue, 99999.0f);
    // A negative total is shown as 0 but keeps its whole-dollar value: the holding behind it
    // is still in the books.
    EXPECT_EQ(t.state.stocksValue, -250.0f);
    // -0.3 rounds to 0, the same value that is shown.
    EXPECT_EQ(t.state.oilGasValue, 0.0f);
    EXPECT_EQ(t.state.debt, 12.0f);
    // Net worth is rounded, not recomputed.
    EXPECT_EQ(t.state.netWorth, 5000.0f);
}

TEST(BalanceBlock, NegativeCashDebtAndNetWorthKeepTheirSign) {
    test::TestGame t;
    t.state.cash = -760.25f;
    t.state.stocksValue = -1000;
    t.state.debt = -3.5f;
    t.state.netWorth = -0.75f;

    roundBalances(t.state);
    drawBalanceBlock(t.game.screen, t.game.state, BalanceRows::Yearly);

    // Less than a dollar below zero is no whole dollar: net worth shows as a plain 0.
    expectTexts(t.screen, {{4, 2, "-760 "}, {4, 30, " 0 "}, {4, 55, "-3 "}, {4, 67, " 0 "}});
    // Like the other totals, -760.25 and -3.5 lose their fractions toward zero.
    EXPECT_EQ(t.state.cash, -760.0f);
    EXPECT_EQ(t.state.stocksValue, -1000.0f);
    EXPECT_EQ(t.state.debt, -3.0f);
    EXPECT_EQ(t.state.netWorth, 0.0f);
}

// With colour on, rows 3 and 5 and the value cells in columns 1 and 77 keep colour 15 on 1. Value
// cells in columns 2 to 76 are drawn in 7 on 1. Afterwards the screen is back to 15 on 1 with
// border 1.
TEST(BalanceBlock, ColourMonitorShowsValuesGreyOnBlueAndRestoresWhiteOnBlue) {
    test::TestGame t;
    t.useColour(true);
    t.screen.clear();

    drawBalanceBlock(t.game.screen, t.game.state, BalanceRows::Yearly);

    const Screen& s = t.screen;
    EXPECT_EQ(coloursAt(s, 3, 4), (CellColours{15, 1}));
    EXPECT_EQ(coloursAt(s, 5, 1), (CellColours{15, 1}));
    for (int column : {2, 3, 10, 68, 76})
        EXPECT_EQ(coloursAt(s, 4, column), (CellColours{7, 1})) << "column " << column;
    EXPECT_EQ(coloursAt(s, 4, 1), (CellColours{15, 1}));
    EXPECT_EQ(coloursAt(s, 4, 77), (CellColours{15, 1}));
    EXPECT_EQ(s.foreground(), 15);
    EXPECT_EQ(s.background(), 1);
    EXPECT_EQ(s.border(), 1);
}

// Without a colour monitor, the block draws labels and values in the colours already in force (15
// on 0) and leaves them, and border 1, unchanged.
TEST(BalanceBlock, MonochromeKeepsTheColoursInForce) {
    test::TestGame t;
    t.state.colorMonitor = false;
    // The first header of the start-up is drawn in white on black before any palette exists.
    t.screen.setColours(15, 0, 1);
    t.screen.clear();

    drawBalanceBlock(t.game.screen, t.game.state, BalanceRows::Yearly);

    EXPECT_EQ(coloursAt(t.screen, 4, 3), (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(t.screen, 3, 4), (CellColours{15, 0}));
    EXPECT_EQ(t.screen.foreground(), 15);
    EXPECT_EQ(t.screen.background(), 0);
    EXPECT_EQ(t.screen.border(), 1);
}

// The status header clears the screen, so row 10 loses "OLD SCREEN". It writes "YEAR 2 " at column
// 38 of row 1 and uses the Yearly rows, which puts the separator on row 5. The economy figures
// shown here are those a fresh TestGame holds.
TEST(StatusHeader, EconomyLineAndYearLine) {
    test::TestGame t;
    t.state.year = 2;
    t.screen.write(10, 1, "OLD SCREEN");

    drawStatusHeader(t.game.screen, t.game.state);

    const Screen& s = t.screen;
    EXPECT_EQ(s.rowText(1), rowOf({{38, "YEAR 2 "}})) << dumpScreen(s);
    // A certainty of 50 brings its own leading and trailing blank.
    EXPECT_EQ(s.rowText(25), rowOf({{3, "ECON CLMT: EQUILIBRIUM"},
                                    {29, " CERT: 50 %"},
                                    {46, "PRIME: 8.8 %"},
                                    {64, "MNY MKT: 7.6 %"}}))
        << dumpScreen(s);
    EXPECT_EQ(s.rowText(10), std::string(80, ' '));
    EXPECT_EQ(s.rowText(5), separator);
}

// The rate texts carry their own leading blank, so " 13.4" follows "PRIME:" as "PRIME: 13.4". The
// trailing blank in each expected text shows that nothing is written right after the "%".
TEST(StatusHeader, EconomyLineFollowsTheEconomy) {
    test::TestGame t;
    t.state.economy.econCode = 5;  // RECESSION
    t.state.economy.certainty = 7;
    t.state.economy.primeText = " 13.4";
    t.state.economy.moneyMarketText = " 11";

    drawMenuHeader(t.game.screen, t.game.state);

    expectTexts(t.screen, {{25, 3, "ECON CLMT: RECESSION "},
                           {25, 29, " CERT: 7 % "},
                           {25, 46, "PRIME: 13.4 % "},
                           {25, 64, "MNY MKT: 11 % "}});
}

// The menu header uses the Menu rows: labels on row 1, values on row 2, separator on row 3. It
// clears the screen, yet a net worth of 2,000,000 changes no milestone flag, leaves the savings at
// 5000 and reads no key.
TEST(StatusHeader, MenuHeaderHasNoYearLineAndNoMilestones) {
    test::TestGame t;
    t.state.netWorth = 2000000;
    t.screen.write(12, 1, "OLD SCREEN");

    drawMenuHeader(t.game.screen, t.game.state);

    const Screen& s = t.screen;
    EXPECT_EQ(s.rowText(1).find("YEAR"), std::string::npos) << dumpScreen(s);
    EXPECT_EQ(at(s, 1, 4, "CASH"), "CASH");
    EXPECT_EQ(at(s, 2, 67, " 2000000 "), " 2000000 ");
    EXPECT_EQ(s.rowText(3), separator);
    EXPECT_EQ(s.rowText(12), std::string(80, ' '));
    EXPECT_FALSE(t.state.selfEmployed);
    EXPECT_FALSE(t.state.millionReached);
    EXPECT_EQ(t.state.annualSavings, 5000.0f);
    EXPECT_EQ(t.keys.keysRead(), 0u);
}

// The net worth to start from, whether the half-million milestone was already passed, and the
// milestone flags expected after showStatusHeader.
struct MilestoneCase {
    const char* name;
    float netWorth;
    bool selfEmployedBefore;
    bool selfEmployedAfter;
    bool millionAfter;
};

void PrintTo(const MilestoneCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusHeaderMilestones : public ::testing::TestWithParam<MilestoneCase> {};

TEST_P(StatusHeaderMilestones, ShowsEachMilestoneWhenPassedThenTheHeader) {
    const MilestoneCase& c = GetParam();
    test::TestGame t;
    t.useColour(true);
    t.state.selfEmployed = c.selfEmployedBefore;
    // Savings of -30000 go with self-employment and 5000 with the other case. The check after the
    // call therefore shows the savings switching together with selfEmployed.
    t.state.annualSavings = c.selfEmployedBefore ? -30000.0f : 5000.0f;
    t.state.netWorth = c.netWorth;
    t.state.cash = c.netWorth;
    t.keys.type("x");  // for the key wait of the $500,000 screen

    showStatusHeader(t.game);

    EXPECT_EQ(t.state.selfEmployed, c.selfEmployedAfter);
    EXPECT_EQ(t.state.annualSavings, c.selfEmployedAfter ? -30000.0f : 5000.0f);
    EXPECT_EQ(t.state.millionReached, c.millionAfter);
    // Whatever the milestones showed, the header is what remains.
    const Screen& s = t.screen;
    // A fresh TestGame is in year 1, and cash equal to net worth puts the same number in the NET
    // WORTH column of row 4.
    EXPECT_EQ(at(s, 1, 38, "YEAR 1 "), "YEAR 1 ") << dumpScreen(s);
    EXPECT_EQ(at(s, 4, 67, formatNumber(c.netWorth)), formatNumber(c.netWorth));
    EXPECT_EQ(s.rowText(12), std::string(80, ' ')) << dumpScreen(s);
    EXPECT_EQ(s.rowText(21), std::string(80, ' ')) << dumpScreen(s);
    // Row 12 is back to 15 on 1, so no colours from a milestone screen remain in the cells.
    EXPECT_EQ(coloursAt(s, 12, 1), (CellColours{15, 1}));
}

// Both thresholds are strict: 500,000 and 1,000,000 trigger nothing, while 500,001 and 1,000,001
// do. A half-million already passed is not shown again, and 1,500,000 passes both thresholds in
// one call.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, StatusHeaderMilestones,
    ::testing::Values(MilestoneCase{"ExactlyHalfMillion", 500000, false, false, false},
                      MilestoneCase{"JustOverHalfMillion", 500001, false, true, false},
                      MilestoneCase{"HalfMillionAlreadyShown", 600000, true, true, false},
                      MilestoneCase{"ExactlyOneMillion", 1000000, true, true, false},
                      MilestoneCase{"JustOverOneMillion", 1000001, true, true, true},
                      MilestoneCase{"BothInOneYear", 1500000, false, true, true}),
    [](const ::testing::TestParamInfo<MilestoneCase>& milestone) {
        // The case name becomes the test name suffix, so it may hold only letters, digits and
        // underscores.
        return std::string(milestone.param.name);
    });

}  // namespace
}  // namespace cap
