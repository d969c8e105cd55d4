/*
 * Turns a bought offer into a portfolio holding, and rolls the liquidity a holding's category
 * gives it at a year end.
 */
#include "subsystems/market/ledger.h"

#include "kernel/offer.h"
#include "platform/random.h"

namespace cap {

Holding boughtHolding(const Offer& offer, int year) {
    Holding h;
    h.name = offer.name;
    h.yearBought = static_cast<float>(year);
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
    // The offer's percent becomes a fraction here: 12 becomes 0.12.
    h.interestRate = offer.interestRate / 100.0f;
    h.downPayment = offer.cashRequired;
    h.liquidity = purchaseLiquidity;
    return h;
}

float rollYearEndLiquidity(Category category, Random& random) {
    const CategoryFacts& facts = factsOf(category);
    if (facts.liquidityCount == 1) return facts.liquidities[0];
    random.reseedFromClock();
    // A roll from 0 to their count, rolled again while 0, picks each of them alike.
    int d = 0;
    // With three liquidities the roll runs from 0 to 3 and a 0 is rolled again, so indexes 0, 1
    // and 2 come up alike; a category with a single liquidity returns before any reseed.
    while (d == 0)
        d = rollBelow(random, static_cast<int>(facts.liquidityCount) + 1);
    return facts.liquidities[static_cast<std::size_t>(d - 1)];
}

}  // namespace cap
