/*
 * Shows the bankruptcy screen: a box of dollar signs 37 columns wide, from row 7 to row 15, with
 * BANKRUPTCY and G-A-M-E O-V-E-R inside. It is drawn first in blinking colours, then drawn again
 * in steady ones after a quarter second, and ends in a key wait on row 21.
 */
#include "subsystems/reports/bankruptcy.h"

#include <string>

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"

namespace cap {
namespace {

// The frame blinks for a moment before it settles.
constexpr double blinkSeconds = 0.25;

void drawBankruptcyFrame(Screen& screen) {
    const std::string edge(37, '$');
    const std::string side = "$$" + std::string(33, ' ') + "$$";
    screen.write(7, 22, edge);
    for (int row = 8; row <= 14; ++row)
        screen.write(row, 22, side);
    screen.write(15, 22, edge);
    screen.write(10, 35, "BANKRUPTCY");
}

void drawGameOver(Screen& screen, const GameState& state) {
    useColours(screen, state, Role::GameOver);
    screen.write(12, 32, "G-A-M-E  O-V-E-R");
}

}  // namespace

void showBankruptcy(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::BankruptcyBlinking);
    screen.clear();
    drawBankruptcyFrame(screen);
    drawGameOver(screen, game.state);
    // The second drawing goes over the same cells without clearing, which swaps the blinking
    // colours for steady ones.
    game.clock.pause(blinkSeconds);
    useColours(game.screen, game.state, Role::Bankruptcy);
    drawBankruptcyFrame(screen);
    drawGameOver(screen, game.state);
    pauseForKeyAt(game, 21);
}

}  // namespace cap
