#include "subsystems/market/sale.h"

#include <cmath>
#include <string>
#include <string_view>

#include "kernel/entry.h"
#include "kernel/game.h"
#include "kernel/offer.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"
#include "kernel/portfolio.h"
#include "kernel/status_header.h"
#include "platform/number_text.h"
#include "subsystems/market/ledger.h"
#include "subsystems/market/year_menu.h"

namespace cap {
namespace {

constexpr int questionRow = 22;
constexpr int questionColumn = 28;
constexpr std::size_t amountFieldWidth = 8;
// Amounts from here on are shown in the general number form instead of whole digits.
constexpr float wholeDigitsLimit = 1e15f;

// Leaving the review with cash below zero is refused with the cash alarm.
void soundAlarmWhileShort(Game& game) {
    if (!(game.state.cash >= 0)) soundCashAlarm(game);
}

enum class Selection { AskAgain, Sold };

// A number that names no holding is refused at the item prompt itself; 99 is the way back to
// the sell question.
Selection selectAndSell(Game& game) {
    Screen& screen = game.screen;
    for (;;) {
        screen.write(questionRow, questionColumn, std::string(51, ' '));
        screen.write(questionRow, questionColumn, "ENTER ITEM NUMBER                            ");
        const std::string entry = readEntry(game, EntryKind::ItemNumber);
        const int item = static_cast<int>(std::lround(textToNumber(entry)));
        if (item == backToQuestion) return Selection::AskAgain;
        if (item < 1 || item > game.portfolio.size()) {
            game.speaker.beep();
            game.commentary.outcome(entry.empty() ? "Not a choice" : "There is no item " + entry);
            continue;
        }
        sellHolding(game, item);
        return Selection::Sold;
    }
}

void drawSaleSummary(Screen& screen, const GameState& s, const Holding& sold, float salePrice,
                     float saleProceeds) {
    useColours(screen, s, Role::SaleHeading);
    screen.write(9, 32, "TRANSACTION SUMMARY");
    screen.write(13, 17, "INVESTMENT SOLD......................" + sold.name);
    useColours(screen, s, Role::SaleText);
    screen.write(11, 31, "SALE PRICE  =  $" + formatNumber(salePrice));
    useColours(screen, s, Role::SaleHeading);
    screen.write(14, 17, "CASH................................$" + signedAmountField(saleProceeds));
    screen.write(15, 17, "DEBT................................$" + signedAmountField(-sold.debt));
    screen.write(
        16, 17,
        std::string(factsOf(sold.category).saleLabel) + signedAmountField(-sold.marketValue));
    useColours(screen, s, Role::SaleText);
}

}  // namespace

std::string signedAmountField(float amount) {
    std::string text;
    if (std::fabs(amount) < wholeDigitsLimit) {
        const long long whole = std::llround(static_cast<double>(amount));
        text = whole < 0 ? '-' : '+';
        text += std::to_string(whole < 0 ? -whole : whole);
    } else {
        // Past any whole-number type (or not a number at all): the general number form, whose
        // leading blank gives way to the sign.
        text = (amount < 0 ? '-' : '+') + numberToText(std::fabs(amount)).substr(1);
    }
    if (text.size() < amountFieldWidth) text.insert(0, amountFieldWidth - text.size(), ' ');
    return text;
}

ReviewOutcome askToSell(Game& game) {
    GameState& s = game.state;
    Screen& screen = game.screen;
    for (;;) {
        screen.write(questionRow, questionColumn, std::string(47, ' '));
        if (s.netWorth < 0) return ReviewOutcome::Bankrupt;
        screen.write(questionRow, questionColumn, "SELL AN INVESTMENT (Y/N) ?");
        const std::string answer = readEntry(game, EntryKind::SellAnswer);
        if (isNo(answer)) {
            soundAlarmWhileShort(game);
            // A shortfall of cash must be covered by selling before the review may end.
            if (s.cash < 0) {
                game.commentary.outcome("Cash is below zero: CASH REQUIRED, sell an investment");
                continue;
            }
            return ReviewOutcome::Finished;
        }
        if (!isYes(answer)) {
            game.speaker.beep();
            game.commentary.outcome("Not a choice");
            continue;
        }
        if (selectAndSell(game) == Selection::Sold) return ReviewOutcome::Sold;
    }
}

void sellHolding(Game& game, int item) {
    GameState& s = game.state;
    const Holding sold = game.portfolio.at(item);
    const float salePrice = std::trunc(sold.marketValue * sold.liquidity / 100);
    // The holding's loan is paid off out of the price; the rest, even if negative, is cash.
    const float saleProceeds = salePrice - sold.debt;
    s.cash += saleProceeds;
    s.debt -= sold.debt;
    categoryTotal(s, sold.category) -= sold.marketValue;
    recomputeNetWorth(s);

    showStatusHeader(game);
    drawSaleSummary(game.screen, game.state, sold, salePrice, saleProceeds);
    game.portfolio.remove(item);
    game.commentary.outcome("Sold item " + std::to_string(item));

    pauseForKeyAt(game, questionRow);
    showStatusHeader(game);
}

}  // namespace cap
