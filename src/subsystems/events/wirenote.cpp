#include "subsystems/events/wirenote.h"

#include <array>
#include <cmath>
#include <string>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "subsystems/events/wager.h"

namespace cap {
namespace {

constexpr std::string_view doubleRule = "\xCD";

struct BannerPiece {
    int column;
    std::string_view text;  // empty: the year
    Role role;
};

constexpr std::array<BannerPiece, 29> bannerPieces{{
    {1, "*", Role::WirenoteRed},   {2, "WIRENOTE", Role::WirenoteWhite},
    {10, "*", Role::WirenoteRed},  {11, "*", Role::WirenoteWhite},
    {12, "*", Role::WirenoteBlue}, {13, "*", Role::WirenoteWhite},
    {14, "*", Role::WirenoteRed},  {15, "WIRENOTE", Role::WirenoteWhite},
    {23, "*", Role::WirenoteRed},  {24, "*", Role::WirenoteWhite},
    {25, "*", Role::WirenoteBlue}, {26, "WIRENOTE", Role::WirenoteWhite},
    {34, "*", Role::WirenoteBlue}, {35, "*  ", Role::WirenoteWhite},
    {38, "", Role::WirenoteYear},  {45, " *", Role::WirenoteWhite},
    {47, "*", Role::WirenoteBlue}, {48, "WIRENOTE", Role::WirenoteWhite},
    {56, "*", Role::WirenoteBlue}, {57, "*", Role::WirenoteWhite},
    {58, "*", Role::WirenoteRed},  {59, "WIRENOTE", Role::WirenoteWhite},
    {67, "*", Role::WirenoteRed},  {68, "*", Role::WirenoteWhite},
    {69, "*", Role::WirenoteBlue}, {70, "*", Role::WirenoteWhite},
    {71, "*", Role::WirenoteRed},  {72, "WIRENOTE", Role::WirenoteWhite},
    {80, "*", Role::WirenoteRed},
}};

void drawBanner(Game& game) {
    Screen& screen = game.screen;
    for (const BannerPiece& piece : bannerPieces) {
        useColours(game, piece.role);
        if (piece.text.empty()) {
            screen.write(2, piece.column,
                         "YEAR" + formatNumber(static_cast<float>(game.state.year)));
        } else {
            screen.write(2, piece.column, piece.text);
        }
    }
}

// The monochrome screen's double rule, laid from both ends towards the middle; column 80 is
// left blank so that nothing touches the last column.
void drawDoubleRule(Game& game, int row) {
    useColours(game, Role::WirenoteRule);
    for (int i = 1; i <= 40; ++i) {
        game.screen.write(row, 80 - i, doubleRule);
        game.screen.write(row, i, doubleRule);
    }
}

constexpr std::array<std::string_view, 3> itemLabels{"A. ", "B. ", "C. "};
constexpr std::array<int, 3> itemRows{7, 11, 15};

// The table position a line uses, given the drawn position and the one the last line used:
// a repeat steps one on, except that 35 falls back to 34.
int bumpEventPosition(int drawn, int lastEventRow) {
    if (drawn != lastEventRow) return drawn;
    const int bumped = drawn + 1;
    return bumped == 35 ? 34 : bumped;
}

// One line as shown: label, description, dots, caption, dots, "$" and the amount.
std::string composeEventLine(std::string_view label, const EventRow& row, float amount) {
    std::string line(label);
    line += row.description;
    line += "......";
    line += row.caption;
    line += ".....$";
    line += formatNumber(amount);
    return line;
}

}  // namespace

float drawEventAmount(Random& random, AmountCode code, float netWorth) {
    auto n = [&random](int k) { return static_cast<float>(wholeDraw(random, k)); };
    switch (code) {
        case AmountCode::A:
            return 10 * n(67) + 300;
        case AmountCode::B:
            return 100 * n(76) + 1500;
        case AmountCode::B1:
            return 10 * n(100) + 1000;
        case AmountCode::B2:
            return std::trunc((n(largestNetWorthShare + 1) * netWorth + netWorthExpenseBase * 100) /
                              100);
        case AmountCode::C:
            return 100 * n(101) + 10000;
        case AmountCode::ZY1:
            return 1000 * n(21) + 5000;
        case AmountCode::ZY2:
            return 1000 * n(14) + 2000;
        case AmountCode::ZY3:
            return 10 * n(41) + 100;
    }
    return 0;
}

void drawWirenote(Game& game) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    Random& random = game.random;

    random.reseedFromClock();
    useColours(game, Role::WirenoteText);
    screen.clear();
    drawBanner(game);
    // A monochrome monitor has no coloured band to set the items apart: it draws rules round
    // them instead. A shape, not a colour, so the palette's roles cannot carry it.
    if (!s.colorMonitor) drawDoubleRule(game, 4);

    for (std::size_t item = 0; item < itemLabels.size(); ++item) {
        const bool windfall = wholeDraw(random, 3) == 1;
        useColours(game, Role::WirenoteLine);
        const int rowCount = windfall ? windfallRowCount : expenseRowCount;
        // The one remembered position serves both tables.
        const int position = bumpEventPosition(wholeDraw(random, rowCount) + 1, s.lastEventRow);
        s.lastEventRow = position;
        const EventRow& row = windfall ? windfallAt(position) : expenseAt(position);
        const float amount = drawEventAmount(random, row.code, s.netWorth);
        // The last item may give way to a wager, one time in three.
        const bool wagerOffered = wholeDraw(random, 3) == 1;

        if (item == 2 && wagerOffered) {
            offerWager(game);
            continue;
        }
        screen.write(itemRows[item], 6, composeEventLine(itemLabels[item], row, amount));
        if (isWindfallCode(row.code)) {
            s.cash += amount;
        } else {
            s.cash -= amount;
        }
    }

    useColours(game, Role::WirenoteText);
    if (!s.colorMonitor) drawDoubleRule(game, 19);
}

}  // namespace cap
