#include "subsystems/market/valuation.h"

#include <cmath>
#include <cstdlib>

#include "kernel/offer.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "subsystems/market/catalogue.h"

namespace cap {
namespace {

// The prime rate as the decimal the player sees (" 8.8" is 8.8, not 8.8000002), so that rates
// and coupons built from it land on whole tenths and dollars where the decimal sum does.
double shownRate(float rate) {
    return std::strtod(numberToText(rate).c_str(), nullptr);
}

// Whole part of an amount whose exact value is a sum of decimals; the tolerance only absorbs
// binary rounding noise far below a cent.
double wholePart(double value) {
    return std::floor(value + 1e-9 * std::fmax(1.0, std::fabs(value)));
}

float whole(double value) {
    return static_cast<float>(std::floor(value));
}

// The class of a property this time: farm land takes the middle class or the low one.
PriceClass rolledPriceClass(const Offer& offer, bool farmLandInMiddle) {
    const PriceClass listed =
        catalogue().realEstate.at(static_cast<std::size_t>(offer.row - 1)).priceClass;
    if (listed != PriceClass::FarmLand) return listed;
    return farmLandInMiddle ? PriceClass::Middle : PriceClass::Low;
}

}  // namespace

void valueRealEstate(Random& random, int year, float primeRate, Offer& offer) {
    random.reseedFromClock();
    const bool farmLandInMiddle = rollBelow(random, 2) == 1;
    const double mid = 1000.0 * rollBelow(random, 150);
    const double low = 1000.0 * rollBelow(random, 70);
    const double top = 10000.0 * rollBelow(random, 75);
    double marketValue = 0;
    switch (rolledPriceClass(offer, farmLandInMiddle)) {
        case PriceClass::Low:
        case PriceClass::FarmLand:
            marketValue = low + 30000;
            break;
        case PriceClass::Middle:
            marketValue = mid + 100000;
            break;
        case PriceClass::Top:
            marketValue = top + 250000;
            break;
    }

    const int p = rollBelow(random, 100);
    int q = rollBelow(random, 100);
    if (q == 0) q = 1;
    const double delta = 1000.0 * std::floor(marketValue * q / 1000000.0);
    double price = marketValue;
    if (p >= 96) {
        price = marketValue + delta;
    } else if (p >= 86) {
        price = marketValue - delta;
    }
    offer.marketValue = static_cast<float>(marketValue);
    offer.price = static_cast<float>(price);

    random.reseedFromClock();
    int upChance = rollBelow(random, 66);
    if (upChance < 5) upChance = 5;
    offer.upChance = static_cast<float>(upChance);
    offer.downChance = whole(random.uniform() * (65 - upChance) + 5);
    offer.upRate = static_cast<float>(rollBelow(random, 91) + 5);
    offer.downRate = static_cast<float>(rollBelow(random, 91) + 5);

    random.reseedFromClock();
    constexpr int termSteps = (longestLoanTerm - shortestLoanTerm) / loanTermStep;
    constexpr int earlySteps = (longestLoanTerm - shortestEarlyLoanTerm) / loanTermStep;
    int t = rollBelow(random, termSteps + 1);
    // The first years offer only the long terms.
    if (year <= lastYearOfLongTerms) t = rollBelow(random, earlySteps + 1) + termSteps - earlySteps;
    offer.term = static_cast<float>(shortestLoanTerm + loanTermStep * t);

    // r runs from 1 to 99, so the roll adds up to just under the spread.
    int r = rollBelow(random, 100);
    if (r == 0) r = 1;
    constexpr double spreadPerRoll = loanRateSpreadPoints / 100.0;
    constexpr double marginTenths = loanRateMarginPoints * 10;
    const double prime = shownRate(primeRate);
    const double rate = wholePart((r * spreadPerRoll + prime) * 10 + marginTenths) * 0.1;
    offer.interestRate = roundTripText(static_cast<float>(rate));

    const int k = rollBelow(random, static_cast<int>(downPaymentPercents.size()));
    const double cashRequired = price * downPaymentPercents[static_cast<std::size_t>(k)] / 100.0;
    offer.loan = static_cast<float>(price - cashRequired);

    random.reseedFromClock();
    const int n = rollBelow(random, 100);
    double ncf = 0;
    if (n >= 25) {
        ncf = random.uniform() * cashRequired * 0.18;
    } else {
        ncf = -(random.uniform() * cashRequired * 0.05);
    }
    // A loss loses its fraction towards zero, like an income.
    offer.ncf = static_cast<float>(std::trunc(ncf));
    offer.cashRequired = whole(cashRequired);
}

void valueSecurity(Random& random, float primeRate, Offer& offer) {
    offer.loan = 0;
    const double marketValue = rollBelow(random, 49000) + 1000;
    offer.marketValue = static_cast<float>(marketValue);
    offer.price = offer.marketValue;
    offer.cashRequired = offer.price;

    // The roll is made for every row, the bonds included, which then pay their coupon instead.
    double ncf = random.uniform() * marketValue * 0.05;
    const double prime = shownRate(primeRate);
    const Security security = catalogue().security(offer.category, offer.row);
    if (security == Security::BondAA) {
        ncf = wholePart((prime - 0.1) * marketValue * 0.01);
    } else if (security == Security::BondBB) {
        ncf = wholePart((prime + 1) * marketValue * 0.01);
    }
    ncf = std::floor(ncf);
    // Small amounts pay no dividend or interest.
    offer.ncf = ncf < smallestPayment ? 0.0f : static_cast<float>(ncf);

    random.reseedFromClock();
    int upChance = rollBelow(random, 66);
    if (upChance == 0) upChance = 2;
    offer.upChance = static_cast<float>(upChance);
    offer.downChance = whole(random.uniform() * (65 - upChance) + 5);
    offer.upRate = static_cast<float>(rollBelow(random, 61) + 5);
    offer.downRate = static_cast<float>(rollBelow(random, 91) + 5);

    if (security == Security::BondBB) {
        offer.upChance = 10, offer.upRate = 5, offer.downChance = 15, offer.downRate = 20;
    } else if (security == Security::BondAA) {
        offer.upChance = 10, offer.upRate = 5, offer.downChance = 10, offer.downRate = 10;
    }
}

}  // namespace cap
