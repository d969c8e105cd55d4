/*
 * Checks the command-line parser, the help and version texts, the check of a --scores path made
 * before the game starts, and the wording of path messages. Table-driven tests pass word lists
 * through the local parse helper to parseCommandLine and compare each field of the returned
 * CommandLine. An accepted line must leave error empty. A refused line must give
 * Action::usageError with a one-line message naming the cause. The path test builds a temporary
 * folder of real files, a fifo and a read-only file, runs scoresPathProblem on each, then removes
 * the folder.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace cap {
namespace {

using Action = CommandLine::Action;

// Takes the words by value, so a test can pass a braced list of literals directly.
CommandLine parse(std::vector<std::string_view> words) {
    return parseCommandLine(words);
}

// One accepted command line and every field its parse must give; scores and wav are compared as
// paths, and a wav of "" stands for no audio file.
struct Accepted {
    std::vector<std::string_view> words;
    Action action;
    std::optional<std::uint64_t> seed;
    std::string scores;
    bool sound;
    std::string wav;
};

TEST(CommandLine, AcceptedLines) {
    // The cases cover the separate and "=" forms and the full uint64 range. A later option
    // overrides an earlier one (seed 5 then 7 gives 7). An option's argument is taken as it stands
    // even when it looks like an option. Unique prefixes such as --no-s and --h are accepted, and
    // so is a trailing --. --help wins over --version in either order, while --version still keeps
    // a parsed seed.
    const std::vector<Accepted> cases = {
        {{}, Action::play, std::nullopt, "SCARE", true, ""},
        {{"--seed", "1"}, Action::play, 1, "SCARE", true, ""},
        {{"--seed=0"}, Action::play, 0, "SCARE", true, ""},
        {{"--seed", "18446744073709551615"},
         Action::play,
         18446744073709551615u,
         "SCARE",
         true,
         ""},
        {{"--seed", "5", "--seed", "7"}, Action::play, 7, "SCARE", true, ""},
        {{"--scores", "/tmp/table"}, Action::play, std::nullopt, "/tmp/table", true, ""},
        {{"--scores=--odd"}, Action::play, std::nullopt, "--odd", true, ""},
        {{"--scores", "--no-sound"}, Action::play, std::nullopt, "--no-sound", true, ""},
        {{"--no-sound"}, Action::play, std::nullopt, "SCARE", false, ""},
        {{"--audio-file", "out.wav"}, Action::play, std::nullopt, "SCARE", true, "out.wav"},
        {{"--no-s", "--se=3", "--sc", "x"}, Action::play, 3, "x", false, ""},
        {{"--seed", "2", "--"}, Action::play, 2, "SCARE", true, ""},
        {{"--help"}, Action::help, std::nullopt, "SCARE", true, ""},
        {{"--seed", "4", "--version"}, Action::version, 4, "SCARE", true, ""},
        {{"--version", "--help"}, Action::help, std::nullopt, "SCARE", true, ""},
        {{"--h"}, Action::help, std::nullopt, "SCARE", true, ""},
    };
    for (const Accepted& c : cases) {
        std::string line;
        for (auto w : c.words)
            line += std::string(w) + ' ';
        // The joined words label each failure, so a failing case can be found in the test output.
        SCOPED_TRACE(line);
        const CommandLine result = parse(c.words);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.seed, c.seed);
        // Without --scores the path is SCARE, as every case that omits the option expects.
        EXPECT_EQ(result.scoresPath, std::filesystem::path(c.scores));
        EXPECT_EQ(result.audio.enabled, c.sound);
        EXPECT_EQ(result.audio.wavFile, std::filesystem::path(c.wav));
    }
}

// A refused line and a piece of text its error must contain, either the quoted offending word or
// the reason.
struct Refused {
    std::vector<std::string_view> words;
    std::string_view errorMentions;
};

TEST(CommandLine, RefusedLinesAreUsageErrorsWithOneLine) {
    // Short options, a lone dash and bare words are refused. A seed must be plain decimal digits
    // within uint64, so a sign, a leading space, a fraction or 2^64 fails. --no-sound with
    // --audio-file is a conflict. A bad word after --help is still reported.
    const std::vector<Refused> cases = {
        {{"--colour"}, "'--colour'"},
        {{"-h"}, "'-h'"},
        {{"-"}, "'-'"},
        {{"seed"}, "'seed'"},
        {{"--seed"}, "requires an argument"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", ""}, "invalid seed"},
        {{"--seed", "12x"}, "'12x'"},
        {{"--seed", " 12"}, "invalid seed"},
        {{"--seed", "18446744073709551616"}, "invalid seed"},
        {{"--seed=1.5"}, "'1.5'"},
        {{"--scores"}, "requires an argument"},
        {{"--scores="}, "needs a file name"},
        {{"--audio-file", ""}, "needs a file name"},
        {{"--no-sound=yes"}, "doesn't allow an argument"},
        {{"--help=now"}, "doesn't allow an argument"},
        {{"--s", "1"}, "ambiguous"},
        {{"--no-sound", "--audio-file", "a.wav"}, "cannot be used together"},
        {{"--", "extra"}, "'extra'"},
        {{"--help", "--bogus"}, "'--bogus'"},
    };
    for (const Refused& c : cases) {
        std::string line;
        for (auto w : c.words)
            line += std::string(w) + ' ';
        SCOPED_TRACE(line);
        const CommandLine result = parse(c.words);
        EXPECT_EQ(result.action, Action::usageError);
        EXPECT_NE(result.error.find(c.errorMentions), std::string::npos) << result.error;
        // Every usage error must fit on one line, so no newline may appear anywhere in it.
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheRelease) {
    // The program name is passed in, and the usage line must name it.
    const std::string help = helpText("capitalium");
    EXPECT_TRUE(help.starts_with("Usage: capitalium [OPTION]...\n"));
    for (const char* option :
         {"--seed N", "--scores FILE", "--no-sound", "--audio-file FILE", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The version text must be exactly the name, a space, CAPITALIUM_VERSION and a newline.
    EXPECT_EQ(versionText(), std::string("capitalium ") + CAPITALIUM_VERSION + "\n");
}

// A --scores path is looked at before the game starts, against real files: what cannot keep
// the table is named with its reason; a table, an empty file or none at all in a folder that
// takes one are fine.
TEST(CommandLine, ScoresPathsThatCannotKeepTheTableAreNamed) {
    // The process id in the folder name keeps runs in separate processes from sharing files, and
    // anything left under the same name is removed first.
    const auto folder =
        std::filesystem::temp_directory_path() / ("capitalium-paths-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "directory");
    // The assertion stops the test if a named pipe cannot be made, since later cases depend on it.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0666), 0);
    std::ofstream(folder / "notes.txt") << "Not a table, but a note long enough to be read.\n";
    std::ofstream(folder / "empty");
    // Bytes that the check must accept as a high-score table, unlike the plain note above.
    std::ofstream(folder / "table") << std::string(4, '\x81') << std::string(26, ' ');
    // 128 zero bytes, then permissions set to read-only for everyone.
    std::ofstream(folder / "read-only") << std::string(128, '\0');
    std::filesystem::permissions(folder / "read-only", std::filesystem::perms(0444));

    struct Case {
        std::filesystem::path path;
        std::optional<std::string> problem;
    };
    // A missing file in an existing folder, an empty file and a table all pass. Every other path
    // has exactly one expected reason, including a 5000-character name and the system device
    // /dev/null.
    const Case cases[] = {
        {folder / "new", std::nullopt},
        {folder / "empty", std::nullopt},
        {folder / "table", std::nullopt},
        {folder / "missing" / "SCARE", "its folder does not exist"},
        {folder / "notes.txt" / "SCARE", "a part of the path is not a folder"},
        {folder / std::string(5000, 'x'), "the name is too long"},
        {folder / "pipe", "is a named pipe, not a file"},
        {"/dev/null", "is a device, not a file"},
        {folder / "directory", "is a directory, not a file"},
        {folder / "directory" / "", "is a directory, not a file"},
        {folder / "notes.txt", "is not a high-score table"},
        {folder / "read-only", "is read-only"},
    };
    // The path is cut to 80 characters in the failure text, so the 5000-character name does not
    // flood the output.
    for (const Case& c : cases)
        EXPECT_EQ(scoresPathProblem(c.path), c.problem) << c.path.string().substr(0, 80);
    // Checking a path must not create the file, nor leave anything in a folder it looked at.
    EXPECT_FALSE(std::filesystem::exists(folder / "new")) << "a check creates nothing";
    EXPECT_TRUE(std::filesystem::is_empty(folder / "directory"));
    std::filesystem::remove_all(folder);

    // scoresGiven tells an explicit --scores apart from the default path.
    EXPECT_FALSE(parse({}).scoresGiven);
    EXPECT_TRUE(parse({"--scores", "SCARE"}).scoresGiven);
}

TEST(CommandLine, PathMessagesStayOneReadableLine) {
    // The message is the option, the path in single quotes, a colon and the reason.
    EXPECT_EQ(pathMessage("--scores", "x/SCARE", "its folder does not exist"),
              "--scores 'x/SCARE': its folder does not exist");
    // The newline and the escape character each become a question mark, which keeps the message on
    // one printable line.
    EXPECT_EQ(pathMessage("--audio-file", "a\nb\x1b[2J.wav", "is read-only"),
              "--audio-file 'a?b?[2J.wav': is read-only");
    // The name is 6 + 4988 + 6 = 5000 characters. The message must shorten it by keeping its start
    // and end, state the full length, and stay under 200 characters.
    const std::string longName = "/start" + std::string(4988, 'm') + "finish";
    const std::string message = pathMessage("--scores", longName, "the name is too long");
    EXPECT_LT(message.size(), 200u);
    EXPECT_TRUE(message.starts_with("--scores '/start"));
    EXPECT_NE(message.find("(5000 characters)"), std::string::npos);
    EXPECT_TRUE(message.ends_with("finish': the name is too long"));
}

}  // namespace
}  // namespace cap
