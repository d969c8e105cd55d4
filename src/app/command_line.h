#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/audio/audio_speaker.h"

namespace cap {

// What the command line asks for. Parsing only reads the words; it opens nothing.
struct CommandLine {
    enum class Action { play, help, version, usageError };

    Action action = Action::play;
    // A fixed seed replays the same game from the same keys; none mixes in the clock.
    std::optional<std::uint64_t> seed;
    std::filesystem::path scoresPath = "SCARE";
    AudioSettings audio;
    // For a usage error: what was wrong, as one line without the program name.
    std::string error;
};

// Reads the arguments after the program name, GNU style: long options, "--name=value" or
// "--name value", unambiguous abbreviations, and "--" to end the options. Repeated options:
// the last one counts.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

std::string helpText(std::string_view programName);
std::string versionText();

}  // namespace cap
