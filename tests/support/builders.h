#pragma once

#include <string>
#include <string_view>

#include "kernel/game_state.h"
#include "kernel/holding.h"
#include "kernel/offer.h"
#include "support/test_game.h"

namespace cap::test {

// The risk figures most tests give an investment whose risk they do not look at: a 30 % chance
// of a rise of 10 % and a 20 % chance of a fall of 5 %. Works for offers and holdings alike.
template <class Investment>
void giveUsualRisk(Investment& investment) {
    investment.upChance = 30;
    investment.upRate = 10;
    investment.downChance = 20;
    investment.downRate = 5;
}

// A real-estate offer at a place in its column (row); the loan is the price less the cash.
Offer estateOffer(int row, float price, float marketValue, float cash, float ncf, float rate,
                  float term);

// A security offer: its price is its market value and the cash it requires.
Offer securityOffer(Category category, int row, float price, float ncf);

// The row of a category's catalogue table that carries the name; 0 for a name it does not list.
int catalogueRowNamed(Category category, std::string_view name);

// A holding bought at its market value, with the usual risk figures; a name the catalogue lists
// brings its row along, as a purchase would.
Holding heldAtValue(std::string name, Category category, float value);

// The same with the share of its value a sale realises and the loan still owed on it.
Holding heldWithLoan(std::string name, Category category, float value, float liquidity, float debt);

// Puts the climate of econCode in force: its code, name and factor together.
void setClimate(GameState& state, int econCode);

// Stores the holding as the next one in the portfolio, leaving the totals alone (the year end
// rebuilds them from the holdings).
void listHolding(TestGame& t, const Holding& holding);

// The state's total for a category, looked up here rather than with the game's own lookup, so
// that a test can catch the game booking a holding in the wrong total.
float& totalFor(GameState& state, Category category);

// Stores the holding as the next one and books it as a purchase would: its category total,
// its debt and the net worth.
void ownHolding(TestGame& t, const Holding& holding);

// The three holdings the sale tests offer for sale, one of each category, owned as purchases:
// a CONDO of 100,000 with 60,000 owed (liquidity 90), BONDS AA of 20,000 (97) and OIL of
// 30,000 (80).
void ownCondoBondsAndOil(TestGame& t);

}  // namespace cap::test
