#include "platform/audio/tone_ring.h"

#include <algorithm>
#include <chrono>

namespace cap::audio {
namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ToneRing::ToneRing(int sampleRate, DeviceSwitch& device, std::function<void()> beforeLastLook)
    : device_(device), beforeLastLook_(std::move(beforeLastLook)), wave_(sampleRate) {}

bool ToneRing::queue(const sound::Tone& tone) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= capacity) return false;
    ring_[head % capacity] = {tone, steadyNanoseconds()};
    head_.store(head + 1, std::memory_order_seq_cst);
    // The callback raises the flag before it looks at the queue for the last time, so either it
    // saw this tone or this sees the flag.
    if (stopping_.load(std::memory_order_seq_cst)) restart();
    return true;
}

bool ToneRing::queueEmpty() const {
    return tail_.load(std::memory_order_relaxed) == head_.load(std::memory_order_seq_cst);
}

void ToneRing::restart() {
    // Returns once the callback has finished for good; only then is its state ours to reset.
    device_.stop();
    silentFrames_ = 0;
    stopping_.store(false, std::memory_order_seq_cst);
    device_.start();
}

bool ToneRing::pop(Entry& entry) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    entry = ring_[tail % capacity];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool ToneRing::fill(float* out, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        if (wave_.remaining() <= 0) {
            Entry next;
            if (!pop(next)) {
                std::fill(out + done, out + frames, 0.0f);
                idle_ = true;
                silentFrames_ += frames - done;
                if (silentFrames_ < static_cast<std::size_t>(wave_.sampleRate()) / 2) return true;
                stopping_.store(true, std::memory_order_seq_cst);
                if (beforeLastLook_) beforeLastLook_();
                if (queueEmpty()) return false;
                // A tone arrived meanwhile: play on, it starts with the next buffer.
                stopping_.store(false, std::memory_order_seq_cst);
                return true;
            }
            silentFrames_ = 0;
            // Only a tone that finds the device idle shows its delay; one queued behind another
            // waits for that one by design.
            if (idle_) {
                const std::int64_t delay = steadyNanoseconds() - next.queuedAt;
                delayedTones_.fetch_add(1, std::memory_order_relaxed);
                delaySum_.fetch_add(delay, std::memory_order_relaxed);
                if (delay > delayLongest_.load(std::memory_order_relaxed))
                    delayLongest_.store(delay, std::memory_order_relaxed);
                idle_ = false;
            }
            wave_.start(next.tone);
            continue;
        }
        done += wave_.render(out + done, frames - done);
    }
    return true;
}

QueueDelays ToneRing::queueDelays() const {
    QueueDelays d;
    d.tones = delayedTones_.load();
    if (d.tones > 0) d.meanSeconds = static_cast<double>(delaySum_.load()) * 1e-9 / d.tones;
    d.longestSeconds = static_cast<double>(delayLongest_.load()) * 1e-9;
    return d;
}

}  // namespace cap::audio
