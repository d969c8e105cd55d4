/*
 * Screen keeps the 80 x 25 cells in one array in reading order, with the colours in force stamped
 * on each write. Every visible change raises version_, which is how a presenter tells whether to
 * send anything. Writes and cursor moves that start off the screen are counted, not applied, while
 * reading a cell off the screen throws.
 */
#include "platform/screen.h"

#include <stdexcept>

namespace cap {

Screen::Screen() {
    // Blanks the cells in the default colours and starts the version at 1.
    clear();
}

void Screen::restore(const Screen& other) {
    // The new version lies above both screens' versions, e.g. this at 10 and other at 4 gives 11,
    // so it never equals one already sent.
    const std::uint64_t version = version_ > other.version_ ? version_ : other.version_;
    *this = other;
    version_ = version + 1;
}

void Screen::setColours(int foreground, int background) {
    // For example, foreground 30 gives colour 14, blinking.
    foreground_ = foreground & 15;
    blink_ = (foreground & 16) != 0;
    background_ = background & 7;
}

void Screen::setColours(int foreground, int background, int border) {
    setColours(foreground, background);
    border_ = border & 7;
    // Only the border form raises the version: the colours in force change no cell until the next
    // write or clear.
    ++version_;
}

void Screen::clear() {
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_), blink_,
                     static_cast<std::uint8_t>(background_)};
    cells_.fill(blank);
    ++version_;
}

void Screen::write(int row, int column, std::string_view text) {
    // Only the starting place is checked; text that runs on wraps to the next row.
    if (row < 1 || row > rows || column < 1 || column > columns) {
        ++misplacedWrites_;
        return;
    }
    int index = (row - 1) * columns + (column - 1);
    for (const char ch : text) {
        // For example, ten characters written at row 25, column 75 put six on the screen and drop
        // the rest.
        if (index >= rows * columns) break;
        cells_[static_cast<std::size_t>(index)] =
            Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(foreground_), blink_,
                 static_cast<std::uint8_t>(background_)};
        ++index;
    }
    ++version_;
}

void Screen::moveCursor(int row, int column) {
    if (row < 1 || row > rows || column < 1 || column > columns) {
        ++misplacedWrites_;
        return;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    ++version_;
}

void Screen::showCursor(bool shown) {
    cursorShown_ = shown;
    ++version_;
}

const Screen::Cell& Screen::cell(int row, int column) const {
    if (row < 1 || row > rows || column < 1 || column > columns) {
        throw std::out_of_range("cell outside the 80 x 25 screen");
    }
    return cells_[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
}

std::string Screen::rowText(int row) const {
    return text(row, 1, columns);
}

std::string Screen::text(int row, int column, int length) const {
    std::string result;
    // The span stops at column 80, so a length running past it gives fewer characters. A row or
    // column off the screen makes cell throw.
    for (int c = column; c < column + length && c <= columns; ++c) {
        result.push_back(static_cast<char>(cell(row, c).ch));
    }
    return result;
}

}  // namespace cap
