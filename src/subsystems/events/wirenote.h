#pragma once

#include <array>

#include "subsystems/events/event_tables.h"

namespace cap {

class Game;
class Random;
class Screen;
struct GameState;

// One line of the year's news: the table row it names and the dollars it pays or takes.
struct WirenoteLine {
    const EventRow* row = nullptr;
    float amount = 0;
};

// The year's news as rolled, before anything is shown: three lines, the third of which may give
// way to a wager, and the table position the next year's first line must not repeat.
struct WirenoteNews {
    std::array<WirenoteLine, 3> lines{};
    bool wagerOffered = false;
    int lastEventRow = 0;

    int shownLines() const { return wagerOffered ? 2 : 3; }
    // Pays and receives the shown lines, one by one.
    void settle(float& cash) const;
};

// Rolls the three lines; `lastEventRow` is the position last year's news ended on.
WirenoteNews rollWirenote(Random& random, int lastEventRow, float netWorth);
// Paints the banner and the shown lines (and a monochrome screen's upper rule).
void drawWirenote(Screen& screen, const GameState& state, const WirenoteNews& news);
// The year's WIRENOTE as a step: rolls the news, draws it, settles the cash, then the wager if
// one is offered. No key wait of its own.
void showWirenote(Game& game);

// B2's amount: a whole percent of the net worth, up to this share, plus a fixed sum.
inline constexpr int largestNetWorthShare = 15;  // percent
inline constexpr int netWorthExpenseBase = 100;  // dollars

// Rolls the amount of a line by its code; B2 is a share of the net worth.
float rollEventAmount(Random& random, AmountCode code, float netWorth);

}  // namespace cap
