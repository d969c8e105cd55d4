#pragma once

#include <string>

namespace cap {

class Commentary;
class Screen;
struct GameState;

// Whether the report follows the year just completed: after years 5, 10 and 15.
bool fiveYearReportDue(int completedYear);
// The bar chart of the last five years' net worth, and the same figures in words beside it.
void drawFiveYearReport(Screen& screen, Commentary& commentary, const GameState& state);

// The last column of a bar of the report (the first is 7 or 8, after the year label): four
// plus one column per 20,000 dollars on the large scale or per 10,000 on the small one, cut to
// whole units of 20,000 and capped at 60 units.
int fiveYearBarEnd(float netWorth, bool largeScale);

// One year of a net-worth chart in words, to follow "Net worth by year:" in the commentary:
// " year 3, $127744;" with the net worth in whole dollars ("." after the last year).
std::string chartYearWords(int year, float netWorth, bool last);

}  // namespace cap
