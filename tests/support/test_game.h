#pragma once

#include <filesystem>
#include <string>

#include "kernel/game.h"
#include "support/scripted_services.h"

namespace cap::test {

// A game wired to the in-memory screen, scripted keys, a recording speaker, a fixed clock and
// scripted draws, with a fresh temporary folder for its high-score file.
struct TestGame {
    TestGame();
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    Screen screen;
    ScriptedKeyboard keys;
    ScriptedSpeaker speaker;
    FixedClock clock;
    ScriptedRandom random;
    RecordingCommentary commentary;
    std::filesystem::path folder;
    std::filesystem::path scoresPath;  // in the folder; nothing is there yet
    Game game;
    GameState& state;

    // Sets the palette as the monitor question would.
    void useColour(bool colour);
};

// The whole screen as 25 lines of text, for a readable failure message.
std::string dumpScreen(const Screen& screen);

// The foreground (with 16 added when blinking) and background of one cell.
struct CellColours {
    int foreground;
    int background;
    bool operator==(const CellColours&) const = default;
};
CellColours coloursAt(const Screen& screen, int row, int column);

}  // namespace cap::test
