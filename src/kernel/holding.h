#pragma once

#include <string>

#include "kernel/offer.h"

namespace cap {

// One owned investment, in numeric form: the working holding of the year end, the listing and
// the sale.
struct Holding {
    float liquidity = 0;  // percent of the market value a sale realises
    std::string name;
    float yearBought = 0;
    float marketValue = 0;
    float ncf = 0;
    Category category = Category::RealEstate;
    int catalogueRow = 0;  // the row of its category's table it was bought from; 0 if unknown
    float pricePaid = 0;
    float debt = 0;
    float upChance = 0;
    float upRate = 0;
    float downChance = 0;
    float downRate = 0;
    float term = 0;
    float interestRate = 0;  // a fraction: 11.8 % is .118
    float downPayment = 0;
};

}  // namespace cap
