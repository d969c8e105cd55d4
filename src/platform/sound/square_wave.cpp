/*
 * Generates the speaker's square wave one tone at a time: start sets the tone's length, fade and
 * phase step, and render then writes samples until remaining() reaches zero. Each sample adds a
 * band-limited correction at the rising edge (phase 0) and subtracts one at the falling edge
 * (phase 0.5).
 */
#include "platform/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace cap::sound {
namespace {

// The correction that turns the jump of a square wave at phase 0 into a band-limited step
// (a polynomial approximation of the band-limited step, two samples wide).
double stepCorrection(double phase, double increment) {
    // Just after the edge: x runs from 0 to 1, and the correction from -1 to 0.
    if (phase < increment) {
        const double x = phase / increment;
        return x + x - x * x - 1.0;
    }
    // Just before the edge: x runs from -1 to 0, and the correction, (x+1)², from 0 to 1.
    if (phase > 1.0 - increment) {
        const double x = (phase - 1.0) / increment;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sampleRate, float level) : sampleRate_(sampleRate), level_(level) {}

std::int64_t SquareWave::start(const Tone& tone) {
    // With a tone of 0.00001 s at 48000 Hz, exact is 0.48, which rounds to 0 with a carry of 0.48;
    // the next such tone gives 0.96, which rounds to 1 with a carry of -0.04.
    const double exact = std::max(tone.seconds, 0.0) * sampleRate_ + carry_;
    length_ = std::llround(exact);
    carry_ = exact - static_cast<double>(length_);
    position_ = 0;
    audible_ = isAudible(tone.frequency, sampleRate_);
    increment_ = audible_ ? tone.frequency / sampleRate_ : 0.0;
    phase_ = 0;
    // At 48000 Hz the fade is 72 samples; a 100-sample tone gets 50, so the two fades never
    // overlap.
    ramp_ = std::min<std::int64_t>(std::llround(rampSeconds * sampleRate_), length_ / 2);
    return length_;
}

std::size_t SquareWave::render(float* out, std::size_t count) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(count), std::max<std::int64_t>(remaining(), 0)));
    if (!audible_) {
        std::fill(out, out + n, 0.0f);
        position_ += static_cast<std::int64_t>(n);
        return n;
    }
    for (std::size_t i = 0; i < n; ++i, ++position_) {
        double value = phase_ < 0.5 ? 1.0 : -1.0;
        value += stepCorrection(phase_, increment_);
        double half = phase_ + 0.5;
        if (half >= 1.0) half -= 1.0;
        value -= stepCorrection(half, increment_);

        double gain = 1.0;
        const std::int64_t fromEnd = length_ - 1 - position_;
        if (position_ < ramp_) gain = static_cast<double>(position_) / ramp_;
        if (fromEnd < ramp_) gain = std::min(gain, static_cast<double>(fromEnd) / ramp_);
        out[i] = static_cast<float>(value * gain * level_);

        phase_ += increment_;
        if (phase_ >= 1.0) phase_ -= 1.0;
    }
    return n;
}

}  // namespace cap::sound
