/*
 * Provides the machine's wall clock and the game's random generator. GameRandom seeds a Twister64
 * from a fixed seed, or else from steady-clock ticks plus random_device. reseedFromClock mixes the
 * time of day into that state unless the seed was fixed. saveState and restoreState carry the mode
 * word with the engine's text.
 */
#include "platform/system_services.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>

namespace cap {

double SystemClock::secondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto sinceEpoch = now.time_since_epoch();
    const double fraction = std::chrono::duration<double>(
                                sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch))
                                .count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

void SystemClock::pause(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

GameRandom::GameRandom(Clock& clock, std::optional<std::uint64_t> fixedSeed)
    : clock_(clock), fixed_(fixedSeed.has_value()) {
    if (fixedSeed) {
        engine_.seed(*fixedSeed);
    } else {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seq{static_cast<std::uint64_t>(ticks),
                          static_cast<std::uint64_t>(std::random_device{}())};
        engine_.seed(seq);
    }
}

double GameRandom::uniform() {
    // 53 random bits give a double in [0, 1) that never rounds up to 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void GameRandom::reseedFromClock() {
    if (fixed_) return;
    const double seconds = clock_.secondsSinceMidnight();
    std::uint64_t bits = 0;
    // The double's bit pattern becomes seed material, so even a change in the fraction of a second
    // changes the seed.
    std::memcpy(&bits, &seconds, sizeof bits);
    // Two draws from the engine carry its running state into the new seed.
    std::seed_seq seq{engine_(), engine_(), bits};
    engine_.seed(seq);
}

std::string GameRandom::saveState() const {
    return (fixed_ ? "fixed " : "clock ") + engine_.stateText();
}

bool GameRandom::restoreState(std::string_view text) {
    bool fixed = false;
    if (text.starts_with("fixed ")) {
        fixed = true;
    } else if (!text.starts_with("clock ")) {
        return false;
    }
    // Both prefixes are six characters long, and fixed_ changes only once the engine has read its
    // text.
    if (!engine_.readStateText(text.substr(6))) return false;
    fixed_ = fixed;
    return true;
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A trailing character ("12a") leaves ptr short of end. A value past the range
    // ("18446744073709551616") sets ec. Either gives none.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

}  // namespace cap
