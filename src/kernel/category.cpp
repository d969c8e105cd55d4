/*
 * Holds one fixed row of facts for each of the three investment categories and looks a row up by
 * its category number. The total field is a pointer to a GameState member, so categoryTotal() can
 * read or change a category's balance through the row.
 */
#include "kernel/category.h"

#include <stdexcept>

#include "kernel/game_state.h"

namespace cap {
namespace {

// Rows must stay in the order of the category numbers, since factsOf() uses the number minus one
// as the index. Only real estate has three liquidities to roll among; each other row has one, with
// its count 1 and the rest left zero.
const std::array<CategoryFacts, 3> facts{{
    {Category::RealEstate, "REAL ESTATE", "REAL ESTATE", 14, 15,
     "REAL ESTATE.........................$", false, realEstateLiquidities,
     realEstateLiquidities.size(), &GameState::realEstateValue},
    {Category::StocksAndBonds,
     "STOCKS AND BONDS",
     "STKS/BNDS    ",
     30,
     30,
     "STOCKS..............................$",
     true,
     {stocksLiquidity},
     1,
     &GameState::stocksValue},
    {Category::OilAndGas,
     "OIL AND GAS",
     "OIL/GAS",
     44,
     44,
     "OIL.................................$",
     true,
     {oilGasLiquidity},
     1,
     &GameState::oilGasValue},
}};

}  // namespace

// Example: StocksAndBonds, 2, reads index 1; any number outside 1 to 3 throws invalid_argument.
const CategoryFacts& factsOf(Category category) {
    const int i = static_cast<int>(category) - 1;
    if (i < 0 || i >= static_cast<int>(facts.size()))
        throw std::invalid_argument("no such category");
    return facts[static_cast<std::size_t>(i)];
}

const std::array<CategoryFacts, 3>& allCategories() {
    return facts;
}

float& categoryTotal(GameState& state, Category category) {
    return state.*factsOf(category).total;
}

float categoryTotal(const GameState& state, Category category) {
    return state.*factsOf(category).total;
}

}  // namespace cap
