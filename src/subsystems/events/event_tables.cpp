/*
 * Holds the fixed expense, windfall and wager-contest texts in namespace-scope arrays and looks
 * rows up by a position that starts at 1. Expense and windfall lookups share one template, which
 * rejects positions below 1 and clamps positions past the end to the last row. A wager lookup
 * rejects anything outside 1 to wagerRowCount. Each lookup returns a reference or a view into
 * static storage, so the result stays valid for the whole run. isWindfallCode tells the three
 * windfall amount codes apart from the expense ones.
 */
#include "subsystems/events/event_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace cap {
namespace {

// The texts are the game's own, blanks and spelling included.
const std::array<EventRow, expenseRowCount> expenseEvents{{
    {1, "VACATION IN MEXICO ", AmountCode::B, ".YOU HAD A GOOD TIME!"},
    {2, "COLORADO SKI TRIP", AmountCode::B1, "YOUR COST"},
    {34, "STATE TAX AUDIT", AmountCode::A, "ADDITIONAL TAX"},
    {35, "GIVE \"DIRE STRAITS\" RELATIVE", AmountCode::B2, "..."},
    {3, "IRS TAX AUDIT", AmountCode::B, "ADDITIONAL TAXES AND ASSESMENTS"},
    {4, "HOUSE FIRE", AmountCode::C, "COINSURANCE FAILS;YOUR LOSS"},
    {30, "FIDO DIGS UP NEIGHBOR'S EXOTIC FLOWERBED", AmountCode::A, ".."},
    {31, "CONTRIBUTION", AmountCode::A, "UNITED WAY"},
    {32, "MAJOR DENTAL EXPENSE", AmountCode::A, "..."},
    {33, "BMW ENGINE REPAIR", AmountCode::A, "..."},
    {5, "MAILMAN INJURED ON YOUR PROPERTY", AmountCode::B, ".SETTLEMENT"},
    {6, "WEEKEND IN KINGSTON", AmountCode::B, "HASSLE WITH LOCAL AUTHORITIES"},
    {7, "GAMBLING LOSS", AmountCode::B, "RENO/BLACKJACK"},
    {26, "REPAIR AIR CONDITIONING SYSTEM", AmountCode::A, "........"},
    {26, "SCRAPE AND PAINT HOUSE", AmountCode::B1, "LABOR CHARGES"},
    {28, "TOUCH-UP AND PAINT OUTSIDE HOUSE TRIM", AmountCode::A, ".."},
    {29, "HOUSE LANDSCAPING EXPENSE", AmountCode::B1, "BUSHES AND TREES"},
    {8, "LEGAL AND ACCOUNTING FEES", AmountCode::B1, "IRS AUDIT"},
    {23, "FURNANCE REPAIR", AmountCode::A, "..................."},
    {24, "RETURN FROM FRANCE", AmountCode::A, "FRANC DEVALUATION"},
    {25, "FIDO BITES NEIGHBOR", AmountCode::A, "HE SUES,YOU LOSE"},
    {9, "CHARITABLE DONATION", AmountCode::A, "`SAVE THE WHALES FOUNDATION'"},
    {19, "WATER HOOKUP", AmountCode::B1, "YOUR FEE"},
    {20, "BARRET LAW ASSESMENT", AmountCode::B, "YOUR PORTION"},
    {21, "LOCAL SCHOOL TAX ASSESMENT", AmountCode::B1, "........."},
    {22, "REPLACE  FURNANCE", AmountCode::B1, "................."},
    {10, "REDECORATING EXPENSE", AmountCode::B2, "......"},
    {18, "SEWER HOOKUP", AmountCode::B1, "YOUR FEE"},
    {11, "MAJOR CAR REPAIR", AmountCode::B1, "ENGINE/FUEL SYSTEM"},
    {17, "RESEAL DRIVEWAY", AmountCode::A, "YOUR COST"},
    {12, "CASH DONATION", AmountCode::A, "WILDLIFE SOCIETY"},
    {13, "ENTERTAINMENT EXPENSE", AmountCode::A, "BLOCK PARTY"},
    {16, "RESURFACE DRIVE", AmountCode::B1, "YOUR COST"},
    {14, "BACHELOR PARTY", AmountCode::B1, "WILD & CRAZY"},
    {15, "ROOF REPAIR", AmountCode::A, "LEAKS,LEAKS,LEAKS"},
    {36, "RELATIVE DEFAULTS ON LOAN", AmountCode::B2, "YOU COSIGNED"},
}};

// Rows are found by their place in the array, not by their first field: windfallAt(8) returns the
// LOTTO row, whose first field is 6, and expenseAt(3) returns the STATE TAX AUDIT row, whose first
// field is 34.
const std::array<EventRow, windfallRowCount> windfalls{{
    {1, "RELATIVE'S ESTATE SETTLEMENT", AmountCode::ZY1, "INHERIT"},
    {2, "YOU WIN CHECK POOL", AmountCode::ZY3, "RECEIVE"},
    {3, "BINGO WINNER!", AmountCode::ZY3, "RECEIVE CASH"},
    {4, "VACATION AT LAKE TAHOE", AmountCode::ZY2, "TAKE HOME"},
    {5, "DOG DIGS UP BURIED CASH", AmountCode::ZY3, "GOOD FIDO!!"},
    {6, "GET-A-WAY TO ATLANTIC CITY", AmountCode::ZY2, "YOU CLEAN UP!"},
    {7, "WIN RADIO CONTEST", AmountCode::ZY3, "CASH PRIZE"},
    {6, "YOU ARE A WEEKLY LOTTO WINNER", AmountCode::ZY3, "CELEBRATE!"},
    {9, "SWEEPSTAKES WINNER", AmountCode::ZY2, "KLX GIVE-AWAY"},
    {10, "IRS BLUNDER", AmountCode::ZY3, "UNEXPECTED REFUND"},
    {11, "MR. BURGER GRAND OPENING DRAWING", AmountCode::ZY3, "YOU WIN!"},
    {12, "2ND PLACE", AmountCode::ZY3, "FLORIDA SCRAMBLE"},
}};

// The contests a wager can be placed on.
const std::array<std::string_view, wagerRowCount> wagerContests{{
    "NBA CHAMPIONSHIP: BOSTON VS LA",
    "4TH RACE RIVER DOWNS",
    "SUPER BOWL: COLTS VS GIANTS",
    "1ST RACE AT THE DOG TRACK",
    "INDY 500: POLE TO WIN",
    "US OPEN: 2nd SEED TO WIN",
    "STANLY CUP: MONTREAL TO BEAT NY",
    "WORLD SERIES: CUBS TO WIN",
    "BREWERS TO BEAT ROYALS",
    "PHILLY VS MILWAUKEE (NBA)",
}};

// Serves both event tables, and N comes from the array type, so each table's size follows from its
// own declaration.
template <std::size_t N>
const EventRow& rowAt(const std::array<EventRow, N>& table, int position) {
    // A position of 0 or below throws, but one past the end is clamped: with the twelve windfalls,
    // position 13 gives min(13, 12) - 1 = 11, the 2ND PLACE row.
    if (position < 1) throw std::out_of_range("event positions start at 1");
    // The bump past a repeated position can step one beyond the end: the last row serves.
    const auto index = std::min(static_cast<std::size_t>(position), N) - 1;
    return table[index];
}

}  // namespace

const EventRow& expenseAt(int position) {
    return rowAt(expenseEvents, position);
}

const EventRow& windfallAt(int position) {
    return rowAt(windfalls, position);
}

std::string_view wagerContestAt(int position) {
    // Unlike the event tables there is no clamp here, so a position one past the last contest also
    // throws out_of_range.
    if (position < 1 || position > wagerRowCount) throw std::out_of_range("no such contest");
    return wagerContests[static_cast<std::size_t>(position - 1)];
}

// True only for ZY1, ZY2 and ZY3, the codes that every windfall row carries; the expense rows use
// A, B, B1, B2 and C instead.
bool isWindfallCode(AmountCode code) {
    return code == AmountCode::ZY1 || code == AmountCode::ZY2 || code == AmountCode::ZY3;
}

}  // namespace cap
