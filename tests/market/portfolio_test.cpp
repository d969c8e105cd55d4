#include <gtest/gtest.h>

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

Offer offerNamed(const std::string& name, Category category, float value) {
    Offer o = test::securityOffer(category, 0, value, value / 20);
    o.name = name;
    test::giveUsualRisk(o);
    return o;
}

TEST(AppendHolding, WritesTheOfferIntoANewLastRow) {
    TestGame t;
    t.state.year = 7;
    // A loan of 144,400.
    Offer estate = test::estateOffer(0, 152000, 155000, 7600, -125, 11.8f, 25);
    estate.name = "OFFICE-BDG";
    estate.upChance = 30, estate.upRate = 10, estate.downChance = 20, estate.downRate = 5;
    appendHolding(t.game, offerNamed("IBM STOCK", Category::StocksAndBonds, 23456));
    appendHolding(t.game, estate);

    ASSERT_EQ(t.state.holdingCount, 2);
    const Holding h = t.game.portfolio.load(2);
    EXPECT_EQ(h.name, "OFFICE-BDG");
    EXPECT_EQ(h.liquidity, 93);
    EXPECT_EQ(h.yearBought, 7);
    EXPECT_EQ(h.marketValue, 155000);
    EXPECT_EQ(h.ncf, -125);
    EXPECT_EQ(h.category, Category::RealEstate);
    EXPECT_EQ(h.pricePaid, 152000);
    EXPECT_EQ(h.debt, 144400);
    EXPECT_EQ(h.upChance, 30);
    EXPECT_EQ(h.upRate, 10);
    EXPECT_EQ(h.downChance, 20);
    EXPECT_EQ(h.downRate, 5);
    EXPECT_EQ(h.term, 25);
    // The rate is kept as a fraction.
    EXPECT_EQ(numberToText(h.interestRate), " .118");
    EXPECT_EQ(h.downPayment, 7600);

    const Holding stock = t.game.portfolio.load(1);
    EXPECT_EQ(stock.name, "IBM STOCK");
    EXPECT_EQ(stock.liquidity, 93);
    EXPECT_EQ(stock.category, Category::StocksAndBonds);
    EXPECT_EQ(stock.debt, 0);
}

TEST(Portfolio, NumbersKeepSevenSignificantDigits) {
    Portfolio portfolio;
    Holding h;
    h.name = "STRIP MALL";
    h.marketValue = 12345678;
    h.ncf = -1234.5678f;
    h.debt = 0.25f;
    portfolio.store(5, h);
    const Holding back = portfolio.load(5);
    EXPECT_EQ(back.name, "STRIP MALL");
    EXPECT_EQ(back.marketValue, 12345680);
    EXPECT_EQ(back.ncf, -1234.568f);
    EXPECT_EQ(back.debt, 0.25f);
}

TEST(Portfolio, ARowNeverStoredReadsAsZeros) {
    Portfolio portfolio;
    const Holding h = portfolio.load(62);
    EXPECT_EQ(h.name, "");
    EXPECT_EQ(h.marketValue, 0);
    EXPECT_EQ(h.liquidity, 0);
    EXPECT_EQ(h.interestRate, 0);
}

TEST(LoadAndStoreHolding, AnAppendedHoldingComesBackChangedOnlyWhereItWasChanged) {
    TestGame t;
    appendHolding(t.game, offerNamed("OIL", Category::OilAndGas, 12000));
    Holding h = t.game.portfolio.load(1);
    EXPECT_EQ(h.name, "OIL");
    h.marketValue = 13500.5f;
    h.liquidity = 80;
    t.game.portfolio.store(1, h);
    const Holding back = t.game.portfolio.load(1);
    EXPECT_EQ(back.marketValue, 13500.5f);
    EXPECT_EQ(back.liquidity, 80);
    EXPECT_EQ(back.name, "OIL");
}

struct RemoveCase {
    int row;
    std::vector<std::string> left;
};

TEST(RemoveHolding, ClosesTheGapKeepingTheOrder) {
    const RemoveCase cases[] = {
        {1, {"CONDO", "GAS"}},
        {2, {"OIL", "GAS"}},
        {3, {"OIL", "CONDO"}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.row);
        TestGame t;
        appendHolding(t.game, offerNamed("OIL", Category::OilAndGas, 12000));
        appendHolding(t.game, offerNamed("CONDO", Category::RealEstate, 45000));
        appendHolding(t.game, offerNamed("GAS", Category::OilAndGas, 8000));
        removeHolding(t.game, c.row);
        ASSERT_EQ(t.state.holdingCount, 2);
        for (int row = 1; row <= 2; ++row) {
            const Holding h = t.game.portfolio.load(row);
            EXPECT_EQ(h.name, c.left[static_cast<std::size_t>(row - 1)]);
            // Each holding moves whole, its figures with it.
            const float value = h.name == "OIL" ? 12000 : (h.name == "CONDO" ? 45000 : 8000);
            EXPECT_EQ(h.marketValue, value);
            EXPECT_EQ(h.ncf, value / 20);
            EXPECT_EQ(h.liquidity, 93);
        }
        // A later purchase becomes row 3 again.
        appendHolding(t.game, offerNamed("HOUSE", Category::RealEstate, 60000));
        EXPECT_EQ(t.game.portfolio.load(3).name, "HOUSE");
        EXPECT_EQ(t.game.portfolio.load(3).marketValue, 60000);
    }
}

TEST(RemoveHolding, TheOnlyHoldingLeavesNone) {
    TestGame t;
    appendHolding(t.game, offerNamed("OIL", Category::OilAndGas, 12000));
    removeHolding(t.game, 1);
    EXPECT_EQ(t.state.holdingCount, 0);
}

struct LiquidityCase {
    std::vector<int> draws;  // n(4) results, 0 meaning draw again
    float liquidity;
    const char* log;
};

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
