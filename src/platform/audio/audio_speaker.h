#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/audio_settings.h"
#include "platform/speaker.h"

namespace cap {

// Opens the game's sound output: the audio device, a WAV file, or silence. Never fails: where no
// device can be opened (or the WAV file cannot be created) the game plays silently. The standard
// beep always calls ringBell (the terminal bell) and nothing else.
//
// - Device: tones are played by the audio library's thread; the game waits in real time while a
//   tune plays, as the speaker's timing asks.
// - WAV file (takes precedence over `enabled`, since a file is never heard): 48 kHz mono 16-bit.
//   The game waits in real time as with the device, and the file keeps the silences between
//   sounds, each cut to two seconds so that long waits for a key cost the file little.
// - Silence (--no-sound, or no device): nothing is played, but every tone and tune keeps its
//   duration, so each screen stays as long as it would with sound.
//
// Call before the terminal is taken over, so the audio library's own messages never reach the
// game screen. `wavTrouble` hears, in words, why the WAV file cannot be created (before this
// returns) or why it stopped taking sound during the game.
std::unique_ptr<Speaker> openSpeaker(const AudioSettings& settings, std::function<void()> ringBell,
                                     std::function<void(const std::string&)> wavTrouble = {});

}  // namespace cap
