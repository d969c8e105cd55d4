#include "subsystems/reports/score_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/write_all.h"

namespace cap {
namespace {

constexpr std::size_t tableBytes = static_cast<std::size_t>(scoreRecordSize) * scoreTableLength;

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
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

constexpr int mostLinks = 40;  // as many as the kernel follows in one path
constexpr std::size_t longestName = NAME_MAX;
constexpr std::string_view lockSuffix = ".lock";
constexpr std::string_view temporaryMark = ".new-";
// Room for the mark and the largest process number.
constexpr std::size_t temporarySuffixRoom = temporaryMark.size() + 10;

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A name for a file that goes with the table, with `room` bytes left for its suffix: the
// table's own name when it fits, otherwise its start and a hash of the whole, so that two
// long names that start alike still get files of their own.
std::string companionStem(const std::string& name, std::size_t room) {
    if (name.size() + room <= longestName) return name;
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char ch : name) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return name.substr(0, longestName - room - 17) + "~" + hex;
}

bool userMayWrite(const std::filesystem::path& path, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Everything readScoreTable and saveScore learn about the file: how it stands, where it is
// once links are followed, its head and, when it exists, an open handle for the rest.
struct Inspection {
    ScoreFileCheck check;
    std::filesystem::path target;
    FileHandle file;
    mode_t mode = 0;
    ScoreImage image;
    bool readable = true;

    void fail(ScoreFileState state, int error = 0) {
        check.state = state;
        check.error = error;
    }
};

// Follows the links at the end of the path, each only when it belongs to the player or to
// root, so that a link planted by someone else in a shared folder never leads the game to
// replace a file of the player's. False when a link is refused.
bool followTrustedLinks(Inspection& found, const std::filesystem::path& path, struct stat& info) {
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        if (::lstat(current.c_str(), &info) != 0) {
            found.target = current;
            if (errno == ENOENT) {
                info.st_mode = 0;
                return true;
            }
            found.readable = false;
            found.fail(ScoreFileState::Unreachable, errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            found.target = current;
            return true;
        }
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            found.fail(ScoreFileState::ForeignLink);
            return false;
        }
        if (links == mostLinks) {
            found.readable = false;
            found.fail(ScoreFileState::Unreachable, ELOOP);
            return false;
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            found.readable = false;
            found.fail(ScoreFileState::Unreachable, error.value());
            return false;
        }
        current =
            next.is_absolute() || !current.has_parent_path() ? next : current.parent_path() / next;
    }
}

// Whether a new table can take the old one's place in its folder: the temporary file must be
// creatable there, and in a sticky folder only the file's or the folder's owner may rename
// over it.
bool folderTakesTheTable(const std::filesystem::path& target, const struct stat* file) {
    const std::filesystem::path folder = folderOf(target);
    if (!userMayWrite(folder, W_OK | X_OK)) return false;
    struct stat info {};
    if (file == nullptr || ::geteuid() == 0 || ::stat(folder.c_str(), &info) != 0) return true;
    return !(info.st_mode & S_ISVTX) || file->st_uid == ::geteuid() || info.st_uid == ::geteuid();
}

Inspection inspect(const std::filesystem::path& path) {
    Inspection found;
    const std::filesystem::path name = path.filename();
    if (name.empty() || name == "." || name == "..") {
        found.readable = false;
        found.check.fileType = S_IFDIR;
        found.fail(ScoreFileState::NotAFile);
        return found;
    }
    struct stat info {};
    if (!followTrustedLinks(found, path, info)) return found;

    if (info.st_mode == 0) {
        // No file yet: a save creates one, if its folder is there and takes new files.
        struct stat folder {};
        if (::stat(folderOf(found.target).c_str(), &folder) != 0) {
            found.fail(ScoreFileState::Unreachable, errno);
        } else if (!S_ISDIR(folder.st_mode)) {
            found.fail(ScoreFileState::Unreachable, ENOTDIR);
        } else if (!folderTakesTheTable(found.target, nullptr)) {
            found.fail(ScoreFileState::FolderReadOnly);
        }
        return found;
    }
    // A pipe or a device is never opened: an open alone may block or have an effect.
    if (!S_ISREG(info.st_mode)) {
        found.readable = false;
        found.check.fileType = info.st_mode & S_IFMT;
        found.fail(ScoreFileState::NotAFile);
        return found;
    }
    // O_NOFOLLOW and O_NONBLOCK: a link or a pipe put there since the look above is refused
    // rather than followed or waited on.
    const int fd =
        ::open(found.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        found.readable = false;
        found.fail(ScoreFileState::Unreachable, errno);
        return found;
    }
    found.file.adopt(fd);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        found.readable = false;
        found.check.fileType = info.st_mode & S_IFMT;
        found.fail(ScoreFileState::NotAFile);
        return found;
    }
    found.mode = info.st_mode & 07777;
    if (!readUpTo(fd, found.image.bytes, tableBytes)) {
        found.readable = false;
        found.fail(ScoreFileState::Unreachable, errno);
        found.image.bytes.clear();
        return found;
    }
    if (!hasTableLayout(found.image.bytes)) {
        found.fail(ScoreFileState::NotATable);
    } else if ((info.st_mode & 0222) == 0 || !userMayWrite(found.target, W_OK)) {
        // Without a single write permission the file is read-only for root as well.
        found.fail(ScoreFileState::ReadOnly);
    } else if (!folderTakesTheTable(found.target, &info)) {
        found.fail(ScoreFileState::FolderReadOnly);
    }
    return found;
}

// Takes an exclusive lock on the lock file for as long as the handle lives. The lock file is
// opened read-only and never through a link, so that one left by another player serves and
// one planted as a link creates nothing elsewhere.
bool lockTable(const std::filesystem::path& path, FileHandle& lock) {
    const std::filesystem::path lockPath = scoreLockPath(path);
    for (;;) {
        int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0666);
            if (fd < 0 && errno == EEXIST) continue;  // another game made it just now
        }
        if (fd < 0) return false;
        lock.adopt(fd);
        break;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Removes what saves killed between writing and renaming left behind. Only run under the lock,
// when no other save of this table is writing its temporary file.
void removeLeftovers(const std::filesystem::path& path) {
    const std::string stem =
        companionStem(path.filename().string(), temporarySuffixRoom) + std::string(temporaryMark);
    const std::filesystem::path folder = folderOf(path);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(stem) || name.size() == stem.size()) continue;
        const std::string_view pid = name.substr(stem.size());
        if (std::all_of(pid.begin(), pid.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            (void)::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// Writes the new table beside the old one and renames it over the old file. The old file is
// left exactly as it was unless the rename happens.
bool replaceTable(const std::filesystem::path& path, const ScoreImage& image, FileHandle& old,
                  mode_t mode) {
    const std::filesystem::path folder = folderOf(path);
    const std::filesystem::path temporary = scoreTemporaryPath(path, ::getpid());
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

ScoreTableRead readScoreTable(const std::filesystem::path& path) {
    Inspection found = inspect(path);
    return {std::move(found.image), found.readable, found.check};
}

void createScoreFileIfMissing(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

std::filesystem::path scoreLockPath(const std::filesystem::path& path) {
    return folderOf(path) /
           (companionStem(path.filename().string(), lockSuffix.size()) + std::string(lockSuffix));
}

std::filesystem::path scoreTemporaryPath(const std::filesystem::path& path, long pid) {
    return folderOf(path) / (companionStem(path.filename().string(), temporarySuffixRoom) +
                             std::string(temporaryMark) + std::to_string(pid));
}

SaveOutcome saveScore(const std::filesystem::path& path, float score, std::string_view initials) {
    // Looked at before the lock too, so that no lock file is made beside a device, inside a
    // folder or for a file that is not to be touched.
    const Inspection first = inspect(path);
    if (first.check.state != ScoreFileState::Replaceable) return refusalFor(first.check.state);
    FileHandle lock;
    if (!lockTable(first.target, lock)) return SaveOutcome::Failed;

    // Under the lock the table on disk is the one to rank against: another game may have
    // written it while this player was typing.
    Inspection found = inspect(path);
    if (found.check.state != ScoreFileState::Replaceable) return refusalFor(found.check.state);
    if (found.target != first.target) return SaveOutcome::Failed;  // the link moved meanwhile
    removeLeftovers(found.target);
    const std::optional<int> position = rankScore(found.image, score);
    if (!position) return SaveOutcome::NotRanked;
    insertScore(found.image, *position, score, initials);
    return replaceTable(found.target, found.image, found.file, found.mode) ? SaveOutcome::Saved
                                                                           : SaveOutcome::Failed;
}

ScoreTableRead ScoreFile::read() {
    return readScoreTable(path_);
}

void ScoreFile::createIfMissing() {
    createScoreFileIfMissing(path_);
}

SaveOutcome ScoreFile::save(float score, std::string_view initials) {
    return saveScore(path_, score, initials);
}

}  // namespace cap
