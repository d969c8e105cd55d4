/*
 * Tests askToSell: the yes/no sell question, the item-number prompt, the settlement of cash, debt,
 * category totals and net worth, and the transaction summary screen. It also tests
 * signedAmountField, which formats the summary's signed amounts. Most sale tests queue "Y", an
 * item number and no key for the pause after the summary, so askToSell throws SessionEnded with
 * the summary still on the screen and the money already settled. The SaleQuestion fixture starts
 * from three holdings and 105000 in cash. Parameterised suites cover worked sale examples,
 * palettes and refused item numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "kernel/portfolio.h"
#include "subsystems/market/review.h"
#include "subsystems/market/sale.h"
#include "support/builders.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::heldWithLoan;
using test::TestGame;

// One worked sale. cashBefore is set on the game, and the four line fields are the expected
// summary rows before padding.
struct SaleCase {
    const char* label;
    Holding holding;
    float cashBefore;
    float cashAfter;
    float netWorthChange;
    const char* salePriceLine;
    const char* cashLine;
    const char* debtLine;
    const char* categoryLine;
};

// Prints enough of the case to tell the worked examples apart in a failure message.
void PrintTo(const SaleCase& c, std::ostream* os) {
    *os << c.label << ": " << c.holding.name << " at " << c.holding.marketValue << ", cash "
        << c.cashBefore << " -> " << c.cashAfter;
}

class SaleSummary : public ::testing::TestWithParam<SaleCase> {};

TEST_P(SaleSummary, SettlesTheMoneyAndShowsTheTransaction) {
    const SaleCase& c = GetParam();
    TestGame t;
    t.useColour(true);
    t.state.cash = c.cashBefore;
    // Both milestones already passed, so that no milestone screen comes between.
    t.state.selfEmployed = true;
    t.state.millionReached = true;
    // The holding becomes item 1, the only one owned, which is why "1" selects it.
    test::ownHolding(t, c.holding);
    // Taken before the sale so the test checks the change rather than the absolute figures.
    const float netWorthBefore = t.state.netWorth;
    const float debtBefore = t.state.debt;
    // Yes, item 1, then no key for the pause: the summary stays on the screen.
    t.keys.type("Y\r1\r");

    EXPECT_THROW(askToSell(t.game), SessionEnded);

    GameState& s = t.state;
    EXPECT_FLOAT_EQ(s.cash, c.cashAfter);
    // The sale pays off the holding's whole loan, so the game's debt falls by exactly that amount.
    EXPECT_FLOAT_EQ(s.debt, debtBefore - c.holding.debt);
    // As the only holding of its category, its sale must leave that category's total at zero.
    EXPECT_FLOAT_EQ(test::totalFor(s, c.holding.category), 0);
    EXPECT_FLOAT_EQ(s.netWorth - netWorthBefore, c.netWorthChange);
    EXPECT_EQ(t.game.portfolio.size(), 0);

    EXPECT_EQ(t.screen.text(9, 32, 19), "TRANSACTION SUMMARY") << dumpScreen(t.screen);
    // Padding the expected text to the full width catches stray characters left to the right of
    // the line.
    EXPECT_EQ(t.screen.text(11, 31, 40),
              std::string(c.salePriceLine).append(40, ' ').substr(0, 40));
    EXPECT_EQ(t.screen.text(13, 17, 37 + c.holding.name.size()),
              "INVESTMENT SOLD......................" + c.holding.name);
    EXPECT_EQ(t.screen.text(14, 17, 48), std::string(c.cashLine).append(48, ' ').substr(0, 48));
    EXPECT_EQ(t.screen.text(15, 17, 48), std::string(c.debtLine).append(48, ' ').substr(0, 48));
    EXPECT_EQ(t.screen.text(16, 17, 48), std::string(c.categoryLine).append(48, ' ').substr(0, 48));
    EXPECT_EQ(t.screen.text(22, 28, 25), "PRESS ANY KEY TO CONTINUE");
    // The prompt fills columns 28 to 52, and the cursor waits at column 54.
    EXPECT_EQ(t.screen.cursorRow(), 22);
    EXPECT_EQ(t.screen.cursorColumn(), 54);
}

// LoanAbovePrice traces as 90 % of 100,000, which is 90,000, less the 95,000 loan: cash falls by
// 5,000. Net worth loses 100,000 of holding and 5,000 of cash but sheds 95,000 of debt, a change
// of -10,000. In OilFraction the category line shows 12,345.5 rounded to 12346, while the sale
// price is cut.
INSTANTIATE_TEST_SUITE_P(
    Examples, SaleSummary,
    ::testing::Values(
        // Liquidity 97 of 20,000 is 19,400; the 600 kept back leaves the net worth.
        SaleCase{"Stock", heldWithLoan("BONDS AA", Category::StocksAndBonds, 20000, 97, 0), 10000,
                 29400, -600, "SALE PRICE  =  $ 19400 ",
                 "CASH................................$  +19400",
                 "DEBT................................$      +0",
                 "STOCKS..............................$  -20000"},
        // A loan above the sale price takes the shortfall out of cash.
        SaleCase{"LoanAbovePrice", heldWithLoan("CONDO", Category::RealEstate, 100000, 90, 95000),
                 20000, 15000, -10000, "SALE PRICE  =  $ 90000 ",
                 "CASH................................$   -5000",
                 "DEBT................................$  -95000",
                 "REAL ESTATE.........................$ -100000"},
        // The fraction of the price is dropped: 12,345.5 x 80 / 100 = 9,876.4.
        SaleCase{"OilFraction", heldWithLoan("OIL", Category::OilAndGas, 12345.5f, 80, 0), 0, 9876,
                 -2469.5f, "SALE PRICE  =  $ 9876 ",
                 "CASH................................$   +9876",
                 "DEBT................................$      +0",
                 "OIL.................................$  -12346"},
        // Amounts wider than the field are shown whole.
        SaleCase{"TooWide", heldWithLoan("GAS", Category::OilAndGas, 16000000, 80, 0), 0, 12800000,
                 -3200000, "SALE PRICE  =  $ 12800000 ",
                 "CASH................................$+12800000",
                 "DEBT................................$      +0",
                 "OIL.................................$-16000000"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// cyan and white are the expected pairs for labels and for figures; monochrome expects 7 on 0 for
// both.
struct SummaryColours {
    bool colour;
    CellColours cyan, white;
};

void PrintTo(const SummaryColours& c, std::ostream* os) {
    *os << (c.colour ? "Colour" : "Monochrome");
}

class SaleSummaryColours : public ::testing::TestWithParam<SummaryColours> {};

TEST_P(SaleSummaryColours, FollowThePalette) {
    const SummaryColours c = GetParam();
    TestGame t;
    t.useColour(c.colour);
    test::ownHolding(t, heldWithLoan("BONDS AA", Category::StocksAndBonds, 20000, 97, 0));
    t.keys.type("Y\r1\r");

    EXPECT_THROW(askToSell(t.game), SessionEnded);

    // The heading, the sold line and the dot leaders are cyan, while the sale price and the
    // continue prompt are white.
    EXPECT_EQ(coloursAt(t.screen, 9, 32), c.cyan);
    EXPECT_EQ(coloursAt(t.screen, 13, 17), c.cyan);
    EXPECT_EQ(coloursAt(t.screen, 11, 31), c.white);
    EXPECT_EQ(coloursAt(t.screen, 14, 17), c.cyan);
    EXPECT_EQ(coloursAt(t.screen, 16, 50), c.cyan);
    EXPECT_EQ(coloursAt(t.screen, 22, 28), c.white);
}

INSTANTIATE_TEST_SUITE_P(Palettes, SaleSummaryColours,
                         ::testing::Values(SummaryColours{true, {11, 1}, {15, 1}},
                                           SummaryColours{false, {7, 0}, {7, 0}}),
                         test::PrintedCaseName());

// The field is eight characters wide and the sign always comes first, so zero and negative zero
// both show "+0". Fractions round, so 99.5 shows +100. A ninth digit widens the field instead of
// being cut.
TEST(SignedAmountField, SignStandsBeforeTheDigitsRightAligned) {
    EXPECT_EQ(signedAmountField(-60000), "  -60000");
    EXPECT_EQ(signedAmountField(0), "      +0");
    EXPECT_EQ(signedAmountField(-0.0f), "      +0");
    EXPECT_EQ(signedAmountField(1234567), "+1234567");
    EXPECT_EQ(signedAmountField(-1234567), "-1234567");
    EXPECT_EQ(signedAmountField(99.5f), "    +100");
    EXPECT_EQ(signedAmountField(12345678), "+12345678");
}

// Amounts no whole-number type can hold keep their sign and show in the general number form.
TEST(SignedAmountField, AmountsBeyondEveryWholeNumberKeepTheirSign) {
    // Magnitudes beyond whole-number range fall back to exponent form, still right-aligned in
    // eight columns, or wider when needed as for -3.25E+38. A NaN shows "+0".
    EXPECT_EQ(signedAmountField(1e20f), "  +1E+20");
    EXPECT_EQ(signedAmountField(-1e20f), "  -1E+20");
    EXPECT_EQ(signedAmountField(-3.25e38f), "-3.25E+38");
    EXPECT_EQ(signedAmountField(std::numeric_limits<float>::quiet_NaN()), "      +0");
}

// Every test here starts from the same three holdings, with colour on.
class SaleQuestion : public ::testing::Test {
  protected:
    SaleQuestion() {
        t.useColour(true);
        test::ownCondoBondsAndOil(t);
    }
    TestGame t;
};

// 99 at the item prompt returns to the sell question with no beep and no sale, so the "N" that
// follows finishes. Cash stays at its starting 105000.
TEST_F(SaleQuestion, ItemNinetyNineGoesBackToTheQuestionWithoutSelling) {
    t.keys.type("Y\r99\rN\r");

    EXPECT_EQ(askToSell(t.game), ReviewOutcome::Finished);

    EXPECT_EQ(t.speaker.beeps(), 0);
    EXPECT_EQ(t.game.portfolio.size(), 3);
    EXPECT_FLOAT_EQ(t.state.cash, 105000);
    EXPECT_EQ(t.keys.remaining(), 0u);
}

// A bare Enter at the sell question beeps once and asks again.
TEST_F(SaleQuestion, AnEmptyAnswerBeepsAndAsksTheQuestionAgain) {
    t.keys.type("\r");  // Enter alone
    t.keys.type("N\r");

    EXPECT_EQ(askToSell(t.game), ReviewOutcome::Finished);

    EXPECT_EQ(t.speaker.beeps(), 1);
    EXPECT_EQ(t.game.portfolio.size(), 3);
    // The accepted answer is echoed after the question and the rest of the 47-column area stays
    // blank.
    EXPECT_EQ(t.screen.text(22, 28, 47),
              std::string("SELL AN INVESTMENT (Y/N) ? N") + std::string(19, ' '));
}

// keys is what is typed at the item prompt, and refusal is the first outcome the commentary must
// record.
struct RefusedItem {
    const char* label;
    const char* keys;
    const char* refusal;  // the words beside the screen
};

void PrintTo(const RefusedItem& c, std::ostream* os) {
    *os << c.label << ": keys " << ::testing::PrintToString(std::string(c.keys));
}

class SaleRefusedItem : public ::testing::TestWithParam<RefusedItem> {};

// An item that cannot be sold is refused at the item prompt itself: the next number typed is
// taken without a second "Y".
TEST_P(SaleRefusedItem, BeepsAndAsksForTheItemNumberAgain) {
    TestGame t;
    t.useColour(true);
    // The condo is item 1 and the bonds item 2, so each refused entry is followed by "2", which
    // sells the bonds.
    test::ownHolding(t, heldWithLoan("CONDO", Category::RealEstate, 100000, 90, 60000));
    test::ownHolding(t, heldWithLoan("BONDS AA", Category::StocksAndBonds, 20000, 97, 0));
    t.keys.type("Y\r");
    t.keys.type(GetParam().keys);
    t.keys.type("2\r");  // the bonds

    // Stops at the key pause after the summary.
    EXPECT_THROW(askToSell(t.game), SessionEnded);

    EXPECT_EQ(t.speaker.beeps(), 1);
    // The refusal and then the sale are recorded in that order, and nothing else is.
    EXPECT_EQ(t.commentary.outcomes, (std::vector<std::string>{GetParam().refusal, "Sold item 2"}));
    EXPECT_EQ(t.game.portfolio.size(), 1);
    // The bonds bring 97 % of 20,000, which is 19,400, on top of the 105,000 held before the sale.
    EXPECT_FLOAT_EQ(t.state.cash, 105000 + 19400);
    EXPECT_EQ(t.screen.text(13, 17, 45), "INVESTMENT SOLD......................BONDS AA")
        << dumpScreen(t.screen);
}

// Item 3 is one past the last of two holdings, and 61 is far past it. Both get a refusal that
// names the number typed.
INSTANTIATE_TEST_SUITE_P(Items, SaleRefusedItem,
                         ::testing::Values(RefusedItem{"Empty", "\r", "Not a choice"},
                                           RefusedItem{"PastTheLast", "3\r", "There is no item 3"},
                                           RefusedItem{"FarPastTheLast", "61\r",
                                                       "There is no item 61"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// Only "Y" is queued, so the session ends at the item prompt and leaves it on screen.
TEST_F(SaleQuestion, TheItemPromptOffersItsField) {
    t.keys.type("Y\r");

    EXPECT_THROW(askToSell(t.game), SessionEnded);

    // The prompt text is padded and followed by a six-column blank entry field.
    EXPECT_EQ(t.screen.text(22, 28, 51),
              "ENTER ITEM NUMBER                            " + std::string(6, ' '));
}

// Cash of exactly zero is not negative, so declining to sell must play no music and sound no beep.
TEST_F(SaleQuestion, NoWithCashNotNegativeSoundsNoAlarm) {
    t.state.cash = 0;
    t.keys.type("N\r");

    EXPECT_EQ(askToSell(t.game), ReviewOutcome::Finished);

    EXPECT_TRUE(t.speaker.music().empty());
    EXPECT_EQ(t.speaker.beeps(), 0);
}

}  // namespace
}  // namespace cap
