#pragma once

#include <array>

namespace cap {

class Random;
struct Offer;

// The down payments a property may ask, in percent of its price, each as likely as the others.
inline constexpr std::array<int, 4> downPaymentPercents{5, 10, 20, 25};
// A property's loan costs the prime rate plus the margin plus a roll of up to the spread, in
// points (cut to tenths).
inline constexpr int loanRateMarginPoints = 2;
inline constexpr int loanRateSpreadPoints = 2;
// Loan terms run from the shortest to the longest in steps; up to lastYearOfLongTerms only the
// terms from shortestEarlyLoanTerm on are offered.
inline constexpr int shortestLoanTerm = 10;
inline constexpr int longestLoanTerm = 30;
inline constexpr int loanTermStep = 5;
inline constexpr int shortestEarlyLoanTerm = 20;
inline constexpr int lastYearOfLongTerms = 10;
// The smallest yearly NCF a stock, bond or oil and gas holding pays; less is paid as nothing.
inline constexpr int smallestPayment = 200;

// Gives a real-estate offer its price, values, loan, rate, term, NCF and risk figures, rolled in
// the given year at the given prime rate.
void valueRealEstate(Random& random, int year, float primeRate, Offer& offer);
// The same for a stock, bond or oil-and-gas offer; bonds pay on the prime rate.
void valueSecurity(Random& random, float primeRate, Offer& offer);

}  // namespace cap
