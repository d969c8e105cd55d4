#include "kernel/portfolio.h"

#include <stdexcept>

#include "platform/number_text.h"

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

}  // namespace cap
