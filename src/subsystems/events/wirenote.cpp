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
    int colour;
};

constexpr std::array<BannerPiece, 29> bannerPieces{{
    {1, "*", colour::red},        {2, "WIRENOTE", colour::white},
    {10, "*", colour::red},       {11, "*", colour::white},
    {12, "*", colour::lightBlue}, {13, "*", colour::white},
    {14, "*", colour::red},       {15, "WIRENOTE", colour::white},
    {23, "*", colour::red},       {24, "*", colour::white},
    {25, "*", colour::lightBlue}, {26, "WIRENOTE", colour::white},
    {34, "*", colour::lightBlue}, {35, "*  ", colour::white},
    {38, "", colour::yellow},     {45, " *", colour::white},
    {47, "*", colour::lightBlue}, {48, "WIRENOTE", colour::white},
    {56, "*", colour::lightBlue}, {57, "*", colour::white},
    {58, "*", colour::red},       {59, "WIRENOTE", colour::white},
    {67, "*", colour::red},       {68, "*", colour::white},
    {69, "*", colour::lightBlue}, {70, "*", colour::white},
    {71, "*", colour::red},       {72, "WIRENOTE", colour::white},
    {80, "*", colour::red},
}};

void drawBanner(Game& game) {
    Screen& screen = game.screen;
    for (const BannerPiece& piece : bannerPieces) {
        setMonitorColours(game, {piece.colour, colour::black, colour::blue},
                          {colour::black, colour::grey});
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
    game.screen.setColours(colour::grey, colour::black);
    for (int i = 1; i <= 40; ++i) {
        game.screen.write(row, 80 - i, doubleRule);
        game.screen.write(row, i, doubleRule);
    }
}

void setLineColours(Game& game) {
    setMonitorColours(game, {colour::lightCyan, colour::black, colour::blue},
                      {colour::grey, colour::black});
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
            return std::trunc((n(16) * netWorth + 10000) / 100);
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
    setMonitorColours(game, {colour::white, colour::black, colour::blue},
                      {colour::grey, colour::black});
    screen.clear();
    drawBanner(game);
    if (!s.colorMonitor) drawDoubleRule(game, 4);

    for (std::size_t item = 0; item < itemLabels.size(); ++item) {
        const bool windfall = wholeDraw(random, 3) == 1;
        setLineColours(game);
        const int rowCount = windfall ? windfallRowCount : expenseRowCount;
        // The one remembered position serves both tables.
        const int position = bumpEventPosition(wholeDraw(random, rowCount) + 1, s.lastEventRow);
        s.lastEventRow = position;
        const EventRow& row = windfall ? windfallAt(position) : expenseAt(position);
        const float amount = drawEventAmount(random, row.code, s.netWorth);
        int wagerChance = wholeDraw(random, 3);
        if (wagerChance == 2) wagerChance = 0;

        if (item == 2 && wagerChance == 1) {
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

    if (s.colorMonitor) {
        screen.setColours(colour::white, colour::black, colour::blue);
    } else {
        drawDoubleRule(game, 19);
    }
}

}  // namespace cap
