#pragma once

#include <array>
#include <vector>

#include "platform/screen.h"

namespace cap {

// One cell to send: its place on the game's screen (row and column from 1) and how it looks.
struct CellChange {
    int row = 1;
    int column = 1;
    Screen::Cell cell;
    bool operator==(const CellChange&) const = default;
};

// What must reach the front end (the terminal, the page) for it to show the game's screen as it
// is now. Both editions send only this, so one tested diff decides what is redrawn.
struct ScreenUpdate {
    // The margin around the 80 x 25 screen is repainted in the border colour.
    bool margin = false;
    int border = 0;
    // In reading order, so that a terminal moves its cursor as little as it can.
    std::vector<CellChange> cells;
};

// What the front end shows of the game's screen, as far as it has been sent.
struct ShownScreen {
    std::array<Screen::Cell, Screen::rows * Screen::columns> cells{};
    int border = -1;  // no margin painted yet

    // Records that `update` has been sent: the cells it lists and, with the margin, the border.
    void apply(const ScreenUpdate& update);
};

// The cells that differ between what is shown and the screen now, and the margin when the
// border colour changed. A full redraw (nothing trustworthy shown: the first screen, a resize)
// lists every cell and the margin.
ScreenUpdate screenUpdate(const ShownScreen& shown, const Screen& now, bool full);

}  // namespace cap
