#include "platform/sound/time_source.h"

#include <chrono>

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
    // A stop signal wakes the sleep, so that the program ends at once instead of at the end of
    // the tune.
    sleepUntilStopRequested(deadline);
}

}  // namespace cap::sound
