#include "platform/random.h"

#include <gtest/gtest.h>

#include <limits>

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
        EXPECT_EQ(wholeDraw(random, c.k), c.expected);
        EXPECT_EQ(random.log(), "u");
    }
}

}  // namespace
}  // namespace cap
