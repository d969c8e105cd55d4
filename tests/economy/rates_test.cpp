/*
 * Checks the economy's rate arithmetic. rawPrimeRate picks a raw prime from the climate code, the
 * certainty band and a uniform draw. ratesFrom turns a raw prime and a spread into whole
 * hundredths, five-character texts, and rates read back from those texts. noiseFreeWholePart and
 * climateOf's names and factors are checked on their own.
 */
#include "subsystems/economy/rates.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "support/case_name.h"

namespace cap {
namespace {

// The money market's hundredths are the prime's less twice the spread and 100. Each text keeps its
// leading blank.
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

// Each rate must equal its text read back, so a digit cut from the text is gone from the rate too.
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
        // Names each case by its inputs, which differ in every listed case.
        std::ostringstream description;
        description << "prime " << c.param.rawPrime << " spread " << c.param.spread;
        return test::caseName(description.str());
    });

TEST(PrimeHundredths, EveryTwoDecimalPrimeGivesItsOwnHundredths) {
    // Most of these are held a hair below their decimal value (4.02 as 4.0199999); the player
    // reads 4.02, so the rate must not lose a hundredth.
    for (int hundredths = 400; hundredths <= 1700; ++hundredths) {
        // The quotient is worked in double and then rounded to the nearest float.
        const float prime = static_cast<float>(hundredths / 100.0);
        EXPECT_EQ(ratesFrom(prime, 1).primeHundredths, hundredths) << prime;
    }
}

TEST(PrimeHundredths, ARawPrimeIsCutDownToWholeHundredths) {
    // Cut, not rounded: 8.7699 gives 876, not 877.
    EXPECT_EQ(ratesFrom(8.7699f, 1).primeHundredths, 876);
    EXPECT_EQ(ratesFrom(13.4721f, 1).primeHundredths, 1347);
}

// 875.99 drops to 875, but 875.99999 counts as 876. Negative values go down, so -0.5 gives -1.
TEST(WholePart, DropsTheFractionButNotTheLastDigitNoise) {
    EXPECT_EQ(noiseFreeWholePart(19.116), 19);
    EXPECT_EQ(noiseFreeWholePart(875.99), 875);
    EXPECT_EQ(noiseFreeWholePart(875.99999), 876);
    EXPECT_EQ(noiseFreeWholePart(876.0), 876);
    EXPECT_EQ(noiseFreeWholePart(1234567.8), 1234567);
    EXPECT_EQ(noiseFreeWholePart(-0.5), -1);
    EXPECT_EQ(noiseFreeWholePart(0.0), 0);
}

struct BandCase {
    int econCode;
    float certainty;
    double u;
    float expected;
};

TEST(RawPrimeRate, FollowsTheClimateAndTheCertaintyBand) {
    const BandCase cases[] = {
        {1, 50, 0.0, 13.0f}, {1, 50, 0.5, 15.0f},  {1, 49, 0.0, 11.0f}, {1, 49, 0.5, 12.0f},
        {3, 50, 0.0, 8.5f},  {3, 99, 0.5, 9.25f},  {3, 49, 0.0, 7.0f},  {3, 1, 0.5, 7.75f},
        {5, 50, 0.0, 10.5f}, {5, 50, 0.5, 11.25f}, {5, 49, 0.0, 9.0f},  {5, 49, 0.5, 9.75f},
        {7, 50, 0.0, 5.5f},  {7, 50, 0.5, 6.25f},  {7, 49, 0.0, 4.0f},  {7, 49, 0.5, 4.75f},
        {9, 50, 0.0, 7.0f},  {9, 50, 0.5, 8.0f},   {9, 49, 0.0, 5.0f},  {9, 49, 0.5, 6.0f},
    };
    for (const BandCase& c : cases) {
        EXPECT_FLOAT_EQ(rawPrimeRate(c.econCode, c.certainty, c.u), c.expected)
            << "code " << c.econCode << " certainty " << c.certainty << " u " << c.u;
    }
}

// Only the odd codes from 1 to 9 are looked up here.
TEST(ClimateOf, NamesAndFactorsByCode) {
    struct {
        int code;
        std::string name;
        float factor;
    } const cases[] = {{1, "EXPANSION", 1.0f},
                       {3, "EQUILIBRIUM", 1.05f},
                       {5, "RECESSION", 1.1f},
                       {7, "DEPRESSION", 1.2f},
                       {9, "RECOVERY", 1.1f}};
    for (const auto& c : cases) {
        EXPECT_EQ(climateOf(c.code).name, c.name);
        EXPECT_FLOAT_EQ(climateOf(c.code).factor, c.factor);
    }
}

}  // namespace
}  // namespace cap
