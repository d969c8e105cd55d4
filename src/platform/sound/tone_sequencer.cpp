#include "platform/sound/tone_sequencer.h"

#include <algorithm>

namespace cap::sound {

double ToneSequencer::append(const Tone& tone) {
    const double start = std::max(time_.now(), end_);
    end_ = start + tone.seconds;
    sink_.queue(tone);
    return start;
}

void ToneSequencer::tone(const Tone& tone) {
    if (!(tone.seconds > 0)) return;
    // The tone goes to the sink at once, so that it follows the one before without a gap; the
    // caller is held until it is the tone that sounds.
    time_.waitUntil(append(tone));
}

void ToneSequencer::play(std::span<const Tone> tones, Until until) {
    double lastStart = time_.now();
    for (const Tone& t : tones) {
        if (!(t.seconds > 0)) continue;
        lastStart = append(t);
        time_.waitUntil(lastStart - lookaheadSeconds);
    }
    switch (until) {
        case Until::Queued:
            break;
        case Until::LastStarted:
            time_.waitUntil(lastStart);
            break;
        case Until::Ended:
            time_.waitUntil(end_);
            break;
    }
}

}  // namespace cap::sound
