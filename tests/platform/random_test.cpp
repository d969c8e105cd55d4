#include "platform/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/system_services.h"
#include "support/scripted_services.h"

namespace cap {
namespace {

struct DrawCase {
    const char* what;
    double u;
    int k;
    int expected;
};

// n(k) stays within 0 to k - 1 whatever number a source hands out, even one outside [0, 1)
// or no number at all, which must not reach a conversion to int out of its range.
TEST(WholeDraw, StaysWithinZeroToKLessOne) {
    const double inf = std::numeric_limits<double>::infinity();
    const DrawCase cases[] = {
        {"lowest", 0.0, 100, 0},
        {"highest", 0.999999, 100, 99},
        {"one of k = 5", 0.6, 5, 3},
        {"a source's 1 does not reach k", 1.0, 5, 4},
        {"far above 1", 1e30, 66, 65},
        {"infinity", inf, 10, 9},
        {"below 0", -0.25, 10, 0},
        {"far below 0", -1e30, 10, 0},
        {"minus infinity", -inf, 10, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 10, 0},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedRandom random({c.u});
        EXPECT_EQ(rollBelow(random, c.k), c.expected);
        EXPECT_EQ(random.log(), "u");
    }
}

// A clock that moves on at every reading, so that each reseed would see a different time.
class CountingClock : public Clock {
  public:
    double secondsSinceMidnight() override {
        ++readings_;
        return 1000.25 + 37.5 * readings_;
    }
    void pause(double) override {}
    int readings() const { return readings_; }

  private:
    int readings_ = 0;
};

// Twelve draws from `random`, reseeding from the clock before the draws whose index is listed.
std::vector<double> drawsWithReseeds(Random& random, const std::vector<int>& reseedBefore) {
    std::vector<double> draws;
    for (int i = 0; i < 12; ++i) {
        for (int at : reseedBefore)
            if (at == i) random.reseedFromClock();
        draws.push_back(random.uniform());
    }
    return draws;
}

// Every seeded test and replay relies on this: with a fixed seed, the game's requests for a
// fresh start from the clock change nothing, whenever they come and whatever the time.
TEST(GameRandomFixedSeed, ReseedingFromTheClockChangesNothing) {
    constexpr std::uint64_t seed = 9;
    CountingClock referenceClock;
    GameRandom reference(referenceClock, seed);
    const std::vector<double> expected = drawsWithReseeds(reference, {});

    const std::vector<std::vector<int>> schedules = {
        {0}, {5}, {11}, {0, 1, 2, 3}, {3, 3, 3}, {1, 4, 7, 10},
    };
    for (const auto& schedule : schedules) {
        SCOPED_TRACE(::testing::PrintToString(schedule));
        CountingClock clock;
        GameRandom random(clock, seed);
        EXPECT_EQ(drawsWithReseeds(random, schedule), expected);
        EXPECT_EQ(clock.readings(), 0) << "a fixed seed must not consult the clock";
    }

    // The sequence is the seed's own: another seed draws differently.
    CountingClock otherClock;
    GameRandom other(otherClock, seed + 1);
    EXPECT_NE(drawsWithReseeds(other, {}), expected);
}

// Without a fixed seed a reseed does take the clock in and moves the generator on.
TEST(GameRandomUnseeded, ReseedingReadsTheClock) {
    CountingClock clock;
    GameRandom random(clock, std::nullopt);
    drawsWithReseeds(random, {2, 6});
    EXPECT_EQ(clock.readings(), 2);
}

}  // namespace
}  // namespace cap
