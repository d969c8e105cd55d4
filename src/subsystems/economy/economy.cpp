/*
 * Rolls the next year's climate, certainty and rates, waits for a key on row 22, then stores the
 * net worth under year less one, for years 1 to lastYear only. Passing 500,000 switches the large
 * chart scale on, and nothing here switches it off.
 */
#include "subsystems/economy/economy.h"

#include "kernel/game.h"
#include "kernel/pauses.h"
#include "platform/random.h"
#include "subsystems/economy/rates.h"

namespace cap {
namespace {

constexpr float largeChartThreshold = 500000;

// A roll of 0 to 99 in which 0 counts as 1.
int percentRollAtLeastOne(Random& random) {
    const int d = rollBelow(random, 100);
    return d == 0 ? 1 : d;
}

void rollNewClimateAndRates(EconomyState& e, Random& random) {
    random.reseedFromClock();
    const int persistence = rollBelow(random, 100);
    // The old certainty guards the climate: with a certainty of 80, only rolls of 80 to 99 change
    // it, one chance in five.
    if (e.certainty <= static_cast<float>(persistence)) {
        random.reseedFromClock();
        e.econCode = changedClimateCode(e.econCode, random.uniform());
    }

    random.reseedFromClock();
    // Certainty runs from 1 to 99, and 1 is twice as likely as any other value because a roll of 0
    // counts as 1.
    e.certainty = static_cast<float>(percentRollAtLeastOne(random));

    const float rawPrime = rawPrimeRate(e.econCode, e.certainty, random.uniform());
    const int spread = percentRollAtLeastOne(random);
    Rates rates = ratesFrom(rawPrime, spread);
    e.primeText = std::move(rates.primeText);
    e.primeRate = rates.primeRate;
    e.moneyMarketText = std::move(rates.moneyMarketText);
    e.moneyMarketRate = rates.moneyMarketRate;
}

}  // namespace

void updateEconomy(Game& game) {
    GameState& s = game.state;
    rollNewClimateAndRates(s.economy, game.random);

    // Below the WIRENOTE, over the year end's waiting message.
    pauseForKeyAt(game, 22);

    s.completedYear = s.year - 1;
    if (s.completedYear >= 1 && s.completedYear <= lastYear)
        s.netWorthHistory[static_cast<std::size_t>(s.completedYear)] = s.netWorth;
    if (s.netWorth > largeChartThreshold) s.largeChartScale = true;
}

}  // namespace cap
