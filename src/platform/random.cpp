#include "platform/random.h"

#include <cmath>

namespace cap {

int rollBelow(Random& random, int k) {
    const double scaled = std::floor(static_cast<double>(k) * random.uniform());
    // A roll can never reach k, whatever rounding a source's numbers bring. The bounds are
    // applied before the conversion, which is undefined for a number outside int's range
    // (and for no number at all, which counts as 0).
    if (!(scaled >= 0)) return 0;
    if (scaled >= k) return k - 1;
    return static_cast<int>(scaled);
}

}  // namespace cap
