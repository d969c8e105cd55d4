/*
 * Builds offers and holdings with chosen figures for tests, and books holdings into a TestGame.
 * ownHolding builds on listHolding: it adds the holding's value to its category total and its debt
 * to the state's debt, then works out net worth again from cash, the three totals and debt.
 */
#include "support/builders.h"

#include <utility>

#include "subsystems/economy/rates.h"
#include "subsystems/market/catalogue.h"

namespace cap::test {

Offer estateOffer(int row, float price, float marketValue, float cash, float ncf, float rate,
                  float term) {
    Offer o;
    o.category = Category::RealEstate;
    o.row = row;
    o.price = price;
    o.marketValue = marketValue;
    o.cashRequired = cash;
    // Example: a price of 100,000 with 5,000 cash gives a loan of 95,000.
    o.loan = price - cash;
    o.ncf = ncf;
    o.interestRate = rate;
    o.term = term;
    return o;
}

Offer securityOffer(Category category, int row, float price, float ncf) {
    Offer o;
    o.category = category;
    o.row = row;
    o.price = price;
    o.marketValue = price;
    o.cashRequired = price;
    o.ncf = ncf;
    return o;
}

int catalogueRowNamed(Category category, std::string_view name) {
    // Only rows 1 to 10 are searched, and the first match wins.
    for (int row = 1; row <= 10; ++row)
        if (catalogue().name(category, row) == name) return row;
    return 0;
}

Holding heldAtValue(std::string name, Category category, float value) {
    Holding h;
    h.catalogueRow = catalogueRowNamed(category, name);
    h.name = std::move(name);
    h.category = category;
    h.marketValue = value;
    h.pricePaid = value;
    giveUsualRisk(h);
    return h;
}

Holding heldWithLoan(std::string name, Category category, float value, float liquidity,
                     float debt) {
    // Starts from heldAtValue, so the price paid equals the value and the usual risk figures
    // apply.
    Holding h = heldAtValue(std::move(name), category, value);
    h.liquidity = liquidity;
    h.debt = debt;
    return h;
}

void setClimate(GameState& state, int econCode) {
    state.economy.econCode = econCode;
}

float& totalFor(GameState& state, Category category) {
    if (category == Category::RealEstate) return state.realEstateValue;
    if (category == Category::StocksAndBonds) return state.stocksValue;
    // Any category other than RealEstate or StocksAndBonds is booked in the oil and gas total.
    return state.oilGasValue;
}

void listHolding(TestGame& t, const Holding& holding) {
    t.game.portfolio.add(holding);
}

void ownHolding(TestGame& t, const Holding& holding) {
    listHolding(t, holding);
    GameState& s = t.state;
    totalFor(s, holding.category) += holding.marketValue;
    s.debt += holding.debt;
    // Net worth is rebuilt from the totals on every call, not adjusted by the holding alone.
    s.netWorth = s.cash + s.realEstateValue + s.stocksValue + s.oilGasValue - s.debt;
}

// With cash 0, the totals come to 100,000, 20,000 and 30,000 against 60,000 debt, so net worth is
// 90,000.
void ownCondoBondsAndOil(TestGame& t) {
    ownHolding(t, heldWithLoan("CONDO", Category::RealEstate, 100000, 90, 60000));
    ownHolding(t, heldWithLoan("BONDS AA", Category::StocksAndBonds, 20000, 97, 0));
    ownHolding(t, heldWithLoan("OIL", Category::OilAndGas, 30000, 80, 0));
}

}  // namespace cap::test
