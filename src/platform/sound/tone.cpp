#include "platform/sound/tone.h"

#include <cmath>

namespace cap::sound {

Tone toneFromTicks(double frequency, double ticks) {
    if (!(ticks > 0)) ticks = 0;  // also a duration that is not a number
    if (ticks > longestToneTicks) ticks = longestToneTicks;
    return {frequency, ticks / ticksPerSecond};
}

bool isAudible(double frequency, int sampleRate) {
    if (frequency == restFrequency) return false;
    return frequency > 0 && frequency < sampleRate / 2.0;  // also false for NaN
}

}  // namespace cap::sound
