#pragma once

#include <filesystem>

namespace cap {

// Where the game's sound goes, as the command line asks: plain settings, with nothing of the
// audio device's library in them.
struct AudioSettings {
    bool enabled = true;            // false with --no-sound
    std::filesystem::path wavFile;  // not empty: write the sound here instead of the device
};

}  // namespace cap
