/*
 * Builds the TestGame fixture and the screen helpers used in assertions. The constructor gives
 * each fixture its own empty temporary folder and builds the game from the fixture's doubles, with
 * state referring to game.state. The destructor removes the folder. dumpScreen and coloursAt read
 * an in-memory Screen for failure messages and colour checks.
 */
#include "support/test_game.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <ostream>

namespace cap::test {
namespace {

std::filesystem::path freshFolder() {
    // The process id and an atomic counter keep folders apart both between fixtures in one process
    // and between test processes run in parallel. remove_all clears leftovers from an earlier
    // process that had the same id.
    static std::atomic<int> counter{0};
    auto folder =
        std::filesystem::temp_directory_path() /
        ("capitalium-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TestGame::TestGame()
    : folder(freshFolder()),
      scoresPath(folder / "SCARE"),
      game(screen, keys, speaker, clock, random, commentary),
      state(game.state) {}

TestGame::~TestGame() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TestGame::useColour(bool colour) {
    state.colorMonitor = colour;
    if (colour) {
        screen.setColours(15, 1, 1);
    } else {
        screen.setColours(7, 0, 0);
    }
}

std::string dumpScreen(const Screen& screen) {
    std::string out;
    for (int row = 1; row <= Screen::rows; ++row) {
        char label[8];
        // "%2d|" pads rows 1 to 9 with a blank, so all labels line up at three characters.
        std::snprintf(label, sizeof label, "%2d|", row);
        out += label + screen.rowText(row) + "|\n";
    }
    return out;
}

CellColours coloursAt(const Screen& screen, int row, int column) {
    const Screen::Cell& cell = screen.cell(row, column);
    // Folding blink into the foreground lets one comparison check both. A blinking foreground 7
    // compares as 23.
    return {cell.foreground + (cell.blink ? 16 : 0), cell.background};
}

}  // namespace cap::test
