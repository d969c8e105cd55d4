#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/game_flow.h"
#include "console/audio/audio_speaker.h"
#include "console/screen.h"
#include "console/system_services.h"
#include "console/terminal/presenting_services.h"
#include "console/terminal/terminal.h"

namespace {

constexpr std::string_view programName = "capitalium";

// Through stdio rather than <iostream>, whose start-up alone would add half a megabyte to the
// memory of every game.
void put(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Runs games until the terminal goes away or a signal stops the program. Returns the exit
// status, or sets stopSignal to the signal that ended it.
int play(const cap::CommandLine& options, int& stopSignal) {
    // The terminal does not exist yet when the sound output opens; the bell finds it here.
    cap::Terminal* bell = nullptr;
    // Opened before curses takes the terminal, so that anything the audio library prints goes to
    // the ordinary terminal and never over the game's screen.
    const std::unique_ptr<cap::Speaker> speaker = cap::openSpeaker(options.audio, [&bell] {
        if (bell) bell->ringBell();
    });

    cap::Screen screen;
    try {
        cap::Terminal terminal(screen);
        bell = &terminal;
        cap::SystemClock systemClock;
        cap::PresentingClock clock(systemClock, terminal);
        cap::PresentingSpeaker presentingSpeaker(*speaker, terminal);
        cap::GameRandom random(systemClock, options.seed);
        auto game = std::make_unique<cap::Game>(screen, terminal, presentingSpeaker, clock, random,
                                                options.scoresPath);
        try {
            cap::playForever(*game);
        } catch (const cap::InputClosed&) {
            // The player closed the terminal or stopped the program: the normal way out.
        }
        stopSignal = terminal.stopSignal();
        bell = nullptr;
        terminal.restore();
    } catch (const std::exception& error) {
        // The terminal has been restored by now, so the message lands on a usable screen.
        bell = nullptr;
        put(stderr, std::string(programName) + ": " + error.what() + "\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cap::CommandLine options = cap::parseCommandLine(arguments);
    switch (options.action) {
        case cap::CommandLine::Action::help:
            put(stdout, cap::helpText(programName));
            return 0;
        case cap::CommandLine::Action::version:
            put(stdout, cap::versionText());
            return 0;
        case cap::CommandLine::Action::usageError:
            put(stderr, std::string(programName) + ": " + options.error + " (try '" +
                            std::string(programName) + " --help')\n");
            return 2;
        case cap::CommandLine::Action::play:
            break;
    }

    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        put(stderr, std::string(programName) +
                        ": needs a terminal: standard input and output must both be one\n");
        return 1;
    }

    int stopSignal = 0;
    const int status = play(options, stopSignal);
    if (stopSignal != 0) {
        // End the way the signal would have ended us, now that the terminal is restored, so
        // that a calling shell sees it.
        std::signal(stopSignal, SIG_DFL);
        std::raise(stopSignal);
        return 128 + stopSignal;
    }
    return status;
}
