#include "platform/web/page_services.h"

#include <emscripten/emscripten.h>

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
