#include "subsystems/market/year_menu.h"

#include <string>

#include "kernel/entry.h"
#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/portfolio.h"
#include "kernel/status_header.h"
#include "platform/number_text.h"
#include "subsystems/market/catalogue.h"
#include "subsystems/market/ledger.h"

namespace cap {
namespace {

constexpr int promptRow = 22;
constexpr int promptColumn = 30;
constexpr int alarmColumns[] = {10, 55};
constexpr const char* alarmText = "CASH REQUIRED !!";
// The blink of the alarm: short enough not to hold up play.
constexpr double alarmPause = 0.15;

int offerRow(int position) {
    return 4 * position + 1;
}

std::string positionLabel(int position) {
    return ' ' + std::to_string(position) + '.';
}

void writeAlarm(Game& game, const std::string& text) {
    for (const int column : alarmColumns)
        game.screen.write(promptRow, column, text);
}

// The offer's risk figures as the menu shows them: "RISK: 30 UP 10 AP 20 DWN 5 DEP".
std::string riskLine(const Offer& offer) {
    return "RISK:" + formatNumber(offer.upChance) + "UP" + formatNumber(offer.upRate) + "AP" +
           formatNumber(offer.downChance) + "DWN" + formatNumber(offer.downRate) + "DEP";
}

void buildMenu(Game& game) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    roundBalances(s);
    drawMenuHeader(game.screen, game.state);

    for (int n = 1; n <= 3; ++n) {
        // The year's first menu rolls its offers; one rebuilt after a review shows them again.
        if (!game.yearOffers.rolled) rollOffer(game, n);
        if (game.yearOffers.isBought(n)) {
            useColours(game, Role::BoughtOffer);
        } else {
            useColours(game, Role::Normal);
        }
        screen.write(offerRow(n), 9, positionLabel(n));
        useColours(game, Role::Normal);
        showOffer(game, n, offerRow(n));
        useColours(game, Role::RiskLine);
        screen.write(offerRow(n) + 2, 43, riskLine(game.yearOffers.at(n)));
        useColours(game, Role::Normal);
    }
    game.yearOffers.rolled = true;

    if (s.year < 20) {
        screen.write(17, 10, "4. ADVANCE TO YEAR " + formatNumber(static_cast<float>(s.year + 1)));
    } else {
        screen.write(17, 10, "4. ADVANCE TO FINAL SUMMARY");
    }
    screen.write(19, 10, "5. REVIEW EXISTING INVESTMENTS");
}

void buy(Game& game, int position) {
    GameState& s = game.state;
    const Offer& offer = game.yearOffers.at(position);

    useColours(game, Role::BoughtOffer);
    game.yearOffers.bought[static_cast<std::size_t>(position - 1)] = true;
    game.screen.write(offerRow(position), 9, positionLabel(position));
    useColours(game, Role::Normal);

    appendHolding(game, offer);
    s.debt += offer.loan;
    s.cash -= offer.cashRequired;
    categoryTotal(s, offer.category) += offer.marketValue;
    recomputeNetWorth(s);
    roundBalances(s);
    drawBalanceBlock(game.screen, game.state, BalanceRows::Menu);
}

// The selection prompt, repeated through purchases until the player advances or reviews.
MenuExit selectFromMenu(Game& game) {
    for (;;) {
        game.screen.write(promptRow, promptColumn, std::string(36, ' '));
        game.screen.write(promptRow, promptColumn, "ENTER SELECTION ?");
        const std::string choice = readEntry(game, EntryKind::MenuChoice);
        const int value = choice.empty() ? 0 : static_cast<int>(textToNumber(choice));

        // An offer already bought this year is refused; so is an empty answer while an offer
        // is still to be had (an empty answer then fails the check below).
        const bool refusedAsBought = value >= 1 && value <= 3
                                         ? game.yearOffers.isBought(value)
                                         : value == 0 && !game.yearOffers.allBought();
        if (refusedAsBought) {
            game.speaker.beep();
            game.commentary.outcome(value == 0 ? "Not a choice"
                                               : "Offer " + choice + " is already yours");
            continue;
        }
        if (choice.size() != 1 || choice[0] < '1' || choice[0] > '5') {
            game.speaker.beep();
            game.commentary.outcome("Not a choice");
            continue;
        }
        useColours(game, Role::Normal);
        if (value == 5) return MenuExit::Review;
        if (value == 4) return MenuExit::Advance;

        if (!checkCashRequired(game, game.yearOffers.at(value))) {
            game.commentary.outcome("Not enough cash for offer " + choice + ": CASH REQUIRED");
            continue;
        }
        buy(game, value);
        game.commentary.outcome("Bought offer " + choice);
    }
}

}  // namespace

MenuExit runYearMenu(Game& game) {
    buildMenu(game);
    // After a review the menu comes back, rebuilt, with the same offers.
    return selectFromMenu(game);
}

bool checkCashRequired(Game& game, const Offer& offer) {
    if (game.state.cash - costOf(offer) >= 0) return true;
    soundCashAlarm(game);
    return false;
}

void soundCashAlarm(Game& game) {
    const std::string blanks(17, ' ');
    useColours(game, Role::CashAlarm);
    writeAlarm(game, alarmText);
    game.speaker.playMusic("MF T200 O0 P5 L2 EB");
    game.clock.pause(alarmPause);
    useColours(game, Role::CashAlarmGap);
    writeAlarm(game, blanks);
    game.clock.pause(alarmPause);
    useColours(game, Role::CashAlarm);
    writeAlarm(game, alarmText);
    game.speaker.playMusic("MF T200 O0 P5 L2 BE");
    game.clock.pause(alarmPause);
    useColours(game, Role::CashAlarmGap);
    writeAlarm(game, blanks);
    useColours(game, Role::Normal);
}

}  // namespace cap
