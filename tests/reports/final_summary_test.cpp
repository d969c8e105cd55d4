/*
 * Tests the end-of-game net worth chart that showFinalSummary draws, and the column heights that
 * summaryColumnCells gives. Each test builds a Summary, fills netWorthHistory, plays the summary
 * through with scripted keys, and inspects the screens the watching keyboard kept at each key
 * wait; the last of these is the summary's own prompt. A column cell is recognised by its colours,
 * {1, 2} in colour and {0, 7} in monochrome. The chart's words are checked through the commentary
 * it records.
 */
#include "subsystems/reports/final_summary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "report_support.h"
#include "subsystems/reports/score_file.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;

// A finished game watched at its key waits: the first wait shows the summary chart.
struct Summary {
    test::TestGame t;
    // Keeps the screen as it stood at every key wait in seen, which show and the tests read back.
    test::WatchingKeyboard keys{t.screen};
    // The game reads from the watching keyboard rather than t.keys, so each of its waits is
    // captured.
    Game game{t.screen, keys, t.speaker, t.clock, t.random, t.commentary};
    ScoreFile scores{t.scoresPath};

    // The colours in force are those the economy update's key wait leaves.
    explicit Summary(bool colour) {
        game.state.colorMonitor = colour;
        if (colour) {
            t.screen.setColours(15, 0, 0);
        } else {
            t.screen.setColours(7, 0);
        }
    }
    // Plays out the summary and returns the screen at its own key wait, its last. A net worth
    // of 0 or less never enters the table; a larger one needs initials.
    const Screen& show(float netWorth = 0) {
        game.state.netWorth = netWorth;
        // "INI" answers the three initials and the final blank passes the summary's key wait; a
        // key left over would mean a wait was skipped.
        keys.keys.type(netWorth > 0 ? "INI " : " ");
        EXPECT_EQ(showFinalSummary(game, scores), ScoreNotice::None);
        EXPECT_EQ(keys.keys.remaining(), 0u);
        return keys.seen.back();
    }
};

// One column height: the net worth a year ended with and the number of cells its column should
// fill.
struct CellCase {
    float netWorth;
    int cells;
};

// Lets gtest describe a failing parameter by its values rather than its raw bytes.
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << "net worth " << c.netWorth << ": " << c.cells << " cells";
}

class SummaryColumn : public ::testing::TestWithParam<CellCase> {};

TEST_P(SummaryColumn, HasItsValueInCellsRoundedHalfUp) {
    const CellCase& c = GetParam();
    // Heights are net worth in units of 100,000, rounded half up and capped at 21: 149,999 is
    // 1.49999 and gives 1 cell, 150,000 is 1.5 and gives 2, 1,250,000 gives 13, and 2,150,000
    // would round to 22 but stops at 21. Negative net worth gives none.
    EXPECT_EQ(summaryColumnCells(c.netWorth), c.cells);

    Summary summary(true);
    summary.game.state.netWorthHistory[7] = c.netWorth;  // year 7: column 34
    const Screen& s = summary.show();
    // Cell k of a column is on row 22 - k, so 21 cells reach row 1; every cell up to the height
    // must carry the cell colours, and none above it.
    for (int k = 1; k <= 21; ++k) {
        const bool drawn = coloursAt(s, 22 - k, 34) == CellColours{1, 2};
        EXPECT_EQ(drawn, k <= c.cells) << "cell " << k << "\n" << dumpScreen(s);
    }
    EXPECT_EQ(s.misplacedWrites(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, SummaryColumn,
    ::testing::Values(CellCase{-1000, 0}, CellCase{49999, 0}, CellCase{50000, 1},
                      CellCase{149999, 1}, CellCase{150000, 2}, CellCase{1249999, 12},
                      CellCase{1250000, 13}, CellCase{1650000, 17}, CellCase{2149999, 21},
                      CellCase{2150000, 21}, CellCase{2500000, 21}, CellCase{4e9f, 21}),
    [](const ::testing::TestParamInfo<CellCase>& c) { return test::numberName(c.param.netWorth); });

TEST(FinalSummary, DrawsTheChartAroundTheColumns) {
    Summary summary(true);
    // Year y holds y × 100,000, so its column is y cells tall at column 13 + 3y; the final 812,345
    // qualifies and is shown on row 3.
    for (int year = 1; year <= 20; ++year)
        summary.game.state.netWorthHistory[static_cast<std::size_t>(year)] = 100000.0f * year;
    const Screen& s = summary.show(812345);
    EXPECT_EQ(s.text(1, 1, 10), "CAPITALIUM");
    EXPECT_EQ(coloursAt(s, 1, 1), (CellColours{9, 0}));
    EXPECT_EQ(s.text(1, 70, 10), "CAPITALIUM");
    EXPECT_EQ(s.text(1, 29, 26), "FINAL SUMMARY OF NET WORTH");
    EXPECT_EQ(coloursAt(s, 1, 29), (CellColours{10, 0}));
    EXPECT_EQ(s.text(3, 36, 9), "$ 812345 ");
    EXPECT_EQ(coloursAt(s, 3, 36), (CellColours{10, 0}));
    EXPECT_EQ(s.text(4, 4, 7), "Dollars");
    EXPECT_EQ(coloursAt(s, 4, 4), (CellColours{15, 0}));

    // The vertical axis runs in column 13 from row 6 down to the baseline on row 22, with nothing
    // above it on row 5.
    for (int row = 6; row <= 22; ++row)
        EXPECT_EQ(s.text(row, 13, 1), "\xDB") << row;
    EXPECT_EQ(s.text(5, 13, 1), " ");
    EXPECT_EQ(s.text(22, 14, 60), std::string(60, '\xDC'));
    EXPECT_EQ(s.text(22, 74, 1), " ");
    EXPECT_EQ(s.text(23, 15, 65),
              " 1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20  Year");
    // Labels every 400,000 sit four rows apart, right-aligned to end at column 11.
    EXPECT_EQ(s.text(18, 5, 7), "400,000");
    EXPECT_EQ(s.text(14, 5, 7), "800,000");
    EXPECT_EQ(s.text(10, 3, 9), "1,200,000");
    EXPECT_EQ(s.text(6, 3, 9), "1,600,000");

    // Each label is level with the top cell of the column of its value.
    EXPECT_EQ(coloursAt(s, 18, 13 + 3 * 4), (CellColours{1, 2}));
    EXPECT_EQ(coloursAt(s, 17, 13 + 3 * 4), (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(s, 10, 13 + 3 * 12), (CellColours{1, 2}));
    EXPECT_EQ(coloursAt(s, 9, 13 + 3 * 12), (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(s, 6, 13 + 3 * 16), (CellColours{1, 2}));
    EXPECT_EQ(coloursAt(s, 5, 13 + 3 * 16), (CellColours{15, 0}));
    // Year 20 (2,000,000) rises into the heading: its 20th cell is on row 2.
    EXPECT_EQ(coloursAt(s, 2, 73), (CellColours{1, 2}));
    EXPECT_EQ(coloursAt(s, 1, 73), (CellColours{9, 0}));

    EXPECT_EQ(s.text(25, 15, 50), "             PRESS ANY KEY TO CONTINUE            ");
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 54);

    // The columns in words: all twenty years.
    ASSERT_EQ(summary.t.commentary.charts.size(), 1u);
    const std::string& words = summary.t.commentary.charts[0];
    EXPECT_TRUE(words.starts_with("Net worth by year: year 1, $100000; year 2, $200000;")) << words;
    EXPECT_TRUE(words.ends_with("; year 19, $1900000; year 20, $2000000.")) << words;
}

// Both games chart a single year: 300,000 gives 3 cells at column 16 (13 + 3), rows 19 to 21. Only
// those cells may differ between colour and monochrome.
TEST(FinalSummary, MonochromeChangesOnlyTheCells) {
    Summary colour(true);
    Summary mono(false);
    for (Summary* summary : {&colour, &mono})
        summary->game.state.netWorthHistory[1] = 300000;
    const Screen& c = colour.show(300000.5f);
    const Screen& m = mono.show(300000.5f);
    for (int row = 1; row <= 24; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const bool cell = column == 16 && row >= 19 && row <= 21;
            // Cells the colour screen left blank are skipped in the colour comparison; the
            // background check below still covers them.
            const bool written = c.cell(row, column).ch != ' ';
            if (cell) {
                EXPECT_EQ(coloursAt(m, row, column), (CellColours{0, 7}));
                EXPECT_EQ(coloursAt(c, row, column), (CellColours{1, 2}));
            } else {
                if (written) {
                    EXPECT_EQ(coloursAt(m, row, column), coloursAt(c, row, column))
                        << row << "," << column;
                }
                EXPECT_EQ(m.cell(row, column).background, 0);
            }
            EXPECT_EQ(m.cell(row, column).ch, c.cell(row, column).ch);
        }
    }
}

TEST(FinalSummary, AQualifyingNetWorthAsksForInitialsBeforeThePrompt) {
    Summary summary(true);
    summary.game.state.netWorth = 450000;
    summary.keys.keys.type("ABC ");
    EXPECT_EQ(showFinalSummary(summary.game, summary.scores), ScoreNotice::None);
    // Four waits: one for each initial, then the summary's key.
    ASSERT_EQ(summary.keys.seen.size(), 4u);
    EXPECT_EQ(summary.keys.seen[0].text(25, 16, 12), "HIGH SCORE !");
    // The prompt blanks the initials line.
    const Screen& prompt = summary.keys.seen[3];
    // The 50-character prompt starts at column 15; the rest of row 25, where the initials were
    // echoed, is blank.
    EXPECT_EQ(prompt.text(25, 1, 80), std::string(14, ' ') +
                                          "             PRESS ANY KEY TO CONTINUE            " +
                                          std::string(16, ' '));
}

}  // namespace
}  // namespace cap
