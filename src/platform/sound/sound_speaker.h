#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/music_string.h"
#include "platform/sound/time_source.h"
#include "platform/sound/tone_sequencer.h"

namespace cap::sound {

// The speaker of the game over a sink of tones: tones and tunes keep the timing of the speaker
// (a tone returns once it sounds, a foreground tune at its end), the beep rings the bell.
class SequencedSpeaker final : public Speaker {
  public:
    SequencedSpeaker(std::unique_ptr<TimeSource> time, std::unique_ptr<ToneSink> sink,
                     std::function<void()> ringBell);
    void tone(double frequency, double ticks) override;
    void playNotes(std::span<const Note> notes) override;
    void playMusic(std::string_view music) override;
    void beep() override;

  private:
    std::unique_ptr<TimeSource> time_;
    std::unique_ptr<ToneSink> sink_;
    ToneSequencer sequencer_;
    MusicReader music_;
    std::function<void()> ringBell_;
};

// The speaker without sound: every tone and tune keeps its duration as silence, so that the
// game shows each screen for as long as it would with sound. The beep still rings the bell.
std::unique_ptr<Speaker> openSilentSpeaker(std::unique_ptr<TimeSource> time,
                                           std::function<void()> ringBell);

// The sound of the game written to a WAV file (48 kHz, mono, 16 bits), timed by `time`: each
// tone waits as on the speaker, and the file keeps the silences between sounds as they passed,
// each cut to WavToneSink::longestGapSeconds. With the default time nothing waits in real time
// and the sounds follow one another in the file. nullptr when the file cannot be created.
// `trouble` hears why the file cannot be created, or why it stopped taking sound during the
// game, in words.
std::unique_ptr<Speaker> openWavSpeaker(
    const std::filesystem::path& path, std::function<void()> ringBell,
    std::function<void(const std::string&)> trouble = {},
    std::unique_ptr<TimeSource> time = std::make_unique<LogicalTimeSource>());

}  // namespace cap::sound
