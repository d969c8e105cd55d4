/*
 * Drives runYearEnd on a scripted TestGame and checks what one year end leaves. That covers cash
 * after interest, the 5,000 savings and the net cash flow, and totals and debt rebuilt from the
 * holdings. It also covers the order of draws each holding takes and bankruptcy when net worth
 * falls below zero. Last comes the progress marker and message drawn while the holdings are
 * processed. The stock, oilWell and apartment builders give holdings with chances of 0, so their
 * values stay unless a test sets a chance and scripts the draw.
 */
#include "subsystems/accounting/year_end.h"

#include <gtest/gtest.h>

#include <string>

#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::TestGame;

// Holdings whose chances are 0 keep their market value through the revaluation; the scripted
// draws default to .5, which also gives real estate a liquidity of 90.
Holding stock(float value, float ncf = 0) {
    Holding h;
    h.name = "GROWTH STK";
    h.category = Category::StocksAndBonds;
    h.marketValue = value;
    h.pricePaid = value;
    // No loan: the whole price is the down payment.
    h.downPayment = value;
    h.ncf = ncf;
    h.yearBought = 1;
    h.term = 2;
    return h;
}

Holding oilWell(float value, float ncf = 0) {
    Holding h = stock(value, ncf);
    h.name = "OIL";
    h.category = Category::OilAndGas;
    return h;
}

Holding apartment(float value, float loan, float ncf = 0) {
    Holding h;
    h.name = "APARTMENT";
    h.category = Category::RealEstate;
    h.marketValue = value;
    h.pricePaid = value;
    // The part of the value not paid down is the debt, at 10 % over 20 years.
    h.downPayment = value - loan;
    h.debt = loan;
    h.ncf = ncf;
    h.yearBought = 1;
    h.term = 20;
    h.interestRate = 0.1f;
    return h;
}

class YearEnd : public ::testing::Test {
  protected:
    void SetUp() override { t.state.year = 1; }
    void add(const Holding& h) { test::listHolding(t, h); }
    TestGame t;
};

TEST_F(YearEnd, InterestOnCashIsReckonedBeforeSavingsAndNetCashFlow) {
    struct {
        const char* what;
        float cash;
        bool withHolding;
        float ncf;
        float expectedCash;
    } const cases[] = {
        // With holdings a negative balance is charged 7.6 %: -760.
        {"negative cash, holdings", -10000, true, 0, -10000 + 5000 - 760},
        // Without holdings it is not.
        {"negative cash, no holdings", -10000, false, 0, -10000 + 5000},
        {"positive cash, no holdings", 20000, false, 0, 20000 + 5000 + 1520},
        {"positive cash, holdings", 10000, true, 3000, 10000 + 5000 + 760 + 3000},
    };
    // Interest is reckoned on the cash as it stood: 20,000 gives 1,520, where 7.6 % of 25,000
    // would be 1,900.
    for (const auto& c : cases) {
        TestGame g;
        g.state.cash = c.cash;
        g.state.realEstateValue = 50000;  // kept when there are no holdings
        if (c.withHolding) test::listHolding(g, stock(50000, c.ncf));
        runYearEnd(g.game);
        EXPECT_FLOAT_EQ(g.state.cash, c.expectedCash) << c.what;
        EXPECT_EQ(g.state.year, 2) << c.what;
    }
}

TEST_F(YearEnd, WithoutHoldingsNothingIsDrawnAndTheTotalsStay) {
    t.state.cash = 1000;
    t.state.realEstateValue = 111;
    t.state.stocksValue = 222;
    t.state.oilGasValue = 333;
    t.state.debt = 44;
    // Rows 20 and 22 hold the progress marker and message; with no holdings neither is drawn.
    const std::string row20 = t.screen.rowText(20);
    const std::string row22 = t.screen.rowText(22);

    runYearEnd(t.game);

    EXPECT_EQ(t.screen.rowText(20), row20);
    EXPECT_EQ(t.screen.rowText(22), row22);
    EXPECT_EQ(t.random.log(), "");
    EXPECT_FLOAT_EQ(t.state.realEstateValue, 111);
    EXPECT_FLOAT_EQ(t.state.stocksValue, 222);
    EXPECT_FLOAT_EQ(t.state.oilGasValue, 333);
    EXPECT_FLOAT_EQ(t.state.debt, 44);
    // Interest of 7.6 % on 1,000 is 76.
    EXPECT_FLOAT_EQ(t.state.cash, 1000 + 5000 + 76);
    EXPECT_FLOAT_EQ(t.state.netWorth, 6076 + 111 + 222 + 333 - 44);
}

TEST_F(YearEnd, RebuildsTotalsDebtAndLiquidityFromTheHoldings) {
    t.state.cash = 50000;
    t.state.realEstateValue = 999;
    t.state.stocksValue = 999;
    t.state.oilGasValue = 999;
    t.state.debt = 999;
    add(apartment(150000, 120000, 1000));
    add(stock(20000, 500));
    add(oilWell(30000, -1200));
    Holding heldDebt = stock(5000);
    heldDebt.debt = 250;  // carried over unchanged: only real estate is serviced
    add(heldDebt);

    runYearEnd(t.game);

    EXPECT_FLOAT_EQ(t.state.realEstateValue, 150000);
    // Both stocks count: 20,000 + 5,000.
    EXPECT_FLOAT_EQ(t.state.stocksValue, 25000);
    EXPECT_FLOAT_EQ(t.state.oilGasValue, 30000);
    // 120,000 at 10 % over 20 years, after one payment: 117,904.85.
    EXPECT_FLOAT_EQ(t.game.portfolio.at(1).debt, 117904);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(4).debt, 250);
    EXPECT_FLOAT_EQ(t.state.debt, 117904 + 250);
    // Interest 3,800, savings 5,000, net cash flow 1,000 + 500 - 1,200.
    EXPECT_FLOAT_EQ(t.state.cash, 50000 + 5000 + 3800 + 300);
    // Net worth is cash plus the three totals less the debt of 117,904 + 250 = 118,154.
    EXPECT_FLOAT_EQ(t.state.netWorth, 59100 + 150000 + 25000 - 118154 + 30000);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(1).liquidity, 90);
    // Each holding's liquidity is rebuilt too; real estate gets 90 from the default draws.
    EXPECT_FLOAT_EQ(t.game.portfolio.at(2).liquidity, 97);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(3).liquidity, 80);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(4).liquidity, 97);
}

TEST_F(YearEnd, RevaluesServicesAndDriftsEachHoldingInTurn) {
    // EXPANSION: a stock is revalued (reseed, draw, divisor), then drifts (reseed, draw); real
    // estate is revalued (reseed, draw), then gets its liquidity (reseed, draw).
    test::setClimate(t.state, 1);
    Holding s = stock(20000);
    s.upChance = 50;
    s.upRate = 30;
    add(s);
    add(apartment(100000, 80000));
    // Stock: the draw of 99 reaches the 50 needed for a rise, the divisor is 2 + 1 = 3, and the
    // drift is 6 + 2 = 8.
    t.random.whole(99, 100).whole(2, 6).whole(2, 6);  // rise, divisor 3, drift of 8
    t.random.whole(0, 100).whole(0, 4).whole(3, 4);   // no move, liquidity 85 at the second try

    runYearEnd(t.game);

    // The apartment takes no drift draw; its second reseed is for the liquidity, which drew twice.
    EXPECT_EQ(t.random.log(),
              "RuuRu"
              "RuRuu");
    const Holding stored = t.game.portfolio.at(1);
    // 20,000 + 20,000 x 30 / 3 / 100 x 1.2 = 22,400.
    EXPECT_FLOAT_EQ(stored.marketValue, 22400);
    EXPECT_FLOAT_EQ(stored.term, 3);
    EXPECT_FLOAT_EQ(stored.upRate, 32);  // 30 x 1.08 = 32.4
    EXPECT_FLOAT_EQ(t.state.stocksValue, 22400);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(2).liquidity, 85);
    // The same first-year balance as 80,000 at 10 % over 20 years in the loan tests.
    EXPECT_FLOAT_EQ(t.game.portfolio.at(2).debt, 78603);
}

TEST_F(YearEnd, ANegativeMarketValueCountsThisYearAndIsWorthlessTheNext) {
    t.state.cash = 100000;
    test::setClimate(t.state, 7);
    Holding well = oilWell(1000);
    well.downChance = 100;
    well.downRate = 900;
    add(well);
    // A fall with divisor 1: 1,000 - 1,000 x 900 / 100 x 1.2 = -9,800.
    t.random.whole(0, 100).whole(0, 6).whole(0, 31);

    runYearEnd(t.game);
    // The negative value still counts in this year's oil and gas total.
    EXPECT_FLOAT_EQ(t.state.oilGasValue, -9800);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(1).marketValue, -9800);

    // The next year it is loaded as 0, and a fall of nothing leaves nothing.
    t.random.whole(0, 100).whole(0, 6).whole(0, 31);
    runYearEnd(t.game);
    // Loaded as 0, the holding falls by 9,000 % of nothing and stays at 0.
    EXPECT_FLOAT_EQ(t.state.oilGasValue, 0);
    EXPECT_FLOAT_EQ(t.game.portfolio.at(1).marketValue, 0);
}

TEST_F(YearEnd, ATermOfZeroIsReadAsOneYear) {
    t.state.cash = 100000;
    Holding land = apartment(100000, 0);
    land.term = 0;
    land.downChance = 100;
    land.downRate = 10;
    add(land);
    t.random.whole(0, 100);  // a fall over one year, in EQUILIBRIUM
    runYearEnd(t.game);
    // The term of 0 is stored back as 1, the divisor used for the fall.
    EXPECT_FLOAT_EQ(t.game.portfolio.at(1).term, 1);
    EXPECT_FLOAT_EQ(t.state.realEstateValue, 100000 - 10000 * 1.05f);
}

TEST_F(YearEnd, ANetWorthBelowZeroIsBankruptcyAndZeroCarriesOn) {
    // No holdings: cash + 5,000 savings + totals kept.
    t.state.cash = -6001;
    t.state.realEstateValue = 1000;
    EXPECT_EQ(runYearEnd(t.game), cap::YearEnd::Bankrupt);
    EXPECT_FLOAT_EQ(t.state.netWorth, -1);
    EXPECT_EQ(t.keys.keysRead(), 0u) << "the ending is not the year end's to show";
    // A bankrupt year leaves every entry of the net worth history at 0.
    for (float entry : t.state.netWorthHistory)
        EXPECT_EQ(entry, 0.0f);

    TestGame g;
    g.state.cash = -6000;
    g.state.realEstateValue = 1000;
    // -6,000 + 5,000 + 1,000 = 0 is not below zero, so the game goes on.
    EXPECT_EQ(runYearEnd(g.game), cap::YearEnd::Settled);
    EXPECT_FLOAT_EQ(g.state.netWorth, 0);
}

class ProgressDisplay : public ::testing::TestWithParam<bool> {};

TEST_P(ProgressDisplay, MarkerEndsAtTheHoldingCountUnderTheWaitingMessage) {
    const bool colour = GetParam();
    TestGame t;
    t.useColour(colour);
    t.state.cash = 10000;
    t.screen.setColours(15, 0, colour ? 1 : 0);  // as the WIRENOTE leaves them
    t.screen.write(20, 1, std::string(60, 'X'));
    for (const Holding& h : {stock(100), oilWell(100), stock(100)})
        test::listHolding(t, h);

    EXPECT_EQ(runYearEnd(t.game), cap::YearEnd::Settled);

    // The marker moved on to column 3 and is gone at the end; its blank row stays.
    const std::string expected = std::string(49, ' ') + std::string(11, 'X');
    // Columns 1 to 49 of the marker's row are blanked; the X's from column 50 on are untouched.
    EXPECT_EQ(t.screen.text(20, 1, 60), expected) << dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(22, 28, 24), "PROCESSING, PLEASE WAIT ");
    const CellColours message = colour ? CellColours{4, 0} : CellColours{7, 0};
    // In colour the year end leaves the foreground of 15 it found; in monochrome it leaves 7,
    // although 15 was set before.
    const CellColours after = colour ? CellColours{15, 0} : CellColours{7, 0};
    EXPECT_EQ(coloursAt(t.screen, 22, 28), message);
    EXPECT_EQ(coloursAt(t.screen, 20, 3), after);
    EXPECT_EQ(t.screen.foreground(), after.foreground);
    EXPECT_EQ(t.screen.background(), 0);
    EXPECT_EQ(t.screen.border(), colour ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, ProgressDisplay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& colour) {
                             return colour.param ? "Colour" : "Monochrome";
                         });

}  // namespace
}  // namespace cap
