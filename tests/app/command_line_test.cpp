#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace cap {
namespace {

using Action = CommandLine::Action;

CommandLine parse(std::vector<std::string_view> words) {
    return parseCommandLine(words);
}

struct Accepted {
    std::vector<std::string_view> words;
    Action action;
    std::optional<std::uint64_t> seed;
    std::string scores;
    bool sound;
    std::string wav;
};

TEST(CommandLine, AcceptedLines) {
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
        SCOPED_TRACE(line);
        const CommandLine result = parse(c.words);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.seed, c.seed);
        EXPECT_EQ(result.scoresPath, std::filesystem::path(c.scores));
        EXPECT_EQ(result.audio.enabled, c.sound);
        EXPECT_EQ(result.audio.wavFile, std::filesystem::path(c.wav));
    }
}

struct Refused {
    std::vector<std::string_view> words;
    std::string_view errorMentions;
};

TEST(CommandLine, RefusedLinesAreUsageErrorsWithOneLine) {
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
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheRelease) {
    const std::string help = helpText("capitalium");
    EXPECT_TRUE(help.starts_with("Usage: capitalium [OPTION]...\n"));
    for (const char* option :
         {"--seed N", "--scores FILE", "--no-sound", "--audio-file FILE", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(versionText(), std::string("capitalium ") + CAPITALIUM_VERSION + "\n");
}

}  // namespace
}  // namespace cap
