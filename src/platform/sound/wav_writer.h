#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/sound/square_wave.h"
#include "platform/sound/time_source.h"
#include "platform/sound/tone_sequencer.h"

namespace cap::sound {

// A mono 16-bit PCM WAV file, written as samples arrive. The sizes in the header are brought up
// to date after every append, so the file is complete whenever the game is stopped, even by a
// signal that leaves no time to close it. When a write fails (a full disk, the file-size limit)
// the file is cut back to its last whole sample and its header made to match.
class WavWriter {
  public:
    // Creates the file, or replaces an earlier recording; nullptr when it cannot be written,
    // with the reason in `why`. Anything but a regular file (a pipe, a device, a directory), a
    // file that holds something other than a WAV recording and a link that another user
    // planted are refused without waiting on them or emptying anything.
    static std::unique_ptr<WavWriter> create(const std::filesystem::path& path, int sampleRate,
                                             std::string* why = nullptr);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Samples from -1 to 1 (clipped beyond). Returns false once the file cannot take more: a
    // write failed, or the 4 GiB that a WAV file can describe are full.
    bool append(std::span<const float> samples);
    std::uint64_t samplesWritten() const { return samples_; }
    // Why the file takes no more samples; empty while it does.
    const std::string& failure() const { return failure_; }

  private:
    WavWriter(int fd, int sampleRate);
    bool writeHeader();
    // Ends the recording at the last whole sample the file holds, with a header that says so.
    void stop(std::string why);

    int fd_;
    int sampleRate_;
    std::uint64_t samples_ = 0;
    std::string failure_;
};

// Why the recording must not be made at `path`, found out before anything is written: a link
// that another user planted, or an existing file that holds something other than a recording.
// None when the path may serve; creating the file tells of any other trouble.
std::optional<std::string> recordingPathProblem(const std::filesystem::path& path);

// Renders each queued tone into a WAV file. A tone queued while the one before still sounds
// follows it at once; one queued after the speaker has fallen quiet comes after the silence
// that passed by `time`, cut to longestGapSeconds: a recording sounds like the game, while a
// long wait for a key costs the file no more than a short pause. When the file takes no more,
// the game goes on in silence and `stopped` hears once why, in words.
class WavToneSink final : public ToneSink {
  public:
    static constexpr double longestGapSeconds = 2.0;

    WavToneSink(std::unique_ptr<WavWriter> writer, TimeSource& time,
                int sampleRate = defaultSampleRate,
                std::function<void(const std::string&)> stopped = {})
        : writer_(std::move(writer)),
          time_(time),
          wave_(sampleRate),
          sampleRate_(sampleRate),
          stopped_(std::move(stopped)) {}
    void queue(const Tone& tone) override;

  private:
    void render(const Tone& tone);

    std::unique_ptr<WavWriter> writer_;
    TimeSource& time_;
    SquareWave wave_;
    bool started_ = false;  // the file begins with the first sound, not with a silence
    double soundEnd_ = 0;   // when the last tone queued ends, by time_
    int sampleRate_;
    std::function<void(const std::string&)> stopped_;
};

}  // namespace cap::sound
