/*
 * Turns the program's arguments into a CommandLine and checks the files named there before a game
 * starts. parseCommandLine reads the words once, resolves each long option through findOption
 * against the options table, and takes its value from "=value" or from the next word. Help and
 * version are settled only after the loop, so they outrank the no-sound and audio-file conflict.
 * scoresPathProblem maps the ScoreFile read state to a reason. audioFilePathProblem first rules
 * out the score table through sameFile, then defers to the sound module.
 */
#include "app/command_line.h"

#include <sys/stat.h>

#include <array>
#include <system_error>

#include "platform/path_reason.h"
#include "platform/sound/wav_writer.h"
#include "platform/system_services.h"
#include "subsystems/reports/score_file.h"

namespace cap {
namespace {

enum class Option { seed, scores, noSound, audioFile, newGame, help, version };

// takesValue decides whether a value must come, either after '=' or as the following word.
struct KnownOption {
    std::string_view name;
    Option option;
    bool takesValue;
};

constexpr std::array<KnownOption, 7> options = {{
    {"seed", Option::seed, true},
    {"scores", Option::scores, true},
    {"no-sound", Option::noSound, false},
    {"audio-file", Option::audioFile, true},
    {"new-game", Option::newGame, false},
    {"help", Option::help, false},
    {"version", Option::version, false},
}};

// Only action and error are set; every other field keeps its default.
CommandLine usageError(std::string message) {
    CommandLine result;
    result.action = CommandLine::Action::usageError;
    result.error = std::move(message);
    return result;
}

// The option a name stands for: the exact name, or the one option that it abbreviates.
const KnownOption* findOption(std::string_view name, bool& ambiguous) {
    ambiguous = false;
    const KnownOption* found = nullptr;
    for (const KnownOption& known : options) {
        // An exact name returns at once, before any prefix test: "seed" ends the search even
        // though "seed" also prefixes itself.
        if (known.name == name) return &known;
        // An empty name, as from "--=x", matches nothing and is reported as unrecognised. "s"
        // matches both seed and scores, so it is ambiguous; "se" matches only seed.
        if (!name.empty() && known.name.starts_with(name)) {
            if (found) ambiguous = true;
            found = &known;
        }
    }
    return ambiguous ? nullptr : found;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine result;
    bool help = false;
    bool version = false;
    bool audioFileGiven = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        // No positional arguments are accepted, so any word after "--" is an error rather than
        // ignored.
        if (word == "--") {
            if (i + 1 < arguments.size()) {
                return usageError("unexpected argument '" + std::string(arguments[i + 1]) + "'");
            }
            break;
        }
        // A bare "--" was handled above. "-x" is reported as an option; "-" or "foo" is reported
        // as an argument.
        if (!word.starts_with("--") || word.size() == 2) {
            if (word.starts_with("-") && word.size() > 1) {
                return usageError("unrecognised option '" + std::string(word) + "'");
            }
            return usageError("unexpected argument '" + std::string(word) + "'");
        }

        // With no '=', equals is npos and substr keeps the whole body as the name.
        const std::string_view body = word.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        bool ambiguous = false;
        const KnownOption* known = findOption(name, ambiguous);
        if (ambiguous) return usageError("option '--" + std::string(name) + "' is ambiguous");
        if (!known) return usageError("unrecognised option '--" + std::string(name) + "'");
        // The message uses the table's spelling, so "--sc=x" is reported under "--scores".
        const std::string fullName = "--" + std::string(known->name);

        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            if (!known->takesValue) {
                return usageError("option '" + fullName + "' doesn't allow an argument");
            }
            // "--scores=" gives a present but empty value; the cases below reject it.
            value = body.substr(equals + 1);
        } else if (known->takesValue) {
            if (i + 1 >= arguments.size()) {
                return usageError("option '" + fullName + "' requires an argument");
            }
            // The next word is taken whatever it looks like: "--scores --help" names a file
            // "--help".
            value = arguments[++i];
        }

        // value is set exactly when takesValue is true, so the dereferences in the value-taking
        // cases always find one.
        switch (known->option) {
            case Option::seed: {
                const auto seed = parseSeed(*value);
                if (!seed) {
                    return usageError("invalid seed '" + std::string(*value) + "': give " +
                                      std::string(seedRule));
                }
                result.seed = seed;
                break;
            }
            case Option::scores:
                if (value->empty()) return usageError("option '--scores' needs a file name");
                result.scoresPath = std::filesystem::path(std::string(*value));
                result.scoresGiven = true;
                break;
            case Option::noSound:
                result.audio.enabled = false;
                break;
            case Option::audioFile:
                if (value->empty()) return usageError("option '--audio-file' needs a file name");
                result.audio.wavFile = std::filesystem::path(std::string(*value));
                audioFileGiven = true;
                break;
            case Option::newGame:
                result.newGame = true;
                break;
            case Option::help:
                help = true;
                break;
            case Option::version:
                version = true;
                break;
        }
    }

    // The flags are only recorded in the loop, so later words are still checked: "--help --bogus"
    // is a usage error.
    if (help) {
        result.action = CommandLine::Action::help;
    } else if (version) {
        result.action = CommandLine::Action::version;
    } else if (audioFileGiven && !result.audio.enabled) {
        // Silence and a recording contradict each other; guessing which was meant would
        // quietly lose one of them.
        return usageError("options '--no-sound' and '--audio-file' cannot be used together");
    }
    return result;
}

std::optional<std::string> scoresPathProblem(const std::filesystem::path& path) {
    ScoreFile scores(path);
    // Reading the table sets both the state and the finding that the cases below consult.
    const ScoreTableState state = scores.read().state;
    const FileFinding& finding = scores.finding();
    switch (state) {
        case ScoreTableState::Replaceable:
            return std::nullopt;
        case ScoreTableState::ReadOnly:
            return "is read-only";
        case ScoreTableState::PlaceReadOnly:
            // An error recorded while probing the folder is more specific than the generic line.
            if (finding.error != 0) return pathErrorReason(finding.error);
            return "its folder cannot be written";
        case ScoreTableState::NotATable:
            return "is not a high-score table";
        case ScoreTableState::Untrusted:
            return "is a symbolic link that belongs to another user";
        case ScoreTableState::TooLarge:
            // Integer division rounds the limit down to whole KiB.
            return "is larger than " + std::to_string(largestStoredBytes / 1024) +
                   " KiB, too large for a high-score table";
        case ScoreTableState::Unreadable:
            // Without a file type, this falls through to the error reason after the switch.
            if (finding.fileType != 0) return notAFileReason(finding.fileType);
            break;
    }
    return pathErrorReason(finding.error);
}

namespace {

// Whether two paths name one file: the same device and inode once links are followed, or, for
// files not made yet, the same place.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {};
    struct stat second {};
    // stat follows links, so a link and its target share device and inode.
    const bool aExists = ::stat(a.c_str(), &first) == 0;
    const bool bExists = ::stat(b.c_str(), &second) == 0;
    // If only one of the two exists they cannot be one file. Only when neither exists are their
    // future places compared: "SCARE" and "./SCARE" both canonicalise to the same absolute path.
    if (aExists || bExists) {
        return aExists && bExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code error;
    const auto placeOf = [&error](const std::filesystem::path& path) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    };
    const std::filesystem::path aPlace = placeOf(a);
    const std::filesystem::path bPlace = placeOf(b);
    // Any failure to work out a place answers "different".
    return !error && aPlace == bPlace;
}

}  // namespace

std::optional<std::string> audioFilePathProblem(const std::filesystem::path& path,
                                                const std::filesystem::path& scoresPath) {
    // The table check comes first, so a scores file is never judged as a possible recording.
    if (sameFile(path, scoresPath)) return "is the high-score table";
    return sound::recordingPathProblem(path);
}

std::string pathMessage(std::string_view option, const std::filesystem::path& path,
                        std::string_view reason) {
    // A 200-character name becomes its first 50 characters, "...(200 characters)...", then its
    // last 50.
    constexpr std::size_t longest = 120;
    constexpr std::size_t kept = 50;
    std::string name = path.string();
    for (char& ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        // Bytes from 0x80 upward are kept, so multibyte UTF-8 names stay readable.
        if (byte < 0x20 || byte == 0x7F) ch = '?';
    }
    if (name.size() > longest) {
        name = name.substr(0, kept) + "...(" + std::to_string(name.size()) + " characters)..." +
               name.substr(name.size() - kept);
    }
    return std::string(option) + " '" + name + "': " + std::string(reason);
}

std::string helpText(std::string_view programName) {
    std::string text = "Usage: " + std::string(programName) + " [OPTION]...\n";
    text +=
        "A twenty-year personal-investment game for an 80 x 25 text terminal.\n"
        "\n"
        "  --seed N             use a fixed random seed: the same keys replay the same game\n"
        "  --scores FILE        keep the high-score table in FILE instead of SCARE in the\n"
        "                       working directory\n"
        "  --no-sound           play silently (a refused key still rings the terminal bell)\n"
        "  --audio-file FILE    write the tones and tunes to the WAV file FILE instead of\n"
        "                       the audio device\n"
        "  --new-game           throw away the unfinished game kept for this table and\n"
        "                       start a new one\n"
        "  --help               show this help and exit\n"
        "  --version            show the version and exit\n"
        "\n"
        "The game needs a terminal of at least 80 columns and 25 rows. Every finished game\n"
        "leads into a new one; press the interrupt key (Ctrl+C) or close the terminal to stop.\n"
        "A game that is interrupted goes on where it stopped when the game next starts with the\n"
        "same table; it is kept in $XDG_STATE_HOME/capitalium (~/.local/state/capitalium).\n"
        "\n"
        "Exit status: 0 when the game ends normally, 1 when it cannot start, 2 for a bad\n"
        "command line.\n";
    return text;
}

std::string versionText() {
    // CAPITALIUM_VERSION must expand to a string literal for this concatenation to compile.
    return "capitalium " CAPITALIUM_VERSION "\n";
}

}  // namespace cap
