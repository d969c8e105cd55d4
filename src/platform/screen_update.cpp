/*
 * screenUpdate compares every cell of the screen now against what the front end holds, in reading
 * order. ShownScreen::apply then records what was sent, so the next update lists only newer
 * changes.
 */
#include "platform/screen_update.h"

namespace cap {
namespace {

std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>((row - 1) * Screen::columns + (column - 1));
}

}  // namespace

void ShownScreen::apply(const ScreenUpdate& update) {
    for (const CellChange& change : update.cells)
        cells[cellIndex(change.row, change.column)] = change.cell;
    // The border is taken only with the margin, matching what was painted.
    if (update.margin) border = update.border;
}

ScreenUpdate screenUpdate(const ShownScreen& shown, const Screen& now, bool full) {
    ScreenUpdate update;
    // A shown border of -1 never equals the screen's 0 to 7, so the first update always repaints
    // the margin.
    update.margin = full || now.border() != shown.border;
    update.border = now.border();
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Screen::Cell& cell = now.cell(row, column);
            if (full || !(cell == shown.cells[cellIndex(row, column)]))
                update.cells.push_back({row, column, cell});
        }
    }
    return update;
}

}  // namespace cap
