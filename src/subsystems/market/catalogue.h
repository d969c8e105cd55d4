#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kernel/offer.h"

namespace cap {

class Random;
class Screen;

// Where a property's market value is rolled from. Farm land falls in the middle class or the low
// one, by a roll made for every property.
enum class PriceClass { Low, Middle, Top, FarmLand };

// Bonds pay a coupon tied to the prime rate, carry fixed risk figures and follow the prime rate
// at the year end; stocks live by chance.
enum class Security { Stock, BondAA, BondBB };

// The text pieces of one catalogue row, exactly as the offer sentence joins them, and what the
// rules need to know of the row.
struct RealEstateRow {
    std::string_view opening, name, ratePiece;
    PriceClass priceClass;
};
struct SecurityRow {
    std::string_view opening, name, pricePiece, middle, incomeLabel, closing;
    Security security;
};
struct OilGasRow {
    std::string_view leadIn, name, yieldText;
};

// The fixed tables every offer is picked from, ten rows per category.
struct Catalogue {
    std::array<RealEstateRow, 10> realEstate;
    std::array<SecurityRow, 10> stocksAndBonds;
    std::array<OilGasRow, 10> oilAndGas;

    // The name piece of a row (1 to 10) of a category's table.
    std::string_view name(Category category, int row) const;
    // What a row of a category's table is: anything but a stock or bond, and row 0 (no row
    // known), counts as a stock.
    Security security(Category category, int row) const;
    bool isBond(Category category, int row) const {
        return security(category, row) != Security::Stock;
    }
};

const Catalogue& catalogue();

// Rolls an offer's category and row for the year and values it at the year's prime rate.
Offer rollOffer(Random& random, int year, float primeRate);
// Writes the offer's sentence, wrapped, from column 13 of firstRow and the two rows below.
void drawOffer(Screen& screen, const Offer& offer, int firstRow);

// The offer's one-sentence description, composed from its catalogue row and its amounts.
std::string composeOfferSentence(const Offer& offer);
// The sentence cut into the three screen lines of the menu.
std::array<std::string, 3> wrapOfferSentence(const std::string& sentence);

}  // namespace cap
