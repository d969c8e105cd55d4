/*
 * Tests the portfolio rows and the ledger helpers. boughtHolding turns an Offer into a Holding
 * stamped with the year bought, and Portfolio::add appends it as the last row. at, replace and
 * remove address rows from 1, and a removal closes the gap. Rows outside 1 to size throw
 * std::out_of_range, and an add to a full portfolio throws std::logic_error. rollYearEndLiquidity
 * gives real estate a liquidity from n(4) draws after a reseed, and gives the other categories a
 * fixed value without drawing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/offer.h"
#include "kernel/portfolio.h"
#include "platform/number_text.h"
#include "subsystems/market/ledger.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::TestGame;

// A row-0 security offer whose cash flow is one twentieth of its value, renamed and given the risk
// figures of test::giveUsualRisk.
Offer offerNamed(const std::string& name, Category category, float value) {
    Offer o = test::securityOffer(category, 0, value, value / 20);
    o.name = name;
    test::giveUsualRisk(o);
    return o;
}

TEST(BoughtHolding, TheOfferBecomesANewLastRow) {
    TestGame t;
    // A loan of 144,400.
    Offer estate = test::estateOffer(0, 152000, 155000, 7600, -125, 11.8f, 25);
    estate.name = "OFFICE-BDG";
    // The comma operator sets the four risk figures in order within one statement.
    estate.upChance = 30, estate.upRate = 10, estate.downChance = 20, estate.downRate = 5;
    t.game.portfolio.add(
        boughtHolding(offerNamed("IBM STOCK", Category::StocksAndBonds, 23456), 7));
    t.game.portfolio.add(boughtHolding(estate, 7));

    ASSERT_EQ(t.game.portfolio.size(), 2);
    const Holding h = t.game.portfolio.at(2);
    EXPECT_EQ(h.name, "OFFICE-BDG");
    // A newly bought holding starts at liquidity 93, real estate and stock alike.
    EXPECT_EQ(h.liquidity, 93);
    EXPECT_EQ(h.yearBought, 7);
    EXPECT_EQ(h.marketValue, 155000);
    EXPECT_EQ(h.ncf, -125);
    EXPECT_EQ(h.category, Category::RealEstate);
    EXPECT_EQ(h.pricePaid, 152000);
    // The debt is the price less the down payment: 152000 - 7600 = 144400.
    EXPECT_EQ(h.debt, 144400);
    EXPECT_EQ(h.upChance, 30);
    EXPECT_EQ(h.upRate, 10);
    EXPECT_EQ(h.downChance, 20);
    EXPECT_EQ(h.downRate, 5);
    EXPECT_EQ(h.term, 25);
    // The rate is kept as a fraction.
    EXPECT_EQ(numberToText(h.interestRate), " .118");
    EXPECT_EQ(h.downPayment, 7600);

    const Holding stock = t.game.portfolio.at(1);
    EXPECT_EQ(stock.name, "IBM STOCK");
    EXPECT_EQ(stock.liquidity, 93);
    EXPECT_EQ(stock.category, Category::StocksAndBonds);
    // A security is bought without a loan, so it carries no debt.
    EXPECT_EQ(stock.debt, 0);
}

// Added or replaced, a row keeps its numbers as the game writes them, and only those.
TEST(Portfolio, NumbersKeepSevenSignificantDigits) {
    // Values are kept to seven significant digits: 12345678 is stored as 12345680 and -1234.5678
    // as -1234.568, while 0.25 and 0.1181234 already fit and stay as they are.
    Holding h;
    h.name = "STRIP MALL";
    h.category = Category::OilAndGas;
    h.catalogueRow = 10;
    h.marketValue = 12345678;
    h.ncf = -1234.5678f;
    h.debt = 0.25f;
    h.interestRate = 0.1181234f;

    Portfolio added;
    added.add(h);
    Portfolio replaced;
    replaced.add(Holding{});
    replaced.replace(1, h);
    // add and replace must store the same rounded figures.
    for (const Portfolio* p : {&added, &replaced}) {
        const Holding& back = p->at(1);
        EXPECT_EQ(back.name, "STRIP MALL");
        EXPECT_EQ(back.category, Category::OilAndGas);
        EXPECT_EQ(back.catalogueRow, 10);
        EXPECT_EQ(back.marketValue, 12345680);
        EXPECT_EQ(back.ncf, -1234.568f);
        EXPECT_EQ(back.debt, 0.25f);
        EXPECT_EQ(back.interestRate, 0.1181234f);
    }
}

// Rows are 1-based, so on a one-row portfolio row 0 and row 2 are both outside it.
TEST(Portfolio, RowsItDoesNotHaveAreRefused) {
    Portfolio portfolio;
    EXPECT_THROW(static_cast<void>(portfolio.at(1)), std::out_of_range);
    portfolio.add(Holding{});
    EXPECT_THROW(static_cast<void>(portfolio.at(0)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(portfolio.at(2)), std::out_of_range);
    EXPECT_THROW(portfolio.replace(2, Holding{}), std::out_of_range);
    EXPECT_THROW(portfolio.remove(2), std::out_of_range);
    // Filling to Portfolio::capacity must succeed, and the next add must fail and leave the size
    // unchanged.
    while (portfolio.size() < Portfolio::capacity)
        portfolio.add(Holding{});
    EXPECT_THROW(portfolio.add(Holding{}), std::logic_error);
    EXPECT_EQ(portfolio.size(), Portfolio::capacity);
}

// Replacing row 1 changes only the fields that were edited there and leaves row 2 as it was.
TEST(ReplaceHolding, ARowChangesOnlyWhereItWasChanged) {
    TestGame t;
    t.game.portfolio.add(boughtHolding(offerNamed("OIL", Category::OilAndGas, 12000), 1));
    t.game.portfolio.add(boughtHolding(offerNamed("GAS", Category::OilAndGas, 8000), 1));
    Holding h = t.game.portfolio.at(1);
    h.marketValue = 13500.5f;
    h.liquidity = 80;
    t.game.portfolio.replace(1, h);
    const Holding back = t.game.portfolio.at(1);
    EXPECT_EQ(back.marketValue, 13500.5f);
    EXPECT_EQ(back.liquidity, 80);
    EXPECT_EQ(back.name, "OIL");
    EXPECT_EQ(t.game.portfolio.at(2).marketValue, 8000);
}

struct RemoveCase {
    int row;
    std::vector<std::string> left;
};

// Removing row r moves every later row up by one and keeps their order.
TEST(RemoveHolding, ClosesTheGapKeepingTheOrder) {
    const RemoveCase cases[] = {
        {1, {"CONDO", "GAS"}},
        {2, {"OIL", "GAS"}},
        {3, {"OIL", "CONDO"}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.row);
        Portfolio portfolio;
        portfolio.add(boughtHolding(offerNamed("OIL", Category::OilAndGas, 12000), 1));
        portfolio.add(boughtHolding(offerNamed("CONDO", Category::RealEstate, 45000), 1));
        portfolio.add(boughtHolding(offerNamed("GAS", Category::OilAndGas, 8000), 1));
        portfolio.remove(c.row);
        ASSERT_EQ(portfolio.size(), 2);
        for (int row = 1; row <= 2; ++row) {
            const Holding h = portfolio.at(row);
            EXPECT_EQ(h.name, c.left[static_cast<std::size_t>(row - 1)]);
            // Each holding moves whole, its figures with it.
            const float value = h.name == "OIL" ? 12000 : (h.name == "CONDO" ? 45000 : 8000);
            EXPECT_EQ(h.marketValue, value);
            EXPECT_EQ(h.ncf, value / 20);
            EXPECT_EQ(h.liquidity, 93);
        }
        // A later purchase becomes row 3 again.
        portfolio.add(boughtHolding(offerNamed("HOUSE", Category::RealEstate, 60000), 1));
        EXPECT_EQ(portfolio.at(3).name, "HOUSE");
        EXPECT_EQ(portfolio.at(3).marketValue, 60000);
    }
    // Removing the only row leaves the portfolio empty.
    Portfolio one;
    one.add(Holding{});
    one.remove(1);
    EXPECT_TRUE(one.empty());
}

struct LiquidityCase {
    std::vector<int> draws;  // n(4) results, 0 meaning draw again
    float liquidity;
    const char* log;
};

// n(4) draws of 1, 2 and 3 give 94, 90 and 85. A 0 is drawn again, so the log holds one reseed
// followed by one u for each draw, for example "Ruuu" for 0, 0, 3.
TEST(RealEstateLiquidity, RedrawsZeroAfterAReseed) {
    const LiquidityCase cases[] = {
        {{1}, 94, "Ru"},
        {{2}, 90, "Ru"},
        {{3}, 85, "Ru"},
        {{0, 0, 3}, 85, "Ruuu"},
    };
    for (const LiquidityCase& c : cases) {
        SCOPED_TRACE(c.log);
        test::ScriptedRandom random;
        for (const int d : c.draws)
            random.whole(d, 4);
        EXPECT_EQ(rollYearEndLiquidity(Category::RealEstate, random), c.liquidity);
        EXPECT_EQ(random.log(), c.log);
    }
}

// Stocks and bonds, and oil and gas, take their one liquidity without touching the random source,
// whose rolls the rest of the year end depends on.
TEST(YearEndLiquidity, OneLiquidityIsGivenWithoutARoll) {
    // Stocks and bonds get 97, and oil and gas get 80.
    const std::pair<Category, float> cases[] = {{Category::StocksAndBonds, 97},
                                                {Category::OilAndGas, 80}};
    for (const auto& [category, liquidity] : cases) {
        test::ScriptedRandom random;
        EXPECT_EQ(rollYearEndLiquidity(category, random), liquidity);
        EXPECT_EQ(random.log(), "");
    }
}

}  // namespace
}  // namespace cap
