#include "subsystems/accounting/revaluation.h"

#include "kernel/game_state.h"
#include "platform/random.h"
#include "subsystems/economy/rates.h"
#include "subsystems/market/catalogue.h"

namespace cap {
namespace {

// Rises and falls are tilted by the climate: a fall is multiplied by its factor, a rise by
// this figure less the factor.
constexpr double riseTilt = 2.2;
// A drifted size below this is boosted, so that a small rate can still grow into a real risk.
constexpr double driftBoostBelow = 22;
constexpr double driftBoost = 1.77;

// Bonds follow the prime rate instead of chance, and their risk sizes never drift.
bool isBond(const Holding& h) {
    return catalogue().isBond(h.category, h.catalogueRow);
}

}  // namespace

void revalueHolding(Holding& h, const EconomyState& e, Random& random) {
    random.reseedFromClock();
    const int d = rollBelow(random, 100);

    if (isBond(h)) {
        // The coupon less what the money would earn at prime; written without dividing by the
        // price, which is the same value and never divides by zero.
        h.marketValue = static_cast<float>(static_cast<double>(h.pricePaid) + h.ncf -
                                           static_cast<double>(h.pricePaid) * e.primeRate / 100);
        return;
    }
    if (isStockLike(h.category))
        h.term = static_cast<float>(1 + rollBelow(random, longestYearlySpread));

    const double value = h.marketValue;
    const double factor = climateOf(e.econCode).factor;
    if (static_cast<float>(d) < h.downChance) {
        h.marketValue = static_cast<float>(value - value * h.downRate / (h.term * 100.0) * factor);
    } else if (static_cast<float>(d) >= 100 - h.upChance) {
        h.marketValue = static_cast<float>(
            noiseFreeWholePart(value + value * h.upRate * (riseTilt - factor) / h.term / 100.0));
    }
}

void driftRiskSizes(Holding& h, const EconomyState& e, Random& random) {
    if (!isStockLike(h.category) || isBond(h)) return;

    enum class Drift { Expansion, Recession, Depression };
    Drift drift = Drift::Expansion;
    int base = 0;
    int range = 0;
    switch (climateOf(e.econCode).phase) {
        case ClimatePhase::Expansion:
            drift = Drift::Expansion, base = 6, range = 6;
            break;
        case ClimatePhase::Recession:
            drift = Drift::Recession, base = 10, range = 11;
            break;
        case ClimatePhase::Depression:
            drift = Drift::Depression, base = 20, range = 31;
            break;
        case ClimatePhase::Equilibrium:
        case ClimatePhase::Recovery:
            return;  // these leave the sizes alone
    }

    random.reseedFromClock();
    const double s = (base + rollBelow(random, range)) / 100.0;

    double up = h.upRate;
    double down = h.downRate;
    switch (drift) {
        case Drift::Expansion:
            down *= 1 - s;
            up *= 1 + s;
            if (up < driftBoostBelow) up *= driftBoost;
            break;
        case Drift::Recession:
            up *= 1 - s;
            down *= 1 + s;
            break;
        case Drift::Depression:
            down *= 1 + s;
            if (down < driftBoostBelow) down *= driftBoost;
            up *= 1 - s;
            break;
    }
    h.upRate = static_cast<float>(noiseFreeWholePart(up));
    h.downRate = static_cast<float>(noiseFreeWholePart(down));
}

}  // namespace cap
