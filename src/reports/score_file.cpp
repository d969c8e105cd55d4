#include "reports/score_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "reports/score_codec.h"

namespace cap {
namespace {

constexpr std::size_t tableBytes = static_cast<std::size_t>(scoreRecordSize) * scoreTableLength;

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void adopt(int fd) {
        reset();
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now and reports whether the close itself succeeded (a late write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

// Reads up to `wanted` bytes; stops early only at the end of the file. False on an error.
bool readUpTo(int fd, std::vector<std::uint8_t>& out, std::size_t wanted) {
    out.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd, out.data() + got, wanted - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the rest of `from`, from its current offset, to the end of `to`.
bool copyRest(int from, int to) {
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(n))) return false;
    }
}

enum class OpenResult { Opened, Missing, Failed };

// Opens the table for reading. Anything but a regular file (a directory, a pipe) counts as a
// file that cannot be read; O_NONBLOCK keeps a pipe from hanging the open.
OpenResult openForReading(const std::filesystem::path& path, FileHandle& handle, mode_t& mode) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? OpenResult::Missing : OpenResult::Failed;
    FileHandle opened(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return OpenResult::Failed;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return OpenResult::Failed;
    mode = info.st_mode & 07777;
    handle.adopt(opened.release());
    return OpenResult::Opened;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A link named like the table is followed, so that the table it points at is the one replaced.
std::filesystem::path resolveLink(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto target = std::filesystem::weakly_canonical(path, error);
    return error ? path : target;
}

// Takes an exclusive lock on the lock file for as long as the handle lives.
bool lockTable(const std::filesystem::path& path, FileHandle& lock) {
    const int fd = ::open(scoreLockPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    lock.adopt(fd);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Writes the new table beside the old one and renames it over the old file. The old file is
// left exactly as it was unless the rename happens.
bool replaceTable(const std::filesystem::path& path, const ScoreImage& image, FileHandle& old,
                  mode_t mode) {
    const std::filesystem::path folder = folderOf(path);
    const std::filesystem::path temporary =
        folder / (path.filename().string() + ".new-" + std::to_string(::getpid()));
    // A leftover from a writer that died half way; the lock means nobody else is using it.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    FileHandle out(fd);
    // The new table keeps the old file's permissions.
    bool ok = (!old.valid() || ::fchmod(fd, mode) == 0) &&
              writeAll(fd, image.bytes.data(), image.bytes.size()) &&
              (!old.valid() || copyRest(old.get(), fd)) && ::fsync(fd) == 0;
    ok = out.close() && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the new table is in place whatever this reports.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

double HighScoreRecord::score() const {
    return decodeScore({scoreField[0], scoreField[1], scoreField[2], scoreField[3]});
}

HighScoreRecord HighScoreRecord::entry(float score, std::string_view initials) {
    HighScoreRecord record;
    const ScoreBytes bytes = encodeScore(score);
    std::copy(bytes.begin(), bytes.end(), record.scoreField.begin());
    std::fill(record.scoreField.begin() + 4, record.scoreField.end(), ' ');
    record.initialsField.fill(' ');
    const std::size_t kept = std::min(initials.size(), record.initialsField.size());
    for (std::size_t i = 0; i < kept; ++i)
        record.initialsField[i] = static_cast<std::uint8_t>(initials[i]);
    return record;
}

HighScoreRecord ScoreImage::read(int number) const {
    HighScoreRecord record;
    const std::size_t start = static_cast<std::size_t>(number - 1) * scoreRecordSize;
    auto byteAt = [&](std::size_t offset) -> std::uint8_t {
        return start + offset < bytes.size() ? bytes[start + offset] : 0;
    };
    for (std::size_t i = 0; i < record.scoreField.size(); ++i)
        record.scoreField[i] = byteAt(i);
    for (std::size_t i = 0; i < record.initialsField.size(); ++i)
        record.initialsField[i] = byteAt(scoreFieldSize + i);
    return record;
}

void ScoreImage::write(int number, const HighScoreRecord& record) {
    const std::size_t start = static_cast<std::size_t>(number - 1) * scoreRecordSize;
    if (bytes.size() < start + scoreRecordSize) bytes.resize(start + scoreRecordSize, 0);
    auto at = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    at = std::copy(record.scoreField.begin(), record.scoreField.end(), at);
    at = std::copy(record.initialsField.begin(), record.initialsField.end(), at);
    std::fill(at, bytes.begin() + static_cast<std::ptrdiff_t>(start + scoreRecordSize), 0);
}

std::optional<int> rankScore(const ScoreImage& image, float score) {
    for (int position = 1; position <= scoreTableLength; ++position) {
        if (static_cast<double>(score) > image.read(position).score()) return position;
    }
    return std::nullopt;
}

void insertScore(ScoreImage& image, int position, float score, std::string_view initials) {
    const HighScoreRecord displaced = image.read(position);
    image.write(position, HighScoreRecord::entry(score, initials));
    if (displaced.score() == 0.0) {
        for (int r = position + 1; r <= scoreTableLength; ++r)
            image.write(r, displaced);
        return;
    }
    // From the bottom up, so that no entry is overwritten before it has moved.
    for (int k = 1; k <= scoreTableLength - 1 - position; ++k)
        image.write(scoreTableLength + 1 - k, image.read(scoreTableLength - k));
    if (position < scoreTableLength) image.write(position + 1, displaced);
}

ScoreTableRead readScoreTable(const std::filesystem::path& path) {
    ScoreTableRead result;
    FileHandle file;
    mode_t mode = 0;
    switch (openForReading(resolveLink(path), file, mode)) {
        case OpenResult::Missing:
            return result;
        case OpenResult::Failed:
            result.readable = false;
            return result;
        case OpenResult::Opened:
            break;
    }
    if (!readUpTo(file.get(), result.image.bytes, tableBytes)) {
        result.image.bytes.clear();
        result.readable = false;
    }
    return result;
}

void createScoreFileIfMissing(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

std::filesystem::path scoreLockPath(const std::filesystem::path& path) {
    std::filesystem::path lock = path;
    lock += ".lock";
    return lock;
}

SaveOutcome saveScore(const std::filesystem::path& path, float score, std::string_view initials) {
    const std::filesystem::path target = resolveLink(path);
    FileHandle lock;
    if (!lockTable(target, lock)) return SaveOutcome::Failed;

    // Under the lock the table on disk is the one to rank against: another game may have
    // written it while this player was typing.
    FileHandle old;
    mode_t mode = 0;
    ScoreImage image;
    switch (openForReading(target, old, mode)) {
        case OpenResult::Failed:
            return SaveOutcome::Failed;
        case OpenResult::Missing:
            break;
        case OpenResult::Opened:
            if (!readUpTo(old.get(), image.bytes, tableBytes)) return SaveOutcome::Failed;
            break;
    }
    const std::optional<int> position = rankScore(image, score);
    if (!position) return SaveOutcome::NotRanked;
    insertScore(image, *position, score, initials);
    return replaceTable(target, image, old, mode) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

}  // namespace cap
