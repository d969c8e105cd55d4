#include "subsystems/events/event_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace cap {
namespace {

// The texts are the game's own, blanks and spelling included.
const std::array<EventRow, expenseRowCount> expenseEvents{{
    {"VACATION IN MEXICO ", AmountCode::B, ".YOU HAD A GOOD TIME!"},
    {"COLORADO SKI TRIP", AmountCode::B1, "YOUR COST"},
    {"STATE TAX AUDIT", AmountCode::A, "ADDITIONAL TAX"},
    {"GIVE \"DIRE STRAITS\" RELATIVE", AmountCode::B2, "..."},
    {"IRS TAX AUDIT", AmountCode::B, "ADDITIONAL TAXES AND ASSESMENTS"},
    {"HOUSE FIRE", AmountCode::C, "COINSURANCE FAILS;YOUR LOSS"},
    {"FIDO DIGS UP NEIGHBOR'S EXOTIC FLOWERBED", AmountCode::A, ".."},
    {"CONTRIBUTION", AmountCode::A, "UNITED WAY"},
    {"MAJOR DENTAL EXPENSE", AmountCode::A, "..."},
    {"BMW ENGINE REPAIR", AmountCode::A, "..."},
    {"MAILMAN INJURED ON YOUR PROPERTY", AmountCode::B, ".SETTLEMENT"},
    {"WEEKEND IN KINGSTON", AmountCode::B, "HASSLE WITH LOCAL AUTHORITIES"},
    {"GAMBLING LOSS", AmountCode::B, "RENO/BLACKJACK"},
    {"REPAIR AIR CONDITIONING SYSTEM", AmountCode::A, "........"},
    {"SCRAPE AND PAINT HOUSE", AmountCode::B1, "LABOR CHARGES"},
    {"TOUCH-UP AND PAINT OUTSIDE HOUSE TRIM", AmountCode::A, ".."},
    {"HOUSE LANDSCAPING EXPENSE", AmountCode::B1, "BUSHES AND TREES"},
    {"LEGAL AND ACCOUNTING FEES", AmountCode::B1, "IRS AUDIT"},
    {"FURNANCE REPAIR", AmountCode::A, "..................."},
    {"RETURN FROM FRANCE", AmountCode::A, "FRANC DEVALUATION"},
    {"FIDO BITES NEIGHBOR", AmountCode::A, "HE SUES,YOU LOSE"},
    {"CHARITABLE DONATION", AmountCode::A, "`SAVE THE WHALES FOUNDATION'"},
    {"WATER HOOKUP", AmountCode::B1, "YOUR FEE"},
    {"BARRET LAW ASSESMENT", AmountCode::B, "YOUR PORTION"},
    {"LOCAL SCHOOL TAX ASSESMENT", AmountCode::B1, "........."},
    {"REPLACE  FURNANCE", AmountCode::B1, "................."},
    {"REDECORATING EXPENSE", AmountCode::B2, "......"},
    {"SEWER HOOKUP", AmountCode::B1, "YOUR FEE"},
    {"MAJOR CAR REPAIR", AmountCode::B1, "ENGINE/FUEL SYSTEM"},
    {"RESEAL DRIVEWAY", AmountCode::A, "YOUR COST"},
    {"CASH DONATION", AmountCode::A, "WILDLIFE SOCIETY"},
    {"ENTERTAINMENT EXPENSE", AmountCode::A, "BLOCK PARTY"},
    {"RESURFACE DRIVE", AmountCode::B1, "YOUR COST"},
    {"BACHELOR PARTY", AmountCode::B1, "WILD & CRAZY"},
    {"ROOF REPAIR", AmountCode::A, "LEAKS,LEAKS,LEAKS"},
    {"RELATIVE DEFAULTS ON LOAN", AmountCode::B2, "YOU COSIGNED"},
}};

const std::array<EventRow, windfallRowCount> windfalls{{
    {"RELATIVE'S ESTATE SETTLEMENT", AmountCode::ZY1, "INHERIT"},
    {"YOU WIN CHECK POOL", AmountCode::ZY3, "RECEIVE"},
    {"BINGO WINNER!", AmountCode::ZY3, "RECEIVE CASH"},
    {"VACATION AT LAKE TAHOE", AmountCode::ZY2, "TAKE HOME"},
    {"DOG DIGS UP BURIED CASH", AmountCode::ZY3, "GOOD FIDO!!"},
    {"GET-A-WAY TO ATLANTIC CITY", AmountCode::ZY2, "YOU CLEAN UP!"},
    {"WIN RADIO CONTEST", AmountCode::ZY3, "CASH PRIZE"},
    {"YOU ARE A WEEKLY LOTTO WINNER", AmountCode::ZY3, "CELEBRATE!"},
    {"SWEEPSTAKES WINNER", AmountCode::ZY2, "KLX GIVE-AWAY"},
    {"IRS BLUNDER", AmountCode::ZY3, "UNEXPECTED REFUND"},
    {"MR. BURGER GRAND OPENING DRAWING", AmountCode::ZY3, "YOU WIN!"},
    {"2ND PLACE", AmountCode::ZY3, "FLORIDA SCRAMBLE"},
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

template <std::size_t N>
const EventRow& rowAt(const std::array<EventRow, N>& table, int position) {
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
    if (position < 1 || position > wagerRowCount) throw std::out_of_range("no such contest");
    return wagerContests[static_cast<std::size_t>(position - 1)];
}

bool isWindfallCode(AmountCode code) {
    return code == AmountCode::ZY1 || code == AmountCode::ZY2 || code == AmountCode::ZY3;
}

}  // namespace cap
