#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/number_text.h"
#include "subsystems/events/event_tables.h"
#include "subsystems/events/wirenote.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::ScriptedRandom;
using test::TestGame;

enum class Table { Expense, Windfall };

// The draws of one WIRENOTE line, in the order the game takes them.
struct Item {
    Table table;
    int position;        // 1-based, before any bump
    int amountDraw;      // n(k) of the row's amount code
    bool wager = false;  // only the third line looks at it
};

// How many amounts each code draws among: a test's draws must name the range the game asks for,
// and the ends of each range are checked against the dollars a player can meet.
int amountRange(AmountCode code) {
    switch (code) {
        case AmountCode::A:
            return 67;
        case AmountCode::B:
            return 76;
        case AmountCode::B1:
            return 100;
        case AmountCode::B2:
            return 16;
        case AmountCode::C:
            return 101;
        case AmountCode::ZY1:
            return 21;
        case AmountCode::ZY2:
            return 14;
        case AmountCode::ZY3:
            return 41;
    }
    return 1;
}

// Queues an item. The amount's range comes from the row that will really be shown, so a test
// names the row it expects in `shownPosition` when a bump moves it.
void queue(ScriptedRandom& random, const Item& item, int shownPosition) {
    const bool windfall = item.table == Table::Windfall;
    random.whole(windfall ? 1 : 0, 3);
    random.whole(item.position - 1, windfall ? windfallRowCount : expenseRowCount);
    const EventRow& row = windfall ? windfallAt(shownPosition) : expenseAt(shownPosition);
    random.whole(item.amountDraw, amountRange(row.code));
    random.whole(item.wager ? 1 : 2, 3);
}

void queue(ScriptedRandom& random, const Item& item) {
    queue(random, item, item.position);
}

// Three plain expense lines (positions 1, 2, 3), no wager.
void queueQuietYear(ScriptedRandom& random) {
    queue(random, {Table::Expense, 1, 0});
    queue(random, {Table::Expense, 2, 0});
    queue(random, {Table::Expense, 3, 0});
}

std::string shownFrom(const Screen& screen, int row, const std::string& expected) {
    return screen.text(row, 6, static_cast<int>(expected.size()));
}

TEST(WirenoteLines, ShowThreeItemsAndMoveCashBothWays) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 500;
    queue(t.random, {Table::Expense, 6, 100});  // house fire, C: 20000
    queue(t.random, {Table::Windfall, 1, 20});  // estate, ZY1: 25000
    queue(t.random, {Table::Expense, 8, 0});    // contribution, A: 300

    showWirenote(t.game);

    const std::string a = "A. HOUSE FIRE......COINSURANCE FAILS;YOUR LOSS.....$ 20000 ";
    const std::string b = "B. RELATIVE'S ESTATE SETTLEMENT......INHERIT.....$ 25000 ";
    const std::string c = "C. CONTRIBUTION......UNITED WAY.....$ 300 ";
    EXPECT_EQ(shownFrom(t.screen, 7, a), a) << dumpScreen(t.screen);
    EXPECT_EQ(shownFrom(t.screen, 11, b), b);
    EXPECT_EQ(shownFrom(t.screen, 15, c), c);
    EXPECT_EQ(t.screen.text(7, 1, 5), "     ");
    EXPECT_FLOAT_EQ(t.state.cash, 500 - 20000 + 25000 - 300);
    EXPECT_EQ(t.state.lastEventRow, 8);
    EXPECT_EQ(t.random.log().substr(0, 1), "R");  // reseeded before the first draw
}

TEST(WirenoteLines, AnExpenseLargerThanCashLeavesCashNegative) {
    TestGame t;
    t.useColour(false);
    t.state.cash = 1000;
    queue(t.random, {Table::Expense, 1, 75});  // vacation, B: 9000
    queue(t.random, {Table::Expense, 2, 0});   // ski trip, B1: 1000
    queue(t.random, {Table::Expense, 3, 0});   // tax audit, A: 300

    showWirenote(t.game);

    EXPECT_FLOAT_EQ(t.state.cash, 1000 - 9000 - 1000 - 300);
    // A caption that starts with a dot makes seven in a row.
    const std::string a = "A. VACATION IN MEXICO .......YOU HAD A GOOD TIME!.....$ 9000 ";
    EXPECT_EQ(shownFrom(t.screen, 7, a), a);
}

TEST(WirenoteLines, TextsWithQuotesBackticksAndApostrophesAreKept) {
    TestGame t;
    t.useColour(true);
    t.state.netWorth = 105000;
    queue(t.random, {Table::Expense, 4, 3});   // B2 with a draw of 3: 3250
    queue(t.random, {Table::Expense, 22, 0});  // A: 300
    queue(t.random, {Table::Expense, 7, 66});  // A: 960

    showWirenote(t.game);

    const std::string a = "A. GIVE \"DIRE STRAITS\" RELATIVE" + std::string(14, '.') + "$ 3250 ";
    const std::string b = "B. CHARITABLE DONATION......`SAVE THE WHALES FOUNDATION'.....$ 300 ";
    const std::string c =
        "C. FIDO DIGS UP NEIGHBOR'S EXOTIC FLOWERBED" + std::string(13, '.') + "$ 960 ";
    EXPECT_EQ(shownFrom(t.screen, 7, a), a) << dumpScreen(t.screen);
    EXPECT_EQ(shownFrom(t.screen, 11, b), b);
    EXPECT_EQ(shownFrom(t.screen, 15, c), c);
    EXPECT_FLOAT_EQ(t.state.cash, 105000 - 3250 - 300 - 960);
}

struct RepeatCase {
    const char* label;
    Item second;
    int secondShown;
    Item third;
    int thirdShown;
    const char* thirdDescription;
    int lastEventRow;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.label << ": third line shows position " << c.thirdShown << ", \"" << c.thirdDescription
        << "\"";
}

class WirenoteRepeats : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(WirenoteRepeats, ARepeatedPositionMovesOnWithItsQuirks) {
    const RepeatCase& c = GetParam();
    TestGame t;
    t.useColour(true);
    queue(t.random, {Table::Expense, 20, 0});
    queue(t.random, c.second, c.secondShown);
    queue(t.random, c.third, c.thirdShown);

    showWirenote(t.game);

    const std::string expectedStart = std::string("C. ") + c.thirdDescription + "......";
    EXPECT_EQ(shownFrom(t.screen, 15, expectedStart), expectedStart) << dumpScreen(t.screen);
    EXPECT_EQ(t.state.lastEventRow, c.lastEventRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WirenoteRepeats,
    ::testing::Values(
        // 34 again: the bumped 35 falls back to 34, the same expense.
        RepeatCase{"ThirtyFourTwice",
                   {Table::Expense, 34, 0},
                   34,
                   {Table::Expense, 34, 0},
                   34,
                   "BACHELOR PARTY",
                   34},
        // The last expense again: past the end, the last row is shown again.
        RepeatCase{"LastExpenseTwice",
                   {Table::Expense, 36, 0},
                   36,
                   {Table::Expense, 36, 0},
                   37,
                   "RELATIVE DEFAULTS ON LOAN",
                   37},
        // The last windfall again: the same.
        RepeatCase{"LastWindfallTwice",
                   {Table::Windfall, 12, 0},
                   12,
                   {Table::Windfall, 12, 0},
                   13,
                   "2ND PLACE",
                   13},
        // One position shared by both tables: windfall 5, then expense 5, shows expense 6.
        RepeatCase{
            "AcrossTables", {Table::Windfall, 5, 0}, 5, {Table::Expense, 5, 0}, 6, "HOUSE FIRE", 6},
        // 33 again becomes 34 like any other position.
        RepeatCase{"ThirtyThreeTwice",
                   {Table::Expense, 33, 0},
                   33,
                   {Table::Expense, 33, 0},
                   34,
                   "BACHELOR PARTY",
                   34}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

TEST(WirenoteRepeats, LastYearsLastLineCountsToo) {
    TestGame t;
    t.useColour(true);
    t.state.lastEventRow = 9;
    queue(t.random, {Table::Expense, 9, 0}, 10);
    queue(t.random, {Table::Expense, 2, 0});
    queue(t.random, {Table::Expense, 3, 0});

    showWirenote(t.game);

    EXPECT_EQ(t.screen.text(7, 6, 23), "A. BMW ENGINE REPAIR...") << dumpScreen(t.screen);
}

TEST(WirenoteAmounts, B2IsAShareOfNetWorthPlusAHundred) {
    ScriptedRandom random;
    for (int draw = 0; draw < 16; ++draw) {
        random.whole(draw, 16);
        EXPECT_FLOAT_EQ(rollEventAmount(random, AmountCode::B2, 105000), 100 + 1050 * draw)
            << "draw " << draw;
    }
    for (const float netWorth : {0.0f, 2500000.0f, 105000.0f}) {
        random.whole(0, 16);
        EXPECT_FLOAT_EQ(rollEventAmount(random, AmountCode::B2, netWorth), 100);
    }
    // The whole part is taken of the final quotient: (1 x 12345 + 10000) / 100 = 223.45.
    random.whole(1, 16);
    EXPECT_FLOAT_EQ(rollEventAmount(random, AmountCode::B2, 12345), 223);
}

TEST(WirenoteAmounts, EveryCodeSpansItsRange) {
    struct Range {
        AmountCode code;
        float lowest, highest;
    };
    for (const Range r : {Range{AmountCode::A, 300, 960}, Range{AmountCode::B, 1500, 9000},
                          Range{AmountCode::B1, 1000, 1990}, Range{AmountCode::C, 10000, 20000},
                          Range{AmountCode::ZY1, 5000, 25000}, Range{AmountCode::ZY2, 2000, 15000},
                          Range{AmountCode::ZY3, 100, 500}}) {
        const int k = amountRange(r.code);
        ScriptedRandom random;
        random.whole(0, k).whole(k - 1, k);
        EXPECT_FLOAT_EQ(rollEventAmount(random, r.code, 0), r.lowest);
        EXPECT_FLOAT_EQ(rollEventAmount(random, r.code, 0), r.highest);
    }
}

// Every line of both tables, drawn at its code's largest amount (a share of a $10,000,000 net
// worth for B2), ends by the last column; and each table's rows move cash its own way.
TEST(WirenoteTables, EveryLineFitsItsRowAndEachTableMovesCashItsWay) {
    TestGame t;
    t.useColour(true);
    for (const Table table : {Table::Expense, Table::Windfall}) {
        const bool windfall = table == Table::Windfall;
        const int rowCount = windfall ? windfallRowCount : expenseRowCount;
        for (int position = 1; position <= rowCount; ++position) {
            const EventRow& row = windfall ? windfallAt(position) : expenseAt(position);
            SCOPED_TRACE(std::string(row.description));
            EXPECT_EQ(isWindfallCode(row.code), windfall);

            const int largest = amountRange(row.code) - 1;
            ScriptedRandom amountDraw;
            amountDraw.whole(largest, amountRange(row.code));
            const float amount = rollEventAmount(amountDraw, row.code, 10000000);

            t.state.netWorth = 10000000;
            t.state.lastEventRow = 0;
            t.screen.clear();
            // The second line's position differs from the third's, so nothing is bumped.
            queue(t.random, {Table::Expense, 1, 0});
            queue(t.random, {Table::Expense, position == 2 ? 3 : 2, 0});
            queue(t.random, {table, position, largest});
            showWirenote(t.game);
            const std::string shown = t.screen.text(15, 1, 80);
            // Appended rather than added to a literal: GCC 12 at -O3 misreads the sum as an
            // overlapping copy.
            std::string ending = "$";
            ending += formatNumber(amount);
            EXPECT_NE(shown.find(std::string(row.description)), std::string::npos) << shown;
            EXPECT_NE(shown.find(ending), std::string::npos) << shown;
        }
    }
}

TEST(WirenoteScreen, BannerReadsAcrossTheWholeRow) {
    TestGame t;
    t.useColour(true);
    t.state.year = 7;
    queueQuietYear(t.random);
    showWirenote(t.game);
    EXPECT_EQ(t.screen.rowText(2),
              "*WIRENOTE*****WIRENOTE***WIRENOTE**  YEAR 7  **WIRENOTE***WIRENOTE*****WIRENOTE*");

    t.state.year = 12;
    queueQuietYear(t.random);
    showWirenote(t.game);
    EXPECT_EQ(t.screen.text(2, 34, 14), "**  YEAR 12 **");
}

struct WirenotePalette {
    bool colour;
    CellColours redStar, word, blueStar, year, line;
    std::string ruleRow;
    CellColours rule, after;
};

void PrintTo(const WirenotePalette& c, std::ostream* os) {
    *os << (c.colour ? "Colour" : "Monochrome");
}

class WirenotePalettes : public ::testing::TestWithParam<WirenotePalette> {};

TEST_P(WirenotePalettes, ColoursAndRulesFollowTheMonitor) {
    const WirenotePalette& c = GetParam();
    TestGame t;
    t.useColour(c.colour);
    queueQuietYear(t.random);
    showWirenote(t.game);

    EXPECT_EQ(coloursAt(t.screen, 2, 1), c.redStar);
    EXPECT_EQ(coloursAt(t.screen, 2, 2), c.word);
    EXPECT_EQ(coloursAt(t.screen, 2, 12), c.blueStar);
    EXPECT_EQ(coloursAt(t.screen, 2, 38), c.year);
    EXPECT_EQ(coloursAt(t.screen, 2, 80), c.redStar);
    EXPECT_EQ(coloursAt(t.screen, 7, 6), c.line);
    EXPECT_EQ(t.screen.rowText(4), c.ruleRow) << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.rowText(19), c.ruleRow);
    EXPECT_EQ(coloursAt(t.screen, 4, 40), c.rule);
    EXPECT_EQ(coloursAt(t.screen, 19, 1), c.rule);
    EXPECT_EQ((CellColours{t.screen.foreground(), t.screen.background()}), c.after);
    if (c.colour) {
        EXPECT_EQ(t.screen.border(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Monitors, WirenotePalettes,
                         ::testing::Values(WirenotePalette{true,
                                                           {4, 0},
                                                           {15, 0},
                                                           {9, 0},
                                                           {14, 0},
                                                           {11, 0},
                                                           std::string(80, ' '),
                                                           {15, 0},
                                                           {15, 0}},
                                           WirenotePalette{false,
                                                           {0, 7},
                                                           {0, 7},
                                                           {0, 7},
                                                           {0, 7},
                                                           {7, 0},
                                                           std::string(79, '\xCD') + " ",
                                                           {7, 0},
                                                           {7, 0}}),
                         test::PrintedCaseName());

TEST(WirenoteWager, TheWagerReplacesTheThirdLine) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 50000;
    queue(t.random, {Table::Windfall, 2, 0});            // ZY3: +100
    queue(t.random, {Table::Expense, 3, 0});             // A: -300
    queue(t.random, {Table::Windfall, 1, 20, true}, 1);  // drawn, but without effect
    t.random.whole(8, 9).whole(2, 5).whole(3, 10);       // 9 %, odds 3, the Super Bowl
    t.keys.type("N\r");

    showWirenote(t.game);

    EXPECT_EQ(t.screen.text(15, 3, 13), "*** WAGER ***") << dumpScreen(t.screen);
    // 9 % of the cash left after lines A and B, 49,800.
    EXPECT_EQ(t.screen.text(15, 18, 23), "$ 4482 ..... 3 TO 1 ODD");
    EXPECT_EQ(t.screen.text(15, 1, 5), "  ***");
    EXPECT_FLOAT_EQ(t.state.cash, 50000 + 100 - 300);
    EXPECT_EQ(t.state.lastEventRow, 1);
    EXPECT_EQ(t.speaker.tones().size(), 18u);
    EXPECT_EQ((CellColours{t.screen.foreground(), t.screen.background()}), (CellColours{15, 0}));
}

TEST(WirenoteWager, CashBelowAHundredLeavesRowFifteenEmpty) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 250;
    queue(t.random, {Table::Expense, 3, 0});         // A: 300, cash -50
    queue(t.random, {Table::Windfall, 2, 0});        // ZY3: 100, cash 50
    queue(t.random, {Table::Expense, 14, 0, true});  // the wager's turn, with cash below 100

    showWirenote(t.game);

    EXPECT_EQ(t.screen.rowText(15), std::string(80, ' ')) << dumpScreen(t.screen);
    EXPECT_FLOAT_EQ(t.state.cash, 50);
    EXPECT_TRUE(t.speaker.tones().empty());
    EXPECT_EQ(t.keys.keysRead(), 0u);
}

}  // namespace
}  // namespace cap
