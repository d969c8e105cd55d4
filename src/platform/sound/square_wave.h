#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/sound/tone.h"

namespace cap::sound {

inline constexpr int defaultSampleRate = 48000;

// Turns tones into the square wave of a PC speaker, as a stream of mono float samples.
// Lengths are kept to the sample over a whole tune: the rounding of each tone to whole samples
// is carried into the next, so a tune never drifts from its timing. Every tone fades in and out
// over a millisecond and a half, so tones and rests meet without a click; the edges of the
// wave are band-limited so that high tones do not turn into a hiss of aliases.
class SquareWave {
  public:
    static constexpr double rampSeconds = 0.0015;
    static constexpr float defaultLevel = 0.25f;  // a quarter of full scale

    explicit SquareWave(int sampleRate = defaultSampleRate, float level = defaultLevel);

    int sampleRate() const { return sampleRate_; }

    // Starts a tone (abandoning what is left of the current one); returns its length in samples.
    std::int64_t start(const Tone& tone);
    // Samples of the current tone not yet rendered.
    std::int64_t remaining() const { return length_ - position_; }
    // Writes up to count samples of the current tone and returns how many it wrote.
    std::size_t render(float* out, std::size_t count);

  private:
    int sampleRate_;
    float level_;
    double carry_ = 0;  // the part of a sample the last tone lengths were rounded by
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
    std::int64_t ramp_ = 0;
    bool audible_ = false;
    double phase_ = 0;      // of the wave, 0 to 1
    double increment_ = 0;  // phase per sample
};

}  // namespace cap::sound
