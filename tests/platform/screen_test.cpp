/*
 * Checks that Screen writes in the colours last set, wraps text past column 80 onto the next row
 * and drops what runs past the last cell of the 25 by 80 grid, counts only writes that start
 * outside the grid as misplaced, and clears in the current colours. Each test builds its own
 * Screen and reads it back through text, rowText, coloursAt and border.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;

TEST(Screen, WritesInTheColoursInForceAndKeepsTheBorderForAPair) {
    Screen screen;
    screen.setColours(15, 1, 1);
    screen.clear();
    // The two-argument setColours changes foreground and background only; the border stays at the
    // 1 set by the three-argument call before clear, as the last check shows.
    screen.setColours(18, 0);
    screen.write(3, 5, "AB");
    EXPECT_EQ(screen.text(3, 5, 2), "AB");
    EXPECT_EQ(coloursAt(screen, 3, 5), (CellColours{18, 0}));
    // Column 7 lies just past "AB" in columns 5 and 6, so it keeps the colours clear painted.
    EXPECT_EQ(coloursAt(screen, 3, 7), (CellColours{15, 1}));
    EXPECT_EQ(screen.border(), 1);
}

TEST(Screen, TextPastColumn80GoesOnTheNextRowAndNothingPassesTheLastCell) {
    Screen screen;
    screen.write(1, 79, "XYZ");
    EXPECT_EQ(screen.text(1, 79, 2), "XY");
    EXPECT_EQ(screen.text(2, 1, 1), "Z");
    // From column 79 of the last row, "1" and "2" fill the last two cells and "3" and "4" have
    // nowhere to go.
    screen.write(25, 79, "1234");
    EXPECT_EQ(screen.text(25, 79, 2), "12");
    EXPECT_EQ(screen.text(1, 1, 1), " ");  // nothing scrolled or wrapped to the top
    // Those dropped characters are not misplaced writes; only a write that starts outside the grid
    // counts.
    EXPECT_EQ(screen.misplacedWrites(), 0);
    screen.write(26, 1, "no");
    screen.write(1, 81, "no");
    EXPECT_EQ(screen.misplacedWrites(), 2);
}

TEST(Screen, ClearUsesTheCurrentBackground) {
    Screen screen;
    screen.setColours(7, 4);
    screen.write(10, 10, "text");
    screen.clear();
    EXPECT_EQ(screen.rowText(10), std::string(80, ' '));
    EXPECT_EQ(coloursAt(screen, 25, 80), (CellColours{7, 4}));
}

}  // namespace
}  // namespace cap
