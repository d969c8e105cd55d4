#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/twister64.h"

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

    // The generator's whole state as text, and back: a game kept for later starts where the
    // generator stood. restoreState returns false (and changes nothing) for text it did not
    // write.
    std::string saveState() const;
    bool restoreState(std::string_view text);

  private:
    Clock& clock_;
    bool fixed_;
    Twister64 engine_;
};

// A fixed seed as a player writes it: a whole number from 0 to 18446744073709551615 in decimal
// digits and nothing else (seedRule says so in words). None for any other text.
std::optional<std::uint64_t> parseSeed(std::string_view text);
inline constexpr std::string_view seedRule = "a whole number from 0 to 18446744073709551615";

}  // namespace cap
