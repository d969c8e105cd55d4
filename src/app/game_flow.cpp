#include "app/game_flow.h"

#include "accounting/year_end.h"
#include "app/game.h"
#include "app/palette.h"
#include "app/title_screens.h"
#include "console/status_header.h"
#include "economy/economy.h"
#include "events/wirenote.h"
#include "market/review.h"
#include "market/year_menu.h"
#include "reports/endings.h"

namespace cap {

void askMonitorType(Game& game) {
    Screen& screen = game.screen;
    screen.setColours(colour::black, colour::grey);
    const std::string blanks(33, ' ');
    for (int row : {9, 11, 13, 15, 16, 18})
        screen.write(row, 24, blanks);
    screen.write(10, 24, "  PLEASE INDICATE MONITOR TYPE:  ");
    screen.write(12, 24, "       1 - Monochrome            ");
    screen.write(14, 24, "       2 - Color                 ");
    for (;;) {
        // Rows 17 and 18 are written afresh before every key, so the question is always whole.
        screen.write(17, 24, "  ENTER 1 OR 2                   ");
        screen.write(18, 24, blanks);
        const Key key = game.keyboard.readKey();
        if (key.code == '1') {
            game.state.colorMonitor = false;
            screen.setColours(colour::grey, colour::black, colour::black);
            screen.clear();
            return;
        }
        if (key.code == '2') {
            game.state.colorMonitor = true;
            // The year menu clears the screen at once.
            screen.setColours(colour::white, colour::blue, colour::blue);
            return;
        }
    }
}

void endGame() {
    throw GameEnded{};
}

void playForever(Game& game) {
    for (;;) {
        try {
            startGame(game);
        } catch (const GameEnded&) {
            // The high-score table asked for a new game: go round again.
        }
    }
}

void startGame(Game& game) {
    Screen& screen = game.screen;
    screen.showCursor(false);
    screen.setColours(colour::white, colour::black, colour::blue);
    screen.clear();
    showTitleScreens(game);
    screen.clear();

    // Nothing of an earlier game survives: every field and the whole portfolio start afresh.
    game.state = GameState{};
    game.portfolio = Portfolio{};
    screen.setColours(colour::white, colour::black, colour::blue);
    drawStatusHeader(game);
    askMonitorType(game);
    runYearCycle(game);
}

void runYearCycle(Game& game) {
    GameState& s = game.state;
    for (;;) {
        runYearMenu(game);
        drawWirenote(game);
        s.headerRow = 3;
        s.valueRow = 4;
        runYearEnd(game);
        updateEconomy(game);
        drawStatusHeader(game);
        openReview(game);
    }
}

void openReview(Game& game) {
    GameState& s = game.state;
    for (;;) {
        if (s.netWorth < 0) showBankruptcy(game);
        if (selfEmployedMilestoneDue(s)) showSelfEmployedMilestone(game);
        if (s.holdingCount == 0) {
            pauseForKey(game);
            return;
        }
        // A sale redraws the header and the review starts over from its first page.
        if (reviewHoldings(game) == ReviewOutcome::Finished) return;
    }
}

void pauseForKey(Game& game) {
    game.screen.write(22, 28, "PRESS ANY KEY TO CONTINUE");
    waitForAnyKey(game);
}

void pauseForKeyAt(Game& game, int row) {
    game.screen.write(row, 28, "PRESS ANY KEY TO CONTINUE");
    game.screen.moveCursor(row, 54);
    waitForAnyKey(game);
}

void waitForAnyKey(Game& game) {
    (void)game.keyboard.readKey();
}

}  // namespace cap
