#pragma once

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

}  // namespace cap
