/*
 * Picks the game's sound output in a fixed order: a WAV file when one is named, then the audio
 * device when sound is enabled and a device opens, otherwise silence; ringBell goes to whichever
 * speaker is returned.
 */
#include "console/audio/audio_speaker.h"

#include "console/audio/device_sink.h"
#include "console/sound/sound_speaker.h"

namespace cap {

std::unique_ptr<Speaker> openSpeaker(const AudioSettings& settings, std::function<void()> ringBell,
                                     std::function<void(const std::string&)> wavTrouble) {
    if (!settings.wavFile.empty()) {
        if (auto speaker = sound::openWavSpeaker(settings.wavFile, ringBell, std::move(wavTrouble)))
            return speaker;
        // A named WAV file that cannot be created falls back to silence, not to the device.
        return std::make_unique<sound::SilentSpeaker>(std::move(ringBell));
    }
    if (!settings.enabled) return std::make_unique<sound::SilentSpeaker>(std::move(ringBell));
    auto device = audio::DeviceToneSink::open();
    if (!device) return std::make_unique<sound::SilentSpeaker>(std::move(ringBell));
    return std::make_unique<sound::SequencedSpeaker>(std::make_unique<sound::SteadyTimeSource>(),
                                                     std::move(device), std::move(ringBell));
}

}  // namespace cap
