// The yearly review as the game cycle runs it: the listing and the sell question, starting over
// after every sale, until the player declines with cash to spare or nothing is left to list.

#include <gtest/gtest.h>

#include <string>

#include "app/cycle.h"
#include "kernel/status_header.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::dumpScreen;
using test::heldWithLoan;
using test::TestGame;

class SaleQuestion : public ::testing::Test {
  protected:
    SaleQuestion() {
        t.useColour(true);
        test::ownCondoBondsAndOil(t);
    }
    TestGame t;
};

TEST_F(SaleQuestion, SellingItemTwoOfThreeMovesItemThreeUp) {
    t.keys.type("Y\r2\r");  // sell the bonds
    t.keys.type(" ");       // the pause after the summary
    t.keys.type("N\r");     // the listing starts over; decline

    EXPECT_EQ(openReview(t.game), ReviewEnd::Finished);

    EXPECT_EQ(t.game.portfolio.size(), 2);
    EXPECT_EQ(t.game.portfolio.at(2).name, "OIL");
    EXPECT_EQ(t.screen.text(8, 11, 5), "CONDO") << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(10, 4, 3), " 2 ");
    EXPECT_EQ(t.screen.text(10, 11, 3), "OIL");
    EXPECT_EQ(t.screen.text(12, 1, 80), std::string(80, ' '));
    EXPECT_FLOAT_EQ(t.state.cash, 105000 + 19400);
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST_F(SaleQuestion, NegativeCashSoundsTheAlarmAtEveryNoAndForcesASale) {
    t.state.cash = -5000;
    t.state.netWorth = t.state.cash + 150000 - 60000;
    t.keys.type("N\rn\r");   // refused twice, each time with the alarm
    t.keys.type("Y\r2\r ");  // the bonds cover the shortfall
    t.keys.type("N\r");      // now the review may end

    EXPECT_EQ(openReview(t.game), ReviewEnd::Finished);

    EXPECT_EQ(t.speaker.music().size(), 4u);  // two tunes per alarm
    EXPECT_FLOAT_EQ(t.state.cash, 14400);
    EXPECT_EQ(t.game.portfolio.size(), 2);
    EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(SaleOfTheLastHolding, EndsTheReviewWithTheKeyPauseEvenIfCashIsStillNegative) {
    TestGame t;
    t.useColour(true);
    t.state.cash = -30000;
    t.state.stocksValue = 30000;  // value the ledger no longer holds as a row
    test::ownHolding(t, heldWithLoan("BONDS BB", Category::StocksAndBonds, 20000, 97, 0));
    ASSERT_GE(t.state.netWorth, 0);
    t.keys.type("N\r");      // refused: cash is negative
    t.keys.type("Y\r1\r ");  // the only holding goes
    t.keys.type("x");        // the review's own pause

    EXPECT_EQ(openReview(t.game), ReviewEnd::Finished);

    EXPECT_EQ(t.game.portfolio.size(), 0);
    EXPECT_FLOAT_EQ(t.state.cash, -10600);
    EXPECT_EQ(t.commentary.outcomes,
              (std::vector<std::string>{"Cash is below zero: CASH REQUIRED, sell an investment",
                                        "Sold item 1"}));
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_EQ(t.screen.text(22, 28, 25), "PRESS ANY KEY TO CONTINUE") << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(6, 1, 80), std::string(80, ' '));  // no listing
}

// A year end can leave a holding worth less than nothing, and with it a negative category total,
// which the header shows as 0. Selling that holding must take its value out of the books, not
// turn the hidden loss into an asset that no holding stands behind.
TEST(SaleOfAHoldingWorthLessThanNothing, LeavesNoValueWithoutAHolding) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 50000;
    t.state.selfEmployed = true;
    t.state.millionReached = true;
    test::ownHolding(t, heldWithLoan("PETRO INC", Category::OilAndGas, -7544, 80, 0));
    drawStatusHeader(t.game.screen,
                     t.game.state);  // as the yearly cycle shows it after the year end
    EXPECT_EQ(t.screen.text(4, 44, 3), " 0 ") << dumpScreen(t.screen);
    t.keys.type("Y\r1\r ");  // sell item 1, then the summary's pause

    EXPECT_THROW(openReview(t.game), SessionEnded);

    EXPECT_EQ(t.game.portfolio.size(), 0);
    EXPECT_FLOAT_EQ(t.state.oilGasValue, 0);
    // The sale price of a negative value is negative: 80 % of -7544 taken from cash.
    EXPECT_FLOAT_EQ(t.state.cash, 50000 - 6035);
    EXPECT_FLOAT_EQ(t.state.netWorth, t.state.cash);
    EXPECT_EQ(t.screen.text(4, 44, 3), " 0 ") << dumpScreen(t.screen);
}

}  // namespace
}  // namespace cap
