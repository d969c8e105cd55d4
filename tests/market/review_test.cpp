/*
 * Tests the holdings review: reviewHoldings lists holdings seven to a page, asks whether to go to
 * the next page when more remain, then asks the sell question. Each test builds a TestGame, lists
 * holdings through the builders, queues keystrokes in t.keys, runs the review and then reads the
 * simulated screen, the beep count and the keys left over. When the queued keys run out before the
 * review ends, reviewHoldings throws SessionEnded, which lets a test freeze the screen at a
 * prompt. Two parameterised suites check how wide risk rates and the colour and monochrome
 * palettes come out on a holding line.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kernel/portfolio.h"
#include "subsystems/market/review.h"
#include "support/builders.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::TestGame;

// A stock named after its item number, so every listed line can be told apart.
Holding numberedStock(int item) {
    // Item 3 becomes STOCK3 worth 3000. The risk figures checked later, 30 (10) 20 (5), come from
    // the builders, since nothing here sets them.
    Holding h = test::heldAtValue("STOCK" + std::to_string(item), Category::StocksAndBonds,
                                  1000.0f * static_cast<float>(item));
    h.liquidity = 97;
    return h;
}

// Lists items 1 to count in order, so the number shown beside each line matches its name; a count
// of 0 lists nothing.
void addHoldings(TestGame& t, int count) {
    for (int item = 1; item <= count; ++item)
        test::listHolding(t, numberedStock(item));
}

// Rows are numbered from 1, as in every screen.text call here. This is for checks where the row of
// a text is not fixed.
bool screenContains(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= Screen::rows; ++row)
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

// With exactly seven holdings there is no page question, so the single queued answer must reach
// the sell question.
TEST(ReviewListing, SevenHoldingsFillOnePageAndGoStraightToTheSellQuestion) {
    TestGame t;
    t.useColour(true);
    addHoldings(t, 7);
    t.keys.type("N\r");  // the sell question, and nothing else

    EXPECT_EQ(reviewHoldings(t.game), ReviewOutcome::Finished);

    // No key left over and a Finished result show that the one "N" went to the sell question
    // rather than to a page question.
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_EQ(t.speaker.beeps(), 0);
    EXPECT_EQ(t.screen.text(22, 28, 26), "SELL AN INVESTMENT (Y/N) ?") << dumpScreen(t.screen);
    EXPECT_FALSE(screenContains(t.screen, "GO TO NEXT PAGE"));
    // Finding no "PAGE" anywhere also rules out the next-page prompt.
    EXPECT_FALSE(screenContains(t.screen, "PAGE"));  // the first page carries no number
    for (int item = 1; item <= 7; ++item) {
        // Lines sit on every other row from row 8: item 1 on row 8, item 7 on row 20.
        const int row = 6 + 2 * item;
        // The item number is centred in a three-column field from column 4, so item 7 reads " 7 ".
        EXPECT_EQ(t.screen.text(row, 4, 3), ' ' + std::to_string(item) + ' ');
        EXPECT_EQ(t.screen.text(row, 11, 6), "STOCK" + std::to_string(item));
    }
}

// The first "N" declines page 2, so STOCK8 is never drawn and page 1 stays on screen while the
// second "N" answers the sell question.
TEST(ReviewListing, EightHoldingsAskForTheNextPageAfterTheSeventh) {
    TestGame t;
    t.useColour(true);
    addHoldings(t, 8);
    t.keys.type("N\r");  // declines the next page
    t.keys.type("N\r");  // declines to sell

    EXPECT_EQ(reviewHoldings(t.game), ReviewOutcome::Finished);

    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_EQ(t.screen.text(20, 11, 6), "STOCK7") << dumpScreen(t.screen);
    EXPECT_FALSE(screenContains(t.screen, "STOCK8"));
    EXPECT_EQ(t.screen.text(22, 28, 26), "SELL AN INVESTMENT (Y/N) ?");
}

// After the "Y", the keys run out at page 2's own page question, and the SessionEnded this throws
// leaves page 2 on the screen.
TEST(ReviewListing, LaterPagesCarryTheirNumberAndStartOnRowEight) {
    TestGame t;
    t.useColour(true);
    addHoldings(t, 15);
    t.keys.type("Y\r");

    // Stop at the page question of page 2 to look at it.
    EXPECT_THROW(reviewHoldings(t.game), SessionEnded);
    EXPECT_EQ(t.screen.text(1, 4, 7), "PAGE 2 ") << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(6, 4, 4), "ITEM");
    // Row 7 is a rule of 79 dashes with column 80 left blank.
    EXPECT_EQ(t.screen.text(7, 1, 80), std::string(79, '-') + " ");
    EXPECT_EQ(t.screen.text(8, 4, 3), " 8 ");
    EXPECT_EQ(t.screen.text(8, 11, 6), "STOCK8");
    // Two-digit numbers widen the field to four columns, " 14 ", still starting at column 4.
    EXPECT_EQ(t.screen.text(20, 4, 4), " 14 ");
    EXPECT_EQ(t.screen.text(22, 28, 21), "GO TO NEXT PAGE (Y/N)");
    // The trailing blank makes this a whole-name check that page 1's last line no longer shows.
    EXPECT_FALSE(screenContains(t.screen, "STOCK7 "));
}

// Two "Y"s reach page 3. As item 15 is the last, no page question follows, and the "N" answers the
// sell question.
TEST(ReviewListing, ThirdPageShowsPageThreeWithTheRemainingHolding) {
    TestGame t;
    t.useColour(false);
    addHoldings(t, 15);
    t.keys.type("Y\rY\rN\r");

    EXPECT_EQ(reviewHoldings(t.game), ReviewOutcome::Finished);

    EXPECT_EQ(t.screen.text(1, 4, 7), "PAGE 3 ") << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(8, 4, 4), " 15 ");
    EXPECT_EQ(t.screen.text(8, 11, 7), "STOCK15");
    // Row 10 held STOCK9 on page 2. It must be blank now, so a shorter later page clears the rows
    // the earlier page used.
    EXPECT_EQ(t.screen.text(10, 1, 80), std::string(80, ' '));
}

// A bare Enter at the page question is not an answer. It costs one beep and the question is asked
// again, so the "Y" that follows still moves to page 2.
TEST(ReviewListing, AnEmptyPageAnswerBeepsAndAsksAgain) {
    TestGame t;
    t.useColour(true);
    addHoldings(t, 8);
    t.keys.type("\r");   // Enter alone
    t.keys.type("Y\r");  // then the next page
    t.keys.type("N\r");

    EXPECT_EQ(reviewHoldings(t.game), ReviewOutcome::Finished);

    EXPECT_EQ(t.speaker.beeps(), 1);
    EXPECT_EQ(t.screen.text(8, 11, 6), "STOCK8") << dumpScreen(t.screen);
}

// Pins every column of one holding line against a full 80-character row.
TEST(ReviewListing, HoldingLinePutsEveryFigureInItsColumn) {
    TestGame t;
    t.useColour(true);
    Holding h;
    h.name = "CONDO";
    h.category = Category::RealEstate;
    h.ncf = -1200;
    h.marketValue = 123456.7f;
    h.liquidity = 93;
    h.debt = 80000.6f;
    h.pricePaid = 120000;
    h.upChance = 30;
    h.upRate = 5;  // one digit: a blank stands before the closing bracket
    h.downChance = 20;
    h.downRate = 45;
    test::listHolding(t, h);
    t.keys.type("N\r");

    reviewHoldings(t.game);

    // The fractions of 123456.7 and 80000.6 are dropped, not rounded, so they show as 123456 and
    // 80000. Liquidity carries a percent sign.
    const std::string expected = std::string("   ") + " 1 " + "    " + "CONDO" + "      " +
                                 "-1200 " + " " + " 123456 " + " " + " 93%" + "  " + " 80000 " +
                                 "  " + " 120000 " + " " + " 30" + "(5 )" + "  " + " 20" + "(45)" +
                                 "   ";
    // Guards the expected row itself, so a miscount in the pieces above fails here rather than as
    // a confusing row mismatch.
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(t.screen.rowText(8), expected) << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(6, 1, 71),
              "   ITEM   INVESTMENT  NCF    MKT VAL  LIQ    DEBT   PRICE PD       RISK");
}

// shown covers columns 62 to 80, which is 19 characters. upClose and downClose are the columns the
// two closing brackets must occupy.
struct WideRiskCase {
    const char* name;
    float upRate, downRate;
    const char* shown;       // row 8 from column 62
    int upClose, downClose;  // columns of the closing brackets
};

// Lets failure messages name the case rather than print its raw fields.
void PrintTo(const WideRiskCase& c, std::ostream* os) {
    *os << c.name;
}

class WideRiskSizes : public ::testing::TestWithParam<WideRiskCase> {};

// Risk sizes grow without bound; every digit stays, and the bracket closes after the last one.
TEST_P(WideRiskSizes, TheClosingBracketFollowsTheLastDigit) {
    const WideRiskCase c = GetParam();
    TestGame t;
    t.useColour(true);
    Holding h = test::heldAtValue("GAS", Category::OilAndGas, 5000);
    h.upChance = 30;
    h.upRate = c.upRate;
    h.downChance = 20;
    h.downRate = c.downRate;
    test::listHolding(t, h);
    t.keys.type("N\r");

    reviewHoldings(t.game);

    EXPECT_EQ(t.screen.text(8, 62, 19), c.shown) << dumpScreen(t.screen);
    // On a colour monitor the brackets are 15 on 1, the up rate's digits 14 on 1 and the down
    // rate's digits 10 on 1. The checks just before each bracket prove that no digit was
    // overwritten.
    const CellColours bracket{15, 1};
    EXPECT_EQ(coloursAt(t.screen, 8, c.upClose), bracket);
    EXPECT_EQ(coloursAt(t.screen, 8, c.upClose - 1), (CellColours{14, 1})) << "last digit";
    EXPECT_EQ(coloursAt(t.screen, 8, c.downClose), bracket);
    EXPECT_EQ(coloursAt(t.screen, 8, c.downClose - 1), (CellColours{10, 1})) << "last digit";
    // Four-digit rates push the down bracket to column 79, and the screen must still record no
    // misplaced writes.
    EXPECT_EQ(t.screen.misplacedWrites(), 0);
}

// With two-digit rates the brackets close at 68 and 77. A third up digit moves only the up
// bracket, to 69, because the down chance stays at column 72 while the up figure still fits before
// it.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WideRiskSizes,
    ::testing::Values(
        WideRiskCase{"TwoDigitsFillTheBrackets", 45, 87, " 30(45)   20(87)   ", 68, 77},
        WideRiskCase{"ThreeDigitsUp", 104, 87, " 30(104)  20(87)   ", 69, 77},
        WideRiskCase{"ThreeDigitsDown", 33, 104, " 30(33)   20(104)  ", 68, 78},
        WideRiskCase{"FourDigitsEndByColumn80", 1025, 1025, " 30(1025) 20(1025) ", 70, 79}),
    test::PrintedCaseName());

// Each field is the expected foreground and background pair for one part of row 8; after is the
// pair the sell question is drawn in.
struct PaletteCase {
    bool colour;
    CellColours upChance, upRate, bracket, downChance, downRate, name, after;
};

void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << (c.colour ? "Colour" : "Monochrome");
}

class ReviewRiskColours : public ::testing::TestWithParam<PaletteCase> {};

// Runs once with colour and once without, on a single listed holding.
TEST_P(ReviewRiskColours, EachRiskFigureHasItsOwnColourOnAColourMonitor) {
    const PaletteCase c = GetParam();
    TestGame t;
    t.useColour(c.colour);
    addHoldings(t, 1);  // 30 (10) 20 (5)
    t.keys.type("N\r");

    reviewHoldings(t.game);

    // Column 11 is the first letter of the name.
    EXPECT_EQ(coloursAt(t.screen, 8, 11), c.name);
    EXPECT_EQ(coloursAt(t.screen, 8, 63), c.upChance);
    EXPECT_EQ(coloursAt(t.screen, 8, 65), c.bracket);
    EXPECT_EQ(coloursAt(t.screen, 8, 66), c.upRate);
    EXPECT_EQ(coloursAt(t.screen, 8, 67), c.upRate);
    EXPECT_EQ(coloursAt(t.screen, 8, 68), c.bracket);
    EXPECT_EQ(coloursAt(t.screen, 8, 72), c.downChance);
    EXPECT_EQ(coloursAt(t.screen, 8, 74), c.bracket);
    EXPECT_EQ(coloursAt(t.screen, 8, 75), c.downRate);
    EXPECT_EQ(coloursAt(t.screen, 8, 77), c.bracket);
    // The sell question that follows is written in the colours the listing leaves.
    EXPECT_EQ(coloursAt(t.screen, 22, 28), c.after);
    // A one-digit down rate is padded inside its brackets as "(5 )", so the bracket stays at
    // column 77.
    EXPECT_EQ(t.screen.text(8, 62, 16), " 30(10)   20(5 )");
}

// The colour palette puts up chance 12, up rate 14, brackets 15, down chance 13 and down rate 10
// on background 1. Monochrome draws everything 7 on 0.
INSTANTIATE_TEST_SUITE_P(
    Palettes, ReviewRiskColours,
    ::testing::Values(
        PaletteCase{true, {12, 1}, {14, 1}, {15, 1}, {13, 1}, {10, 1}, {15, 1}, {15, 1}},
        PaletteCase{false, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}}),
    test::PrintedCaseName());

}  // namespace
}  // namespace cap
