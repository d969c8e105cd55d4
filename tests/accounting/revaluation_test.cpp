/*
 * Runs revalueHolding and driftRiskSizes on one holding at a time, with the random draws scripted
 * in t.random, and checks the new values together with the log of draws, where R marks a reseed
 * and u a draw. Each table entry becomes one named instance. The revaluation cases show the band
 * rules, the bond formula and the climate factors, and the drift cases show how each climate
 * reshapes the rise and fall sizes.
 */
#include "subsystems/accounting/revaluation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kernel/portfolio.h"
#include "subsystems/economy/rates.h"
#include "support/builders.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::TestGame;

struct RevaluationCase {
    const char* what;
    const char* name;
    Category category;
    float value;
    float downChance, downRate, upChance, upRate;
    float term;  // real estate keeps it; stocks and oil draw it
    int climate;
    float primeRate;
    int draw;     // d, 0 to 99
    int divisor;  // the term drawn for stocks and oil, 1 to 6 (0: none drawn)
    float expected;
};

void PrintTo(const RevaluationCase& c, std::ostream* os) {
    *os << c.what << ": " << c.name << " at " << c.value << ", draw " << c.draw << " -> "
        << c.expected;
}

class Revaluation : public ::testing::TestWithParam<RevaluationCase> {};

TEST_P(Revaluation, MovesTheMarketValue) {
    const RevaluationCase& c = GetParam();
    TestGame t;
    test::setClimate(t.state, c.climate);
    t.state.economy.primeRate = c.primeRate;
    Holding h;
    h.name = c.name;
    h.category = c.category;
    h.catalogueRow = test::catalogueRowNamed(c.category, c.name);
    h.marketValue = c.value;
    h.pricePaid = c.value;
    // ncf 870 is the coupon in the bond formula: 10,000 + 870 - 10,000 x 8.8 / 100 = 9,990.
    h.ncf = 870;
    h.downChance = c.downChance;
    h.downRate = c.downRate;
    h.upChance = c.upChance;
    h.upRate = c.upRate;
    h.term = c.term;
    // The percentage draw comes first, then for stocks and oil the divisor, scripted as divisor -
    // 1 out of 6, since a draw of 0 gives a divisor of 1.
    t.random.whole(c.draw, 100);
    if (c.divisor > 0) t.random.whole(c.divisor - 1, 6);

    revalueHolding(h, t.state.economy, t.random);

    EXPECT_FLOAT_EQ(h.marketValue, c.expected) << c.what;
    // A drawn divisor adds a second u after the reseed and the percentage draw; bonds and real
    // estate draw none.
    EXPECT_EQ(t.random.log(), c.divisor > 0 ? "Ruu" : "Ru") << c.what;
    // The drawn divisor becomes the holding's term; without one the term is kept.
    EXPECT_FLOAT_EQ(h.term, c.divisor > 0 ? static_cast<float>(c.divisor) : c.term) << c.what;
    // Every scripted draw must have been used.
    EXPECT_EQ(t.random.remaining(), 0u) << c.what;
}

constexpr Category realEstate = Category::RealEstate;
constexpr Category stocks = Category::StocksAndBonds;
constexpr Category oil = Category::OilAndGas;

// A stock of 10,000 with rises and falls of 10 % over one year in EQUILIBRIUM: a fall gives
// 10,000 - 1,000 x 1.05 = 8,950, a rise 10,000 + 1,000 x 1.15 = 11,150.
RevaluationCase band(const char* what, float down, float up, int draw, float expected) {
    return {what, "GROWTH STK", stocks, 10000, down, 10, up, 10, 1, 3, 8.8f, draw, 1, expected};
}

// The bands show three outcomes. A draw below the down chance falls. A draw of 100 minus the up
// chance or more rises. Any other draw stays. The fall wins where both hold: 50/60 at 49 falls,
// while 50 is not below 50 and rises. The expansion rise is 20,000 + 20,000 x 30 / 3 / 100 x 1.2 =
// 22,400. The depression fall divides by the kept term of 20: 100,000 - 100,000 x 10 / 20 / 100 x
// 1.2 = 99,400.
INSTANTIATE_TEST_SUITE_P(
    Cases, Revaluation,
    ::testing::Values(
        // Bonds: price + coupon - price x prime / 100, whatever the draw; no divisor drawn.
        RevaluationCase{"bond at prime 8.8", "BONDS AA", stocks, 10000, 100, 50, 0, 0, 1, 3, 8.8f,
                        0, 0, 9990},
        RevaluationCase{"bond at prime 7", "BONDS BB", stocks, 10000, 0, 0, 100, 50, 1, 1, 7.0f, 99,
                        0, 10170},
        band("20/30: lowest draw falls", 20, 30, 0, 8950),
        band("20/30: 19 falls", 20, 30, 19, 8950), band("20/30: 20 stays", 20, 30, 20, 10000),
        band("20/30: 69 stays", 20, 30, 69, 10000), band("20/30: 70 rises", 20, 30, 70, 11150),
        band("20/30: 99 rises", 20, 30, 99, 11150), band("50/60: 49 falls", 50, 60, 49, 8950),
        band("50/60: 50 rises", 50, 60, 50, 11150), band("up 0 never rises", 0, 0, 99, 10000),
        band("down 0 never falls", 0, 0, 0, 10000),
        // A rise is cut to whole dollars: 10,001 + 10,001 x 10 x 1.15 / 2 / 100 = 10,576.06.
        RevaluationCase{"rise cut to dollars", "OIL", oil, 10001, 0, 10, 50, 10, 1, 3, 8.8f, 99, 2,
                        10576},
        // A fall is not: 10,001 - 10,001 x 10 / 200 x 1.05 = 9,475.9475.
        RevaluationCase{"fall keeps cents", "OIL", oil, 10001, 50, 10, 0, 10, 1, 3, 8.8f, 0, 2,
                        9475.9475f},
        RevaluationCase{"expansion stock rise", "GROWTH STK", stocks, 20000, 0, 10, 50, 30, 1, 1,
                        8.8f, 99, 3, 22400},
        RevaluationCase{"depression real-estate fall", "APARTMENT", realEstate, 100000, 50, 10, 0,
                        10, 20, 7, 8.8f, 0, 0, 99400}),
    [](const ::testing::TestParamInfo<RevaluationCase>& c) {
        // gtest refuses two instances with the same name, so what texts must stay distinct after
        // test::caseName.
        return test::caseName(c.param.what);
    });

struct DriftCase {
    const char* what;
    const char* name;
    Category category;
    int climate;  // its code
    float upRate, downRate;
    int drift;  // the drawn percentage s; 0: no draw expected
    float expectedUp, expectedDown;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.what << ": " << c.name << " in " << climateOf(c.climate).name << ", up " << c.upRate
        << " down " << c.downRate << " -> up " << c.expectedUp << " down " << c.expectedDown;
}

class Drift : public ::testing::TestWithParam<DriftCase> {};

// Climate codes.
constexpr int expansion = 1, equilibrium = 3, recession = 5, depression = 7, recovery = 9;

TEST_P(Drift, ReshapesTheRiskSizes) {
    const DriftCase& c = GetParam();
    TestGame t;
    test::setClimate(t.state, c.climate);
    Holding h;
    h.name = c.name;
    h.category = c.category;
    h.catalogueRow = test::catalogueRowNamed(c.category, c.name);
    h.upRate = c.upRate;
    h.downRate = c.downRate;
    h.marketValue = 5000;
    if (c.drift > 0) {
        // The drawn percentage s is base + n(range): 6 to 11 in EXPANSION, 10 to 20 in RECESSION,
        // 20 to 50 in DEPRESSION.
        const int base = c.climate == expansion ? 6 : c.climate == recession ? 10 : 20;
        const int range = c.climate == expansion ? 6 : c.climate == recession ? 11 : 31;
        // The draw is scripted as s less the base: s = 8 in EXPANSION is whole(2, 6).
        t.random.whole(c.drift - base, range);
    }

    Holding stored = h;
    driftRiskSizes(stored, t.state.economy, t.random);

    EXPECT_FLOAT_EQ(stored.upRate, c.expectedUp) << c.what;
    EXPECT_FLOAT_EQ(stored.downRate, c.expectedDown) << c.what;
    // Drift changes only the two sizes; the market value of 5,000 stays.
    EXPECT_FLOAT_EQ(stored.marketValue, 5000) << c.what;
    // In EQUILIBRIUM, in RECOVERY and for bonds the log stays empty, without even a reseed.
    EXPECT_EQ(t.random.log(), c.drift > 0 ? "Ru" : "") << c.what;
}

// The cases show the sizes cut to whole numbers. EXPANSION raises a rise by s % and lowers a fall
// by s %. RECESSION and DEPRESSION do the opposite. A rise in EXPANSION, or a fall in DEPRESSION,
// still below 22 is then multiplied by 1.77, so 10 x 1.5 = 15 becomes 26.55 and is kept as 26.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drift,
    ::testing::Values(
        // 10 x 1.08 = 10.8, below 22, so 10.8 x 1.77 = 19.116: 19; 20 x .92 = 18.4.
        DriftCase{"expansion boosts a small rise", "GROWTH STK", Category::StocksAndBonds,
                  expansion, 10, 20, 8, 19, 18},
        DriftCase{"expansion, no boost at 22 or more", "OIL", Category::OilAndGas, expansion, 30,
                  20, 6, 31, 18},
        DriftCase{"recession, least", "OIL", Category::OilAndGas, recession, 40, 10, 10, 36, 11},
        DriftCase{"recession, most", "GROWTH STK", Category::StocksAndBonds, recession, 40, 10, 20,
                  32, 12},
        // 10 x 1.2 = 12, boosted to 21.24; 40 x .8 = 32.
        DriftCase{"depression boosts a small fall", "OIL", Category::OilAndGas, depression, 40, 10,
                  20, 32, 21},
        DriftCase{"depression, most", "OIL", Category::OilAndGas, depression, 40, 10, 50, 20, 26},
        DriftCase{"depression, large fall not boosted", "OIL", Category::OilAndGas, depression, 40,
                  20, 20, 32, 24},
        DriftCase{"equilibrium", "OIL", Category::OilAndGas, equilibrium, 13, 17, 0, 13, 17},
        DriftCase{"recovery", "GROWTH STK", Category::StocksAndBonds, recovery, 13, 17, 0, 13, 17},
        DriftCase{"bond in expansion", "BONDS AA", Category::StocksAndBonds, expansion, 13, 17, 0,
                  13, 17},
        DriftCase{"bond in depression", "BONDS BB", Category::StocksAndBonds, depression, 13, 17, 0,
                  13, 17}),
    [](const ::testing::TestParamInfo<DriftCase>& c) { return test::caseName(c.param.what); });

}  // namespace
}  // namespace cap
