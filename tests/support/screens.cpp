/*
 * Recognises which screen a Screen shows by checking texts at fixed places. The built-in list text
 * is parsed on first use into kinds, each a name with its markers, and a kind shows when all its
 * markers hold. showing asks about one named kind, onDisplay returns the first kind in list order
 * that shows, and names lists them. A malformed list throws std::runtime_error from whichever call
 * first needs the list.
 */
#include "support/screens.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "support/screen_list.h"

namespace cap::screens {
namespace {

// One text a screen must show. Rows and columns count from 1, which parseMarker enforces.
struct Marker {
    int row = 0;
    int column = 0;  // 0: anywhere on the row
    std::string text;
};

// A named screen and the markers that together identify it.
struct Kind {
    std::string name;
    std::vector<Marker> markers;
};

// Accepts only decimal digits and returns -1 for empty text or any other character. Once the value
// passes Screen::columns, the next digit also gives -1, so long digit strings cannot overflow. The
// result can still exceed the screen, and callers range-check it.
int number(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > Screen::columns) return -1;
        value = value * 10 + (c - '0');
    }
    return text.empty() ? -1 : value;
}

// A marker line without its indent: ROW COLUMN "TEXT", the column * for anywhere on the row.
Marker parseMarker(std::string_view line, int lineNumber) {
    const auto fail = [&] {
        throw std::runtime_error("screens.txt:" + std::to_string(lineNumber) +
                                 ": not a marker: " + std::string(line));
    };
    // The text is whatever lies between the quote after the second blank and the final quote, so
    // it may hold blanks itself. For example, in 3 * "Menu" the second blank is at 3, and the text
    // is substr(5, 10 - 3 - 3), which is "Menu".
    const auto firstBlank = line.find(' ');
    const auto secondBlank = line.find(' ', firstBlank + 1);
    if (secondBlank == std::string_view::npos || line.size() < secondBlank + 3 ||
        line[secondBlank + 1] != '"' || line.back() != '"')
        fail();
    Marker marker;
    marker.row = number(line.substr(0, firstBlank));
    const std::string_view column = line.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    marker.column = column == "*" ? 0 : number(column);
    marker.text = line.substr(secondBlank + 2, line.size() - secondBlank - 3);
    // A row or column of -1 from number fails here, as does one out of range. With column c and
    // text length n, the last cell c + n - 1 may not pass the right edge.
    if (marker.row < 1 || marker.row > Screen::rows || marker.column < 0 ||
        marker.column + static_cast<int>(marker.text.size()) - 1 > Screen::columns ||
        marker.text.empty())
        fail();
    return marker;
}

// Unindented lines start a screen and indented lines add markers to the latest one. Only a '#' in
// the first column makes a comment; an indented one is read as a marker. The line count includes
// skipped lines, so error messages point at the file's own lines.
std::vector<Kind> parseList(std::string_view text) {
    std::vector<Kind> kinds;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const auto start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos || line[0] == '#') continue;
        // Trims blanks and tabs at both ends. start keeps its value from before the trim, and that
        // value is what tells an indented marker from a screen name.
        line = line.substr(start, line.find_last_not_of(" \t") - start + 1);
        if (start == 0) {
            kinds.push_back({std::string(line), {}});
        } else if (kinds.empty()) {
            throw std::runtime_error("screens.txt:" + std::to_string(lineNumber) +
                                     ": a marker before any screen");
        } else {
            kinds.back().markers.push_back(parseMarker(line, lineNumber));
        }
    }
    for (const Kind& kind : kinds) {
        // A screen without markers would show always.
        if (kind.markers.empty())
            throw std::runtime_error("screens.txt: no markers for " + kind.name);
    }
    return kinds;
}

// Function-local static initialisation runs once, even across threads. If parseList throws, the
// static stays unset and the next call parses again.
const std::vector<Kind>& list() {
    static const std::vector<Kind> kinds = parseList(listText);
    return kinds;
}

bool holds(const Screen& screen, const Marker& marker) {
    // Column 0 searches the whole row, so the text may sit anywhere. Otherwise it must start
    // exactly at the given column.
    if (marker.column == 0)
        return screen.rowText(marker.row).find(marker.text) != std::string::npos;
    return screen.text(marker.row, marker.column, static_cast<int>(marker.text.size())) ==
           marker.text;
}

bool allHold(const Screen& screen, const Kind& kind) {
    for (const Marker& marker : kind.markers) {
        if (!holds(screen, marker)) return false;
    }
    return true;
}

}  // namespace

// The first kind with the given name decides, so a later duplicate of that name is never
// consulted.
bool showing(const Screen& screen, std::string_view name) {
    for (const Kind& kind : list()) {
        if (kind.name == name) return allHold(screen, kind);
    }
    throw std::invalid_argument("no screen named " + std::string(name) + " in screens.txt");
}

// When the markers of two kinds both hold, the one earlier in the list wins. The returned view
// points into the static list and stays valid for the rest of the program.
std::string_view onDisplay(const Screen& screen) {
    for (const Kind& kind : list()) {
        if (allHold(screen, kind)) return kind.name;
    }
    return {};
}

// The views point into the static list, so they outlive any caller.
std::vector<std::string_view> names() {
    std::vector<std::string_view> all;
    for (const Kind& kind : list())
        all.push_back(kind.name);
    return all;
}

}  // namespace cap::screens
