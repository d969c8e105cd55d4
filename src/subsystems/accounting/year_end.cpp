#include "subsystems/accounting/year_end.h"

#include <cmath>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/portfolio.h"
#include "subsystems/accounting/revaluation.h"
#include "subsystems/economy/rates.h"
#include "subsystems/market/ledger.h"

namespace cap {
namespace {

// The moving marker on row 20 and the waiting message, once per holding.
void drawProgress(Screen& screen, const GameState& s, int markerColumn) {
    screen.write(20, 1, std::string(49, ' '));
    screen.write(20, markerColumn, "\x08");
    useColours(screen, s, Role::Processing);
    screen.write(22, 28, "PROCESSING, PLEASE WAIT ");
    useColours(screen, s, Role::AfterProcessing);
}

}  // namespace

YearEnd runYearEnd(Game& game) {
    GameState& s = game.state;
    const float moneyMarketRate = s.economy.moneyMarketRate;
    s.year += 1;

    float yearInterest = 0;
    if (s.cash > 0) yearInterest = s.cash * moneyMarketRate / 100;
    float totalNcf = 0;

    if (!game.portfolio.empty()) {
        for (const CategoryFacts& c : allCategories())
            categoryTotal(s, c.category) = 0;
        s.debt = 0;
        const int count = game.portfolio.size();
        for (int row = 1; row <= count; ++row) {
            Holding h = game.portfolio.at(row);
            if (h.term == 0) h.term = 1;
            // A value driven below zero last year was counted then; from now on it is worthless.
            if (h.marketValue < 0) h.marketValue = 0;
            drawProgress(game.screen, game.state, row);
            revalueHolding(h, s.economy, game.random);
            serviceLoan(h, s.year);
            totalNcf += h.ncf;
            categoryTotal(s, h.category) += h.marketValue;
            h.liquidity = rollYearEndLiquidity(h.category, game.random);
            s.debt += h.debt;
            driftRiskSizes(h, s.economy, game.random);
            game.portfolio.replace(row, h);
        }
        // With holdings, a negative balance is charged the money-market rate as well.
        yearInterest = s.cash * moneyMarketRate / 100;
        // The marker goes; the key prompt that follows covers the waiting message.
        game.screen.write(20, count, " ");
    }

    s.cash = s.cash + s.annualSavings + yearInterest + totalNcf;
    recomputeNetWorth(s);
    return s.netWorth < 0 ? YearEnd::Bankrupt : YearEnd::Settled;
}

void serviceLoan(Holding& h, int year) {
    if (h.term == 0 || isStockLike(h.category)) return;
    const int paymentsMade = year - static_cast<int>(h.yearBought);
    h.debt = loanBalance(h.pricePaid - h.downPayment, h.interestRate, h.term, paymentsMade);
}

float loanBalance(float loan, float interestRate, float term, int paymentsMade) {
    if (static_cast<float>(paymentsMade) > term) return 0;
    // In double: after many single-precision steps the balance drifts by cents, enough to move
    // the whole dollars (the 19th year of 80,000 at 10 % over 20 is 8542.52, not 8542.57).
    const double i = interestRate;
    const double n = term;
    double balance = loan;
    double payment = 0;
    if (i > 0) {
        const double growth = std::pow(1.0 + i, n);
        payment = balance / ((1.0 - 1.0 / growth) / i);
    } else {
        // Without interest the annuity is an equal share of the loan each year.
        payment = balance / n;
    }
    for (int k = 0; k < paymentsMade; ++k)
        balance -= payment - balance * i;
    // The last payment can leave a rounding remainder a hair below zero; nothing is owed then.
    if (balance <= 0) return 0;
    return static_cast<float>(noiseFreeWholePart(balance));
}

}  // namespace cap
