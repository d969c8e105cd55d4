#include "platform/web/page_services.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/sound/music_string.h"
#include "platform/sound/sound_speaker.h"
#include "platform/sound/square_wave.h"

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, capPageTone, (double frequency, double seconds, double level, double rampSeconds),
      { capPage.tone(frequency, seconds, level, rampSeconds); });
EM_JS(void, capPageBeep, (double frequency, double seconds, double level, double rampSeconds),
      { capPage.beep(frequency, seconds, level, rampSeconds); });
// clang-format on

namespace cap::web {
namespace {

// The PC's standard beep.
constexpr double beepFrequency = 800;
constexpr double beepSeconds = 0.25;

class PageTimeSource final : public sound::TimeSource {
  public:
    explicit PageTimeSource(Page& page) : page_(page) {}
    double now() override { return page_.now(); }
    void waitUntil(double seconds) override { page_.waitUntil(seconds); }

  private:
    Page& page_;
};

class PageToneSink final : public sound::ToneSink {
  public:
    explicit PageToneSink(Page& page) : page_(page) {}
    void queue(const sound::Tone& tone) override {
        // The player sees the screen that goes with the sound.
        page_.present();
        const bool audible = sound::isAudible(tone.frequency, sound::defaultSampleRate);
        capPageTone(audible ? tone.frequency : 0, tone.seconds, sound::SquareWave::defaultLevel,
                    sound::SquareWave::rampSeconds);
    }

  private:
    Page& page_;
};

}  // namespace

void PageClock::pause(double seconds) {
    if (seconds > 0) page_.waitUntil(page_.now() + seconds);
}

std::unique_ptr<Speaker> openPageSpeaker(Page& page) {
    return std::make_unique<sound::SequencedSpeaker>(
        std::make_unique<PageTimeSource>(page), std::make_unique<PageToneSink>(page), [] {
            capPageBeep(beepFrequency, beepSeconds, sound::SquareWave::defaultLevel,
                        sound::SquareWave::rampSeconds);
        });
}

}  // namespace cap::web

// The tones the page's own music reader makes of music strings, for the browser tests: they hold
// the strings a game played and must know its tones without a second reader. This reader is
// apart from the speaker's and starts as it does, so strings read here in the game's order carry
// their settings over just as they did in the game. The text is copied into the buffer first.
namespace {
std::string musicText;
cap::sound::MusicReader musicReader;
std::vector<cap::sound::Tone> musicTones;
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* capPageMusicText(int size) {
    musicText.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    return musicText.data();
}

// Reads the text in the buffer; returns how many tones it makes.
EMSCRIPTEN_KEEPALIVE int capPageReadMusic() {
    musicTones = musicReader.read(musicText).tones;
    return static_cast<int>(musicTones.size());
}

// A tone of the last string read; not a number past its end, which matches nothing.
EMSCRIPTEN_KEEPALIVE double capPageMusicFrequency(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < musicTones.size()
               ? musicTones[static_cast<std::size_t>(index)].frequency
               : std::nan("");
}

EMSCRIPTEN_KEEPALIVE double capPageMusicSeconds(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < musicTones.size()
               ? musicTones[static_cast<std::size_t>(index)].seconds
               : std::nan("");
}
}
