#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/sound/music_string.h"
#include "console/sound/time_source.h"
#include "console/sound/tone_sequencer.h"

namespace cap::sound {

// The speaker of the game over a sink of tones: tones and tunes keep the timing of the speaker
// (a tone returns once it sounds, a foreground tune at its end), the beep rings the bell.
class SequencedSpeaker final : public Speaker {
  public:
    SequencedSpeaker(std::unique_ptr<TimeSource> time, std::unique_ptr<ToneSink> sink,
                     std::function<void()> ringBell);
    void tone(double frequency, double ticks) override;
    void playMusic(std::string_view music) override;
    void beep() override;

  private:
    std::unique_ptr<TimeSource> time_;
    std::unique_ptr<ToneSink> sink_;
    ToneSequencer sequencer_;
    MusicReader music_;
    std::function<void()> ringBell_;
};

// No sound and no waiting: the game goes on at once. The beep still rings the bell.
class SilentSpeaker final : public Speaker {
  public:
    explicit SilentSpeaker(std::function<void()> ringBell) : ringBell_(std::move(ringBell)) {}
    void tone(double, double) override {}
    void playMusic(std::string_view) override {}
    void beep() override {
        if (ringBell_) ringBell_();
    }

  private:
    std::function<void()> ringBell_;
};

// The sound of the game written to a WAV file (48 kHz, mono, 16 bits) in the game's own time:
// nothing waits in real time, and each sound follows the one before it in the file. nullptr
// when the file cannot be created. `trouble` hears why the file cannot be created, or why it
// stopped taking sound during the game, in words.
std::unique_ptr<Speaker> openWavSpeaker(const std::filesystem::path& path,
                                        std::function<void()> ringBell,
                                        std::function<void(const std::string&)> trouble = {});

}  // namespace cap::sound
