#include "platform/sound/wav_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/path_reason.h"
#include "platform/write_all.h"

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

constexpr int mostLinks = 40;
constexpr const char* notARecording = "is not a WAV recording";

struct RecordingTarget {
    std::filesystem::path target;  // the path with the links at its end followed
    std::string problem;           // why the path is refused; empty when it is not
};

// Follows the links at the end of the path, each only when it belongs to the player or to
// root: a link that another user planted in a shared folder must not lead the recording to
// empty a file of the player's.
RecordingTarget findRecordingTarget(const std::filesystem::path& path) {
    RecordingTarget found{path, {}};
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(found.target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return found;
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            found.problem = "is a symbolic link that belongs to another user";
            return found;
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(found.target, error);
        if (links == mostLinks || error) {
            found.problem = pathErrorReason(links == mostLinks ? ELOOP : error.value());
            return found;
        }
        found.target = next.is_absolute() || !found.target.has_parent_path()
                           ? next
                           : found.target.parent_path() / next;
    }
}

// Whether the open file is empty or begins as a WAV file does: only those may be emptied.
bool holdsARecording(int fd, const struct stat& info) {
    if (info.st_size == 0) return true;
    std::array<char, 12> head{};
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t n =
            ::pread(fd, head.data() + done, head.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WAVE", 4) == 0;
}

}  // namespace

std::unique_ptr<WavWriter> WavWriter::create(const std::filesystem::path& path, int sampleRate,
                                             std::string* why) {
    auto refuse = [why](std::string reason) -> std::unique_ptr<WavWriter> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    const RecordingTarget found = findRecordingTarget(path);
    if (!found.problem.empty()) return refuse(found.problem);
    const std::filesystem::path& target = found.target;
    // A pipe is never opened for writing: that would wait for a reader, with the game's screen
    // already blank.
    struct stat info {};
    const bool existed = ::stat(target.c_str(), &info) == 0;
    if (existed && !S_ISREG(info.st_mode)) return refuse(notAFileReason(info.st_mode));
    // O_NOFOLLOW: a link put there since the look above is refused rather than followed.
    const int fd = ::open(target.c_str(),
                          O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return refuse(pathErrorReason(errno));
    std::unique_ptr<WavWriter> writer(new WavWriter(fd, sampleRate));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(notAFileReason(info.st_mode));
    // Looked at on the file that is open, the one that would be emptied.
    if (!holdsARecording(fd, info)) return refuse(notARecording);
    if (::ftruncate(fd, 0) != 0 || !writer->writeHeader() || ::lseek(fd, 0, SEEK_END) < 0) {
        const int error = errno;
        // Nothing half made is left behind where there was nothing before.
        if (!existed) ::unlink(target.c_str());
        return refuse(pathErrorReason(error));
    }
    return writer;
}

std::optional<std::string> recordingPathProblem(const std::filesystem::path& path) {
    const RecordingTarget found = findRecordingTarget(path);
    if (!found.problem.empty()) return found.problem;
    struct stat info {};
    if (::stat(found.target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const int fd =
        ::open(found.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;  // creating it tells why
    const bool recording = ::fstat(fd, &info) != 0 || holdsARecording(fd, info);
    ::close(fd);
    if (!recording) return std::string(notARecording);
    return std::nullopt;
}

WavWriter::WavWriter(int fd, int sampleRate) : fd_(fd), sampleRate_(sampleRate) {}

WavWriter::~WavWriter() {
    ::close(fd_);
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
    // A write cut short is carried on, so that a failure shows with its own reason.
    std::size_t done = 0;
    while (done < h.size()) {
        const ssize_t n = ::pwrite(fd_, h.data() + done, h.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void WavWriter::stop(std::string why) {
    failure_ = std::move(why);
    // The file may hold part of the failed write: keep its whole samples and drop the rest.
    // Cutting a file short and rewriting its head never needs more room, so this cannot fail
    // for the reason the write did.
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t held = size > headerBytes ? (size - headerBytes) / bytesPerSample : 0;
    samples_ = std::min(held, mostSamples);
    (void)::ftruncate(fd_, static_cast<off_t>(headerBytes + samples_ * bytesPerSample));
    (void)writeHeader();
}

bool WavWriter::append(std::span<const float> samples) {
    if (!failure_.empty()) return false;
    bool full = false;
    if (samples.size() > mostSamples - samples_) {
        samples = samples.first(mostSamples - samples_);
        full = true;  // whatever comes after is dropped
    }
    std::vector<unsigned char> bytes(samples.size() * bytesPerSample);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float clipped = std::clamp(samples[i], -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        putLittle(&bytes[i * bytesPerSample], static_cast<std::uint16_t>(value), 2);
    }
    if (!writeAll(fd_, bytes.data(), bytes.size())) {
        stop(pathErrorReason(errno));
        return false;
    }
    samples_ += samples.size();
    if (!writeHeader()) {
        stop(pathErrorReason(errno));
        return false;
    }
    if (full) failure_ = "it holds the 4 GiB that a WAV file can describe";
    return !full;
}

void WavToneSink::queue(const Tone& tone) {
    const double now = time_.now();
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
            if (stopped_) {
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%.1f",
                              static_cast<double>(writer_->samplesWritten()) / sampleRate_);
                stopped_(std::string("the recording stopped after ") + seconds +
                         " seconds: " + writer_->failure());
            }
            writer_.reset();  // the file is full or broken: the game goes on in silence
            return;
        }
    }
}

}  // namespace cap::sound
