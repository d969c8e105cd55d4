#include "console/status_header.h"

#include <string>

#include "app/game.h"
#include "app/palette.h"
#include "console/number_text.h"
#include "reports/endings.h"

namespace cap {
namespace {

constexpr float millionThreshold = 1000000;

// Row 25 is written piece by piece and never gets a line end, so the screen cannot scroll.
void writeEconomyLine(Game& game) {
    const EconomyState& e = game.state.economy;
    Screen& screen = game.screen;
    screen.write(25, 3, "ECON CLMT: " + e.climateName);
    screen.write(25, 29, " CERT:" + formatNumber(e.certainty) + "%");
    screen.write(25, 46, "PRIME:" + e.primeText + " %");
    screen.write(25, 64, "MNY MKT:" + e.moneyMarketText + " %");
}

}  // namespace

void drawStatusHeader(Game& game) {
    Screen& screen = game.screen;
    GameState& s = game.state;
    screen.clear();
    if (selfEmployedMilestoneDue(s)) showSelfEmployedMilestone(game);
    screen.clear();
    // The banner holds itself for a moment, without a key wait; the clear below takes it away.
    if (!s.millionReached && s.netWorth > millionThreshold) showMillionBanner(game);
    screen.clear();
    writeEconomyLine(game);
    screen.write(1, 38, "YEAR" + formatNumber(static_cast<float>(s.year)));
    drawBalanceBlock(game);
}

void drawMenuHeader(Game& game) {
    game.screen.clear();
    writeEconomyLine(game);
    drawBalanceBlock(game);
}

void drawBalanceBlock(Game& game) {
    Screen& screen = game.screen;
    GameState& s = game.state;
    const int labelRow = s.headerRow;
    screen.write(labelRow, 4, "CASH");
    screen.write(labelRow, 14, "REAL ESTATE");
    screen.write(labelRow, 30, "STKS/BNDS    ");
    screen.write(labelRow, 44, "OIL/GAS");
    screen.write(labelRow, 57, "DEBT");
    screen.write(labelRow, 67, "NET WORTH");
    screen.write(labelRow + 2, 1, std::string(79, '-') + " ");

    if (s.colorMonitor) setBalanceValueColours(game);
    screen.write(s.valueRow, 2, std::string(75, ' '));

    struct Amount {
        float& value;
        int column;
        // A category total is never shown below zero. It keeps its value, though: a holding
        // that fell below nothing is still in the books, and its sale takes that value out.
        bool category;
    };
    const Amount amounts[] = {
        {s.cash, 2, false},        {s.realEstateValue, 15, true}, {s.stocksValue, 30, true},
        {s.oilGasValue, 44, true}, {s.debt, 55, false},           {s.netWorth, 67, false},
    };
    for (const Amount& a : amounts) {
        a.value = wholeDollars(a.value);
        const float shown = a.category && a.value < 0 ? 0.0f : a.value;
        screen.write(s.valueRow, a.column, formatNumber(shown));
    }

    if (s.colorMonitor) setNormalColours(game);
}

}  // namespace cap
