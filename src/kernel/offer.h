#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kernel/category.h"

namespace cap {

// One of the year's three opportunities: its catalogue row and the values it was given.
struct Offer {
    Category category = Category::RealEstate;
    int row = 0;  // catalogue row, 1 to 10
    std::string name;
    float price = 0;
    float marketValue = 0;
    float cashRequired = 0;
    float loan = 0;
    float ncf = 0;
    float interestRate = 0;  // percent
    float term = 0;          // years
    float upChance = 0;
    float upRate = 0;
    float downChance = 0;
    float downRate = 0;
    int year = 0;
};

// The cash an offer takes at purchase: one bought with a loan its down payment, anything else
// its price.
inline float costOf(const Offer& offer) {
    return isStockLike(offer.category) ? offer.price : offer.cashRequired;
}

// The year menu's three offers and which of them were bought: rolled at the year's first menu
// and kept through its reviews. The cycle starts a fresh one every year.
struct YearOffers {
    std::array<Offer, 3> offers{};
    std::array<bool, 3> bought{};
    bool rolled = false;

    // Menu positions run from 1 to 3.
    Offer& at(int position) { return offers.at(static_cast<std::size_t>(position - 1)); }
    const Offer& at(int position) const {
        return offers.at(static_cast<std::size_t>(position - 1));
    }
    bool isBought(int position) const { return bought.at(static_cast<std::size_t>(position - 1)); }
    bool allBought() const { return bought[0] && bought[1] && bought[2]; }
};

}  // namespace cap
