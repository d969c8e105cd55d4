#include "subsystems/market/ledger.h"

#include <stdexcept>

#include "kernel/game.h"
#include "kernel/offer.h"
#include "kernel/portfolio.h"
#include "platform/random.h"

namespace cap {

void appendHolding(Game& game, const Offer& offer) {
    GameState& s = game.state;
    if (s.holdingCount >= Portfolio::capacity) throw std::logic_error("portfolio is full");
    s.holdingCount += 1;
    Holding h;
    h.name = offer.name;
    h.yearBought = static_cast<float>(s.year);
    h.marketValue = offer.marketValue;
    h.ncf = offer.ncf;
    h.category = offer.category;
    h.catalogueRow = offer.row;
    h.pricePaid = offer.price;
    h.upChance = offer.upChance;
    h.upRate = offer.upRate;
    h.downChance = offer.downChance;
    h.downRate = offer.downRate;
    h.term = offer.term;
    h.debt = offer.loan;
    h.interestRate = offer.interestRate / 100.0f;
    h.downPayment = offer.cashRequired;
    h.liquidity = purchaseLiquidity;
    game.portfolio.store(s.holdingCount, h);
}

void removeHolding(Game& game, int row) {
    GameState& s = game.state;
    const int count = s.holdingCount;
    if (row < 1 || row > count) throw std::out_of_range("no such holding to remove");
    for (int j = row + 1; j <= count; ++j)
        game.portfolio.store(j - 1, game.portfolio.load(j));
    s.holdingCount = count - 1;
}

float rollYearEndLiquidity(Category category, Random& random) {
    const CategoryFacts& facts = factsOf(category);
    if (facts.liquidityCount == 1) return facts.liquidities[0];
    random.reseedFromClock();
    // A roll from 0 to their count, rolled again while 0, picks each of them alike.
    int d = 0;
    while (d == 0)
        d = rollBelow(random, static_cast<int>(facts.liquidityCount) + 1);
    return facts.liquidities[static_cast<std::size_t>(d - 1)];
}

}  // namespace cap
