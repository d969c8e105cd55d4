#include "console/random.h"

#include <cmath>

namespace cap {

int wholeDraw(Random& random, int k) {
    const int n = static_cast<int>(std::floor(static_cast<double>(k) * random.uniform()));
    // A draw can never reach k, whatever rounding a source's numbers bring.
    return n >= k ? k - 1 : (n < 0 ? 0 : n);
}

}  // namespace cap
