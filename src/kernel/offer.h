#pragma once

#include <string>

namespace cap {

enum class Category : int { RealEstate = 1, StocksAndBonds = 2, OilAndGas = 3 };

// Stocks, bonds and oil and gas carry no loan and change value on a term rolled each year.
inline bool isStockOrOilGas(Category category) {
    return category == Category::StocksAndBonds || category == Category::OilAndGas;
}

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

// The cash an offer takes at purchase: a property its down payment, anything else its price.
inline float costOf(const Offer& offer) {
    return offer.category == Category::RealEstate ? offer.cashRequired : offer.price;
}

}  // namespace cap
