/*
 * Maps every screen role to the colours it puts in force on a colour and on a monochrome monitor,
 * through one constant table indexed by the role's value. A compile-time check proves that the
 * table lists the roles in enum order, and that is what lets roleColours look a row up directly.
 * useColours reads the monitor kind from the game state, picks the row's colours and calls the
 * screen's setColours with two or three values, or not at all when the role keeps everything.
 */
#include "kernel/palette.h"

#include <array>

#include "kernel/game.h"

namespace cap {
namespace {

using namespace colour;

// One role's settings on each kind of monitor; a field left at its default keeps what is already
// in force.
struct RoleRow {
    Role role;
    Colours onColour;
    Colours onMonochrome;
};

// All three settings are unchanged, so a role given this on a monitor changes nothing there:
// useColours returns at once when the foreground is unchanged.
constexpr Colours keep{};

// One row per role, in the order of the roles.
constexpr std::array<RoleRow, roleCount> roles{{
    {Role::Title, {white, black, blue}, {white, black, blue}},
    {Role::Welcome, {lightCyan, black, blue}, {lightCyan, black, blue}},
    {Role::MonitorQuestion, {black, grey}, {black, grey}},
    {Role::MonitorChosen, {white, blue, blue}, {grey, black, black}},

    {Role::Normal, {white, blue, blue}, {grey, black}},
    {Role::BalanceValues, {grey, blue, blue}, keep},
    {Role::HeaderText, {white, blue, blue}, keep},
    {Role::BoughtOffer, {white, red, blue}, {black, grey}},
    {Role::RiskLine, {lightCyan, blue, blue}, {black, grey}},
    // On a colour monitor the alarm's blue background already matches the screen, so its gaps
    // need no colours of their own; a monochrome one blinks between reverse and normal video.
    {Role::CashAlarm, {lightGreen, blue, blue}, {black, grey}},
    {Role::CashAlarmGap, keep, {grey, black}},

    {Role::UpChance, {lightRed, blue}, keep},
    {Role::UpRate, {yellow, blue}, keep},
    {Role::DownChance, {lightMagenta, blue}, keep},
    {Role::DownRate, {lightGreen, blue}, keep},
    {Role::RateBracket, {white, blue}, keep},

    {Role::SaleHeading, {lightCyan, blue}, {grey, black}},
    {Role::SaleText, {white, blue}, {grey, black}},

    {Role::WirenoteText, {white, black, blue}, {grey, black}},
    {Role::WirenoteLine, {lightCyan, black, blue}, {grey, black}},
    {Role::WirenoteRule, {grey, black}, {grey, black}},
    {Role::WirenoteRed, {red, black, blue}, {black, grey}},
    {Role::WirenoteWhite, {white, black, blue}, {black, grey}},
    {Role::WirenoteBlue, {lightBlue, black, blue}, {black, grey}},
    {Role::WirenoteYear, {yellow, black, blue}, {black, grey}},

    {Role::WagerRed, {red, black, blue}, {grey, black}},
    {Role::WagerWhite, {white, black, blue}, {grey, black}},
    {Role::WagerBlue, {lightBlue, black, blue}, {grey, black}},
    {Role::WagerWord, {yellow, black, blue}, {grey, black}},
    {Role::WagerTerms, {lightCyan, black, blue}, keep},
    {Role::WagerQuestion, {lightGreen, black, blue}, keep},

    {Role::Processing, {red, black, blue}, {grey, black}},
    {Role::AfterProcessing, {white, black, blue}, {grey, black, black}},

    {Role::MilestoneHeading, {white, black, cyan}, {grey, black}},
    {Role::MilestoneText, {cyan, black, cyan}, keep},
    {Role::MillionBanner, {white, red, blue}, {black, grey}},
    {Role::MillionFigure, {white | blinking, red, blue}, keep},

    {Role::ReportText, {white, black, black}, {grey, black}},
    {Role::ReportBarCyan, {white, cyan, black}, {black, grey}},
    {Role::ReportBarRed, {white, red, black}, {black, grey}},
    {Role::ReportBarGreen, {white, green, black}, {black, grey}},
    {Role::ReportBarGrey, {white, grey, black}, {black, grey}},
    {Role::ReportBarBrown, {white, brown, black}, {black, grey}},
    {Role::ReportProcessing, {red, black, black}, {grey, black}},

    {Role::SummaryName, {lightBlue, black, black}, {lightBlue, black, black}},
    {Role::SummaryTitle, {lightGreen, black, black}, {lightGreen, black, black}},
    {Role::SummaryChart, {white, black, black}, {white, black, black}},
    {Role::SummaryCell, {blue, green, black}, {black, grey}},

    {Role::BankruptcyBlinking, {green | blinking, black}, {green | blinking, black}},
    {Role::Bankruptcy, {green, black}, {green, black}},
    {Role::GameOver, {white, black}, {white, black}},
    {Role::HighScoreFlash, {white | blinking, black}, {white | blinking, black}},
    {Role::HighScoreText, {white, black}, {white, black}},

    {Role::ScoreTable, {white, blue, blue}, {white, black}},
}};

// Checks at compile time that entry i names the role whose value is i. A row added, dropped or
// moved out of order fails the build instead of handing a role another role's colours.
constexpr bool rowsFollowTheRoles() {
    for (int i = 0; i < roleCount; ++i) {
        if (static_cast<int>(roles[static_cast<std::size_t>(i)].role) != i) return false;
    }
    return true;
}
static_assert(rowsFollowTheRoles(), "one row per role, in the order of the roles");

}  // namespace

// Looks the row up by the role's value, which the static_assert above guarantees is its index;
// colorMonitor picks the column.
Colours roleColours(Role role, bool colorMonitor) {
    const RoleRow& row = roles[static_cast<std::size_t>(role)];
    return colorMonitor ? row.onColour : row.onMonochrome;
}

// Only the foreground is tested for a full keep, because every table entry either sets a
// foreground or is keep. A two-value entry such as {black, grey} leaves its border at unchanged,
// so the two-argument call is used and the border in force stays; a three-value entry also sets
// the border.
void useColours(Screen& screen, const GameState& state, Role role) {
    const Colours c = roleColours(role, state.colorMonitor);
    if (c.foreground == unchanged) return;
    if (c.border == unchanged) {
        screen.setColours(c.foreground, c.background);
    } else {
        screen.setColours(c.foreground, c.background, c.border);
    }
}

}  // namespace cap
