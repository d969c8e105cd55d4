// Replays every golden transcript: the keys it holds, on the in-memory screen with the seed and
// high-score file it names, must give the very same screens, sounds, pauses and score file.
// After a change that is meant to change what the player sees, hears or saves, regenerate them
// with tools/transcripts and say why in the same commit.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_services.h"
#include "support/transcript.h"
#include "transcripts/golden.h"

namespace cap::test {
namespace {

class GoldenTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, ReplayingItsKeysShowsPlaysAndSavesTheSame) {
    const ParsedTranscript g = golden(GetParam());
    ASSERT_FALSE(g.keys.empty());
    ScriptedKeyboard keys;
    for (const Key& key : g.keys)
        keys.press(key);
    TranscriptRun run(g.setup, keys);
    const std::string body = run.play();
    EXPECT_EQ(keys.remaining(), 0u) << "the game stopped asking for keys before the last one";
    const std::string difference = firstDifference(g.body, body);
    EXPECT_TRUE(difference.empty()) << GetParam() << ": " << difference;
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenTranscript, ::testing::ValuesIn(goldenNames()),
                         goldenCaseName);

// The transcript itself must be able to tell games apart, or the net above catches nothing.
TEST(TranscriptRecorder, AChangedKeyChangesTheTranscript) {
    const auto replay = [](std::string_view typed) {
        ScriptedKeyboard keys;
        keys.type(typed);
        TranscriptRun run(TranscriptSetup{7, std::nullopt}, keys);
        return run.play();
    };
    const std::string colour = replay("  2");
    const std::string monochrome = replay("  1");
    EXPECT_NE(colour, monochrome);
    EXPECT_NE(colour.find(" f1:80"), std::string::npos) << colour;  // the menu's white on blue
    EXPECT_EQ(replay("  2"), colour) << "the same keys must give the same transcript";
}

TEST(TranscriptRecorder, ParsesWhatItWrites) {
    ScriptedKeyboard keys;
    keys.type(" \r2\b").extended(59).type("x");
    const TranscriptSetup setup{42, std::vector<std::uint8_t>{0x00, 0x24, 0x74, 0x93, 0x20}};
    TranscriptRun run(setup, keys);
    const std::string text = transcriptHeader(setup, "a test\nof two lines") + run.play();
    const ParsedTranscript parsed = parseTranscript(text);
    EXPECT_EQ(parsed.setup.seed, 42u);
    EXPECT_EQ(parsed.setup.scoresBefore, setup.scoresBefore);
    const std::vector<Key> expected = {Key::character(' '), Key::character(13),
                                       Key::character('2'), Key::character(8),
                                       Key::extended(59),   Key::character('x')};
    EXPECT_EQ(parsed.keys, expected);
}

}  // namespace
}  // namespace cap::test
