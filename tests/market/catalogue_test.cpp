/*
 * Tests the offer catalogue. rollOffer draws a category and a row from a scripted random source,
 * names the offer and values it. composeOfferSentence turns an Offer into the sentence for its
 * category and row. wrapOfferSentence splits that sentence into three screen lines, and drawOffer
 * writes the lines from column 13. Draws are queued with the helpers in offer_rolls.h, and the
 * source's log records the order of draws (u) and reseeds (R), which the roll test checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/offer.h"
#include "offer_rolls.h"
#include "subsystems/market/catalogue.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::estateOffer;
using test::securityOffer;
using test::TestGame;

// ---- The draw of category and row -------------------------------------------------------

struct RollCase {
    // The result of the n(5) category draw.
    int categoryRoll;
    // The result of the n(10) row draw. A 0 stands for row 10.
    int rowRoll;
    Category category;
    int row;
    const char* name;
};

// Category rolls 0 to 2 give real estate, 3 gives oil and gas, and 4 gives stocks and bonds. A row
// roll of 0 gives row 10, so rows run from 1 to 10.
TEST(RollOffer, CategoryAndRowFollowTheTwoRolls) {
    const RollCase cases[] = {
        {0, 1, Category::RealEstate, 1, "CONDO"},
        {1, 9, Category::RealEstate, 9, "STRIP MALL"},
        {2, 0, Category::RealEstate, 10, "HOUSE"},
        {3, 7, Category::OilAndGas, 7, "GAS"},
        {3, 0, Category::OilAndGas, 10, "OIL"},
        {4, 5, Category::StocksAndBonds, 5, "BONDS AA"},
        {4, 0, Category::StocksAndBonds, 10, "LVT STOCK"},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        t.state.year = 12;
        test::queueOfferChoice(t.random, c.categoryRoll, c.rowRoll);
        const Offer o = rollOffer(t.random, t.state.year, t.state.economy.primeRate);
        EXPECT_EQ(o.category, c.category);
        EXPECT_EQ(o.row, c.row);
        EXPECT_EQ(o.name, c.name);
        EXPECT_EQ(o.year, 12);
        // The row is drawn after a reseed; real estate then reseeds before its first draw,
        // a security draws its value first.
        const bool estate = c.category == Category::RealEstate;
        // The first four log entries are the category draw, a reseed and the row draw, then either
        // a reseed (real estate) or the value draw (security).
        EXPECT_EQ(t.random.log().substr(0, 4), estate ? "uRuR" : "uRuu");
        // The offer is valued by its own procedure: only securities start below 28,000.
        EXPECT_GT(o.price, 0);
        // Only a real-estate offer comes with a loan.
        EXPECT_EQ(o.loan > 0, estate);
    }
}

// ---- Every row's pieces, through its sentence ----------------------------------------------

TEST(OfferSentence, RealEstateRowsReadExactly) {
    // All ten rows use the same figures and differ only in verb and name. Row 1 alone expects a
    // blank before "%" and two blanks before the term.
    const std::vector<std::string> expected = {
        "BUY A CONDO FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF $ 4250; "
        "THE NCF IS $ 520 WITH INTEREST AT 11.8 % FOR  30 YEARS.",
        "BUY A DUPLEX FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF $ 4250; "
        "THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "PURCHASE A TRIPLEX FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "BUY A BUILDING FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF $ 4250; "
        "THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "BUY A FOURPLEX FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF $ 4250; "
        "THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "BUY A WAREHOUSE FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "PURCHASE FARM LAND FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "BUY AN OFFICE-BDG FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "BUY A STRIP MALL FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
        "PURCHASE A HOUSE FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A DOWN PAYMENT OF "
        "$ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8% FOR 30 YEARS.",
    };
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        // The arguments after the row are price, market value, down payment, NCF, rate in percent
        // and term in years, matching their places in the expected sentence.
        const Offer o = estateOffer(row, 85000, 85000, 4250, 520, 11.8f, 30);
        EXPECT_EQ(composeOfferSentence(o), expected[static_cast<std::size_t>(row - 1)]);
    }
}

// Rows 5 and 9 are bonds, sold as 1000 with interest. The other rows sell 200 shares with a
// dividend. Rows 8 and 9 read "AN ANNUAL".
TEST(OfferSentence, StocksAndBondsRowsReadExactly) {
    const std::vector<std::string> expected = {
        "PURCHASE 200 SHARES OF CBS STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 200 SHARES OF ABT STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 200 SHARES OF IBM STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 200 SHARES OF KLX STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 1000 BONDS AA RATED FOR $ 23456 WITH ANNUAL INTEREST OF $ 1012.",
        "PURCHASE 200 SHARES OF ZAO STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 200 SHARES OF RBG STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
        "PURCHASE 200 SHARES OF PSI STOCK FOR $ 23456 WITH AN ANNUAL DIVIDEND OF $ 1012.",
        "PURCHASE 1000 BONDS BB RATED FOR $ 23456 WITH AN ANNUAL INTEREST OF $ 1012.",
        "PURCHASE 200 SHARES OF LVT STOCK FOR $ 23456 WITH A DIVIDEND OF $ 1012.",
    };
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        // For a security, the two figures are the price and the yearly cash flow.
        const Offer o = securityOffer(Category::StocksAndBonds, row, 23456, 1012);
        EXPECT_EQ(composeOfferSentence(o), expected[static_cast<std::size_t>(row - 1)]);
    }
}

// Rows 1, 5 and 10 share one sentence, and rows 2 and 8 differ only in "A" against "AN" before
// NCF.
TEST(OfferSentence, OilAndGasRowsReadExactly) {
    const std::vector<std::string> expected = {
        "INVEST $ 12000 IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF OIL THAT YIELDS NET CASH "
        "FLOW OF $ 600.",
        "INVEST $ 12000 IN A PARTNERSHIP THAT WILL PROVIDE GAS PIPELINES TO NORTH EAST FRANCE "
        "WITH A NCF OF $ 600.",
        "INVEST $ 12000 IN MINERAL RIGHTS FOR OIL THAT YIELDS NET CASH FLOW OF $ 600.",
        "INVEST $ 12000 IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF GAS THAT YIELDS A NET CASH "
        "FLOW OF $ 600.",
        "INVEST $ 12000 IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF OIL THAT YIELDS NET CASH "
        "FLOW OF $ 600.",
        "INVEST $ 12000 IN A WILDCAT PARTNERSHIP TO FIND OIL THAT YIELDS A NET CASH FLOW OF "
        "$ 600.",
        "INVEST $ 12000 IN AN ALASKAN NATURAL GAS FIELD THAT YIELDS A NET CASH FLOW OF $ 600.",
        "INVEST $ 12000 IN A PARTNERSHIP THAT WILL PROVIDE GAS PIPELINES TO NORTH EAST FRANCE "
        "WITH AN NCF OF $ 600.",
        "INVEST $ 12000 IN MINERAL RIGHTS FOR GAS DRILLING THAT YIELDS NET CASH FLOW OF $ 600.",
        "INVEST $ 12000 IN A PARTNERSHIP FOR EXPLORATORY DRILLING OF OIL THAT YIELDS NET CASH "
        "FLOW OF $ 600.",
    };
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        const Offer o = securityOffer(Category::OilAndGas, row, 12000, 600);
        EXPECT_EQ(composeOfferSentence(o), expected[static_cast<std::size_t>(row - 1)]);
    }
}

// ---- Composed and wrapped ---------------------------------------------------------------

struct SentenceCase {
    const char* what;
    Offer offer;
    std::array<std::string, 3> lines;
};

TEST(OfferSentence, ComposedAndWrappedOntoThreeLines) {
    const SentenceCase cases[] = {
        {"position 60 holds a space: line 1 keeps it",
         estateOffer(2, 85000, 85000, 4250, 520, 11.8f, 30),
         {"BUY A DUPLEX FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND ",
          "A DOWN PAYMENT OF $ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8%", "FOR 30 YEARS."}},
        {"row 1: blank before %, two blanks before the term",
         estateOffer(1, 85000, 85000, 4250, 520, 11.8f, 30),
         {"BUY A CONDO FOR $ 85000 WITH A MARKET VALUE OF $ 85000 AND A ",
          "DOWN PAYMENT OF $ 4250; THE NCF IS $ 520 WITH INTEREST AT 11.8", "% FOR  30 YEARS."}},
        {"negative NCF right after the dollar sign; line 2 of exactly 60",
         estateOffer(3, 68000, 70000, 3400, -125, 10.8f, 20),
         {"PURCHASE A TRIPLEX FOR $ 68000 WITH A MARKET VALUE OF $ 70000 ",
          "AND A DOWN PAYMENT OF $ 3400; THE NCF IS $-125 WITH INTEREST",
          "AT 10.8% FOR 20 YEARS."}},
        {"largest amounts still fit three lines",
         estateOffer(9, 1088000, 990000, 272000, -13600, 12.7f, 30),
         {"BUY A STRIP MALL FOR $ 1088000 WITH A MARKET VALUE OF $ 990000 ",
          "AND A DOWN PAYMENT OF $ 272000; THE NCF IS $-13600 WITH INTEREST",
          "AT 12.7% FOR 30 YEARS."}},
        {"zero NCF as $ 0",
         securityOffer(Category::OilAndGas, 3, 12000, 0),
         {"INVEST $ 12000 IN MINERAL RIGHTS FOR OIL THAT YIELDS NET CASH ", "FLOW OF $ 0.", ""}},
        {"stock breaking at its first blank from 60",
         securityOffer(Category::StocksAndBonds, 3, 23456, 1012),
         {"PURCHASE 200 SHARES OF IBM STOCK FOR $ 23456 WITH A DIVIDEND ", "OF $ 1012.", ""}},
        {"break exactly at 60",
         securityOffer(Category::StocksAndBonds, 8, 23456, 1012),
         {"PURCHASE 200 SHARES OF PSI STOCK FOR $ 23456 WITH AN ANNUAL ", "DIVIDEND OF $ 1012.",
          ""}},
        {"no blank in 60 to 67: cut after 60",
         securityOffer(Category::StocksAndBonds, 8, 2345, 0),
         {"PURCHASE 200 SHARES OF PSI STOCK FOR $ 2345 WITH AN ANNUAL D", "IVIDEND OF $ 0.", ""}},
        {"bond",
         securityOffer(Category::StocksAndBonds, 9, 40000, 4400),
         {"PURCHASE 1000 BONDS BB RATED FOR $ 40000 WITH AN ANNUAL INTEREST ", "OF $ 4400.", ""}},
        {"gas pipeline",
         securityOffer(Category::OilAndGas, 8, 49999, 2499),
         {"INVEST $ 49999 IN A PARTNERSHIP THAT WILL PROVIDE GAS PIPELINES ",
          "TO NORTH EAST FRANCE WITH AN NCF OF $ 2499.", ""}},
    };
    for (const SentenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty third line is the empty string, not blanks, so short sentences compare equal to
        // "".
        EXPECT_EQ(wrapOfferSentence(composeOfferSentence(c.offer)), c.lines);
    }
}

struct WrapCase {
    const char* what;
    std::string sentence;
    std::array<std::string, 3> lines;
};

TEST(WrapOfferSentence, FollowsTheBreakRulesOnAnyText) {
    const std::string a59(59, 'A'), a60(60, 'A'), b60(60, 'B'), c30(30, 'C');
    const WrapCase cases[] = {
        {"short text stays on line 1", "SHORT.", {"SHORT.", "", ""}},
        {"past the end is no blank: 62 characters cut at 60",
         std::string(55, 'A') + " " + "BBBBBB",
         {std::string(55, 'A') + " BBBB", "BB", ""}},
        {"break at 67, the last place looked at",
         std::string(66, 'A') + " " + "BBB",
         {std::string(66, 'A') + " ", "BBB", ""}},
        {"a blank at 68 is too far", std::string(67, 'A') + " " + "BBB", {a60, "AAAAAAA BBB", ""}},
        {"a blank after the break is skipped", a59 + "  " + "BBB", {a59 + " ", "BBB", ""}},
        {"line 3 shows at most 25 characters",
         a59 + " " + b60 + " " + c30,
         {a59 + " ", b60, std::string(25, 'C')}},
        {"no blanks at all: line 2 has 59 characters",
         std::string(150, 'X'),
         {std::string(60, 'X'), std::string(59, 'X'), std::string(25, 'X')}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(wrapOfferSentence(c.sentence), c.lines);
    }
}

// ---- On the screen ----------------------------------------------------------------------

TEST(DrawOffer, WritesItsLinesFromColumn13InTheCallersColours) {
    TestGame t;
    t.useColour(true);
    const Offer offer = securityOffer(Category::StocksAndBonds, 3, 23456, 1012);
    // The third row already holds something: an empty line must leave it alone.
    t.screen.write(11, 1, std::string(80, '#'));
    // The colours are set after useColour, so the 14 on 1 checked below can only come from
    // drawOffer using the colours in force.
    t.screen.setColours(14, 1, 1);
    drawOffer(t.screen, offer, 9);

    EXPECT_EQ(t.screen.text(9, 13, 61),
              "PURCHASE 200 SHARES OF IBM STOCK FOR $ 23456 WITH A DIVIDEND ")
        << test::dumpScreen(t.screen);
    EXPECT_EQ(t.screen.text(9, 1, 12), std::string(12, ' '));
    EXPECT_EQ(t.screen.text(10, 13, 10), "OF $ 1012.");
    EXPECT_EQ(t.screen.text(10, 23, 10), std::string(10, ' '));
    EXPECT_EQ(t.screen.rowText(11), std::string(80, '#'));
    EXPECT_EQ(test::coloursAt(t.screen, 9, 13), (test::CellColours{14, 1}));
    EXPECT_EQ(test::coloursAt(t.screen, 10, 13), (test::CellColours{14, 1}));
}

}  // namespace
}  // namespace cap
