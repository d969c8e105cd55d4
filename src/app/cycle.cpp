#include "app/cycle.h"

#include "app/title_screens.h"
#include "kernel/game.h"
#include "kernel/milestones.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"
#include "kernel/status_header.h"
#include "platform/number_text.h"
#include "subsystems/accounting/year_end.h"
#include "subsystems/economy/economy.h"
#include "subsystems/events/wirenote.h"
#include "subsystems/market/review.h"
#include "subsystems/market/year_menu.h"
#include "subsystems/reports/bankruptcy.h"
#include "subsystems/reports/final_summary.h"
#include "subsystems/reports/five_year_report.h"
#include "subsystems/reports/high_scores.h"

namespace cap {

void askMonitorType(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::MonitorQuestion);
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
            useColours(game.screen, game.state, Role::MonitorChosen);
            screen.clear();
            return;
        }
        if (key.code == '2') {
            game.state.colorMonitor = true;
            // The year menu clears the screen at once.
            useColours(game.screen, game.state, Role::MonitorChosen);
            return;
        }
        game.commentary.outcome("Not a choice");
    }
}

void playForever(Game& game, ScoreStore& scores) {
    // A new game after every high-score table, until the keyboard reports its end.
    for (;;)
        playGame(game, scores);
}

void playGame(Game& game, ScoreStore& scores, const GameOverHook& over) {
    startGame(game);
    endGame(game, scores, playYears(game), over);
}

void startGame(Game& game) {
    Screen& screen = game.screen;
    screen.showCursor(false);
    useColours(game.screen, game.state, Role::Title);
    screen.clear();
    showTitleScreens(game);
    screen.clear();

    // Nothing of an earlier game survives: every field and the whole portfolio start afresh.
    game.state = GameState{};
    game.portfolio = Portfolio{};
    useColours(game.screen, game.state, Role::Title);
    drawStatusHeader(game.screen, game.state);
    askMonitorType(game);
}

GameEnd playYears(Game& game) {
    GameState& s = game.state;
    // Year 1 begins at its menu; every later year with its year end.
    for (;;) {
        game.yearOffers = YearOffers{};
        while (runYearMenu(game) == MenuExit::Review) {
            showStatusHeader(game);
            if (openReview(game) == ReviewEnd::Bankrupt) return GameEnd::Bankrupt;
        }
        showWirenote(game);
        if (runYearEnd(game) == YearEnd::Bankrupt) {
            // The economy update's pause never comes in this year, yet its WIRENOTE holds the
            // expenses that ended the game: the player reads them before the bankruptcy screen.
            pauseForKeyAt(game, 22);
            return GameEnd::Bankrupt;
        }
        updateEconomy(game);
        if (s.completedYear >= lastYear) return GameEnd::Completed;
        if (fiveYearReportDue(s.completedYear)) {
            drawFiveYearReport(game.screen, game.commentary, game.state);
            pauseForKeyAt(game, 25);
        }
        useColours(game.screen, game.state, Role::Normal);
        game.screen.clear();
        showStatusHeader(game);
        if (openReview(game) == ReviewEnd::Bankrupt) return GameEnd::Bankrupt;
    }
}

ReviewEnd openReview(Game& game) {
    GameState& s = game.state;
    for (;;) {
        if (s.netWorth < 0) return ReviewEnd::Bankrupt;
        announceSelfEmploymentIfDue(game);
        if (game.portfolio.empty()) {
            pauseForKey(game);
            return ReviewEnd::Finished;
        }
        // A sale redraws the header and the review starts over from its first page.
        switch (reviewHoldings(game)) {
            case ReviewOutcome::Finished:
                return ReviewEnd::Finished;
            case ReviewOutcome::Bankrupt:
                return ReviewEnd::Bankrupt;
            case ReviewOutcome::Sold:
                break;
        }
    }
}

void endGame(Game& game, ScoreStore& scores, GameEnd end, const GameOverHook& over) {
    ScoreNotice notice = ScoreNotice::None;
    switch (end) {
        case GameEnd::Bankrupt:
            if (over) over();
            // A bankrupt game only sees the table; it never enters it.
            showBankruptcy(game);
            break;
        case GameEnd::Completed:
            game.state.netWorth = wholeDollars(game.state.netWorth);
            notice = showFinalSummary(game, scores);
            if (over) over();
            break;
    }
    showHighScoreTable(game, scores, notice);
}

}  // namespace cap
