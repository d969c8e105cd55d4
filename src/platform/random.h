#pragma once

namespace cap {

class Random {
  public:
    virtual ~Random() = default;
    // A uniform number in [0, 1).
    virtual double uniform() = 0;
    // Mixes the clock into the generator, where the game asks for a fresh start.
    virtual void reseedFromClock() = 0;
};

// n(k): the whole part of k times a uniform number, a whole number from 0 to k - 1.
int rollBelow(Random& random, int k);

}  // namespace cap
