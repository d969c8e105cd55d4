#include "kernel/palette.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

struct PaletteCase {
    const char* role;
    void (*apply)(const Game&);
    bool colour;
    int foreground;
    int background;
    int border;  // a monochrome pair leaves the border as it was (here 5)
};

void PrintTo(const PaletteCase& c, std::ostream* os) {
    *os << c.role << (c.colour ? " in colour" : " in monochrome");
}

class Palette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(Palette, SetsTheRoleColoursOfTheChosenMonitor) {
    const PaletteCase& c = GetParam();
    test::TestGame t;
    t.state.colorMonitor = c.colour;
    t.screen.setColours(20, 6, 5);
    c.apply(t.game);
    EXPECT_EQ(t.screen.foreground(), c.foreground);
    EXPECT_FALSE(t.screen.blinking());
    EXPECT_EQ(t.screen.background(), c.background);
    EXPECT_EQ(t.screen.border(), c.border);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, Palette,
    ::testing::Values(PaletteCase{"normal", setNormalColours, true, 15, 1, 1},
                      PaletteCase{"normal", setNormalColours, false, 7, 0, 5},
                      PaletteCase{"balance values", setBalanceValueColours, true, 7, 1, 1},
                      PaletteCase{"balance values", setBalanceValueColours, false, 7, 0, 5},
                      PaletteCase{"bought offer", setBoughtOfferColours, true, 15, 4, 1},
                      PaletteCase{"bought offer", setBoughtOfferColours, false, 0, 7, 5},
                      PaletteCase{"risk line", setRiskLineColours, true, 11, 1, 1},
                      PaletteCase{"risk line", setRiskLineColours, false, 0, 7, 5}),
    test::PrintedCaseName());

}  // namespace
}  // namespace cap
