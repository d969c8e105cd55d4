#pragma once

#include "platform/speaker.h"

namespace cap::sound {

// One tone of the speaker: a frequency held for a time. The rest frequency is silence.
struct Tone {
    double frequency = restFrequency;
    double seconds = 0;
    bool operator==(const Tone&) const = default;
};

// The longest tone the speaker accepts, so that a wild duration cannot hold the game for days:
// the largest count of the PC timer, a little under an hour.
inline constexpr double longestToneTicks = 65535.0;

// A tone given in clock ticks, with durations that cannot be played (negative, not a number)
// made zero and endless ones cut to the longest tone.
Tone toneFromTicks(double frequency, double ticks);

// Whether a tone of this frequency is heard at this sample rate: the rest, frequencies of 0 or
// less and those at or above half the sample rate (which cannot be represented) are silent.
bool isAudible(double frequency, int sampleRate);

}  // namespace cap::sound
