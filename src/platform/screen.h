#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cap {

// The PC text screen the game draws on: 80 x 25 cells of code-page-437 characters with
// colours, a border colour and a cursor. Game code writes only here; the terminal front end
// presents it when the game waits.
class Screen {
  public:
    static constexpr int rows = 25;
    static constexpr int columns = 80;

    struct Cell {
        std::uint8_t ch = ' ';
        std::uint8_t foreground = 7;  // 0 to 15
        bool blink = false;
        std::uint8_t background = 0;  // 0 to 7
        bool operator==(const Cell&) const = default;
    };

    Screen();

    // Foregrounds 16 to 31 blink; backgrounds use only their low three bits, as on the PC.
    void setColours(int foreground, int background);
    void setColours(int foreground, int background, int border);

    // Fills every cell with blanks in the colours in force.
    void clear();

    // Writes at row, column (both from 1) in the colours in force. Text past column 80 goes on
    // at column 1 of the next row; nothing is written past row 25, column 80, and the screen
    // never scrolls.
    void write(int row, int column, std::string_view text);

    void moveCursor(int row, int column);
    void showCursor(bool shown);

    const Cell& cell(int row, int column) const;
    // The characters of a row, or of a span of it, as bytes (code page 437).
    std::string rowText(int row) const;
    std::string text(int row, int column, int length) const;

    int foreground() const { return foreground_; }
    bool blinking() const { return blink_; }
    int background() const { return background_; }
    int border() const { return border_; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    bool cursorShown() const { return cursorShown_; }

    // Takes every cell, colour and the cursor from another screen, as a change (the version
    // goes on rising, so a presenter never mistakes the new look for one it has sent).
    void restore(const Screen& other);

    // Writes that started outside the screen; a correct game never makes one.
    long misplacedWrites() const { return misplacedWrites_; }
    // Raised by every change, so a presenter can tell whether anything needs sending.
    std::uint64_t version() const { return version_; }

  private:
    std::array<Cell, rows * columns> cells_{};
    int foreground_ = 7;
    bool blink_ = false;
    int background_ = 0;
    int border_ = 0;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    bool cursorShown_ = false;
    long misplacedWrites_ = 0;
    std::uint64_t version_ = 0;
};

// The standard text colours by their PC numbers.
namespace colour {
inline constexpr int black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                     grey = 7, darkGrey = 8, lightBlue = 9, lightGreen = 10, lightCyan = 11,
                     lightRed = 12, lightMagenta = 13, yellow = 14, white = 15, blinking = 16;
}  // namespace colour

}  // namespace cap
