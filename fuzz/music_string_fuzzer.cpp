// Music strings of any text, one a line, played in turn as the game plays its tunes: read into
// tones, handed on by the speaker's timeline, and rendered as the square wave. Every tone must
// have a finite, non-negative length a string of that size can ask for and a frequency of the
// notes' range (or the rest), and the wave must stay finite and within full scale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/sound/music_string.h"
#include "platform/sound/sound_speaker.h"
#include "platform/sound/square_wave.h"
#include "platform/sound/time_source.h"
#include "platform/sound/tone_sequencer.h"

namespace {

using cap::sound::Tone;

// The longest a single command can sound: a whole note at the slowest tempo with the most dots
// that count (each adds half again).
const double longestCommandSeconds = 240.0 / 32.0 * std::pow(1.5, 4);
// C flat of the lowest octave and B sharp of the highest.
const double lowestFrequency = cap::sound::noteFrequency(-1);
const double highestFrequency = cap::sound::noteFrequency(7 * 12);

void checkTone(const Tone& tone, std::size_t stringLength) {
    FUZZ_CHECK(std::isfinite(tone.seconds) && tone.seconds >= 0);
    // Rests in a row are joined, so one tone may take every command of its string.
    FUZZ_CHECK(tone.seconds <= longestCommandSeconds * static_cast<double>(stringLength) + 1e-9);
    FUZZ_CHECK(std::isfinite(tone.frequency));
    if (tone.frequency != cap::restFrequency) {
        FUZZ_CHECK(tone.frequency >= lowestFrequency * (1 - 1e-12));
        FUZZ_CHECK(tone.frequency <= highestFrequency * (1 + 1e-12));
    }
}

// Where the speaker's timeline hands its tones: each is checked and its start rendered.
class CheckingSink final : public cap::sound::ToneSink {
  public:
    void queue(const Tone& tone) override {
        checkTone(tone, stringLength);
        FUZZ_CHECK(tone.seconds > 0);  // the timeline passes on only tones that sound
        const std::int64_t samples = wave_.start(tone);
        FUZZ_CHECK(samples >= 0);
        FUZZ_CHECK(static_cast<double>(samples) <= tone.seconds * wave_.sampleRate() + 1);
        // The first few hundred samples: enough to cover the fade-in and a whole period of
        // the lowest note would take too long for every tone.
        float buffer[512];
        const std::size_t written = wave_.render(buffer, std::size(buffer));
        FUZZ_CHECK(written <= std::size(buffer) && static_cast<std::int64_t>(written) <= samples);
        for (std::size_t i = 0; i < written; ++i)
            FUZZ_CHECK(std::isfinite(buffer[i]) && std::fabs(buffer[i]) <= 1.0f);
        played.push_back(tone);
    }

    std::size_t stringLength = 0;
    std::vector<Tone> played;

  private:
    cap::sound::SquareWave wave_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // The reader on its own, and the reader behind the speaker: each keeps its settings from
    // one string to the next, as the game's speaker does.
    cap::sound::MusicReader reader;
    auto sinkOwner = std::make_unique<CheckingSink>();
    CheckingSink& sink = *sinkOwner;
    cap::sound::SequencedSpeaker speaker(std::make_unique<cap::sound::LogicalTimeSource>(),
                                         std::move(sinkOwner), nullptr);

    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view music = input.substr(start, end - start);
        start = end + 1;

        const cap::sound::Tune tune = reader.read(music);
        // A command makes at most a note and the rest after it.
        FUZZ_CHECK(tune.tones.size() <= 2 * music.size());
        double total = 0;
        for (const Tone& tone : tune.tones) {
            checkTone(tone, music.size());
            total += tone.seconds;
        }
        FUZZ_CHECK(total <= longestCommandSeconds * static_cast<double>(music.size()) + 1e-9);

        // The speaker plays exactly the tones read, in order.
        sink.stringLength = music.size();
        sink.played.clear();
        speaker.playMusic(music);
        FUZZ_CHECK(sink.played == tune.tones);
    }
    return 0;
}
