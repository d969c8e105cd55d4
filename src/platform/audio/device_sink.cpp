#include "platform/audio/device_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#if CAPITALIUM_HAVE_PORTAUDIO
#include "platform/audio/portaudio_library.h"
#endif

namespace cap::audio {
namespace {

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

DeviceToneSink::DeviceToneSink(const PortAudio* library) : library_(library) {}

std::unique_ptr<DeviceToneSink> DeviceToneSink::open() {
#if CAPITALIUM_HAVE_PORTAUDIO
    QuietStandardError quiet;
    const PortAudio* pa = installedPortAudio();
    if (!pa || pa->Pa_Initialize() != paNoError) return nullptr;
    // The callback needs the sink's address before the stream exists, so the sink is made
    // first and given the stream once it opens.
    std::unique_ptr<DeviceToneSink> sink(new DeviceToneSink(pa));
    int rate = sound::defaultSampleRate;
    PaStream* stream = openDefaultOutput(*pa, rate, sink.get());
    if (!stream) {
        pa->Pa_Terminate();
        return nullptr;
    }
    DeviceSwitch& device = *sink;
    sink->ring_ = std::make_unique<ToneRing>(rate, device);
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

void DeviceToneSink::stop() {
#if CAPITALIUM_HAVE_PORTAUDIO
    library_->Pa_StopStream(static_cast<PaStream*>(stream_));
#endif
}

void DeviceToneSink::start() {
#if CAPITALIUM_HAVE_PORTAUDIO
    library_->Pa_StartStream(static_cast<PaStream*>(stream_));
#endif
}

double DeviceToneSink::outputLatency() const {
#if CAPITALIUM_HAVE_PORTAUDIO
    if (const PaStreamInfo* info = library_->Pa_GetStreamInfo(static_cast<PaStream*>(stream_)))
        return info->outputLatency;
#endif
    return 0;
}

}  // namespace cap::audio
