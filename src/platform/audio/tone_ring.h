#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/sound/square_wave.h"
#include "platform/sound/tone.h"

namespace cap::audio {

// How long tones queued on an idle device waited for their first sample in its callback.
struct QueueDelays {
    std::uint64_t tones = 0;
    double meanSeconds = 0;
    double longestSeconds = 0;
};

// What the tone ring needs of the audio device: stopping it, which returns only once its
// callback has finished for good, and starting it again.
class DeviceSwitch {
  public:
    virtual ~DeviceSwitch() = default;
    virtual void stop() = 0;
    virtual void start() = 0;
};

// The tones between the game and the audio device's callback. The game only queues and never
// waits for the device; the callback renders the square wave and never waits for the game. After
// half a second of silence the callback lets the device stop, so that a game waiting for a key
// costs no processor time; the next tone queued starts it again.
class ToneRing {
  public:
    static constexpr std::size_t capacity = 256;

    // `beforeLastLook` runs on the callback's side between its raising the stopping flag and its
    // last look at the queue, where a tone queued at the same moment must not be lost; tests
    // queue one there.
    ToneRing(int sampleRate, DeviceSwitch& device, std::function<void()> beforeLastLook = {});

    // The game's side: queues a tone behind those not yet played, restarting the device if the
    // callback let it stop. A full queue drops the tone (false) rather than wait.
    bool queue(const sound::Tone& tone);

    // The callback's side: the next `frames` samples, silence where no tone is queued. False
    // once the device has played silence long enough to stop.
    bool fill(float* out, std::size_t frames);

    int sampleRate() const { return wave_.sampleRate(); }
    QueueDelays queueDelays() const;

  private:
    struct Entry {
        sound::Tone tone;
        std::int64_t queuedAt = 0;  // steady clock, nanoseconds
    };

    bool pop(Entry& entry);
    bool queueEmpty() const;
    void restart();

    DeviceSwitch& device_;
    std::function<void()> beforeLastLook_;
    sound::SquareWave wave_;        // the callback's alone once the device runs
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
