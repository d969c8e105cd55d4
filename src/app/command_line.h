#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/sound/audio_settings.h"

namespace cap {

// What the command line asks for. Parsing only reads the words; it opens nothing.
struct CommandLine {
    enum class Action { play, help, version, usageError };

    Action action = Action::play;
    // A fixed seed replays the same game from the same keys; none mixes in the clock.
    std::optional<std::uint64_t> seed;
    std::filesystem::path scoresPath = "SCARE";
    bool scoresGiven = false;  // --scores named the file: it is checked before the game starts
    AudioSettings audio;
    // --new-game: the unfinished game kept for the table is thrown away, not resumed.
    bool newGame = false;
    // For a usage error: what was wrong, as one line without the program name.
    std::string error;
};

// Reads the arguments after the program name, GNU style: long options, "--name=value" or
// "--name value", unambiguous abbreviations, and "--" to end the options. Repeated options:
// the last one counts.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// Why the high-score file named with --scores cannot keep the table, found out before the game
// starts rather than after twenty years: a missing folder, a name too long, a directory, a pipe,
// a device, a file that is not a table or cannot be written. None when the file can serve (a
// missing file in a folder that takes one is created when a game first ends).
std::optional<std::string> scoresPathProblem(const std::filesystem::path& path);

// Why the WAV file named with --audio-file must not be made a recording, before anything is
// written: it is the high-score table at `scoresPath` (the same file by any name, or the same
// name for a table not made yet), a file that holds something else, or a link that another
// user planted. None when it may serve: a new file, an empty one, an earlier recording.
std::optional<std::string> audioFilePathProblem(const std::filesystem::path& path,
                                                const std::filesystem::path& scoresPath);

// One line about a file named on the command line, without the program name:
// "--scores 'x/SCARE': its folder does not exist". Control characters in the name are shown
// as '?' and a very long name by its two ends, so that the line stays one readable line.
std::string pathMessage(std::string_view option, const std::filesystem::path& path,
                        std::string_view reason);

std::string helpText(std::string_view programName);
std::string versionText();

}  // namespace cap
