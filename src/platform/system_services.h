#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "platform/clock.h"
#include "platform/random.h"

namespace cap {

// The wall clock of the machine.
class SystemClock : public Clock {
  public:
    double secondsSinceMidnight() override;
    void pause(double seconds) override;
};

// The game's generator. A reseed mixes the clock into the running state rather than restarting
// from the seconds alone, so draws made within one second still differ. With a fixed seed the
// clock is left out entirely and the same keys replay the same game.
class GameRandom : public Random {
  public:
    GameRandom(Clock& clock, std::optional<std::uint64_t> fixedSeed);
    double uniform() override;
    void reseedFromClock() override;

  private:
    Clock& clock_;
    bool fixed_;
    std::mt19937_64 engine_;
};

}  // namespace cap
