// Writes the journal of a game played to its last key pause, so that an end-to-end case about
// the end of a game starts the built game there instead of playing twenty years in real time:
// the game resumes from the journal, as after a lost terminal, at the WIRENOTE of year 20,
// whose key brings the final summary and the initials.
//
// Usage: capitalium_last_pause_journal SEED TABLE
// The journal goes where the game started with `--seed SEED --scores TABLE` from the same
// working folder and environment (XDG_STATE_HOME or HOME) looks for it. The game is the one the
// unattended player plays: it never buys, never wagers, and lives through the twenty years.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

#include "app/resume.h"
#include "platform/journal_file.h"
#include "platform/screen.h"
#include "subsystems/economy/economy.h"
#include "subsystems/reports/score_file.h"
#include "support/auto_player.h"
#include "support/screens.h"

namespace {

int fail(const std::string& why) {
    std::fprintf(stderr, "capitalium_last_pause_journal: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: capitalium_last_pause_journal SEED TABLE");
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0') return fail(std::string("not a seed: ") + argv[1]);
    const std::filesystem::path table = argv[2];

    const std::string folder =
        cap::journalFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (folder.empty()) return fail("neither XDG_STATE_HOME nor HOME is set");
    cap::JournalFile journal(cap::journalPathFor(folder, table));
    if (journal.state() != cap::JournalFile::State::Held)
        return fail(journal.path() + ": " + journal.problem());

    try {
        cap::Screen screen;
        cap::autoplay::AutoPlayer player(cap::autoplay::justAdvance);
        cap::autoplay::SilentSpeaker speaker;
        cap::autoplay::StillClock clock;
        // Never read or written: the game stops before its end.
        cap::ScoreFile scores(table);
        cap::ResumableGames::Setup setup;
        setup.seed = seed;
        setup.version = CAPITALIUM_VERSION;
        setup.table = cap::journalTableName(table);
        setup.sink = &journal;
        cap::ResumableGames games(screen, player, speaker, clock, scores, std::move(setup));
        const cap::Game& game = games.game();
        player.attach(game);
        // The economy's pause after the twentieth year end, which has moved the year on.
        bool reached = false;
        player.stopWhen([&reached](const cap::Game& g) {
            reached =
                g.state.year > cap::lastYear && cap::screens::showing(g.screen, "economy_pause");
            return reached;
        });
        try {
            games.playOne(false);
        } catch (const cap::SessionEnded&) {
            // The player stopped at the pause: the journal keeps the game up to it.
        }
        if (!reached) return fail("the game ended before its last pause");
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    std::printf("%s\n", journal.path().c_str());
    return 0;
}
