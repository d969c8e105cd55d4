#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace cap {

struct GameState;

// The kinds of investment; the numbers are the ones a holding stores.
enum class Category : int { RealEstate = 1, StocksAndBonds = 2, OilAndGas = 3 };

// The liquidities a holding gets at each year end, in percent of its market value: real estate
// rolls one of three, each as likely as the others; the others always get the same.
inline constexpr std::array<float, 3> realEstateLiquidities{94, 90, 85};
inline constexpr float stocksLiquidity = 97;
inline constexpr float oilGasLiquidity = 80;

// What the game knows of a kind of investment, apart from its catalogue: one row per category.
struct CategoryFacts {
    Category category;
    // Its name in full, as the page's screen reader says it.
    std::string_view name;
    // Its column of the status header's balance block: the label, and where its figure starts.
    std::string_view headerLabel;
    int labelColumn;
    int figureColumn;
    // The sale summary's line for the market value taken out of the category, up to its "$".
    std::string_view saleLabel;
    // Stocks, bonds and oil and gas carry no loan, and their rises and falls are spread over a
    // term rolled afresh each year (a property's over the term of its loan).
    bool stockLike;
    // The year-end liquidities: one is given as it is, more are rolled among.
    std::array<float, 3> liquidities;
    std::size_t liquidityCount;
    // The running total of the category's market values in the balances.
    float GameState::*total;
};

const CategoryFacts& factsOf(Category category);
// Every category, in the order of their numbers.
const std::array<CategoryFacts, 3>& allCategories();

inline bool isStockLike(Category category) {
    return factsOf(category).stockLike;
}

// The running total of a category's market values.
float& categoryTotal(GameState& state, Category category);
float categoryTotal(const GameState& state, Category category);

}  // namespace cap
