#include "kernel/climate.h"

namespace cap {

// Codes between the named ones fall to the next phase up: 4 gives Recession. Below 2 is Expansion;
// 8 or more is Recovery.
Climate climateOf(int econCode) {
    if (econCode < 2) return {ClimatePhase::Expansion, "EXPANSION", 1.0f};
    if (econCode < 4) return {ClimatePhase::Equilibrium, "EQUILIBRIUM", 1.05f};
    if (econCode < 6) return {ClimatePhase::Recession, "RECESSION", 1.1f};
    if (econCode < 8) return {ClimatePhase::Depression, "DEPRESSION", 1.2f};
    return {ClimatePhase::Recovery, "RECOVERY", 1.1f};
}

}  // namespace cap
