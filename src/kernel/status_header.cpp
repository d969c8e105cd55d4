/*
 * Draws the status headers: the economy line on row 25, an optional year line, and the balance
 * block placed by BalanceRows. showStatusHeader runs the whole sequence in order: the milestone
 * screens, the rounding of the balances in the game state, then the drawing.
 */
#include "kernel/status_header.h"

#include <algorithm>
#include <string>

#include "kernel/category.h"
#include "kernel/game.h"
#include "kernel/milestones.h"
#include "kernel/palette.h"
#include "platform/number_text.h"

namespace cap {
namespace {

// Row 25 is written piece by piece and never gets a line end, so the screen cannot scroll.
void writeEconomyLine(Screen& screen, const EconomyState& e) {
    screen.write(25, 3, "ECON CLMT: " + std::string(climateOf(e.econCode).name));
    // Certainty is formatted here from its number, while the prime and money-market figures are
    // written from text the economy state already keeps.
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
    // Yearly puts the labels on row 3, the values on row 4 and the dashed rule on row 5; Menu uses
    // rows 1, 2 and 3.
    const int labelRow = rows == BalanceRows::Yearly ? 3 : 1;
    const int valueRow = labelRow + 1;
    screen.write(labelRow, 4, "CASH");
    for (const CategoryFacts& c : allCategories())
        screen.write(labelRow, c.labelColumn, c.headerLabel);
    screen.write(labelRow, 57, "DEBT");
    screen.write(labelRow, 67, "NET WORTH");
    screen.write(labelRow + 2, 1, std::string(79, '-') + " ");

    useColours(screen, s, Role::BalanceValues);
    // Blanks the value row from column 2 before writing, so a figure shorter than the one drawn
    // there before leaves no old digits behind.
    screen.write(valueRow, 2, std::string(75, ' '));

    screen.write(valueRow, 2, formatNumber(s.cash));
    // A category's total is never shown below zero.
    for (const CategoryFacts& c : allCategories())
        screen.write(valueRow, c.figureColumn,
                     formatNumber(std::max(categoryTotal(s, c.category), 0.0f)));
    screen.write(valueRow, 55, formatNumber(s.debt));
    screen.write(valueRow, 67, formatNumber(s.netWorth));

    // Leaves HeaderText in force for whatever the caller writes after the block.
    useColours(screen, s, Role::HeaderText);
}

void roundBalances(GameState& s) {
    for (float* amount : {&s.cash, &s.debt, &s.netWorth})
        *amount = wholeDollars(*amount);
    for (const CategoryFacts& c : allCategories())
        categoryTotal(s, c.category) = wholeDollars(categoryTotal(s, c.category));
}

void showStatusHeader(Game& game) {
    // The milestones are tested against the unrounded net worth, before roundBalances changes it
    // in the state.
    announceMilestones(game);
    roundBalances(game.state);
    drawStatusHeader(game.screen, game.state);
}

}  // namespace cap
