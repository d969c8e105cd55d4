/*
 * Holds the fixed offer tables and turns a rolled offer into text. rollOffer picks a category and
 * a row, copies the row's name and hands the offer to the valuation functions.
 * composeOfferSentence joins the row's text pieces with the offer's amounts, wrapOfferSentence
 * cuts the result into three screen lines, and drawOffer writes the ones that are not empty. Rows
 * are addressed from 1 to 10 through rowIndex, so any other row throws instead of reading past a
 * table.
 */
#include "subsystems/market/catalogue.h"

#include <stdexcept>

#include "kernel/game.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "subsystems/market/valuation.h"

namespace cap {
namespace {

// Sentences run from column 13; line 3 stops short of the risk line at column 43.
constexpr int sentenceColumn = 13;
constexpr std::size_t lastLineLength = 25;

// The pieces of each row are joined in the order composeOfferSentence appends them, so the spaces
// and "$" inside them become part of the final sentence; the offer's amounts are added between the
// pieces.
const Catalogue investmentCatalogue{
    {{
        {"BUY A ", "CONDO", " % FOR ", PriceClass::Low},
        {"BUY A ", "DUPLEX", "% FOR", PriceClass::Low},
        {"PURCHASE A ", "TRIPLEX", "% FOR", PriceClass::Low},
        {"BUY A ", "BUILDING", "% FOR", PriceClass::Top},
        {"BUY A ", "FOURPLEX", "% FOR", PriceClass::Middle},
        {"BUY A ", "WAREHOUSE", "% FOR", PriceClass::Middle},
        {"PURCHASE ", "FARM LAND", "% FOR", PriceClass::FarmLand},
        {"BUY AN ", "OFFICE-BDG", "% FOR", PriceClass::Middle},
        {"BUY A ", "STRIP MALL", "% FOR", PriceClass::Top},
        {"PURCHASE A ", "HOUSE", "% FOR", PriceClass::Low},
    }},
    {{
        {"PURCHASE 200 SHARES OF ", "CBS STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 200 SHARES OF ", "ABT STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 200 SHARES OF ", "IBM STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 200 SHARES OF ", "KLX STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 1000 ", "BONDS AA", " RATED FOR $", " WITH ANNUAL ", "INTEREST OF $", ".",
         Security::BondAA},
        {"PURCHASE 200 SHARES OF ", "ZAO STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 200 SHARES OF ", "RBG STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 200 SHARES OF ", "PSI STOCK", " FOR $", " WITH AN ANNUAL ", "DIVIDEND OF $", ".",
         Security::Stock},
        {"PURCHASE 1000 ", "BONDS BB", " RATED FOR $", " WITH AN ANNUAL ", "INTEREST OF $", ".",
         Security::BondBB},
        {"PURCHASE 200 SHARES OF ", "LVT STOCK", " FOR $", " WITH A ", "DIVIDEND OF $", ".",
         Security::Stock},
    }},
    {{
        {" IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF ", "OIL",
         " THAT YIELDS NET CASH FLOW OF $"},
        {" IN A PARTNERSHIP THAT WILL PROVIDE ", "GAS",
         " PIPELINES TO NORTH EAST FRANCE WITH A NCF OF $"},
        {" IN MINERAL RIGHTS FOR ", "OIL", " THAT YIELDS NET CASH FLOW OF $"},
        {" IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF ", "GAS",
         " THAT YIELDS A NET CASH FLOW OF $"},
        {" IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF ", "OIL",
         " THAT YIELDS NET CASH FLOW OF $"},
        {" IN A WILDCAT PARTNERSHIP TO FIND ", "OIL", " THAT YIELDS A NET CASH FLOW OF $"},
        {" IN AN ALASKAN NATURAL ", "GAS", " FIELD THAT YIELDS A NET CASH FLOW OF $"},
        {" IN A PARTNERSHIP THAT WILL PROVIDE ", "GAS",
         " PIPELINES TO NORTH EAST FRANCE WITH AN NCF OF $"},
        {" IN MINERAL RIGHTS FOR ", "GAS", " DRILLING THAT YIELDS NET CASH FLOW OF $"},
        {" IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF ", "OIL",
         " THAT YIELDS NET CASH FLOW OF $"},
    }},
};

// Converts a 1-based row to an array index; 0, 11 or any other value outside 1 to 10 throws
// std::out_of_range.
std::size_t rowIndex(int row) {
    if (row < 1 || row > 10) throw std::out_of_range("catalogue row out of range");
    return static_cast<std::size_t>(row - 1);
}

// Whether the character at a 1-based position of s is a space; a position past the end is not.
bool spaceAt(const std::string& s, std::size_t position) {
    return position >= 1 && position <= s.size() && s[position - 1] == ' ';
}

// Characters from position first to position last (1-based, inclusive), cut at the end of s.
std::string span(const std::string& s, std::size_t first, std::size_t last) {
    if (first < 1 || first > s.size() || last < first) return {};
    return s.substr(first - 1, last - first + 1);
}

// The first position from `from` to `from` + 7 that holds a space, or `fallback`.
std::size_t breakBetween(const std::string& s, std::size_t from, std::size_t fallback) {
    // Eight positions are tried. spaceAt treats positions past the end as non-spaces, so a
    // sentence that ends before `from` gets the fallback.
    for (std::size_t p = from; p <= from + 7; ++p)
        if (spaceAt(s, p)) return p;
    return fallback;
}

}  // namespace

std::string_view Catalogue::name(Category category, int row) const {
    const std::size_t i = rowIndex(row);
    switch (category) {
        case Category::RealEstate:
            return realEstate[i].name;
        case Category::StocksAndBonds:
            return stocksAndBonds[i].name;
        case Category::OilAndGas:
            return oilAndGas[i].name;
    }
    // Reached only with a category value outside the three enumerators.
    throw std::invalid_argument("unknown offer category");
}

Security Catalogue::security(Category category, int row) const {
    // Row 0 is answered here, before rowIndex would throw on it.
    if (category != Category::StocksAndBonds || row == 0) return Security::Stock;
    return stocksAndBonds[rowIndex(row)].security;
}

const Catalogue& catalogue() {
    return investmentCatalogue;
}

Offer rollOffer(Random& random, int year, float primeRate) {
    Offer offer;
    // If rollBelow yields 0 to k-1, as the row roll's mapping of 0 to row 10 implies, a d of 0, 1
    // or 2 gives real estate (three chances in five), 3 gives oil and gas, and 4 gives stocks and
    // bonds.
    const int d = rollBelow(random, 5);
    offer.category =
        d <= 2 ? Category::RealEstate : (d == 3 ? Category::OilAndGas : Category::StocksAndBonds);
    random.reseedFromClock();
    const int r = rollBelow(random, 10);
    // A roll of 0 stands for row 10, so each of the ten rows has the same chance and the row
    // always falls in 1 to 10.
    offer.row = r == 0 ? 10 : r;
    offer.name = std::string(catalogue().name(offer.category, offer.row));
    offer.year = year;
    // The valuation fills in the amounts that the sentence and a bought holding later read; only
    // real estate also takes the year.
    if (offer.category == Category::RealEstate) {
        valueRealEstate(random, year, primeRate, offer);
    } else {
        valueSecurity(random, primeRate, offer);
    }
    return offer;
}

void drawOffer(Screen& screen, const Offer& offer, int firstRow) {
    const auto lines = wrapOfferSentence(composeOfferSentence(offer));
    // Empty lines are not written, so a short sentence uses fewer screen rows.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty())
            screen.write(firstRow + static_cast<int>(i), sentenceColumn, lines[i]);
}

std::string composeOfferSentence(const Offer& offer) {
    const std::size_t i = rowIndex(offer.row);
    std::string s;
    switch (offer.category) {
        case Category::RealEstate: {
            const RealEstateRow& row = catalogue().realEstate[i];
            s.append(row.opening).append(row.name);
            s += " FOR $" + numberToText(offer.price);
            s += " WITH A MARKET VALUE OF $" + numberToText(offer.marketValue);
            s += " AND A DOWN PAYMENT OF $" + numberToText(offer.cashRequired);
            s += "; THE NCF IS $" + numberToText(offer.ncf);
            // Only the first five characters of the rate's text are kept, whatever its length.
            s += " WITH INTEREST AT" + numberToText(offer.interestRate).substr(0, 5);
            s.append(row.ratePiece);
            s += numberToText(offer.term) + " YEARS.";
            break;
        }
        case Category::StocksAndBonds: {
            const SecurityRow& row = catalogue().stocksAndBonds[i];
            s.append(row.opening).append(row.name).append(row.pricePiece);
            s += numberToText(offer.price);
            s.append(row.middle).append(row.incomeLabel);
            s += numberToText(offer.ncf);
            s.append(row.closing);
            break;
        }
        case Category::OilAndGas: {
            const OilGasRow& row = catalogue().oilAndGas[i];
            // Oil and gas rows have no opening piece: the sentence starts with the amount
            // invested, followed by the row's lead-in.
            s = "INVEST $" + numberToText(offer.price);
            s.append(row.leadIn).append(row.name).append(row.yieldText);
            s += numberToText(offer.ncf) + ".";
            break;
        }
    }
    return s;
}

std::array<std::string, 3> wrapOfferSentence(const std::string& s) {
    // Line 1 breaks at the first space in positions 60 to 67 and keeps it; without one it is
    // cut after position 60.
    const std::size_t e1 = breakBetween(s, 60, 60);
    std::size_t b2 = e1 + 1;
    if (spaceAt(s, b2)) ++b2;
    // Line 2 leaves its break space off; without one it is cut one character shorter.
    const std::size_t e2 = breakBetween(s, b2 + 60, b2 + 59);
    std::size_t b3 = e2;
    if (spaceAt(s, b3)) ++b3;
    return {span(s, 1, e1), span(s, b2, e2 - 1), span(s, b3, b3 + lastLineLength - 1)};
}

}  // namespace cap
