#include "platform/sound/time_source.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/stop_request.h"

namespace cap::sound {
namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SteadyTimeSource::SteadyTimeSource() : origin_(steadySeconds()) {}

double SteadyTimeSource::now() {
    return steadySeconds() - origin_;
}

void SteadyTimeSource::waitUntil(double seconds) {
    const auto deadline =
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::duration<double>(origin_ + seconds)));
    // Sleeps in short steps while a tune plays, so that a stop signal ends the program within a
    // twentieth of a second instead of at the end of the tune.
    constexpr auto step = std::chrono::milliseconds(50);
    while (!stopRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        std::this_thread::sleep_until(std::min(deadline, now + step));
    }
}

}  // namespace cap::sound
