/*
 * Tests valueRealEstate and valueSecurity, which fill an Offer's market value, price, cash
 * required, loan, term, interest rate, net cash flow and risk figures from random draws. Each test
 * scripts the draws through queueEstate or queueSecurity on t.random, runs the valuation and then
 * checks the offer fields. The helpers also check that every scripted draw was used, and some
 * tests compare the random log with an expected sequence. Real estate depends on the name's
 * catalogue row, the year and the prime rate. Securities take the price from the drawn value and
 * never carry a loan, and bonds get a coupon tied to the prime rate and fixed risk figures.
 */
#include <gtest/gtest.h>

#include <string>

#include "kernel/offer.h"
#include "offer_rolls.h"
#include "platform/number_text.h"
#include "subsystems/market/catalogue.h"
#include "subsystems/market/valuation.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::EstateRolls;
using test::SecurityRolls;
using test::TestGame;

// Values a real-estate offer of the given name with the given draws.
Offer valueEstate(TestGame& t, const char* name, const EstateRolls& draws) {
    // The catalogue row is looked up from the name, because the valuation works from the row.
    Offer o;
    o.category = Category::RealEstate;
    o.name = name;
    o.row = test::catalogueRowNamed(o.category, name);
    // The year flag matters because years 1 to 10 draw the term twice, so the script must queue
    // the extra draw.
    test::queueEstate(t.random, draws, t.state.year <= 10);
    valueRealEstate(t.random, t.state.year, t.state.economy.primeRate, o);
    // A leftover draw means the valuation took fewer draws than scripted, which is as much a
    // failure as taking too many.
    EXPECT_EQ(t.random.remaining(), 0u) << "not every scripted draw was used";
    return o;
}

// Without a category argument the offer is a stock or bond; the row still comes from the name.
Offer valueSecurityNamed(TestGame& t, const char* name, const SecurityRolls& draws,
                         Category category = Category::StocksAndBonds) {
    Offer o;
    o.category = category;
    o.name = name;
    o.row = test::catalogueRowNamed(o.category, name);
    test::queueSecurity(t.random, draws);
    valueSecurity(t.random, t.state.economy.primeRate, o);
    EXPECT_EQ(t.random.remaining(), 0u) << "not every scripted draw was used";
    return o;
}

// ---- Real estate ------------------------------------------------------------------------

struct ClassCase {
    // farmClass is the draw that decides FARM LAND's class. Other names ignore it, as the first
    // DUPLEX and HOUSE cases show.
    const char* name;
    int farmClass;
    float marketValue;
};

// FARM LAND is the only name whose class follows the draw: 0 gives the low value and 1 the mid
// value.
TEST(ValueRealEstate, MarketValueClassFollowsTheName) {
    // mid 12 -> 112,000; low 34 -> 64,000; top 5 -> 300,000.
    const ClassCase cases[] = {
        {"CONDO", 0, 64000},     {"DUPLEX", 1, 64000},      {"TRIPLEX", 0, 64000},
        {"HOUSE", 1, 64000},     {"FARM LAND", 0, 64000},   {"FARM LAND", 1, 112000},
        {"FOURPLEX", 0, 112000}, {"OFFICE-BDG", 1, 112000}, {"WAREHOUSE", 0, 112000},
        {"BUILDING", 0, 300000}, {"STRIP MALL", 1, 300000},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " farm class " + std::to_string(c.farmClass));
        TestGame t;
        EstateRolls d;
        d.farmClass = c.farmClass;
        d.mid = 12;
        d.low = 34;
        d.top = 5;
        const Offer o = valueEstate(t, c.name, d);
        EXPECT_EQ(o.marketValue, c.marketValue);
        // With the pricing draw left at its default, the asking price equals the market value.
        EXPECT_EQ(o.price, c.marketValue);
    }
}

// At year 10 the log holds one more draw than at year 11, the early-term draw.
TEST(ValueRealEstate, DrawsInOrderWithFourReseeds) {
    // Years 1 to 10 draw the term twice.
    for (const int year : {10, 11}) {
        SCOPED_TRACE(year);
        TestGame t;
        t.state.year = year;
        EstateRolls d;
        d.upChance = 40;
        d.downChance = 17;
        d.upRate = 61;
        d.downRate = 23;
        d.termRoll = 1;
        d.earlyTermRoll = 2;
        d.rateRoll = 50;
        d.downPayment = 2;
        const Offer o = valueEstate(t, "HOUSE", d);
        EXPECT_EQ(t.random.log(), year == 10 ? "RuuuuuuRuuuuRuuuuRuu" : "RuuuuuuRuuuuRuuuRuu");
        EXPECT_EQ(o.upChance, 40);
        EXPECT_EQ(o.downChance, 17);
        EXPECT_EQ(o.upRate, 61);
        EXPECT_EQ(o.downRate, 23);
        // At year 10 an early-term draw of 2 gives 30 years. At year 11 a term draw of 1 gives 15.
        EXPECT_EQ(o.term, year == 10 ? 30 : 15);
        EXPECT_EQ(numberToText(o.interestRate), " 11.8");
        // A down-payment draw of 2 means 20 % of the price as cash.
        EXPECT_EQ(o.cashRequired, o.price * 0.2f);
    }
}

// pricing picks at value, bargain or overpriced, and percent sets the size of the difference in
// tenths of a percent.
struct PriceCase {
    const char* name;
    int low;
    int top;
    int pricing;
    int percent;
    float marketValue;
    float price;
};

// Pricing draws up to 85 keep the value, 86 to 95 take the difference off, and 96 to 99 add it.
// The difference is cut down to a whole thousand.
TEST(ValueRealEstate, PriceAtValueAsBargainOrOverpriced) {
    const PriceCase cases[] = {
        // 70,000 at 3.7 %: a difference of 2,590 rounded down to 2,000.
        {"TRIPLEX", 40, 0, 0, 37, 70000, 70000},
        {"TRIPLEX", 40, 0, 85, 37, 70000, 70000},
        {"TRIPLEX", 40, 0, 86, 37, 70000, 68000},
        {"TRIPLEX", 40, 0, 95, 37, 70000, 68000},
        {"TRIPLEX", 40, 0, 96, 37, 70000, 72000},
        {"TRIPLEX", 40, 0, 99, 37, 70000, 72000},
        // 30,000 at 0.1 %: no whole thousand of difference.
        {"CONDO", 0, 0, 90, 1, 30000, 30000},
        {"CONDO", 0, 0, 97, 0, 30000, 30000},
        // The extremes: 990,000 at 9.9 % is 98,010, so 98,000 either way.
        {"STRIP MALL", 0, 74, 86, 99, 990000, 892000},
        {"STRIP MALL", 0, 74, 99, 99, 990000, 1088000},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " p " + std::to_string(c.pricing) + " q " +
                     std::to_string(c.percent));
        TestGame t;
        EstateRolls d;
        d.low = c.low;
        d.top = c.top;
        d.pricing = c.pricing;
        d.percent = c.percent;
        const Offer o = valueEstate(t, c.name, d);
        EXPECT_EQ(o.marketValue, c.marketValue);
        EXPECT_EQ(o.price, c.price);
    }
}

struct TermCase {
    int year;
    int termRoll;
    int earlyTermRoll;
    float term;
};

// Up to year 10 the early draw sets the term: 0, 1 and 2 give 20, 25 and 30. From year 11 the term
// draw does: 0 gives 10 and 4 gives 30, in steps of 5.
TEST(ValueRealEstate, ShortTermsOnlyFromYear11) {
    const TermCase cases[] = {
        {1, 0, 0, 20},  {10, 0, 0, 20}, {10, 4, 1, 25}, {10, 0, 2, 30},
        {11, 0, 0, 10}, {11, 1, 0, 15}, {11, 2, 0, 20}, {20, 4, 0, 30},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE("year " + std::to_string(c.year) + " draw " + std::to_string(c.termRoll));
        TestGame t;
        t.state.year = c.year;
        EstateRolls d;
        d.termRoll = c.termRoll;
        d.earlyTermRoll = c.earlyTermRoll;
        // The rate draw after the term shows whether the right number of draws was taken.
        d.rateRoll = 99;
        const Offer o = valueEstate(t, "HOUSE", d);
        EXPECT_EQ(o.term, c.term);
        EXPECT_EQ(numberToText(o.interestRate), " 12.7");
    }
}

struct RateCase {
    float prime;
    int rateRoll;
    const char* rateText;
};

// The cases trace as prime plus 2 plus the draw over 50, cut to one decimal. For example, 13.4 + 2
// + 1.98 = 17.38 shows 17.3.
TEST(ValueRealEstate, InterestFollowsThePrimeRateCutToOneDecimal) {
    const RateCase cases[] = {
        {8.8f, 1, " 10.8"},
        {8.8f, 0, " 10.8"},
        {8.8f, 99, " 12.7"},
        {8.8f, 50, " 11.8"},
        {8.76f, 2, " 10.8"},
        {8.76f, 3, " 10.8"},
        {13.4f, 99, " 17.3"},
        // 7.7 + 0.1 + 2 is exactly 9.8; the binary 7.7 lies just below it.
        {7.7f, 5, " 9.8"},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(numberToText(c.prime) + " r " + std::to_string(c.rateRoll));
        TestGame t;
        t.state.economy.primeRate = c.prime;
        EstateRolls d;
        d.rateRoll = c.rateRoll;
        const Offer o = valueEstate(t, "DUPLEX", d);
        EXPECT_EQ(numberToText(o.interestRate), c.rateText);
        // What the text shows is what the offer keeps.
        EXPECT_EQ(o.interestRate, roundTripText(o.interestRate));
    }
}

// downPayment sets the cash share. ncfSign decides income or outflow, and ncfFactor scales the
// amount.
struct DownPaymentCase {
    int downPayment;
    int ncfSign;
    double ncfFactor;
    float cashRequired;
    float loan;
    float ncf;
};

// Down-payment draws 0 to 3 take 5, 10, 20 and 25 % of the 70,000 price as cash. The net cash flow
// is cut toward zero, so -437.5 becomes -437.
TEST(ValueRealEstate, DownPaymentLoanAndNetCashFlow) {
    // A TRIPLEX at 70,000.
    const DownPaymentCase cases[] = {
        {0, 25, 0.5, 3500, 66500, 315},     // 18 % of half the cash: an income
        {1, 99, 0.999, 7000, 63000, 1258},  // 7000 * .999 * .18 = 1258.7
        {2, 50, 0.0, 14000, 56000, 0},      //
        {3, 24, 0.5, 17500, 52500, -437},   // 5 % of half the cash: -437.5, an outflow
        {0, 0, 0.999, 3500, 66500, -174},   // -174.825
    };
    for (const DownPaymentCase& c : cases) {
        SCOPED_TRACE("k " + std::to_string(c.downPayment) + " n " + std::to_string(c.ncfSign));
        TestGame t;
        EstateRolls d;
        d.low = 40;
        d.downPayment = c.downPayment;
        d.ncfSign = c.ncfSign;
        d.ncfFactor = c.ncfFactor;
        const Offer o = valueEstate(t, "TRIPLEX", d);
        EXPECT_EQ(o.price, 70000);
        EXPECT_EQ(o.cashRequired, c.cashRequired);
        EXPECT_EQ(o.loan, c.loan);
        EXPECT_EQ(o.ncf, c.ncf);
        // The loan always covers exactly what the cash does not.
        EXPECT_EQ(o.cashRequired + o.loan, o.price);
    }
}

// The up chance is raised to at least 5, and the down chance may use at most the room that 65
// minus the up chance leaves.
TEST(ValueRealEstate, RiskFiguresStayInTheirRanges) {
    TestGame t;
    EstateRolls d;
    d.upChance = 2;     // raised to 5
    d.downChance = 64;  // the most the room of 65 - 5 allows
    d.upRate = 95;
    d.downRate = 5;
    Offer o = valueEstate(t, "CONDO", d);
    EXPECT_EQ(o.upChance, 5);
    EXPECT_EQ(o.downChance, 64);
    EXPECT_EQ(o.upRate, 95);
    EXPECT_EQ(o.downRate, 5);

    TestGame top;
    d.upChance = 65;
    o = valueEstate(top, "CONDO", d);
    EXPECT_EQ(o.upChance, 65);
    // With the up chance at its top of 65 there is no room left, yet the down chance still comes
    // out at 5.
    EXPECT_EQ(o.downChance, 5);
}

// ---- Stocks, bonds, oil and gas ---------------------------------------------------------

TEST(ValueSecurity, PriceIsValueAndCashWithoutLoan) {
    // The values span the range the draw is scripted for in these tests.
    for (const int value : {1000, 27345, 49999}) {
        SCOPED_TRACE(value);
        TestGame t;
        Offer o;
        o.category = Category::OilAndGas;
        o.name = "OIL";
        // Left over from an earlier offer at this position.
        o.loan = 1234;
        o.interestRate = 11.8f;
        o.term = 25;
        SecurityRolls d;
        d.marketValue = value;
        test::queueSecurity(t.random, d);
        valueSecurity(t.random, t.state.economy.primeRate, o);
        EXPECT_EQ(t.random.log(), "uuRuuuu");
        EXPECT_EQ(o.marketValue, static_cast<float>(value));
        EXPECT_EQ(o.price, o.marketValue);
        EXPECT_EQ(o.cashRequired, o.price);
        // The loan is always cleared for a security, but the interest rate and term keep their old
        // values.
        EXPECT_EQ(o.loan, 0);
        EXPECT_EQ(o.interestRate, 11.8f);
        EXPECT_EQ(o.term, 25);
    }
}

struct IncomeCase {
    const char* name;
    int marketValue;
    double ncfFactor;
    float prime;
    float ncf;
};

// A stock's income is 5 % of value times the draw: 4000 × 0.9999 × 0.05 = 199.98 is dropped, while
// 4001 × 0.9998 × 0.05 = 200.00999 is paid as 200. For bonds the draw is ignored: AA pays prime
// less 0.1 and BB prime plus 1, and the same 200 floor applies.
TEST(ValueSecurity, IncomeBelow200IsNotPaidAndBondsPayTheirCoupon) {
    const IncomeCase cases[] = {
        {"IBM STOCK", 3000, 0.9999, 8.8f, 0},   // 149.985
        {"IBM STOCK", 4000, 0.9999, 8.8f, 0},   // 199.98
        {"OIL", 4001, 0.9998, 8.8f, 200},       // 200.00999: kept
        {"GAS", 40000, 0.5, 8.8f, 1000},        //
        {"CBS STOCK", 49999, 0.0, 8.8f, 0},     //
        {"BONDS AA", 40000, 0.0, 10, 3960},     // 9.9 % of the price
        {"BONDS BB", 40000, 0.0, 10, 4400},     // 11 %
        {"BONDS AA", 40000, 0.99, 8.8f, 3480},  // the draw is ignored
        {"BONDS BB", 20000, 0.99, 8.8f, 1960},  //
        {"BONDS AA", 2000, 0.99, 8.8f, 0},      // 174: too small
        {"BONDS BB", 38000, 0.0, 7.6f, 3268},   // 8.6 % of 38,000
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.marketValue));
        TestGame t;
        t.state.economy.primeRate = c.prime;
        SecurityRolls d;
        d.marketValue = c.marketValue;
        d.ncfFactor = c.ncfFactor;
        const Offer o = valueSecurityNamed(t, c.name, d);
        EXPECT_EQ(o.ncf, c.ncf);
    }
}

struct RiskCase {
    const char* name;
    float upChance, upRate, downChance, downRate;
};

// Both bond grades ignore the four risk draws yet still consume them, as the unchanged log shows.
TEST(ValueSecurity, BondsHaveFixedRiskFigures) {
    const RiskCase cases[] = {
        {"BONDS AA", 10, 5, 10, 10},
        {"BONDS BB", 10, 5, 15, 20},
        // A stock keeps its draws: up chance 0 becomes 2, up rate up to 65.
        {"KLX STOCK", 2, 65, 60, 95},
    };
    for (const RiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        SecurityRolls d;
        d.upChance = 0;
        d.downChance = 60;
        d.upRate = 65;
        d.downRate = 95;
        const Offer o = valueSecurityNamed(t, c.name, d);
        // The draw sequence is the same for bonds and stocks, so fixed figures do not skip draws.
        EXPECT_EQ(t.random.log(), "uuRuuuu");
        EXPECT_EQ(o.upChance, c.upChance);
        EXPECT_EQ(o.upRate, c.upRate);
        EXPECT_EQ(o.downChance, c.downChance);
        EXPECT_EQ(o.downRate, c.downRate);
    }
}

}  // namespace
}  // namespace cap
