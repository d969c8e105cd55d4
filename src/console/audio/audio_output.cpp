#include "console/audio/audio_speaker.h"

namespace cap {
namespace {

// TODO(sound): tones and music on the audio device or into a WAV file.
class BellOnlySpeaker : public Speaker {
  public:
    explicit BellOnlySpeaker(std::function<void()> ringBell) : ringBell_(std::move(ringBell)) {}
    void tone(double, double) override {}
    void playMusic(std::string_view) override {}
    void beep() override {
        if (ringBell_) ringBell_();
    }

  private:
    std::function<void()> ringBell_;
};

}  // namespace

std::unique_ptr<Speaker> openSpeaker(const AudioSettings& settings,
                                     std::function<void()> ringBell) {
    (void)settings;
    return std::make_unique<BellOnlySpeaker>(std::move(ringBell));
}

}  // namespace cap
