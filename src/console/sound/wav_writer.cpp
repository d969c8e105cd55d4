/*
 * Writes mono 16-bit PCM samples to a WAV file and turns queued tones into those samples.
 * WavWriter::create opens the file and writes a header for zero samples at once; each append
 * writes its samples, then rewrites the header sizes. WavToneSink::queue pads gaps with a rest,
 * and render feeds square-wave blocks to the writer until an append fails, then drops the writer.
 */
#include "console/sound/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace cap::sound {
namespace {

constexpr std::uint64_t headerBytes = 44;
constexpr std::uint64_t bytesPerSample = 2;
// The RIFF size field counts 32 bits and includes the header after its first eight bytes.
constexpr std::uint64_t mostSamples = (0xFFFFFFFFull - (headerBytes - 8)) / bytesPerSample;

void putLittle(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::filesystem::path& path, int sampleRate) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return nullptr;
    std::unique_ptr<WavWriter> writer(new WavWriter(file, sampleRate));
    // A failed first header returns no writer; the unique_ptr's destructor still closes the file.
    if (!writer->writeHeader()) return nullptr;
    return writer;
}

WavWriter::WavWriter(std::FILE* file, int sampleRate) : file_(file), sampleRate_(sampleRate) {}

WavWriter::~WavWriter() {
    std::fclose(file_);
}

bool WavWriter::writeHeader() {
    const auto dataBytes = static_cast<std::uint32_t>(samples_ * bytesPerSample);
    std::array<unsigned char, headerBytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    putLittle(&h[4], static_cast<std::uint32_t>(headerBytes - 8) + dataBytes, 4);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    putLittle(&h[16], 16, 4);  // size of the format block
    putLittle(&h[20], 1, 2);   // PCM
    putLittle(&h[22], 1, 2);   // mono
    putLittle(&h[24], static_cast<std::uint32_t>(sampleRate_), 4);
    putLittle(&h[28], static_cast<std::uint32_t>(sampleRate_ * bytesPerSample), 4);
    putLittle(&h[32], bytesPerSample, 2);
    putLittle(&h[34], 16, 2);  // bits per sample
    std::memcpy(&h[36], "data", 4);
    putLittle(&h[40], dataBytes, 4);
    // Seeking back to the end after the header puts later sample writes after the data already in
    // the file.
    const bool ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
                    std::fwrite(h.data(), 1, h.size(), file_) == h.size() &&
                    std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
    if (!ok) failed_ = true;
    return ok;
}

bool WavWriter::append(std::span<const float> samples) {
    if (failed_) return false;
    // Example: with 10 samples of room left and 4096 offered, the first 10 are written and the
    // header updated, but the call returns false, as does every later call.
    if (samples.size() > mostSamples - samples_) {
        samples = samples.first(mostSamples - samples_);
        failed_ = true;  // full: whatever comes after is dropped
    }
    std::vector<unsigned char> bytes(samples.size() * bytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        // Clipping first keeps the product within plus or minus 32767, so -1 gives -32767 and the
        // cast cannot overflow.
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        putLittle(&bytes[i * bytesPerSample], static_cast<std::uint16_t>(value), 2);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failed_ = true;
        return false;
    }
    samples_ += samples.size();
    return writeHeader() && !failed_;
}

void WavToneSink::queue(const Tone& tone) {
    const double now = time_.now();
    // Time since the last sound ended is written as a rest of at most longestGapSeconds; a tone
    // queued before that end follows straight on.
    if (started_ && now > soundEnd_)
        render({restFrequency, std::min(now - soundEnd_, longestGapSeconds)});
    started_ = true;
    soundEnd_ = std::max(now, soundEnd_) + tone.seconds;
    render(tone);
}

void WavToneSink::render(const Tone& tone) {
    if (!writer_) return;
    std::array<float, 4096> block;
    wave_.start(tone);
    while (wave_.remaining() > 0) {
        const std::size_t n = wave_.render(block.data(), block.size());
        if (!writer_->append(std::span<const float>(block.data(), n))) {
            writer_.reset();  // the file is full or broken: the game goes on in silence
            return;
        }
    }
}

}  // namespace cap::sound
