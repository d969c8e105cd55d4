#include "subsystems/economy/rates.h"

#include <cmath>

#include "platform/number_text.h"

namespace cap {
namespace {

// Relative size of the last-digit noise of a single-precision number.
constexpr double singlePrecisionNoise = 1e-7;

// The rates are shown in at most five characters, blank included.
constexpr std::size_t rateTextLength = 5;

std::string rateText(int hundredths) {
    return numberToText(static_cast<float>(hundredths) / 100.0f).substr(0, rateTextLength);
}

}  // namespace

double noiseFreeWholePart(double value) {
    const double above = std::ceil(value);
    if (above != value && above - value <= std::fabs(value) * singlePrecisionNoise) return above;
    return std::floor(value);
}

int changedClimateCode(int econCode, double u) {
    if (u <= 0.5) {
        const int back = econCode - 2;
        return back < 1 ? 3 : back;
    }
    const int forward = econCode + 2;
    return forward > 9 ? 1 : forward;
}

float rawPrimeRate(int econCode, float certainty, double u) {
    struct Band {
        double base;
        double width;
    };
    struct Row {
        Band upper;  // certainty 50 or more
        Band lower;
    };
    // By climate, in the order of the codes 1, 3, 5, 7, 9.
    static constexpr Row rows[] = {
        {{13.0, 4.0}, {11.0, 2.0}},  // EXPANSION
        {{8.5, 1.5}, {7.0, 1.5}},    // EQUILIBRIUM
        {{10.5, 1.5}, {9.0, 1.5}},   // RECESSION
        {{5.5, 1.5}, {4.0, 1.5}},    // DEPRESSION
        {{7.0, 2.0}, {5.0, 2.0}},    // RECOVERY
    };
    int index = (econCode - 1) / 2;
    if (index < 0) index = 0;
    if (index > 4) index = 4;
    const Band band = certainty >= 50 ? rows[index].upper : rows[index].lower;
    return static_cast<float>(band.base + band.width * u);
}

Rates ratesFrom(float rawPrime, int spread) {
    Rates rates;
    // In double, with the noise allowance of noiseFreeWholePart, so that a prime of 4.02, held as
    // 4.0199999, still gives 402 hundredths, as the rate the player reads would.
    rates.primeHundredths =
        static_cast<int>(noiseFreeWholePart(100.0 * static_cast<double>(rawPrime)));
    rates.primeText = rateText(rates.primeHundredths);
    rates.primeRate = textToNumber(rates.primeText);
    rates.moneyMarketText = rateText(rates.primeHundredths - 2 * spread - 100);
    rates.moneyMarketRate = textToNumber(rates.moneyMarketText);
    return rates;
}

}  // namespace cap
