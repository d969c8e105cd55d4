#include "screen_svg.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "platform/cp437.h"

namespace cap::pictures {
namespace {

constexpr int cellWidth = 10;
constexpr int cellHeight = 18;
constexpr int margin = 24;
constexpr int fontSize = 16;
constexpr int baseline = 14;  // from the top of a cell

std::string format(const char* pattern, auto... values) {
    std::array<char, 256> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pattern, values...);
    return buffer.data();
}

int left(int column) {
    return margin + (column - 1) * cellWidth;
}
int top(int row) {
    return margin + (row - 1) * cellHeight;
}

std::string rect(int x, int y, int width, int height, int colour) {
    return format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", x, y, width,
                  height, pcColour(colour));
}

// The line and block characters as rectangles in the cell; empty for a character drawn as text.
std::string shapeOf(int row, int column, const Screen::Cell& cell) {
    const int x = left(column), y = top(row), w = cellWidth, h = cellHeight;
    const int fg = cell.foreground;
    const int stroke = 2;
    const int middleX = x + w / 2 - stroke / 2, middleY = y + h / 2 - stroke / 2;
    std::string shape;
    switch (cell.ch) {
        case 196:  // single horizontal line
            shape = rect(x, middleY, w, stroke, fg);
            break;
        case 205:  // double horizontal line
            shape = rect(x, middleY - 2, w, stroke, fg) + rect(x, middleY + 2, w, stroke, fg);
            break;
        case 179:  // single vertical line
            shape = rect(middleX, y, stroke, h, fg);
            break;
        case 186:  // double vertical line
            shape = rect(middleX - 2, y, stroke, h, fg) + rect(middleX + 2, y, stroke, h, fg);
            break;
        case 219:  // full block
            shape = rect(x, y, w, h, fg);
            break;
        case 220:  // lower half block
            shape = rect(x, y + h / 2, w, h / 2, fg);
            break;
        case 223:  // upper half block
            shape = rect(x, y, w, h / 2, fg);
            break;
        case 221:  // left half block
            shape = rect(x, y, w / 2, h, fg);
            break;
        case 222:  // right half block
            shape = rect(x + w / 2, y, w / 2, h, fg);
            break;
        default:
            return shape;
    }
    return cell.blink ? "<g class=\"blink\">" + shape + "</g>" : shape;
}

void appendEscaped(std::string& out, std::uint8_t code) {
    switch (code) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        default:
            out += cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(&code), 1));
    }
}

bool blankGlyph(std::uint8_t code) {
    return code == 0 || code == ' ' || code == 255;
}

}  // namespace

const char* pcColour(int colour) {
    static constexpr std::array<const char*, 16> colours = {
        "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
        "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
    return colours[static_cast<std::size_t>(colour & 15)];
}

std::string screenToSvg(const Screen& screen) {
    const int width = 2 * margin + Screen::columns * cellWidth;
    const int height = 2 * margin + Screen::rows * cellHeight;
    std::string out;
    out += format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
        "viewBox=\"0 0 %d %d\">\n",
        width, height, width, height);
    // The PC blinks at about two cycles a second; the first frame shows the text.
    out +=
        "<style>text{font-family:'DejaVu Sans Mono','Menlo','Consolas',monospace;"
        "font-size:" +
        std::to_string(fontSize) +
        "px;white-space:pre}"
        ".blink{animation:blink 0.53s step-end infinite alternate}"
        "@keyframes blink{50%{opacity:0}}</style>\n";
    out += rect(0, 0, width, height, screen.border()) + "\n";

    // Backgrounds, one rectangle per run of a colour along a row.
    for (int row = 1; row <= Screen::rows; ++row) {
        int start = 1;
        for (int column = 2; column <= Screen::columns + 1; ++column) {
            const int colour = screen.cell(row, start).background;
            if (column <= Screen::columns && screen.cell(row, column).background == colour)
                continue;
            out += rect(left(start), top(row), (column - start) * cellWidth, cellHeight, colour);
            start = column;
        }
        out += "\n";
    }

    // Glyphs, one text element per run of a colour, each character placed in its own cell.
    for (int row = 1; row <= Screen::rows; ++row) {
        std::string shapes;
        int column = 1;
        while (column <= Screen::columns) {
            const Screen::Cell& first = screen.cell(row, column);
            if (blankGlyph(first.ch)) {
                ++column;
                continue;
            }
            if (const std::string shape = shapeOf(row, column, first); !shape.empty()) {
                shapes += shape;
                ++column;
                continue;
            }
            // One tspan for each character, at the left edge of its cell: lists of positions
            // and forced text lengths are not understood by every renderer.
            std::string glyphs;
            int end = column;
            for (; end <= Screen::columns; ++end) {
                const Screen::Cell& cell = screen.cell(row, end);
                if (blankGlyph(cell.ch)) continue;
                if (cell.foreground != first.foreground || cell.blink != first.blink) break;
                if (const std::string shape = shapeOf(row, end, cell); !shape.empty()) {
                    shapes += shape;
                    continue;
                }
                glyphs += "<tspan x=\"" + std::to_string(left(end)) + "\">";
                appendEscaped(glyphs, cell.ch);
                glyphs += "</tspan>";
            }
            out += "<text y=\"" + std::to_string(top(row) + baseline) + "\" fill=\"" +
                   pcColour(first.foreground) + "\"" + (first.blink ? " class=\"blink\"" : "") +
                   ">" + glyphs + "</text>";
            column = end;
        }
        out += shapes + "\n";
    }

    if (screen.cursorShown()) {
        // The PC's cursor: a bar on the last two scan lines of its cell, in the cell's colour.
        const Screen::Cell& under = screen.cell(screen.cursorRow(), screen.cursorColumn());
        out += "<g class=\"blink\">" +
               rect(left(screen.cursorColumn()), top(screen.cursorRow()) + cellHeight - 3,
                    cellWidth, 2, under.foreground) +
               "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace cap::pictures
