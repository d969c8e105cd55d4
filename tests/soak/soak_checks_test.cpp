// The soak's own checks, shown to catch what they are there for: a soak that cannot fail would
// pass whatever the game did.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "kernel/game.h"
#include "soak_support.h"
#include "subsystems/reports/score_file.h"
#include "support/test_game.h"

namespace cap::soak {
namespace {

// A year end as the accounting leaves it: two holdings, the totals their sums.
void settle(test::TestGame& t) {
    // Real estate 123456.7 plus stock 20411.5, minus debt 98000, plus cash -4321.25 gives a net
    // worth of 41546.95, so both checks start from an account with no fault.
    Holding house;
    house.name = "HOUSE";
    house.category = Category::RealEstate;
    house.marketValue = 123456.7f;
    house.debt = 98000;
    Holding stock;
    stock.name = "IBM";
    stock.category = Category::StocksAndBonds;
    stock.marketValue = 20411.5f;
    t.game.portfolio.add(house);
    t.game.portfolio.add(stock);
    // The state totals are set by hand to the holdings' sums, since adding holdings here does not
    // update them.
    GameState& s = t.state;
    s.realEstateValue = 123456.7f;
    s.stocksValue = 20411.5f;
    s.oilGasValue = 0;
    s.debt = 98000;
    s.cash = -4321.25f;
    s.netWorth = s.cash + s.realEstateValue + s.stocksValue - s.debt + s.oilGasValue;
}

// One way to spoil a settled account, and the text the combined report must contain.
struct AccountFault {
    const char* label;
    std::function<void(test::TestGame&)> spoil;
    const char* named;  // the field the report must name
};

// Lets gtest print a case by its label and expected name instead of its raw bytes.
void PrintTo(const AccountFault& c, std::ostream* os) {
    *os << c.label << ": names " << c.named;
}

class YearEndCheck : public ::testing::TestWithParam<AccountFault> {};

// Both checks must pass before the spoil, so any report afterwards comes from the spoil alone. The
// two reports are joined because some faults are sums and others are non-finite numbers.
TEST_P(YearEndCheck, NamesTheFieldThatNoLongerAddsUp) {
    test::TestGame t;
    settle(t);
    ASSERT_EQ(checkYearEnd(t.game, 0, 0), "");
    ASSERT_EQ(checkFinite(t.game), "");

    GetParam().spoil(t);

    const std::string report = checkYearEnd(t.game, 0, 0) + checkFinite(t.game);
    EXPECT_NE(report.find(GetParam().named), std::string::npos) << report;
}

const AccountFault accountFaults[] = {
    AccountFault{"netWorthOffByTenDollars", [](test::TestGame& g) { g.state.netWorth += 10; },
                 "netWorth"},
    AccountFault{"aTotalWithoutAHolding",
                 [](test::TestGame& g) {
                     // Net worth moves with the total, so it still balances; only the oil and gas
                     // sum over the holdings, which is zero, disagrees.
                     g.state.oilGasValue = 7544;
                     g.state.netWorth += 7544;
                 },
                 "oilGasValue"},
    AccountFault{"aDebtNoHoldingCarries",
                 [](test::TestGame& g) {
                     // The same for debt: net worth still balances, but the holdings' debt sum
                     // stays 98000.
                     g.state.debt += 500;
                     g.state.netWorth -= 500;
                 },
                 "debt"},
    AccountFault{"aHoldingLeftOutOfItsTotal",
                 [](test::TestGame& g) {
                     // Row 2 is the stock; adding a copy doubles the stock sum to 40823 while
                     // stocksValue stays 20411.5.
                     const Holding extra = g.game.portfolio.at(2);
                     g.game.portfolio.add(extra);
                 },
                 "stocksValue"},
    AccountFault{"tooManyHoldings",
                 [](test::TestGame& g) {
                     // Pads the portfolio to 61 holdings, one past the 60 at which checkYearEnd
                     // stops and reports only the count.
                     const Holding extra = g.game.portfolio.at(2);
                     while (g.game.portfolio.size() < 61)
                         g.game.portfolio.add(extra);
                 },
                 "61 holdings"},
    AccountFault{"aNaNInTheHistory",
                 [](test::TestGame& g) {
                     g.state.netWorthHistory[7] = std::numeric_limits<float>::quiet_NaN();
                 },
                 "netWorthHistory[7]"},
    AccountFault{"anInfiniteOffer",
                 [](test::TestGame& g) {
                     g.game.yearOffers.at(3).ncf = std::numeric_limits<float>::infinity();
                 },
                 "offers[3].ncf"}};

// Names each instance after its label.
INSTANTIATE_TEST_SUITE_P(Faults, YearEndCheck, ::testing::ValuesIn(accountFaults),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(YearEndCheck, AcceptsTheRoundingOfTheLedgerAndOfSinglePrecision) {
    test::TestGame t;
    settle(t);
    // Eight digits in the total, seven kept in the row: half a unit of the seventh digit apart.
    Holding big = t.game.portfolio.at(1);
    // 12345678 is exact in a float. The holdings' magnitude of about 12.46 million gives
    // checkYearEnd a tolerance near 9.7 dollars.
    big.marketValue = 12345678;
    t.game.portfolio.replace(1, big);
    t.state.realEstateValue = 12345678;
    // Oil and gas is zero, so it is left out of the sum.
    t.state.netWorth = t.state.cash + t.state.realEstateValue + t.state.stocksValue - t.state.debt;

    EXPECT_EQ(checkYearEnd(t.game, 0, 0), "");
}

// Without holdings every sum is zero, so the allowance is one dollar per sale plus the largest
// amount's rounding.
TEST(YearEndCheck, WithoutHoldingsAllowsWhatTheSalesLeftBehind) {
    test::TestGame t;
    t.game.portfolio = Portfolio{};
    t.state.stocksValue = -5;  // the fractions of five sales, cut off by the header
    t.state.netWorth = t.state.cash - 5;

    // With 20000 and 5 sales the tolerance is 2 + 5 + 20000 × 5.6e-7 ≈ 7.01, which covers -5; with
    // 1 sale it is about 3.01, which does not.
    EXPECT_EQ(checkYearEnd(t.game, 20000, 5), "");
    EXPECT_NE(checkYearEnd(t.game, 20000, 1), "");
    // The rounding of a large holding's value, sold whole.
    t.state.stocksValue = 8;
    t.state.netWorth = t.state.cash + 8;
    // 2 + 1 + 12345678 × 5.6e-7 ≈ 9.91, which covers the 8 left behind.
    EXPECT_EQ(checkYearEnd(t.game, 12345678, 1), "");
}

class ScoreFileCheck : public ::testing::Test {
  protected:
    // Overwrites the test game's score file with the image's raw bytes, bypassing saveScore.
    void write(const ScoreImage& image) {
        std::ofstream out(t.scoresPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.bytes.data()),
                  static_cast<std::streamsize>(image.bytes.size()));
    }
    test::TestGame t;
};

// A missing file must pass, and so must the table after two saves, the second ranking above the
// first.
TEST_F(ScoreFileCheck, AcceptsAMissingFileAndATableTheGameWrote) {
    EXPECT_EQ(checkScoreFile(t.scoresPath), "");
    ASSERT_EQ(saveScore(t.scoresPath, 812345, "SP "), SaveOutcome::Saved);
    ASSERT_EQ(saveScore(t.scoresPath, 1500000, "AB "), SaveOutcome::Saved);
    EXPECT_EQ(checkScoreFile(t.scoresPath), "");
}

TEST_F(ScoreFileCheck, RefusesScoresOutOfOrderOrNotWholeOrNegative) {
    // Each pair breaks one rule: 200 after 100 is out of order, 100.5 is not whole, and -3 is
    // negative.
    const std::pair<float, float> firstTwo[] = {{100, 200}, {100.5f, 50}, {-3, 0}};
    for (const auto& [first, second] : firstTwo) {
        ScoreImage image;
        image.write(1, HighScoreRecord::entry(first, "AAA"));
        image.write(2, HighScoreRecord::entry(second, "BBB"));
        for (int r = 3; r <= scoreTableLength; ++r)
            image.write(r, HighScoreRecord{});
        write(image);
        EXPECT_NE(checkScoreFile(t.scoresPath), "") << first << " then " << second;
    }
}

// Only one record is written, so the file holds fewer than ten records.
TEST_F(ScoreFileCheck, RefusesATableCutShort) {
    ScoreImage image;
    image.write(1, HighScoreRecord::entry(5000, "AAA"));
    write(image);
    EXPECT_NE(checkScoreFile(t.scoresPath), "");
}

// The first look sets the baseline. The write at (26, 1) lies outside the screen, so the next look
// must throw.
TEST(GameWatcher, StopsAtAWriteOutsideTheScreen) {
    test::TestGame t;
    GameWatcher watcher;
    watcher.attach(t.game, t.scoresPath);
    watcher.look();
    t.screen.write(26, 1, "X");
    EXPECT_THROW(watcher.look(), SoakFault);
}

// The first look records year 1. The error in net worth goes unchecked until the year moves to 2.
TEST(GameWatcher, ChecksTheAccountWhenTheYearHasMovedOn) {
    test::TestGame t;
    GameWatcher watcher;
    watcher.attach(t.game, t.scoresPath);
    watcher.look();
    settle(t);
    t.state.netWorth += 100;
    watcher.look();  // still the same year: nothing to check
    t.state.year = 2;
    EXPECT_THROW(watcher.look(), SoakFault);
}

}  // namespace
}  // namespace cap::soak
