/*
 * Keeps holdings as numbered text rows. store writes a holding's numbers as text in a fixed field
 * order and load parses them back in the same order, so the two must change together.
 * appendHolding and removeHolding keep the game state's holdingCount in step with the rows.
 */
#include "market/portfolio.h"

#include <stdexcept>

#include "app/game.h"
#include "console/number_text.h"
#include "console/random.h"

namespace cap {
namespace {

void checkRow(int row) {
    if (row < 1 || row > Portfolio::capacity) throw std::out_of_range("portfolio row out of range");
}

}  // namespace

Holding Portfolio::load(int row) const {
    checkRow(row);
    const Row& r = rows_[static_cast<std::size_t>(row)];
    auto number = [&r](std::size_t i) { return textToNumber(r.numbers[i]); };
    Holding h;
    h.name = r.name;
    h.liquidity = number(0);
    h.yearBought = number(1);
    h.marketValue = number(2);
    h.ncf = number(3);
    // Field 4 holds the category's integer value and field 14 the catalogue row; both are stored
    // as numbers and cast back here.
    h.category = static_cast<Category>(static_cast<int>(number(4)));
    h.pricePaid = number(5);
    h.debt = number(6);
    h.upChance = number(7);
    h.upRate = number(8);
    h.downChance = number(9);
    h.downRate = number(10);
    h.term = number(11);
    h.interestRate = number(12);
    h.downPayment = number(13);
    h.catalogueRow = static_cast<int>(number(14));
    return h;
}

void Portfolio::store(int row, const Holding& h) {
    checkRow(row);
    Row& r = rows_[static_cast<std::size_t>(row)];
    r.name = h.name;
    r.numbers = {numberToText(h.liquidity),
                 numberToText(h.yearBought),
                 numberToText(h.marketValue),
                 numberToText(h.ncf),
                 numberToText(static_cast<float>(static_cast<int>(h.category))),
                 numberToText(h.pricePaid),
                 numberToText(h.debt),
                 numberToText(h.upChance),
                 numberToText(h.upRate),
                 numberToText(h.downChance),
                 numberToText(h.downRate),
                 numberToText(h.term),
                 numberToText(h.interestRate),
                 numberToText(h.downPayment),
                 numberToText(static_cast<float>(h.catalogueRow))};
}

void appendHolding(Game& game, const Offer& offer) {
    GameState& s = game.state;
    if (s.holdingCount >= Portfolio::capacity) throw std::logic_error("portfolio is full");
    // The count is raised first, so the new holding goes to row holdingCount: with 4 holdings it
    // lands on row 5.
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
    // The offer's percent becomes a fraction: 11.8 is stored as .118.
    h.interestRate = offer.interestRate / 100.0f;
    h.downPayment = offer.cashRequired;
    h.liquidity = 93;
    game.portfolio.store(s.holdingCount, h);
}

void removeHolding(Game& game, int row) {
    GameState& s = game.state;
    const int count = s.holdingCount;
    if (row < 1 || row > count) throw std::out_of_range("no such holding to remove");
    // Copies each row after the removed one down by one, in ascending order, so no row is
    // overwritten before it is read: with 5 holdings and row 2 removed, rows 3, 4 and 5 move to 2,
    // 3 and 4.
    for (int j = row + 1; j <= count; ++j)
        game.portfolio.store(j - 1, game.portfolio.load(j));
    s.holdingCount = count - 1;
}

float drawRealEstateLiquidity(Random& random) {
    random.reseedFromClock();
    int d = 0;
    // A draw of 0 is repeated; after that, 1 gives 94, 2 gives 90 and any other value gives 85.
    while (d == 0)
        d = wholeDraw(random, 4);
    return d == 1 ? 94.0f : (d == 2 ? 90.0f : 85.0f);
}

}  // namespace cap
