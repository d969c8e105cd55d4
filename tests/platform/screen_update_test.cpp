#include "platform/screen_update.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cap {
namespace {

// What a terminal shows once it has drawn `screen` whole.
ShownScreen shownAs(const Screen& screen) {
    ShownScreen shown;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column)
            shown.cells[static_cast<std::size_t>((row - 1) * Screen::columns + column - 1)] =
                screen.cell(row, column);
    }
    shown.border = screen.border();
    return shown;
}

bool sameShown(const ShownScreen& a, const ShownScreen& b) {
    return a.cells == b.cells && a.border == b.border;
}

// Makes random screens and random changes to them. A small alphabet and few colours make a
// write that leaves a cell as it was common, which must send nothing.
class ScreenMaker {
  public:
    explicit ScreenMaker(unsigned seed) : engine_(seed) {}

    int upTo(int n) { return std::uniform_int_distribution<int>(0, n)(engine_); }

    void writeOne(Screen& screen, int row, int column) {
        // Foregrounds 16 to 31 blink; backgrounds keep their low three bits.
        screen.setColours(upTo(3) == 0 ? upTo(31) : upTo(1) * 7, upTo(1));
        screen.write(row, column, std::string(1, "AB \xDB"[upTo(3)]));
    }

    void fill(Screen& screen) {
        screen.setColours(upTo(31), upTo(7), upTo(7));
        for (int row = 1; row <= Screen::rows; ++row) {
            for (int column = 1; column <= Screen::columns; ++column)
                writeOne(screen, row, column);
        }
    }

    // A few cells, a run of text across rows, a new border, or a cleared screen.
    void change(Screen& screen) {
        switch (upTo(5)) {
            case 0:
                break;  // nothing at all
            case 1:
            case 2:
                for (int n = upTo(12); n > 0; --n)
                    writeOne(screen, 1 + upTo(Screen::rows - 1), 1 + upTo(Screen::columns - 1));
                break;
            case 3:
                screen.setColours(upTo(31), upTo(7));
                screen.write(1 + upTo(Screen::rows - 1), 1 + upTo(Screen::columns - 1),
                             std::string(static_cast<std::size_t>(upTo(200)), 'A'));
                break;
            case 4:
                screen.setColours(upTo(31), upTo(7), upTo(7));
                break;
            case 5:
                screen.setColours(upTo(31), upTo(7));
                screen.clear();
                break;
        }
    }

  private:
    std::mt19937 engine_;
};

// On random screens and random changes, the update applied to what the terminal showed gives
// exactly the screen now, and sends nothing that was already right: only cells that differ, each
// once, in reading order; the margin only when the border changed.
TEST(ScreenUpdate, AppliedToTheOldScreenGivesTheNewOneAndSendsOnlyWhatChanged) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ScreenMaker maker(seed);
        Screen screen;
        maker.fill(screen);
        ShownScreen shown = shownAs(screen);
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const ShownScreen before = shown;
            maker.change(screen);
            const ScreenUpdate update = screenUpdate(before, screen, false);

            shown.apply(update);
            ASSERT_TRUE(sameShown(shown, shownAs(screen)));

            EXPECT_EQ(update.margin, screen.border() != before.border);
            int lastIndex = -1;
            for (const CellChange& change : update.cells) {
                const int index = (change.row - 1) * Screen::columns + (change.column - 1);
                ASSERT_GT(index, lastIndex) << "out of reading order or sent twice";
                lastIndex = index;
                EXPECT_FALSE(change.cell == before.cells[static_cast<std::size_t>(index)])
                    << "row " << change.row << ", column " << change.column << " was already shown";
            }
        }
    }
}

// A full redraw trusts nothing on the terminal: every cell in reading order and the margin,
// whatever was recorded as shown, even when it matches.
TEST(ScreenUpdate, AFullRedrawSendsEveryCellAndTheMargin) {
    ScreenMaker maker(7);
    Screen screen;
    maker.fill(screen);
    for (const ShownScreen& recorded : {ShownScreen{}, shownAs(screen)}) {
        const ScreenUpdate update = screenUpdate(recorded, screen, true);
        EXPECT_TRUE(update.margin);
        EXPECT_EQ(update.border, screen.border());
        ASSERT_EQ(update.cells.size(), std::size_t{Screen::rows * Screen::columns});
        for (std::size_t i = 0; i < update.cells.size(); ++i) {
            const CellChange& change = update.cells[i];
            EXPECT_EQ(change.row, static_cast<int>(i) / Screen::columns + 1);
            EXPECT_EQ(change.column, static_cast<int>(i) % Screen::columns + 1);
        }
        ShownScreen garbage;
        garbage.cells.fill(Screen::Cell{'?', 12, true, 5});
        garbage.apply(update);
        EXPECT_TRUE(sameShown(garbage, shownAs(screen)));
    }
}

// What the terminal already shows sends nothing, however many times the game redrew it the same.
TEST(ScreenUpdate, AnUnchangedScreenSendsNothing) {
    ScreenMaker maker(3);
    Screen screen;
    maker.fill(screen);
    const ShownScreen shown = shownAs(screen);
    const Screen same = screen;
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Screen::Cell& cell = same.cell(row, column);
            screen.setColours(cell.foreground | (cell.blink ? 16 : 0), cell.background);
            screen.write(row, column, std::string(1, static_cast<char>(cell.ch)));
        }
    }
    const ScreenUpdate update = screenUpdate(shown, screen, false);
    EXPECT_FALSE(update.margin);
    EXPECT_TRUE(update.cells.empty());
}

// The first screen has no margin behind it yet; each border colour after that repaints it.
TEST(ScreenUpdate, BorderChangesRepaintTheMargin) {
    Screen screen;
    ShownScreen shown = shownAs(screen);
    shown.border = -1;
    const int borders[] = {0, 0, 4, 4, 1, 0};
    int previous = -1;
    for (const int border : borders) {
        SCOPED_TRACE("border " + std::to_string(border));
        screen.setColours(7, 0, border);
        const ScreenUpdate update = screenUpdate(shown, screen, false);
        EXPECT_EQ(update.margin, border != previous);
        EXPECT_EQ(update.border, border);
        EXPECT_TRUE(update.cells.empty()) << "the border alone changes no cell";
        shown.apply(update);
        EXPECT_EQ(shown.border, border);
        previous = border;
    }
}

}  // namespace
}  // namespace cap
