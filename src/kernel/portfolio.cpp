/*
 * Keeps the holdings in a vector with rows numbered from 1. add and replace pass each holding
 * through keptForm, so every number is rounded through its text form before it is stored.
 */
#include "kernel/portfolio.h"

#include <stdexcept>

#include "platform/number_text.h"

namespace cap {
namespace {

// Turns a row numbered from 1 into a vector index; 0, a negative row or one past the end throws
// std::out_of_range.
std::size_t indexOf(int row, int size) {
    if (row < 1 || row > size) throw std::out_of_range("no such holding in the portfolio");
    return static_cast<std::size_t>(row - 1);
}

// A holding as the portfolio keeps it: each number cut to 7 significant digits.
Holding keptForm(const Holding& h) {
    Holding k = h;
    // name, category and catalogueRow are copied as they are; only the float fields pass through
    // roundTripText.
    for (float* field :
         {&k.liquidity, &k.yearBought, &k.marketValue, &k.ncf, &k.pricePaid, &k.debt, &k.upChance,
          &k.upRate, &k.downChance, &k.downRate, &k.term, &k.interestRate, &k.downPayment})
        *field = roundTripText(*field);
    return k;
}

}  // namespace

const Holding& Portfolio::at(int row) const {
    return holdings_[indexOf(row, size())];
}

void Portfolio::add(const Holding& holding) {
    if (size() >= capacity) throw std::logic_error("the portfolio is full");
    holdings_.push_back(keptForm(holding));
}

void Portfolio::replace(int row, const Holding& holding) {
    holdings_[indexOf(row, size())] = keptForm(holding);
}

void Portfolio::remove(int row) {
    holdings_.erase(holdings_.begin() + static_cast<std::ptrdiff_t>(indexOf(row, size())));
}

}  // namespace cap
