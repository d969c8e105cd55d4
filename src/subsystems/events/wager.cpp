#include "subsystems/events/wager.h"

#include <array>
#include <cmath>
#include <string_view>

#include "kernel/entry.h"
#include "kernel/game.h"
#include "kernel/palette.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "subsystems/events/event_tables.h"

namespace cap {
namespace {

constexpr float smallestCashForWager = 100;

// G, C, E and the G above, each divided by 1.2 and rounded to the hertz. The fifth note really
// is an audible 12767 Hz; only the later short gaps are silent rests.
constexpr std::array<Note, 18> fanfare{{
    {163, 3},
    {218, 3},
    {275, 3},
    {327, 3},
    {12767, 0.3},
    {327, 2},
    {restFrequency, 0.3},
    {327, 2},
    {restFrequency, 0.3},
    {275, 3},
    {restFrequency, 0.3},
    {275, 2},
    {restFrequency, 0.3},
    {275, 2},
    {218, 3},
    {275, 3},
    {218, 3},
    {163, 5},
}};

struct BannerPiece {
    int column;
    std::string_view text;
    int colour;
};

constexpr std::array<BannerPiece, 7> wagerBanner{{
    {3, "*", colour::red},
    {4, "*", colour::white},
    {5, "*", colour::lightBlue},
    {7, "WAGER", colour::yellow},
    {13, "*", colour::lightBlue},
    {14, "*", colour::white},
    {15, "*", colour::red},
}};

}  // namespace

void offerWager(Game& game) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    if (s.cash < smallestCashForWager) return;

    game.speaker.playNotes(fanfare);

    for (const BannerPiece& piece : wagerBanner) {
        setMonitorColours(game, {piece.colour, colour::black, colour::blue},
                          {colour::grey, colour::black});
        screen.write(15, piece.column, piece.text);
    }

    game.random.reseedFromClock();
    const int percentage = wholeDraw(game.random, 9) + 1;
    WagerTerms wager;
    wager.stake = std::trunc(s.cash * static_cast<float>(percentage) / 100);
    wager.odds = wholeDraw(game.random, 5) + 1;
    wager.contest = wholeDraw(game.random, 10);
    if (wager.contest == 0) wager.contest = wagerRowCount;

    if (s.colorMonitor) screen.setColours(colour::lightCyan, colour::black, colour::blue);
    std::string line = '$' + formatNumber(wager.stake) + "....." +
                       formatNumber(static_cast<float>(wager.odds)) + "TO 1 ODDS......";
    line += wagerContestAt(wager.contest);
    screen.write(15, 18, line);
    if (s.colorMonitor) screen.setColours(colour::lightGreen, colour::black, colour::blue);

    std::string answer;
    for (;;) {
        screen.write(18, 30, "PLACE WAGER (Y/N) ?");
        answer = readEntry(game, EntryKind::WagerAnswer);
        if (isYes(answer) || isNo(answer)) break;
        game.speaker.beep();
    }
    settleWager(game, wager, answer);
}

void settleWager(Game& game, const WagerTerms& wager, const std::string& answer) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    if (!isYes(answer)) {
        screen.write(18, 30, std::string(25, ' '));
        return;
    }
    game.random.reseedFromClock();
    // Won with chance 1 / (odds + 1): a fair bet.
    const int draw = wholeDraw(game.random, wager.odds + 1);
    if (draw == wager.odds) {
        const float winnings = wager.stake * static_cast<float>(wager.odds);
        s.cash += winnings;
        screen.write(18, 30, "YOU WIN ...$" + formatNumber(winnings) + "!!" + std::string(8, ' '));
    } else {
        s.cash -= wager.stake;
        screen.write(18, 30,
                     "YOU LOSE.....$" + formatNumber(wager.stake) + "!" + std::string(10, ' '));
    }
}

}  // namespace cap
