// Draws pictures of the game for its documentation: each picture is a seeded game, played in
// memory by the automatic player up to the screen it shows, and the screen written as SVG.
//
//     capitalium_screenshots OUTPUT-FOLDER
//
// The same build writes the same files every time.
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "app/cycle.h"
#include "kernel/game.h"
#include "platform/system_services.h"
#include "screen_svg.h"
#include "subsystems/reports/score_file.h"
#include "support/auto_player.h"
#include "support/screens.h"

namespace {

using namespace cap;
using namespace cap::autoplay;

struct Picture {
    const char* file;
    std::uint64_t seed;
    AutoPlayer::MenuPolicy menu;
    AutoPlayer::StopCondition stop;
};

bool atMenuWithAPurchase(const Game& game) {
    return promptOnScreen(game.screen) == Prompt::MenuChoice && !game.portfolio.empty();
}

bool atWirenote(const Game& game) {
    return screens::showing(game.screen, "economy_pause");
}

bool atFinalSummary(const Game& game) {
    // After the initials, at the key pause that leads to the table.
    return screens::showing(game.screen, "summary");
}

bool atTitle(const Game& game) {
    return screens::showing(game.screen, "title");
}

// Plays up to the picture's screen; false when the game never showed it.
bool take(const Picture& picture, const std::filesystem::path& folder,
          const std::filesystem::path& scores) {
    std::filesystem::remove(scores);
    Screen screen;
    AutoPlayer player(picture.menu, 100000);
    SilentSpeaker speaker;
    StillClock clock;
    GameRandom random(clock, picture.seed);
    Game game(screen, player, speaker, clock, random);
    ScoreFile scoreFile(scores);
    player.attach(game);
    bool reached = false;
    player.stopWhen([&](const Game& g) {
        reached = picture.stop(g);
        // A game that ends without the screen would go on into the next: stop there too.
        return reached || (player.keysRead() > 0 && screens::showing(g.screen, "table"));
    });
    try {
        playForever(game, scoreFile);
    } catch (const SessionEnded&) {
    }
    if (!reached) return false;
    std::ofstream out(folder / picture.file, std::ios::binary);
    out << pictures::screenToSvg(screen);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: capitalium_screenshots OUTPUT-FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::filesystem::path scores =
        std::filesystem::temp_directory_path() /
        ("capitalium-screenshots-" + std::to_string(::getpid()) + ".scores");

    const Picture pictures[] = {
        {"title.svg", 1, justAdvance, atTitle},
        {"year-menu.svg", 7, buyEverything, atMenuWithAPurchase},
        {"wirenote.svg", 7, buyEverything, atWirenote},
        {"final-summary.svg", 7, buyEverything, atFinalSummary},
    };
    int status = 0;
    try {
        std::filesystem::create_directories(folder);
        for (const Picture& picture : pictures) {
            if (take(picture, folder, scores)) {
                std::cout << (folder / picture.file).string() << '\n';
            } else {
                std::cerr << "capitalium_screenshots: seed " << picture.seed
                          << " never reached the screen of " << picture.file << '\n';
                status = 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "capitalium_screenshots: " << error.what() << '\n';
        status = 1;
    }
    std::filesystem::remove(scores);
    return status;
}
