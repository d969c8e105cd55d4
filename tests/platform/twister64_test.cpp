#include "platform/twister64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace cap {
namespace {

// More than two generations of 312 words, so that the twist runs twice and wraps.
constexpr int draws = 1000;

std::string streamText(const std::mt19937_64& engine) {
    std::ostringstream out;
    out << engine;
    return out.str();
}

// Our engine and the standard one, drawn side by side; the state text is checked against the
// stream form right after seeding, within the first generation, at both edges of a twist and
// after it.
void expectSameAsStandard(Twister64& ours, std::mt19937_64& standard) {
    for (int i = 0; i < draws; ++i) {
        if (i == 0 || i == 1 || i == 311 || i == 312 || i == 313 || i == 624 || i == 999) {
            ASSERT_EQ(ours.stateText(), streamText(standard)) << "before draw " << i;
        }
        ASSERT_EQ(ours(), standard()) << "draw " << i;
    }
}

// A seed sequence that hands out the words it is given and zeros after them: it reaches the
// case the standard's sequence hardly ever gives, a state that would draw only zeros.
struct FixedWords {
    using result_type = std::uint32_t;
    std::vector<std::uint32_t> words;
    template <class It>
    void generate(It begin, It end) {
        for (std::size_t i = 0; begin != end; ++begin, ++i)
            *begin = i < words.size() ? words[i] : 0;
    }
};

TEST(Twister64, DrawsAsTheStandardEngineFromAWholeNumber) {
    const std::uint64_t seeds[] = {0, 1, 9, 5489, 0x123456789abcdef0ULL, ~std::uint64_t{0}};
    for (const std::uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        Twister64 ours(seed);
        std::mt19937_64 standard(seed);
        expectSameAsStandard(ours, standard);
    }
    Twister64 unseeded;
    std::mt19937_64 standardUnseeded;
    expectSameAsStandard(unseeded, standardUnseeded);
}

TEST(Twister64, DrawsAsTheStandardEngineFromASeedSequence) {
    const std::vector<std::vector<std::uint64_t>> seeds = {
        {}, {0}, {1, 2, 3}, {0x0123456789abcdefULL, 0xfedcba9876543210ULL, 0x40e5180000000000ULL}};
    for (const auto& values : seeds) {
        SCOPED_TRACE(::testing::PrintToString(values));
        std::seed_seq forOurs(values.begin(), values.end());
        std::seed_seq forStandard(values.begin(), values.end());
        Twister64 ours(77);
        std::mt19937_64 standard(77);
        ours.seed(forOurs);
        standard.seed(forStandard);
        expectSameAsStandard(ours, standard);
    }
    // Words that leave nothing but the first word's lower 31 bits, which the recurrence never
    // reads, make the engine set that word's top bit rather than draw zeros; one bit more
    // anywhere else leaves the words as they are.
    const std::vector<std::vector<std::uint32_t>> degenerate = {
        {}, {0x7fffffff}, {0x12345, 0, 0, 0}, {0x80000000}, {0, 1}, {0, 0, 0, 0, 1}};
    for (const auto& words : degenerate) {
        SCOPED_TRACE(::testing::PrintToString(words));
        FixedWords forOurs{words};
        FixedWords forStandard{words};
        Twister64 ours;
        std::mt19937_64 standard;
        ours.seed(forOurs);
        standard.seed(forStandard);
        expectSameAsStandard(ours, standard);
    }
}

// A state written by the streams (as journals of earlier versions hold it) is read back, and
// the draws go on as the standard engine's.
TEST(Twister64, ReadsTheStreamFormAndGoesOnFromIt) {
    for (const int drawn : {0, 100, 312, 500}) {
        SCOPED_TRACE(drawn);
        std::mt19937_64 standard(42);
        standard.discard(static_cast<unsigned long long>(drawn));
        Twister64 ours(7);
        ASSERT_TRUE(ours.readStateText(streamText(standard)));
        expectSameAsStandard(ours, standard);
    }
    // Blanks of every kind around the numbers, as the streams accepted them.
    std::mt19937_64 standard(3);
    std::string text = "\n\t " + streamText(standard) + " \r\n";
    text.replace(text.find(' ', 5), 1, "\t\v\f ");
    Twister64 ours;
    ASSERT_TRUE(ours.readStateText(text));
    expectSameAsStandard(ours, standard);
}

// The page's build wrote its generator through another standard library's streams: the 312
// words alone, oldest first. The fixture is what it wrote for seed 42 after 400 draws.
TEST(Twister64, ReadsThePagesEarlierFormAndGoesOnFromIt) {
    std::ifstream file(std::string(CAPITALIUM_FIXTURES) + "/random/page_seed42_after400.txt");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    Twister64 ours;
    ASSERT_TRUE(ours.readStateText(text));
    std::mt19937_64 standard(42);
    standard.discard(400);
    for (int i = 0; i < draws; ++i)
        ASSERT_EQ(ours(), standard()) << "draw " << i;
}

TEST(Twister64, RefusesTextItDidNotWriteAndKeepsItsState) {
    const Twister64 seeded(11);
    const std::string good = seeded.stateText();
    const std::string words = good.substr(0, good.rfind(' '));
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"blanks only", "   "},
        {"two numbers short", words.substr(0, words.rfind(' '))},
        {"a number too many", good + " 5"},
        {"a position past the state", words + " 313"},
        {"a word beyond 64 bits", "18446744073709551616 " + good.substr(good.find(' ') + 1)},
        {"a minus sign", "-1 " + good.substr(good.find(' ') + 1)},
        {"a letter after the position", good + "x"},
        {"commas between", words + "," + good.substr(good.rfind(' ') + 1)},
        {"a letter inside a word", "12a4 " + good.substr(good.find(' ') + 1)},
        {"another engine's width", "5489 1 2 3 624"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Twister64 engine(11);
        engine();
        const Twister64 before = engine;
        EXPECT_FALSE(engine.readStateText(c.text));
        EXPECT_TRUE(engine == before);
    }
}

class StillClock : public Clock {
  public:
    double secondsSinceMidnight() override { return 43200.0; }
    void pause(double) override {}
};

// The game's generator keeps whether its seed was fixed along with the engine's state; text
// without either is refused and changes nothing.
TEST(GameRandomState, RoundTripsAndRefusesForeignText) {
    StillClock clock;
    for (const std::optional<std::uint64_t> seed : {std::optional<std::uint64_t>(5), {}}) {
        GameRandom original(clock, seed);
        for (int i = 0; i < 400; ++i)
            original.uniform();
        const std::string saved = original.saveState();
        EXPECT_TRUE(saved.starts_with(seed ? "fixed " : "clock ")) << saved.substr(0, 6);

        GameRandom restored(clock, 99);
        ASSERT_TRUE(restored.restoreState(saved));
        EXPECT_EQ(restored.saveState(), saved);
        for (int i = 0; i < 700; ++i)
            ASSERT_EQ(restored.uniform(), original.uniform()) << "draw " << i;
        // A fixed seed leaves the clock out, a clock-seeded game takes it in: kept as well.
        restored.reseedFromClock();
        original.reseedFromClock();
        EXPECT_EQ(restored.saveState(), original.saveState());
    }

    GameRandom random(clock, 5);
    const std::string before = random.saveState();
    const std::string state = before.substr(6);
    const std::vector<std::string> foreignTexts = {state, "fixed" + state, "fixed  ",
                                                   "other " + state, "fixed " + state + " 1"};
    for (const std::string& foreign : foreignTexts) {
        SCOPED_TRACE(foreign.substr(0, 12));
        EXPECT_FALSE(random.restoreState(foreign));
        EXPECT_EQ(random.saveState(), before);
    }
}

}  // namespace
}  // namespace cap
