#pragma once

namespace cap {

// The five phases of the economic cycle, in the order the climate moves through them.
enum class ClimatePhase { Expansion, Equilibrium, Recession, Depression, Recovery };

// The phase, name and market factor of a climate code (1, 3, 5, 7 or 9).
struct Climate {
    ClimatePhase phase;
    const char* name;
    float factor;
};
Climate climateOf(int econCode);

}  // namespace cap
