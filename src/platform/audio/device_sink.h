#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/sound/square_wave.h"
#include "platform/sound/tone_sequencer.h"

namespace cap::audio {

struct PortAudio;

// How long tones queued on an idle device waited for their first sample in its callback.
struct QueueDelays {
    std::uint64_t tones = 0;
    double meanSeconds = 0;
    double longestSeconds = 0;
};

// Tones played on the default audio output. The game thread only queues; the square wave is
// rendered on the audio library's own thread, which never waits for the game.
class DeviceToneSink final : public sound::ToneSink {
  public:
    // The default output opened and running, or nullptr when there is none (no sound card, a
    // session without audio, no audio library installed, a build without PortAudio). The
    // library is loaded here, the first time; its start-up messages are kept off the terminal.
    static std::unique_ptr<DeviceToneSink> open();
    ~DeviceToneSink() override;
    DeviceToneSink(const DeviceToneSink&) = delete;
    DeviceToneSink& operator=(const DeviceToneSink&) = delete;

    // Queues a tone behind those not yet played. When the device has stopped taking samples and
    // the queue is full the tone is dropped: the game never waits for the device.
    void queue(const sound::Tone& tone) override;

    int sampleRate() const { return wave_.sampleRate(); }
    // The delay the device adds after the callback, as the library reports it.
    double outputLatency() const;
    QueueDelays queueDelays() const;

    // Called by the device for every buffer; public for the library's callback only. Returns
    // false once the device has played silence long enough to stop, so that a game waiting for
    // a key costs no processor time; the next tone starts the device again.
    bool fill(float* out, std::size_t frames);

  private:
    struct Entry {
        sound::Tone tone;
        std::int64_t queuedAt = 0;  // steady clock, nanoseconds
    };
    static constexpr std::size_t capacity = 256;

    DeviceToneSink(const PortAudio* library, int sampleRate);
    bool pop(Entry& entry);
    bool queueEmpty() const;
    void restart();

    const PortAudio* library_ = nullptr;
    void* stream_ = nullptr;        // PaStream, kept opaque so this header needs no PortAudio
    sound::SquareWave wave_;        // the callback's alone once the stream runs
    bool idle_ = true;              // the callback's: it played silence for want of a tone
    std::size_t silentFrames_ = 0;  // the callback's: silence played since the last tone

    // Raised by the callback just before it lets the device stop; the game thread, having queued
    // a tone, starts the device again when it sees it.
    std::atomic<bool> stopping_{false};

    // One producer (the game) and one consumer (the callback): head_ is written by the first
    // only and tail_ by the second only.
    std::array<Entry, capacity> ring_{};
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};

    std::atomic<std::uint64_t> delayedTones_{0};
    std::atomic<std::int64_t> delaySum_{0};
    std::atomic<std::int64_t> delayLongest_{0};
};

}  // namespace cap::audio
