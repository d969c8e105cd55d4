#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "console/sound/square_wave.h"
#include "console/sound/tone_sequencer.h"

namespace cap::sound {

// A mono 16-bit PCM WAV file, written as samples arrive. The sizes in the header are brought up
// to date after every append, so the file is complete whenever the game is stopped, even by a
// signal that leaves no time to close it.
class WavWriter {
  public:
    // Creates (or empties) the file; nullptr when it cannot be written.
    static std::unique_ptr<WavWriter> create(const std::filesystem::path& path, int sampleRate);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Samples from -1 to 1 (clipped beyond). Returns false once the file cannot take more: a
    // write failed, or the 4 GiB that a WAV file can describe are full.
    bool append(std::span<const float> samples);
    std::uint64_t samplesWritten() const { return samples_; }

  private:
    WavWriter(std::FILE* file, int sampleRate);
    bool writeHeader();

    std::FILE* file_;
    int sampleRate_;
    std::uint64_t samples_ = 0;
    bool failed_ = false;
};

// Renders each queued tone into a WAV file, straight after the one before. The file holds the
// game's sound without the time between sounds: a tune played after a long wait for a key
// follows the previous sound at once.
class WavToneSink final : public ToneSink {
  public:
    explicit WavToneSink(std::unique_ptr<WavWriter> writer, int sampleRate = defaultSampleRate)
        : writer_(std::move(writer)), wave_(sampleRate) {}
    void queue(const Tone& tone) override;

  private:
    std::unique_ptr<WavWriter> writer_;
    SquareWave wave_;
};

}  // namespace cap::sound
