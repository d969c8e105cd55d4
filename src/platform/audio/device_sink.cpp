#include "platform/audio/device_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#if CAPITALIUM_HAVE_PORTAUDIO
#include "platform/audio/portaudio_library.h"
#endif

namespace cap::audio {
namespace {

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

#if CAPITALIUM_HAVE_PORTAUDIO

// The audio library and the sound system below it report what they probe on stderr, which
// would land on the game screen. Standard error goes to /dev/null while this object lives.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

int deviceCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                   PaStreamCallbackFlags, void* sink) {
    return static_cast<DeviceToneSink*>(sink)->fill(static_cast<float*>(output), frames)
               ? paContinue
               : paComplete;
}

// The stream open on the default output, or nullptr.
PaStream* openDefaultOutput(const PortAudio& pa, int& sampleRate, void* sink) {
    const PaDeviceIndex device = pa.Pa_GetDefaultOutputDevice();
    if (device == paNoDevice) return nullptr;
    const PaDeviceInfo* info = pa.Pa_GetDeviceInfo(device);
    if (!info) return nullptr;
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = 1;
    out.sampleFormat = paFloat32;
    out.suggestedLatency = info->defaultLowOutputLatency;
    // 48 kHz where the device has it; otherwise its own rate. Tones at or above half the rate
    // are silent, and 44.1 kHz still carries every tone of the game.
    for (const double rate : {48000.0, info->defaultSampleRate, 44100.0}) {
        if (rate < 8000 || pa.Pa_IsFormatSupported(nullptr, &out, rate) != paFormatIsSupported)
            continue;
        PaStream* stream = nullptr;
        if (pa.Pa_OpenStream(&stream, nullptr, &out, rate, paFramesPerBufferUnspecified, paClipOff,
                             deviceCallback, sink) != paNoError)
            continue;
        sampleRate = static_cast<int>(rate);
        return stream;
    }
    return nullptr;
}

#endif

}  // namespace

DeviceToneSink::DeviceToneSink(const PortAudio* library, int sampleRate)
    : library_(library), wave_(sampleRate) {}

std::unique_ptr<DeviceToneSink> DeviceToneSink::open() {
#if CAPITALIUM_HAVE_PORTAUDIO
    QuietStandardError quiet;
    const PortAudio* pa = installedPortAudio();
    if (!pa || pa->Pa_Initialize() != paNoError) return nullptr;
    // The callback needs the sink's address before the stream exists, so the sink is made
    // first and given the stream once it opens.
    std::unique_ptr<DeviceToneSink> sink(new DeviceToneSink(pa, sound::defaultSampleRate));
    int rate = sound::defaultSampleRate;
    PaStream* stream = openDefaultOutput(*pa, rate, sink.get());
    if (!stream) {
        pa->Pa_Terminate();
        return nullptr;
    }
    sink->wave_ = sound::SquareWave(rate);
    sink->stream_ = stream;
    if (pa->Pa_StartStream(stream) != paNoError) return nullptr;  // the destructor closes it
    return sink;
#else
    return nullptr;
#endif
}

DeviceToneSink::~DeviceToneSink() {
#if CAPITALIUM_HAVE_PORTAUDIO
    if (!stream_) return;
    auto* stream = static_cast<PaStream*>(stream_);
    if (library_->Pa_IsStreamActive(stream) == 1) library_->Pa_AbortStream(stream);
    library_->Pa_CloseStream(stream);
    library_->Pa_Terminate();
#endif
}

void DeviceToneSink::queue(const sound::Tone& tone) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= capacity) return;
    ring_[head % capacity] = {tone, steadyNanoseconds()};
    head_.store(head + 1, std::memory_order_seq_cst);
    // The callback raises the flag before it looks at the queue for the last time, so either it
    // saw this tone or this sees the flag.
    if (stopping_.load(std::memory_order_seq_cst)) restart();
}

bool DeviceToneSink::queueEmpty() const {
    return tail_.load(std::memory_order_relaxed) == head_.load(std::memory_order_seq_cst);
}

void DeviceToneSink::restart() {
#if CAPITALIUM_HAVE_PORTAUDIO
    auto* stream = static_cast<PaStream*>(stream_);
    // Waits until the callback has finished for good; only then is its state ours to reset.
    library_->Pa_StopStream(stream);
    silentFrames_ = 0;
    stopping_.store(false, std::memory_order_seq_cst);
    library_->Pa_StartStream(stream);
#endif
}

bool DeviceToneSink::pop(Entry& entry) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    entry = ring_[tail % capacity];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
}

bool DeviceToneSink::fill(float* out, std::size_t frames) {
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

double DeviceToneSink::outputLatency() const {
#if CAPITALIUM_HAVE_PORTAUDIO
    if (const PaStreamInfo* info = library_->Pa_GetStreamInfo(static_cast<PaStream*>(stream_)))
        return info->outputLatency;
#endif
    return 0;
}

QueueDelays DeviceToneSink::queueDelays() const {
    QueueDelays d;
    d.tones = delayedTones_.load();
    if (d.tones > 0) d.meanSeconds = static_cast<double>(delaySum_.load()) * 1e-9 / d.tones;
    d.longestSeconds = static_cast<double>(delayLongest_.load()) * 1e-9;
    return d;
}

}  // namespace cap::audio
