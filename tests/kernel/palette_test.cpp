/*
 * Tests the role palette. roleColours gives each Role its colours on a colour or monochrome
 * monitor, and useColours applies a role to a screen. Every role from 0 to roleCount-1 is checked
 * for in-range values and a foreground that differs from its background. Roles that follow the
 * monitor are also checked for monochrome shades. Named groups are checked for pieces that must
 * differ, and the start-up, bankruptcy and summary roles for staying the same on both monitors. A
 * Colours whose foreground is unchanged sets nothing and is skipped by most checks.
 */
#include "kernel/palette.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace cap {
namespace {

// Builds the role list by casting 0 to roleCount-1, so it relies on Role values running
// contiguously from zero.
std::vector<Role> allRoles() {
    std::vector<Role> roles;
    for (int i = 0; i < roleCount; ++i)
        roles.push_back(static_cast<Role>(i));
    return roles;
}

std::string describe(Role role, bool colorMonitor) {
    return "role " + std::to_string(static_cast<int>(role)) +
           (colorMonitor ? " in colour" : " in monochrome");
}

// Only the foreground is tested. A role whose foreground is unchanged counts as leaving every
// colour as it was.
bool keepsAll(const Colours& c) {
    return c.foreground == unchanged;
}

// A role that looks different on the two monitors belongs to the game's palettes; the others
// (the start-up, the bankruptcy, the final summary) are fixed.
bool followsTheMonitor(Role role) {
    return roleColours(role, true) != roleColours(role, false);
}

TEST(Palette, EveryRoleThatSetsColoursGivesReadableTextTheScreenCanShow) {
    for (const bool colorMonitor : {true, false}) {
        for (const Role role : allRoles()) {
            const Colours c = roleColours(role, colorMonitor);
            if (keepsAll(c)) continue;
            SCOPED_TRACE(describe(role, colorMonitor));
            // Sixteen foregrounds, each possibly blinking, on eight backgrounds: a number past
            // them would be cut to another colour by the screen.
            EXPECT_GE(c.foreground, 0);
            EXPECT_LE(c.foreground, 31);
            EXPECT_GE(c.background, 0);
            EXPECT_LE(c.background, 7);
            EXPECT_TRUE(c.border == unchanged || (c.border >= 0 && c.border <= 7));
            // Masking with 15 drops the blinking bit, so blinking text on its own background
            // colour still fails.
            EXPECT_NE(c.foreground & 15, c.background);
        }
    }
}

TEST(Palette, MonochromeColoursAreBlackGreyAndWhiteWithABlackBorder) {
    for (const Role role : allRoles()) {
        // Fixed roles may use any colour in monochrome too, so only roles that follow the monitor
        // are held to the three shades.
        if (!followsTheMonitor(role)) continue;
        const Colours c = roleColours(role, false);
        if (keepsAll(c)) continue;
        SCOPED_TRACE(describe(role, false));
        for (const int shade : {c.foreground & 15, c.background})
            EXPECT_TRUE(shade == colour::black || shade == colour::grey || shade == colour::white)
                << shade;
        EXPECT_TRUE(c.border == unchanged || c.border == colour::black);
    }
}

// Pieces a player tells apart by their colours alone.
struct Distinct {
    const char* what;
    bool colorMonitor;
    std::vector<Role> roles;
};

// Each pair in a group is compared by foreground and background only; borders play no part. The
// chart group appears once per monitor.
TEST(Palette, PiecesMeantToBeToldApartLookDifferent) {
    const Distinct cases[] = {
        {"bought marker, offer text and risk line",
         true,
         {Role::BoughtOffer, Role::Normal, Role::RiskLine}},
        {"bought marker and offer text", false, {Role::BoughtOffer, Role::Normal}},
        {"the flash and the gap of the cash alarm", false, {Role::CashAlarm, Role::CashAlarmGap}},
        {"risk figures and their brackets",
         true,
         {Role::UpChance, Role::UpRate, Role::DownChance, Role::DownRate, Role::RateBracket}},
        {"WIRENOTE banner pieces",
         true,
         {Role::WirenoteRed, Role::WirenoteWhite, Role::WirenoteBlue, Role::WirenoteYear}},
        {"wager banner pieces",
         true,
         {Role::WagerRed, Role::WagerWhite, Role::WagerBlue, Role::WagerWord}},
        {"five-year bars",
         true,
         {Role::ReportBarCyan, Role::ReportBarRed, Role::ReportBarGreen, Role::ReportBarGrey,
          Role::ReportBarBrown}},
        {"a chart cell and the chart", true, {Role::SummaryCell, Role::SummaryChart}},
        {"a chart cell and the chart", false, {Role::SummaryCell, Role::SummaryChart}},
        {"the sale's heading and its price", true, {Role::SaleHeading, Role::SaleText}},
        {"the blinking and the settled bankruptcy frame",
         true,
         {Role::BankruptcyBlinking, Role::Bankruptcy}},
    };
    for (const Distinct& d : cases) {
        SCOPED_TRACE(std::string(d.what) + (d.colorMonitor ? " in colour" : " in monochrome"));
        for (std::size_t i = 0; i < d.roles.size(); ++i) {
            const Colours a = roleColours(d.roles[i], d.colorMonitor);
            // A role that keeps all colours would take on whatever came before, so it could not be
            // told apart.
            ASSERT_FALSE(keepsAll(a));
            for (std::size_t j = i + 1; j < d.roles.size(); ++j) {
                const Colours b = roleColours(d.roles[j], d.colorMonitor);
                EXPECT_FALSE(a.foreground == b.foreground && a.background == b.background)
                    << "pieces " << i << " and " << j;
            }
        }
    }
}

TEST(Palette, StartUpBankruptcyAndFinalSummaryLookTheSameOnBothMonitors) {
    // The title screens come before the monitor question, still under the last game's monitor.
    for (const Role role :
         {Role::Title, Role::Welcome, Role::MonitorQuestion, Role::BankruptcyBlinking,
          Role::Bankruptcy, Role::GameOver, Role::SummaryName, Role::SummaryTitle,
          Role::SummaryChart, Role::HighScoreFlash, Role::HighScoreText}) {
        EXPECT_FALSE(followsTheMonitor(role)) << describe(role, true);
    }
}

TEST(Palette, UseColoursPutsTheRoleInForceAndKeepsWhatItLeaves) {
    for (const bool colorMonitor : {true, false}) {
        for (const Role role : allRoles()) {
            SCOPED_TRACE(describe(role, colorMonitor));
            test::TestGame t;
            t.state.colorMonitor = colorMonitor;
            // Starting colours that role tables are unlikely to use, so anything a role leaves
            // alone shows up unchanged.
            t.screen.setColours(colour::brown | colour::blinking, colour::magenta, colour::cyan);
            useColours(t.game.screen, t.game.state, role);

            Colours expected = roleColours(role, colorMonitor);
            // When the role sets nothing, the starting foreground and background must survive.
            // When it leaves the border, the cyan border must survive.
            if (keepsAll(expected)) expected = {colour::brown | colour::blinking, colour::magenta};
            if (expected.border == unchanged) expected.border = colour::cyan;
            // Rebuilds the foreground with the blink bit as 16, the encoding roleColours uses, so
            // the two can be compared directly.
            const int shown = t.screen.foreground() + (t.screen.blinking() ? 16 : 0);
            EXPECT_EQ((Colours{shown, t.screen.background(), t.screen.border()}), expected);
        }
    }
}

}  // namespace
}  // namespace cap
