#include "kernel/milestones.h"

#include "kernel/game.h"
#include "kernel/palette.h"
#include "kernel/pauses.h"

namespace cap {
namespace {

// The $1,000,000 banner has no key wait, so it is held on a timer: the tune reaches its last
// note after about 0.7 s, and this hold keeps the banner up about two seconds in all, long
// enough to read it whether the tune is heard or not.
constexpr double millionBannerHoldSeconds = 1.3;

void playMilestoneTune(Speaker& speaker) {
    static constexpr Note tune[] = {{218, 2}, {291, 2}, {366, 2}, {436, 2.4}, {restFrequency, 2.4},
                                    {366, 2}, {436, 6}};
    speaker.playNotes(tune);
}

// Each milestone is due once a game, when net worth has passed its threshold.
bool selfEmployedMilestoneDue(const GameState& state) {
    return !state.selfEmployed && state.netWorth > selfEmployedNetWorth;
}

bool millionMilestoneDue(const GameState& state) {
    return !state.millionReached && state.netWorth > millionNetWorth;
}

// The $500,000 screen with its tune, up to its key wait. Draws only.
void showSelfEmployedMilestone(Game& game) {
    Screen& screen = game.screen;
    screen.clear();
    useColours(game.screen, game.state, Role::MilestoneHeading);
    playMilestoneTune(game.speaker);
    screen.clear();
    screen.write(6, 9, " CONGRATULATIONS!!!   CONGRATULATIONS!!!   CONGRATULATIONS!!! ");
    useColours(game.screen, game.state, Role::MilestoneText);
    screen.write(11, 14, "YOU HAVE JUST OBTAINED A NET WORTH OF OVER $500,000.");
    screen.write(12, 14, "AS A PROFESSIONAL INVESTOR YOU ARE NOW SELF EMPLOYED");
    screen.write(13, 14, "AND THEREFORE AN ANNUAL ADJUSTMENT OF $30,000 WILL  ");
    screen.write(14, 14, "BE MADE FOR GENERAL LIVING EXPENSES.                ");
    useColours(game.screen, game.state, Role::MilestoneHeading);
    pauseForKeyAt(game, 21);
    useColours(game.screen, game.state, Role::Normal);
}

// From the $500,000 milestone on, savings turn into yearly living costs.
void becomeSelfEmployed(GameState& state) {
    state.annualSavings = -livingCostAdjustment;
    state.selfEmployed = true;
}

}  // namespace

void showMillionBanner(Game& game) {
    Screen& screen = game.screen;
    useColours(game.screen, game.state, Role::MillionBanner);
    // Drawn before the tune, so that the tune plays over the banner it celebrates.
    screen.clear();
    screen.write(7, 30, "YOU HAVE JUST EXCEEDED");
    useColours(game.screen, game.state, Role::MillionFigure);

    // $1,000,000 in letters of dollar signs. The lines are 80 characters long from column 2, so
    // the last character of each runs on to column 1 of the next row.
    static constexpr const char* letters[] = {
        "  $$   ",
        "$$$$$$$$  $$      $$$$$$$$  $$$$$$$$  $$$$$$$$      $$$$$$$$  $$$$$$$$  $$$$$$$$",
        "$$ $$     $$      $$    $$  $$    $$  $$    $$      $$    $$  $$    $$  $$    $$",
        "$$ $$     $$      $$    $$  $$    $$  $$    $$      $$    $$  $$    $$  $$    $$",
        "$$$$$$$$  $$      $$    $$  $$    $$  $$    $$      $$    $$  $$    $$  $$    $$",
        "   $$ $$  $$      $$    $$  $$    $$  $$    $$      $$    $$  $$    $$  $$    $$",
        "   $$ $$  $$      $$    $$  $$    $$  $$    $$      $$    $$  $$    $$  $$    $$",
        "$$$$$$$$  $$  $$  $$$$$$$$  $$$$$$$$  $$$$$$$$  $$  $$$$$$$$  $$$$$$$$  $$$$$$$$",
        "   $$         $$                                $$                              ",
    };
    int row = 10;
    for (const char* line : letters)
        screen.write(row++, 2, line);

    playMilestoneTune(game.speaker);
    game.clock.pause(millionBannerHoldSeconds);
    useColours(game.screen, game.state, Role::Normal);
}

void announceSelfEmploymentIfDue(Game& game) {
    if (!selfEmployedMilestoneDue(game.state)) return;
    showSelfEmployedMilestone(game);
    becomeSelfEmployed(game.state);
}

void announceMilestones(Game& game) {
    game.screen.clear();
    announceSelfEmploymentIfDue(game);
    game.screen.clear();
    if (!millionMilestoneDue(game.state)) return;
    showMillionBanner(game);
    game.state.millionReached = true;
}

}  // namespace cap
