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

void drawBanner(Screen& screen, const GameState& state) {
    for (const BannerPiece& piece : bannerPieces) {
        useColours(screen, state, piece.role);
        if (piece.text.empty()) {
            screen.write(2, piece.column, "YEAR" + formatNumber(static_cast<float>(state.year)));
        } else {
            screen.write(2, piece.column, piece.text);
        }
    }
}

// The monochrome screen's double rule, laid from both ends towards the middle; column 80 is
// left blank so that nothing touches the last column.
void drawDoubleRule(Screen& screen, const GameState& state, int row) {
    useColours(screen, state, Role::WirenoteRule);
    for (int i = 1; i <= 40; ++i) {
        screen.write(row, 80 - i, doubleRule);
        screen.write(row, i, doubleRule);
    }
}

constexpr std::array<std::string_view, 3> itemLabels{"A. ", "B. ", "C. "};
constexpr std::array<int, 3> itemRows{7, 11, 15};

// The table position a line uses, given the rolled position and the one the last line used:
// a repeat steps one on, except that 35 falls back to 34.
int bumpEventPosition(int rolled, int lastEventRow) {
    if (rolled != lastEventRow) return rolled;
    const int bumped = rolled + 1;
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

float rollEventAmount(Random& random, AmountCode code, float netWorth) {
    auto n = [&random](int k) { return static_cast<float>(rollBelow(random, k)); };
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

WirenoteNews rollWirenote(Random& random, int lastEventRow, float netWorth) {
    WirenoteNews news;
    random.reseedFromClock();
    for (WirenoteLine& line : news.lines) {
        const bool windfall = rollBelow(random, 3) == 1;
        const int rowCount = windfall ? windfallRowCount : expenseRowCount;
        // The one remembered position serves both tables.
        lastEventRow = bumpEventPosition(rollBelow(random, rowCount) + 1, lastEventRow);
        line.row = windfall ? &windfallAt(lastEventRow) : &expenseAt(lastEventRow);
        line.amount = rollEventAmount(random, line.row->code, netWorth);
        // The last line may give way to a wager, one time in three; every line rolls for it.
        news.wagerOffered = rollBelow(random, 3) == 1;
    }
    news.lastEventRow = lastEventRow;
    return news;
}

void WirenoteNews::settle(float& cash) const {
    for (int i = 0; i < shownLines(); ++i) {
        const WirenoteLine& line = lines[static_cast<std::size_t>(i)];
        if (isWindfallCode(line.row->code)) {
            cash += line.amount;
        } else {
            cash -= line.amount;
        }
    }
}

void drawWirenote(Screen& screen, const GameState& state, const WirenoteNews& news) {
    useColours(screen, state, Role::WirenoteText);
    screen.clear();
    drawBanner(screen, state);
    // A monochrome monitor has no coloured band to set the items apart: it draws rules round
    // them instead. A shape, not a colour, so the palette's roles cannot carry it.
    if (!state.colorMonitor) drawDoubleRule(screen, state, 4);
    for (int i = 0; i < news.shownLines(); ++i) {
        const auto item = static_cast<std::size_t>(i);
        useColours(screen, state, Role::WirenoteLine);
        screen.write(
            itemRows[item], 6,
            composeEventLine(itemLabels[item], *news.lines[item].row, news.lines[item].amount));
    }
}

void showWirenote(Game& game) {
    GameState& s = game.state;
    const WirenoteNews news = rollWirenote(game.random, s.lastEventRow, s.netWorth);
    s.lastEventRow = news.lastEventRow;
    drawWirenote(game.screen, s, news);
    news.settle(s.cash);
    if (news.wagerOffered) {
        // The line's colours are in force as the wager begins, as after any line.
        useColours(game.screen, game.state, Role::WirenoteLine);
        offerWager(game);
    }
    useColours(game.screen, game.state, Role::WirenoteText);
    if (!s.colorMonitor) drawDoubleRule(game.screen, s, 19);
}

}  // namespace cap
