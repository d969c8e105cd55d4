/*
 * Runs the buying part of each year. The menu shows the year's three offers, which are rolled once
 * per year and kept in game.yearOffers, so a menu rebuilt after a review shows the same ones. A
 * prompt loop then takes purchases until the player picks 4 or 5. Each purchase marks its offer as
 * bought, adds a holding, moves the loan into debt and the cash required out of cash, and redraws
 * the balance block. The cash check and the cash alarm are exported, and the sell question also
 * sounds the alarm while cash is negative.
 */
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

// Offers sit four rows apart: positions 1, 2 and 3 start on rows 5, 9 and 13, and their risk lines
// stand two rows lower, on 7, 11 and 15.
int offerRow(int position) {
    return 4 * position + 1;
}

// A purchase redraws this label alone in the bought colours, so it must match the menu's own label
// exactly, e.g. " 2.".
std::string positionLabel(int position) {
    return ' ' + std::to_string(position) + '.';
}

// Both copies of the text go on the prompt row, at columns 10 and 55.
void writeAlarm(Screen& screen, const std::string& text) {
    for (const int column : alarmColumns)
        screen.write(promptRow, column, text);
}

// The offer's risk figures as the menu shows them: "RISK: 30 UP 10 AP 20 DWN 5 DEP".
std::string riskLine(const Offer& offer) {
    // Nothing here adds spaces, so the gaps in the shown line come from formatNumber's own text.
    return "RISK:" + formatNumber(offer.upChance) + "UP" + formatNumber(offer.upRate) + "AP" +
           formatNumber(offer.downChance) + "DWN" + formatNumber(offer.downRate) + "DEP";
}

void drawMenu(Screen& screen, const GameState& s, const YearOffers& offers) {
    drawMenuHeader(screen, s);
    // Colours go back to Normal after each label and each risk line, so every following write
    // starts plain.
    for (int n = 1; n <= 3; ++n) {
        useColours(screen, s, offers.isBought(n) ? Role::BoughtOffer : Role::Normal);
        screen.write(offerRow(n), 9, positionLabel(n));
        useColours(screen, s, Role::Normal);
        drawOffer(screen, offers.at(n), offerRow(n));
        useColours(screen, s, Role::RiskLine);
        screen.write(offerRow(n) + 2, 43, riskLine(offers.at(n)));
        useColours(screen, s, Role::Normal);
    }

    // Year 7 shows ADVANCE TO YEAR 8; in year 20, choice 4 leads to the final summary instead.
    if (s.year < 20) {
        screen.write(17, 10, "4. ADVANCE TO YEAR " + formatNumber(static_cast<float>(s.year + 1)));
    } else {
        screen.write(17, 10, "4. ADVANCE TO FINAL SUMMARY");
    }
    screen.write(19, 10, "5. REVIEW EXISTING INVESTMENTS");
}

void buildMenu(Game& game) {
    // Balances are rounded before the menu and its balance block are drawn from them.
    roundBalances(game.state);
    // The year's first menu rolls its offers; one rebuilt after a review shows them again.
    if (!game.yearOffers.rolled) {
        for (Offer& offer : game.yearOffers.offers)
            offer = rollOffer(game.random, game.state.year, game.state.economy.primeRate);
        game.yearOffers.rolled = true;
    }
    drawMenu(game.screen, game.state, game.yearOffers);
}

// Expects checkCashRequired to have passed. The offer is marked bought first, so a second pick of
// it is refused. The market value is added to its category's total before the net worth is
// recomputed, rounded and redrawn.
void buy(Game& game, int position) {
    GameState& s = game.state;
    const Offer& offer = game.yearOffers.at(position);

    useColours(game.screen, game.state, Role::BoughtOffer);
    // Positions run from 1 and the bought flags from 0.
    game.yearOffers.bought[static_cast<std::size_t>(position - 1)] = true;
    game.screen.write(offerRow(position), 9, positionLabel(position));
    useColours(game.screen, game.state, Role::Normal);

    game.portfolio.add(boughtHolding(offer, s.year));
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
        // Blanking 36 columns from column 30 clears any earlier prompt or answer.
        game.screen.write(promptRow, promptColumn, std::string(36, ' '));
        game.screen.write(promptRow, promptColumn, "ENTER SELECTION ?");
        const std::string choice = readEntry(game, EntryKind::MenuChoice);
        // An empty answer counts as 0, and any other answer is cut to an int; only a lone digit
        // from 1 to 5 gets past both checks.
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
        // Refuses "6", "0", "12" or "2.0"; an empty answer also lands here once every offer is
        // bought.
        if (choice.size() != 1 || choice[0] < '1' || choice[0] > '5') {
            game.speaker.beep();
            game.commentary.outcome("Not a choice");
            continue;
        }
        useColours(game.screen, game.state, Role::Normal);
        if (value == 5) return MenuExit::Review;
        if (value == 4) return MenuExit::Advance;

        // A refusal has already flashed the alarm inside checkCashRequired, and the prompt then
        // comes round again.
        if (!checkCashRequired(game, game.yearOffers.at(value))) {
            game.commentary.outcome("Not enough cash for offer " + choice + ": CASH REQUIRED");
            continue;
        }
        buy(game, value);
        game.commentary.outcome("Bought offer " + choice);
    }
}

}  // namespace

// Rebuilt on every entry, so the screen is redrawn while the offers stay those rolled earlier in
// the year.
MenuExit runYearMenu(Game& game) {
    buildMenu(game);
    // After a review the menu comes back, rebuilt, with the same offers.
    return selectFromMenu(game);
}

bool checkCashRequired(Game& game, const Offer& offer) {
    // Cash may fall exactly to zero: with 10,000 in cash, an offer costing 10,000 passes and one
    // costing 10,001 fails.
    if (game.state.cash - costOf(offer) >= 0) return true;
    soundCashAlarm(game);
    return false;
}

// The steps run words and tune, pause, blanks, pause, words and tune, pause, blanks, so the alarm
// ends with its words wiped and Normal colours restored for the next prompt.
void soundCashAlarm(Game& game) {
    const std::string blanks(17, ' ');
    useColours(game.screen, game.state, Role::CashAlarm);
    writeAlarm(game.screen, alarmText);
    game.speaker.playMusic("MF T200 O0 P5 L2 EB");
    game.clock.pause(alarmPause);
    useColours(game.screen, game.state, Role::CashAlarmGap);
    writeAlarm(game.screen, blanks);
    game.clock.pause(alarmPause);
    useColours(game.screen, game.state, Role::CashAlarm);
    writeAlarm(game.screen, alarmText);
    game.speaker.playMusic("MF T200 O0 P5 L2 BE");
    game.clock.pause(alarmPause);
    useColours(game.screen, game.state, Role::CashAlarmGap);
    writeAlarm(game.screen, blanks);
    useColours(game.screen, game.state, Role::Normal);
}

}  // namespace cap
