#pragma once

#include <string>

#include "kernel/climate.h"

namespace cap {

// The game's numbers carry about 7 significant digits. Computed in double from single-precision
// fields, a result meant to be whole can come out a hair below it (875.99999 for 876, because
// 4.02 is held as 4.0199999); such a result counts as the whole number above. Anything further
// from it is rounded down as usual.
double noiseFreeWholePart(double value);

// The climate after a change: one step back (u up to .5) or forward on the cycle
// EXPANSION, EQUILIBRIUM, RECESSION, DEPRESSION, RECOVERY. A step back from EXPANSION lands on
// EQUILIBRIUM, a step forward from RECOVERY on EXPANSION.
int changedClimateCode(int econCode, double u);

// The raw prime rate of a climate: the upper band for a certainty of 50 or more.
float rawPrimeRate(int econCode, float certainty, double u);

// The two rates as the header shows them and as the game then uses them.
struct Rates {
    int primeHundredths;  // the uncut prime in hundredths of a point
    std::string primeText;
    float primeRate;
    std::string moneyMarketText;
    float moneyMarketRate;
};

// From the raw prime and the spread (1 to 99): each rate is cut to five characters of text and
// read back, so 13.4721 becomes " 13.4" and a rate below 10 keeps two decimals.
Rates ratesFrom(float rawPrime, int spread);

}  // namespace cap
