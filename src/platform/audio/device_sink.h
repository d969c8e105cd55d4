#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/tone_ring.h"
#include "platform/sound/tone_sequencer.h"

namespace cap::audio {

struct PortAudio;

// Tones played on the default audio output. The game thread only queues; the square wave is
// rendered on the audio library's own thread, which never waits for the game (see ToneRing).
class DeviceToneSink final : public sound::ToneSink, private DeviceSwitch {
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
    void queue(const sound::Tone& tone) override { ring_->queue(tone); }

    int sampleRate() const { return ring_->sampleRate(); }
    // The delay the device adds after the callback, as the library reports it.
    double outputLatency() const;
    QueueDelays queueDelays() const { return ring_->queueDelays(); }

    // Called by the device for every buffer; public for the library's callback only.
    bool fill(float* out, std::size_t frames) { return ring_->fill(out, frames); }

  private:
    explicit DeviceToneSink(const PortAudio* library);
    void stop() override;
    void start() override;

    const PortAudio* library_ = nullptr;
    void* stream_ = nullptr;  // PaStream, kept opaque so this header needs no PortAudio
    // Made once the stream is open at the rate the device takes, before it starts.
    std::unique_ptr<ToneRing> ring_;
};

}  // namespace cap::audio
