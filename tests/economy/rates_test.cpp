#include "subsystems/economy/rates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "support/case_name.h"

namespace cap {
namespace {

struct RateCase {
    float rawPrime;
    int spread;
    const char* primeText;
    float primeRate;
    const char* moneyMarketText;
    float moneyMarketRate;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "prime " << c.rawPrime << " spread " << c.spread << " -> \"" << c.primeText << "\", \""
        << c.moneyMarketText << "\"";
}

class RatesFromRawPrime : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatesFromRawPrime, CutsBothRatesToFiveCharactersAndReadsThemBack) {
    const RateCase& c = GetParam();
    const Rates rates = ratesFrom(c.rawPrime, c.spread);
    EXPECT_EQ(rates.primeText, c.primeText);
    EXPECT_FLOAT_EQ(rates.primeRate, c.primeRate);
    EXPECT_EQ(rates.moneyMarketText, c.moneyMarketText);
    EXPECT_FLOAT_EQ(rates.moneyMarketRate, c.moneyMarketRate);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, RatesFromRawPrime,
    ::testing::Values(
        // 1347 hundredths; the money market (1347 - 2 - 100) / 100 = 12.45 is cut, not rounded.
        RateCase{13.4721f, 1, " 13.4", 13.4f, " 12.4", 12.4f},
        // Below 10 two decimals survive the cut: 876 hundredths, (876 - 198 - 100) / 100.
        RateCase{8.7634f, 99, " 8.76", 8.76f, " 5.78", 5.78f},
        // Trailing zeros vanish from the text.
        RateCase{9.5f, 50, " 9.5", 9.5f, " 7.5", 7.5f}, RateCase{9.0f, 50, " 9", 9.0f, " 7", 7.0f},
        // The highest prime: 16.99 is cut to 16.9; the money market keeps its two decimals.
        RateCase{16.999f, 1, " 16.9", 16.9f, " 15.9", 15.9f},
        // The lowest: 4 less the widest spread.
        RateCase{4.0f, 99, " 4", 4.0f, " 1.02", 1.02f}),
    [](const ::testing::TestParamInfo<RateCase>& c) {
        std::ostringstream description;
        description << "prime " << c.param.rawPrime << " spread " << c.param.spread;
        return test::caseName(description.str());
    });

TEST(PrimeHundredths, EveryTwoDecimalPrimeGivesItsOwnHundredths) {
    // Most of these are held a hair below their decimal value (4.02 as 4.0199999); the player
    // reads 4.02, so the rate must not lose a hundredth.
    for (int hundredths = 400; hundredths <= 1700; ++hundredths) {
        const float prime = static_cast<float>(hundredths / 100.0);
        EXPECT_EQ(ratesFrom(prime, 1).primeHundredths, hundredths) << prime;
    }
}

TEST(PrimeHundredths, ARawPrimeIsCutDownToWholeHundredths) {
    EXPECT_EQ(ratesFrom(8.7699f, 1).primeHundredths, 876);
    EXPECT_EQ(ratesFrom(13.4721f, 1).primeHundredths, 1347);
}

TEST(WholePart, DropsTheFractionButNotTheLastDigitNoise) {
    EXPECT_EQ(noiseFreeWholePart(19.116), 19);
    EXPECT_EQ(noiseFreeWholePart(875.99), 875);
    EXPECT_EQ(noiseFreeWholePart(875.99999), 876);
    EXPECT_EQ(noiseFreeWholePart(876.0), 876);
    EXPECT_EQ(noiseFreeWholePart(1234567.8), 1234567);
    EXPECT_EQ(noiseFreeWholePart(-0.5), -1);
    EXPECT_EQ(noiseFreeWholePart(0.0), 0);
}

constexpr int climateCodes[] = {1, 3, 5, 7, 9};
constexpr double draws[] = {0.0, 0.25, 0.5, 0.75, 0.999};

TEST(RawPrimeRate, CertaintyPicksTheUpperOrLowerHalfOfTheClimatesRange) {
    for (const int code : climateCodes) {
        SCOPED_TRACE(climateOf(code).name);
        // The two bands meet: the lower ends where the upper begins.
        EXPECT_FLOAT_EQ(rawPrimeRate(code, 49, 1.0), rawPrimeRate(code, 50, 0.0));
        for (const float certainty : {1.0f, 49.0f, 50.0f, 99.0f}) {
            for (std::size_t i = 1; i < std::size(draws); ++i)
                EXPECT_GT(rawPrimeRate(code, certainty, draws[i]),
                          rawPrimeRate(code, certainty, draws[i - 1]))
                    << "certainty " << certainty << " u " << draws[i];
        }
        for (const double u : draws)
            EXPECT_GT(rawPrimeRate(code, 50, u), rawPrimeRate(code, 49, u)) << u;
    }
}

TEST(RawPrimeRate, ABoomMakesMoneyDearestAndADepressionCheapest) {
    const int expansion = 1, depression = 7;
    for (const float certainty : {49.0f, 50.0f}) {
        for (const double u : draws) {
            for (const int code : climateCodes) {
                SCOPED_TRACE(std::string(climateOf(code).name) + " u " + std::to_string(u));
                EXPECT_GE(rawPrimeRate(expansion, certainty, u), rawPrimeRate(code, certainty, u));
                EXPECT_LE(rawPrimeRate(depression, certainty, u), rawPrimeRate(code, certainty, u));
            }
        }
    }
}

TEST(ClimateOf, EachCodeOfTheCycleNamesItsOwnPhaseAndHardTimesMoveMarketsMore) {
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        const Climate c = climateOf(climateCodes[i]);
        EXPECT_EQ(static_cast<int>(c.phase), i) << c.name;
        names.insert(c.name);
        EXPECT_GE(c.factor, 1.0f) << c.name;
        EXPECT_LE(c.factor, climateOf(7).factor) << c.name;  // the depression's is the largest
    }
    EXPECT_EQ(names.size(), 5u);
    // The cycle moves by two codes, so the even codes between are never stored.
    for (const int code : climateCodes)
        for (const double u : {0.25, 0.75})
            EXPECT_EQ(changedClimateCode(code, u) % 2, 1) << code << " " << u;
}

}  // namespace
}  // namespace cap
