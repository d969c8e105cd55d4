#include "subsystems/market/review.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/entry.h"
#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/portfolio.h"
#include "kernel/status_header.h"
#include "platform/number_text.h"
#include "subsystems/market/sale.h"

namespace cap {
namespace {

constexpr int holdingsPerPage = 7;
constexpr int pageQuestionRow = 22;
constexpr int pageQuestionColumn = 28;

// Where the listing stands; starts afresh with every review.
struct ListingPosition {
    int listItem = 0;
    int listRow = 6;
    int pageLastItem = 0;
    int pageNumber = 1;
};

void drawPageHeading(Screen& screen) {
    screen.write(6, 4, "ITEM");
    screen.write(6, 11, "INVESTMENT");
    screen.write(6, 23, "NCF");
    screen.write(6, 30, "MKT VAL");
    screen.write(6, 39, "LIQ");
    screen.write(6, 46, "DEBT");
    screen.write(6, 53, "PRICE PD");
    screen.write(6, 68, "RISK");
    screen.write(7, 1, std::string(79, '-'));
}

// A page's heading starts it: the rows below it take the next holdings.
void startPage(Screen& screen, ListingPosition& at) {
    drawPageHeading(screen);
    at.listRow = 6;
    at.pageLastItem += holdingsPerPage;
    at.pageNumber += 1;
}

void startNextPage(Game& game, ListingPosition& at) {
    showStatusHeader(game);
    game.screen.write(1, 4, "PAGE" + formatNumber(static_cast<float>(at.pageNumber)));
    startPage(game.screen, at);
}

// A rate is framed by brackets written over its own leading and trailing blanks. The closing
// bracket keeps its column for one or two digits (a single digit leaves a blank before it); a
// wider rate pushes it on to just after the last digit, so that no digit is ever covered.
void writeBracketedRate(Screen& screen, const GameState& s, int row, int column, float rate,
                        Role rateRole) {
    const std::string text = formatNumber(rate);
    useColours(screen, s, rateRole);
    screen.write(row, column, text);
    useColours(screen, s, Role::RateBracket);
    screen.write(row, column, "(");
    const int lastDigit = column + static_cast<int>(text.size()) - 2;
    screen.write(row, std::max(column + 3, lastDigit + 1), ")");
}

// One row of the listing: the holding numbered as the sale question takes it.
void drawHolding(Screen& screen, const GameState& s, const Holding& h, int item, int row) {
    screen.write(row, 4, formatNumber(static_cast<float>(item)));
    screen.write(row, 11, h.name);
    screen.write(row, 22, formatNumber(h.ncf));
    screen.write(row, 29, formatNumber(std::trunc(h.marketValue)));
    screen.write(row, 38, formatNumber(h.liquidity));
    screen.write(row, 41, "%");
    screen.write(row, 44, formatNumber(std::trunc(h.debt)));
    screen.write(row, 53, formatNumber(h.pricePaid));

    useColours(screen, s, Role::UpChance);
    screen.write(row, 62, formatNumber(h.upChance));
    writeBracketedRate(screen, s, row, 65, h.upRate, Role::UpRate);
    useColours(screen, s, Role::DownChance);
    screen.write(row, 71, formatNumber(h.downChance));
    writeBracketedRate(screen, s, row, 74, h.downRate, Role::DownRate);
    useColours(screen, s, Role::RateBracket);
}

void listNextHolding(Game& game, ListingPosition& at) {
    at.listItem += 1;
    at.listRow += 2;
    drawHolding(game.screen, game.state, game.portfolio.at(at.listItem), at.listItem, at.listRow);
}

// True to go on to the next page. Only an empty answer can be neither yes nor no.
bool askForNextPage(Game& game) {
    for (;;) {
        game.screen.write(pageQuestionRow, pageQuestionColumn, "GO TO NEXT PAGE (Y/N)");
        const std::string answer = readEntry(game, EntryKind::PageAnswer);
        if (isYes(answer)) return true;
        if (isNo(answer)) return false;
        game.speaker.beep();
        game.commentary.outcome("Not a choice");
    }
}

}  // namespace

ReviewOutcome reviewHoldings(Game& game) {
    const int count = game.portfolio.size();
    ListingPosition at;
    // The first page sits below the status header the caller has just drawn.
    startPage(game.screen, at);
    while (count > 0) {
        listNextHolding(game, at);
        if (at.listItem >= count) break;
        if (at.listItem == at.pageLastItem) {
            if (!askForNextPage(game)) break;
            startNextPage(game, at);
        }
    }
    return askToSell(game);
}

}  // namespace cap
