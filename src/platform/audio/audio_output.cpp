#include "platform/audio/audio_speaker.h"

#include "platform/audio/device_sink.h"
#include "platform/sound/sound_speaker.h"

namespace cap {

std::unique_ptr<Speaker> openSpeaker(const AudioSettings& settings, std::function<void()> ringBell,
                                     std::function<void(const std::string&)> wavTrouble) {
    // Every output keeps the speaker's timing in real time, so that each screen stays as long
    // with sound, without it, and while it is recorded.
    const auto silence = [&ringBell] {
        return sound::openSilentSpeaker(std::make_unique<sound::SteadyTimeSource>(),
                                        std::move(ringBell));
    };
    if (!settings.wavFile.empty()) {
        if (auto speaker = sound::openWavSpeaker(settings.wavFile, ringBell, std::move(wavTrouble),
                                                 std::make_unique<sound::SteadyTimeSource>()))
            return speaker;
        return silence();
    }
    if (!settings.enabled) return silence();
    auto device = audio::DeviceToneSink::open();
    if (!device) return silence();
    return std::make_unique<sound::SequencedSpeaker>(std::make_unique<sound::SteadyTimeSource>(),
                                                     std::move(device), std::move(ringBell));
}

}  // namespace cap
