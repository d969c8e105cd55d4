#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound/time_source.h"

namespace cap {
namespace {

// Runs in a child process, so the flag never leaks into the other tests. Without the stop
// request the wait would last an hour and the test would hit its time limit.
TEST(StopRequest, EndsAToneWaitEarly) {
    EXPECT_EXIT(
        {
            sound::SteadyTimeSource time;
            requestStop();
            time.waitUntil(time.now() + 3600.0);
            std::exit(stopRequested() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StopRequest, IsClearUntilRequested) {
    EXPECT_FALSE(stopRequested());
}

}  // namespace
}  // namespace cap
