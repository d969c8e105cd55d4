// The whole game played by long seeded streams of random keys, with the account, the screen
// and the high-score file checked as it goes.
//
// The length of the run is the number of keys over all seeds, CAPITALIUM_SOAK_KEYS (default one
// million: some ten seconds in the optimised build, about a minute under the sanitisers). A long
// run is one command:
//
//     CAPITALIUM_SOAK_KEYS=50000000 build/default/tests/soak_tests --gtest_filter='Seeds/Soak.*'
//
// A fault names its seed and the key it came after; the same seed and key count replay it.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "app/cycle.h"
#include "kernel/game.h"
#include "platform/system_services.h"
#include "soak_support.h"
#include "subsystems/reports/score_file.h"
#include "support/scripted_services.h"

namespace cap::soak {
namespace {

constexpr long defaultTotalKeys = 1000000;
constexpr std::uint64_t seeds[] = {1, 2, 3, 4, 5, 6, 7, 8};

long totalKeys() {
    return environmentNumber("CAPITALIUM_SOAK_KEYS", defaultTotalKeys);
}

// Every key the terminal can deliver, drawn at random, leaning towards the keys the screen in
// front of the player accepts so that the games move on.
class RandomKeyboard : public Keyboard {
  public:
    // A collector leans towards buying and away from selling.
    RandomKeyboard(std::uint64_t seed, long budget, bool collector)
        : engine_(seed), budget_(budget), collector_(collector) {}

    void attach(Game& game, const std::filesystem::path& scores) {
        game_ = &game;
        watcher.attach(game, scores);
    }

    Key readKey() override {
        watcher.look();
        if (game_->state.year > lastYear_) ++yearEndsByPalette[game_->state.colorMonitor ? 1 : 0];
        lastYear_ = game_->state.year;
        if (keysRead_ >= budget_) throw SessionEnded("the soak's keys are spent");
        ++keysRead_;
        if (percent() < 85) return likelyKey(promptOnScreen(game_->screen));
        return anyKey();
    }

    long keysRead() const { return keysRead_; }

    GameWatcher watcher;
    std::array<long, 2> yearEndsByPalette{};  // monochrome, colour

  private:
    int percent() { return pick(100); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }

    template <std::size_t N>
    Key oneOf(const std::array<int, N>& codes) {
        return Key::character(codes[static_cast<std::size_t>(pick(static_cast<int>(N)))]);
    }

    Key anyKey() {
        static constexpr std::array<int, 18> extendedScans = {59, 60, 61, 62, 63, 64, 65, 66, 67,
                                                              68, 71, 72, 73, 75, 77, 79, 80, 81};
        const int p = percent();
        if (p < 60) return Key::character(32 + pick(95));  // printable ASCII
        if (p < 68) return Key::character(keycode::enter);
        if (p < 74) return Key::character(keycode::backspace);
        if (p < 78) return Key::character(keycode::escape);
        if (p < 82) return Key::character(keycode::tab);
        if (p < 84) return Key::extended(82 + pick(2));  // Insert, Delete
        return Key::extended(extendedScans[static_cast<std::size_t>(pick(extendedScans.size()))]);
    }

    Key likelyKey(Prompt prompt) {
        switch (prompt) {
            case Prompt::MonitorType:
                return Key::character(pick(2) == 0 ? '1' : '2');
            case Prompt::MenuChoice:
                // Enter as often as a digit, so that a choice is mostly made in two keys.
                if (pick(2) == 0) return Key::character(keycode::enter);
                if (collector_)
                    return oneOf(std::array<int, 8>{'1', '2', '3', '1', '2', '3', '4', '5'});
                return oneOf(std::array<int, 7>{'1', '2', '3', '4', '5', '4', keycode::backspace});
            case Prompt::SellAnswer:
                // A collector sells only when it must: its portfolio grows to pages of holdings.
                if (collector_ && game_->state.cash >= 0 && pick(10) != 0)
                    return Key::character(pick(2) == 0 ? 'n' : keycode::enter);
                [[fallthrough]];
            case Prompt::PageAnswer:
            case Prompt::WagerAnswer:
                if (pick(2) == 0) return Key::character(keycode::enter);
                return oneOf(std::array<int, 5>{'y', 'n', 'Y', 'N', keycode::backspace});
            case Prompt::ItemNumber:
                if (pick(3) == 0) return Key::character(keycode::enter);
                return oneOf(std::array<int, 11>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                                                 keycode::backspace});
            case Prompt::Initials:
                return Key::character('A' + pick(26));
            case Prompt::AnyKey:
                break;
        }
        return anyKey();
    }

    Game* game_ = nullptr;
    std::mt19937_64 engine_;
    long budget_;
    bool collector_;
    long keysRead_ = 0;
    int lastYear_ = 1;
};

class Soak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Soak, RandomKeysKeepTheAccountTheScreenAndTheScoresSound) {
    const std::uint64_t seed = GetParam();
    const long budget = totalKeys() / static_cast<long>(std::size(seeds));
    TempFolder folder("soak");

    Screen screen;
    RandomKeyboard keys(seed * 0x9E3779B97F4A7C15ull, budget, seed % 2 == 0);
    CountingSpeaker speaker(screen);
    test::FixedClock clock;
    GameRandom random(clock, seed);
    Game game(screen, keys, speaker, clock, random);
    ScoreFile scores(folder.path() / "SCARE");
    keys.attach(game, scores.path());

    const auto started = std::chrono::steady_clock::now();
    try {
        playForever(game, scores);
    } catch (const SessionEnded&) {
        // The budget is spent: the normal end of the run.
    } catch (const SoakFault& fault) {
        FAIL() << "seed " << seed << ", after key " << keys.keysRead() << " of " << budget
               << " (CAPITALIUM_SOAK_KEYS=" << totalKeys() << "): " << fault.what();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const GameWatcher& w = keys.watcher;
    std::cout << "seed " << seed << ": " << keys.keysRead() << " keys, " << w.gamesStarted()
              << " games started, " << w.completedGames() << " completed, " << w.bankruptcies()
              << " bankrupt, " << w.yearEnds() << " year ends (" << keys.yearEndsByPalette[0]
              << " monochrome, " << keys.yearEndsByPalette[1] << " colour), " << speaker.beeps
              << " beeps, at most " << w.mostHoldings() << " holdings, net worth up to "
              << w.highestNetWorth() << ", " << seconds << " s; seen: " << seenNames(w.seen())
              << "\n";

    EXPECT_EQ(keys.keysRead(), budget);
    // A run that stalls on one screen would check nothing: the keys must carry the games on.
    if (budget >= 20000) {
        EXPECT_GT(w.completedGames() + w.bankruptcies(), 0);
        EXPECT_GT(keys.yearEndsByPalette[0], 0);
        EXPECT_GT(keys.yearEndsByPalette[1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::ValuesIn(seeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& seed) {
                             return "Seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace cap::soak
