/*
 * Checks the bankruptcy screen through the watching services, which keep a copy of the screen at
 * each clock pause and at each key wait. The first test reads the frame seen at the pause and the
 * settled frame at the key wait. The second compares those copies between a colour and a
 * monochrome game.
 */
#include "subsystems/reports/bankruptcy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_support.h"
#include "support/test_game.h"
#include "support/watching_services.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::WatchedWaits;

// Screens match only if every 1-based cell from (1,1) to (rows, columns) and the cursor position
// are equal.
bool sameScreen(const Screen& a, const Screen& b) {
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            if (!(a.cell(row, column) == b.cell(row, column))) return false;
        }
    }
    return a.cursorRow() == b.cursorRow() && a.cursorColumn() == b.cursorColumn();
}

// The `$` border spans columns 22 to 58 on rows 7 and 15, with two-wide sides at 22 and 57. Only
// the border and the title take `frame`; the G-A-M-E O-V-E-R text keeps {15, 0} in every frame.
void expectFrame(const Screen& s, CellColours frame) {
    EXPECT_EQ(s.text(7, 22, 37), std::string(37, '$'));
    for (int row = 8; row <= 14; ++row) {
        EXPECT_EQ(s.text(row, 22, 2), "$$");
        EXPECT_EQ(s.text(row, 57, 2), "$$");
        EXPECT_EQ(coloursAt(s, row, 57), frame);
    }
    EXPECT_EQ(s.text(15, 22, 37), std::string(37, '$'));
    EXPECT_EQ(s.text(10, 24, 33), "           BANKRUPTCY            ");
    EXPECT_EQ(coloursAt(s, 7, 22), frame);
    EXPECT_EQ(coloursAt(s, 10, 35), frame);
    EXPECT_EQ(s.text(12, 24, 33), "        G-A-M-E  O-V-E-R         ");
    EXPECT_EQ(coloursAt(s, 12, 32), (CellColours{15, 0}));
}

TEST(Bankruptcy, BlinksThenSettlesAtItsKeyPause) {
    WatchedWaits w(true);
    w.game.state.netWorth = -5e6f;
    // Two keys are typed, so one left over shows that exactly one key wait took a key.
    w.keys.keys.type("  ");
    showBankruptcy(w.game);
    EXPECT_EQ(w.keys.keys.remaining(), 1u) << "one key wait";

    // A single pause, shorter than a second, comes between the first frame and the settled one.
    ASSERT_EQ(w.clock.seen.size(), 1u);
    EXPECT_GT(w.clock.totalPaused(), 0.0);
    EXPECT_LT(w.clock.totalPaused(), 1.0);
    expectFrame(w.clock.seen[0], {18, 0});

    ASSERT_EQ(w.keys.seen.size(), 1u);
    const Screen& settled = w.keys.seen[0];
    expectFrame(settled, {2, 0});
    EXPECT_EQ(settled.text(21, 28, 25), "PRESS ANY KEY TO CONTINUE");
    EXPECT_EQ(settled.cursorRow(), 21);
    EXPECT_EQ(settled.cursorColumn(), 54);
    EXPECT_EQ(coloursAt(settled, 1, 1).background, 0);
}

TEST(Bankruptcy, LooksTheSameOnBothMonitorTypes) {
    WatchedWaits colour(true);
    WatchedWaits mono(false);
    for (WatchedWaits* w : {&colour, &mono}) {
        w->game.state.netWorth = -12000;
        w->keys.keys.type(" ");
        showBankruptcy(w->game);
    }
    // Each game holds exactly one pause copy and one key-wait copy, so index 0 is the only screen
    // of each kind.
    EXPECT_TRUE(sameScreen(colour.clock.seen[0], mono.clock.seen[0]));
    EXPECT_TRUE(sameScreen(colour.keys.seen[0], mono.keys.seen[0]))
        << dumpScreen(colour.keys.seen[0]);
}

}  // namespace
}  // namespace cap
