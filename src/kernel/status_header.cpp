#include "kernel/status_header.h"

#include <string>

#include "kernel/game.h"
#include "kernel/milestones.h"
#include "kernel/palette.h"
#include "platform/number_text.h"

namespace cap {
namespace {

// Row 25 is written piece by piece and never gets a line end, so the screen cannot scroll.
void writeEconomyLine(Screen& screen, const EconomyState& e) {
    screen.write(25, 3, "ECON CLMT: " + std::string(climateOf(e.econCode).name));
    screen.write(25, 29, " CERT:" + formatNumber(e.certainty) + "%");
    screen.write(25, 46, "PRIME:" + e.primeText + " %");
    screen.write(25, 64, "MNY MKT:" + e.moneyMarketText + " %");
}

}  // namespace

void drawStatusHeader(Screen& screen, const GameState& state) {
    screen.clear();
    writeEconomyLine(screen, state.economy);
    screen.write(1, 38, "YEAR" + formatNumber(static_cast<float>(state.year)));
    drawBalanceBlock(screen, state, BalanceRows::Yearly);
}

void drawMenuHeader(Screen& screen, const GameState& state) {
    screen.clear();
    writeEconomyLine(screen, state.economy);
    drawBalanceBlock(screen, state, BalanceRows::Menu);
}

void drawBalanceBlock(Screen& screen, const GameState& s, BalanceRows rows) {
    const int labelRow = rows == BalanceRows::Yearly ? 3 : 1;
    const int valueRow = labelRow + 1;
    screen.write(labelRow, 4, "CASH");
    screen.write(labelRow, 14, "REAL ESTATE");
    screen.write(labelRow, 30, "STKS/BNDS    ");
    screen.write(labelRow, 44, "OIL/GAS");
    screen.write(labelRow, 57, "DEBT");
    screen.write(labelRow, 67, "NET WORTH");
    screen.write(labelRow + 2, 1, std::string(79, '-') + " ");

    useColours(screen, s, Role::BalanceValues);
    screen.write(valueRow, 2, std::string(75, ' '));

    struct Amount {
        float value;
        int column;
        bool category;  // never shown below zero
    };
    const Amount amounts[] = {
        {s.cash, 2, false},        {s.realEstateValue, 15, true}, {s.stocksValue, 30, true},
        {s.oilGasValue, 44, true}, {s.debt, 55, false},           {s.netWorth, 67, false},
    };
    for (const Amount& a : amounts) {
        const float shown = a.category && a.value < 0 ? 0.0f : a.value;
        screen.write(valueRow, a.column, formatNumber(shown));
    }

    useColours(screen, s, Role::HeaderText);
}

void roundBalances(GameState& s) {
    for (float* amount :
         {&s.cash, &s.realEstateValue, &s.stocksValue, &s.oilGasValue, &s.debt, &s.netWorth})
        *amount = wholeDollars(*amount);
}

void showStatusHeader(Game& game) {
    announceMilestones(game);
    roundBalances(game.state);
    drawStatusHeader(game.screen, game.state);
}

}  // namespace cap
