/*
 * Checks loanBalance on its own, then the loan service through whole year ends, and serviceLoan on
 * holdings that are not real estate.
 */
#include <gtest/gtest.h>

#include "subsystems/accounting/year_end.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::TestGame;

// Expected balances are the computed ones with the cents dropped, and they are compared exactly.
struct LoanCase {
    int paymentsMade;
    float balance;
};

TEST(LoanBalance, EightyThousandAtTenPercentOverTwentyYears) {
    // Payment 9,396.77: 78,603.23 after one year, 8,542.52 after nineteen.
    const LoanCase cases[] = {{0, 80000}, {1, 78603}, {2, 77066}, {19, 8542},
                              {20, 0},    {21, 0},    {40, 0}};
    // Years past the term, 21 and 40 here, stay at 0 and do not go negative.
    for (const LoanCase& c : cases)
        EXPECT_EQ(loanBalance(80000, 0.1f, 20, c.paymentsMade), c.balance) << c.paymentsMade;
}

TEST(LoanBalance, FallsEveryYearAndEndsAtExactlyZeroAfterTheTerm) {
    // The last payment must not leave a negative remainder that would floor to a debt of -1.
    for (float rate : {0.05f, 0.087f, 0.1f, 0.118f, 0.12f, 0.15f, 0.175f}) {
        for (float term : {10.0f, 15.0f, 20.0f, 25.0f, 30.0f}) {
            for (float loan : {9000.0f, 80000.0f, 123457.0f, 1875000.0f}) {
                float previous = loan;
                // Each year must leave a balance of 0 or more, strictly below the year before.
                for (int k = 1; k <= static_cast<int>(term); ++k) {
                    const float balance = loanBalance(loan, rate, term, k);
                    EXPECT_GE(balance, 0) << loan << " " << rate << " " << term << " " << k;
                    EXPECT_LT(balance, previous) << loan << " " << rate << " " << term << " " << k;
                    previous = balance;
                }
                EXPECT_EQ(previous, 0) << loan << " at " << rate << " over " << term;
            }
        }
    }
}

TEST(LoanBalance, WithoutInterestTheLoanIsRepaidInEqualParts) {
    // At a rate of 0 each payment is a tenth of 10,000, so three payments leave 7,000.
    EXPECT_EQ(loanBalance(10000, 0, 10, 3), 7000);
    EXPECT_EQ(loanBalance(10000, 0, 10, 10), 0);
}

// The loan service at the year end, through the ledger: 100,000 at 12 % over 15 years, bought
// in year 3.
TEST(ServiceLoan, FifteenYearLoanBoughtInYearThree) {
    // The debt of 100,000 is the price of 125,000 less the 25,000 down payment.
    TestGame t;
    Holding h;
    h.name = "CONDO";
    h.category = Category::RealEstate;
    h.yearBought = 3;
    h.pricePaid = 125000;
    h.downPayment = 25000;
    h.marketValue = 125000;
    h.debt = 100000;
    h.term = 15;
    h.interestRate = 0.12f;
    t.state.year = 3;
    t.state.cash = 50000;
    test::listHolding(t, h);

    struct {
        int yearAfter;
        float debt;
    } const expected[] = {{4, 97317}, {5, 94313}, {17, 13109}, {18, 0}, {19, 0}, {21, 0}};
    std::size_t next = 0;
    // The first year end leaves year 4 with one payment made, so year 18 follows the fifteenth and
    // last payment; the later years must stay at 0.
    while (t.state.year < 21) {
        runYearEnd(t.game);
        if (next < std::size(expected) && t.state.year == expected[next].yearAfter) {
            EXPECT_EQ(t.game.portfolio.at(1).debt, expected[next].debt) << t.state.year;
            // With only one holding, the game's total debt must equal the holding's.
            EXPECT_EQ(t.state.debt, expected[next].debt) << t.state.year;
            ++next;
        }
    }
    // Fails if any expected year was never reached.
    EXPECT_EQ(next, std::size(expected));
}

TEST(ServiceLoan, LeavesTheDebtOfOtherCategoriesAlone) {
    for (Category category : {Category::StocksAndBonds, Category::OilAndGas}) {
        Holding h;
        h.category = category;
        h.yearBought = 2;
        h.pricePaid = 20000;
        h.downPayment = 5000;
        h.term = 4;
        h.interestRate = 0.1f;
        h.debt = 321;
        // Year 5 falls inside the four-year term that began in year 2, yet the debt of 321 must
        // not move.
        serviceLoan(h, 5);
        EXPECT_EQ(h.debt, 321);
    }
}

}  // namespace
}  // namespace cap
