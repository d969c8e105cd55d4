#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/cycle.h"
#include "app/resume.h"
#include "kernel/game.h"
#include "platform/audio/audio_speaker.h"
#include "platform/journal_file.h"
#include "platform/screen.h"
#include "platform/system_services.h"
#include "platform/terminal/presenting_services.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/terminal_type.h"
#include "platform/write_all.h"
#include "subsystems/reports/score_file.h"

namespace {

constexpr std::string_view programName = "capitalium";

// Through stdio rather than <iostream>, whose start-up alone would add half a megabyte to the
// memory of every game.
void complain(const std::string& line) {
    const std::string text = std::string(programName) + ": " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Writes what --help or --version print. A write that fails (a full device, a closed output)
// is an error, as for any program whose output is its work: status 1 and a word on stderr.
int printOut(std::string_view text) {
    if (cap::writeAll(STDOUT_FILENO, text.data(), text.size())) return 0;
    complain(std::string("write error: ") + std::strerror(errno));
    return 1;
}

// Runs games until the terminal goes away or a signal stops the program. Returns the exit
// status, or sets stopSignal to the signal that ended it.
int play(const cap::CommandLine& options, int& stopSignal) {
    // The terminal does not exist yet when the sound output opens; the bell finds it here.
    cap::Terminal* bell = nullptr;
    // Opened before curses takes the terminal, so that anything the audio library prints goes to
    // the ordinary terminal and never over the game's screen. A WAV file that cannot be made
    // stops the program here; one that stops taking sound during the game is reported once the
    // terminal is back.
    std::string wavTrouble;
    const std::unique_ptr<cap::Speaker> speaker = cap::openSpeaker(
        options.audio,
        [&bell] {
            if (bell) bell->ringBell();
        },
        [&wavTrouble](const std::string& why) {
            if (wavTrouble.empty()) wavTrouble = why;
        });
    const auto reportWavTrouble = [&] {
        if (!wavTrouble.empty())
            complain(cap::pathMessage("--audio-file", options.audio.wavFile, wavTrouble));
    };
    if (!wavTrouble.empty()) {
        reportWavTrouble();
        return 2;
    }

    // The unfinished game of this table, kept for the next start. Whatever stands in its way
    // leaves the game playable, only not kept: said on the title screen and once more on exit.
    std::vector<std::string> keepingNotes;
    std::string keepingNotice;
    std::unique_ptr<cap::JournalFile> journal;
    const std::string folder =
        cap::journalFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        keepingNotes.push_back("this game cannot be kept for later: set HOME or XDG_STATE_HOME");
        keepingNotice = "THIS GAME CANNOT BE KEPT FOR LATER: NO HOME FOLDER IS SET";
    } else {
        journal =
            std::make_unique<cap::JournalFile>(cap::journalPathFor(folder, options.scoresPath));
        if (journal->state() == cap::JournalFile::State::Busy) {
            keepingNotes.push_back(
                "another game on the same high-score table is under way: this one is not kept "
                "for later");
            keepingNotice =
                "ANOTHER GAME ON THIS TABLE IS UNDER WAY: THIS ONE IS NOT KEPT FOR LATER";
            journal.reset();
        } else if (journal->state() != cap::JournalFile::State::Held) {
            keepingNotes.push_back(
                "this game cannot be kept for later: " +
                cap::pathMessage("journal", journal->path(), journal->problem()));
            keepingNotice = "THIS GAME CANNOT BE KEPT FOR LATER: ITS FOLDER CANNOT BE WRITTEN";
            journal.reset();
        } else if (options.newGame) {
            journal->remove();
        }
    }
    const auto reportKeeping = [&] {
        for (const std::string& note : keepingNotes)
            complain(note);
    };

    cap::Screen screen;
    try {
        cap::Terminal terminal(screen);
        bell = &terminal;
        cap::SystemClock systemClock;
        cap::PresentingClock clock(systemClock, terminal);
        cap::PresentingSpeaker presentingSpeaker(*speaker, terminal);
        cap::ScoreFile scores(options.scoresPath);
        cap::ResumableGames::Setup setup;
        setup.seed = options.seed;
        setup.version = CAPITALIUM_VERSION;
        setup.table = cap::journalTableName(options.scoresPath);
        setup.sink = journal.get();
        setup.tell = [&keepingNotes](const std::string& line) {
            std::string lower = line;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            keepingNotes.push_back(lower);
        };
        auto games = std::make_unique<cap::ResumableGames>(screen, terminal, presentingSpeaker,
                                                           clock, scores, std::move(setup));
        if (!keepingNotice.empty()) games->recorder().noticeAtNextWait(keepingNotice);
        try {
            games->playForever();
        } catch (const cap::SessionEnded&) {
            // The player closed the terminal or stopped the program: the normal way out. The
            // game under way stays in its journal for the next start.
        }
        stopSignal = terminal.stopSignal();
        bell = nullptr;
        terminal.restore();
    } catch (const std::exception& error) {
        // The terminal has been restored by now, so the message lands on a usable screen.
        bell = nullptr;
        complain(error.what());
        reportWavTrouble();
        reportKeeping();
        return 1;
    }
    reportWavTrouble();
    reportKeeping();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit fails like any other (the score is not saved, the
    // recording stops) instead of killing the game with the terminal still in its hands.
    std::signal(SIGXFSZ, SIG_IGN);

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const cap::CommandLine options = cap::parseCommandLine(arguments);
    switch (options.action) {
        case cap::CommandLine::Action::help:
            return printOut(cap::helpText(programName));
        case cap::CommandLine::Action::version:
            return printOut(cap::versionText());
        case cap::CommandLine::Action::usageError:
            complain(options.error + " (try '" + std::string(programName) + " --help')");
            return 2;
        case cap::CommandLine::Action::play:
            break;
    }
    if (options.scoresGiven) {
        if (const auto problem = cap::scoresPathProblem(options.scoresPath)) {
            complain(cap::pathMessage("--scores", options.scoresPath, *problem));
            return 2;
        }
    }

    // The recording empties its file at once: whatever else is there must be refused first.
    if (!options.audio.wavFile.empty()) {
        if (const auto problem =
                cap::audioFilePathProblem(options.audio.wavFile, options.scoresPath)) {
            complain(cap::pathMessage("--audio-file", options.audio.wavFile, *problem));
            return 2;
        }
    }

    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        complain("needs a terminal: standard input and output must both be one");
        return 1;
    }
    // Refused before anything is opened, the sound output included.
    if (const auto refusal = cap::terminal::unusableTerminalType(std::getenv("TERM"))) {
        complain(*refusal);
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
