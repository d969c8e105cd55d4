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
    Role role;
};

constexpr std::array<BannerPiece, 7> wagerBanner{{
    {3, "*", Role::WagerRed},
    {4, "*", Role::WagerWhite},
    {5, "*", Role::WagerBlue},
    {7, "WAGER", Role::WagerWord},
    {13, "*", Role::WagerBlue},
    {14, "*", Role::WagerWhite},
    {15, "*", Role::WagerRed},
}};

// What the game proposes: the stake, the odds (a win pays odds times the stake) and the
// contest's position in the table.
struct WagerTerms {
    float stake = 0;
    int odds = 1;
    int contest = 1;
};

// The outcome once the player has answered: nothing on a no, otherwise a fair roll.
void settleWager(Game& game, const WagerTerms& wager, const std::string& answer) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    if (!isYes(answer)) {
        screen.write(18, 30, std::string(25, ' '));
        return;
    }
    game.random.reseedFromClock();
    // Won with chance 1 / (odds + 1): a fair bet.
    const int roll = rollBelow(game.random, wager.odds + 1);
    if (roll == wager.odds) {
        const float winnings = wager.stake * static_cast<float>(wager.odds);
        s.cash += winnings;
        screen.write(18, 30, "YOU WIN ...$" + formatNumber(winnings) + "!!" + std::string(8, ' '));
    } else {
        s.cash -= wager.stake;
        screen.write(18, 30,
                     "YOU LOSE.....$" + formatNumber(wager.stake) + "!" + std::string(10, ' '));
    }
}

}  // namespace

void offerWager(Game& game) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    if (s.cash < smallestCashForWager) return;

    game.speaker.playNotes(fanfare);

    for (const BannerPiece& piece : wagerBanner) {
        useColours(game.screen, game.state, piece.role);
        screen.write(15, piece.column, piece.text);
    }

    game.random.reseedFromClock();
    const int percentage = rollBelow(game.random, largestStakePercent - smallestStakePercent + 1) +
                           smallestStakePercent;
    WagerTerms wager;
    wager.stake = std::trunc(s.cash * static_cast<float>(percentage) / 100);
    wager.odds = rollBelow(game.random, longestOdds - shortestOdds + 1) + shortestOdds;
    wager.contest = rollBelow(game.random, 10);
    if (wager.contest == 0) wager.contest = wagerRowCount;

    useColours(game.screen, game.state, Role::WagerTerms);
    std::string line = '$' + formatNumber(wager.stake) + "....." +
                       formatNumber(static_cast<float>(wager.odds)) + "TO 1 ODDS......";
    line += wagerContestAt(wager.contest);
    screen.write(15, 18, line);
    useColours(game.screen, game.state, Role::WagerQuestion);

    std::string answer;
    for (;;) {
        screen.write(18, 30, "PLACE WAGER (Y/N) ?");
        answer = readEntry(game, EntryKind::WagerAnswer);
        if (isYes(answer) || isNo(answer)) break;
        game.speaker.beep();
        game.commentary.outcome("Not a choice");
    }
    settleWager(game, wager, answer);
}

}  // namespace cap
