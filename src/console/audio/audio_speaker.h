#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "console/speaker.h"

namespace cap {

struct AudioSettings {
    bool enabled = true;            // false with --no-sound
    std::filesystem::path wavFile;  // not empty: write the sound here instead of the device
};

// Opens the game's sound output: the audio device, a WAV file, or silence. Never fails: where no
// device can be opened the game plays silently. The standard beep always calls ringBell (the
// terminal bell). Call before the terminal is taken over, so the audio library's own messages
// never reach the game screen.
std::unique_ptr<Speaker> openSpeaker(const AudioSettings& settings, std::function<void()> ringBell);

}  // namespace cap
