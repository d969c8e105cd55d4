#include "platform/files/locked_file.h"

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
#include <string_view>
#include <system_error>

#include "platform/write_all.h"

namespace cap {
namespace {

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { reset(); }

    int get() const { return fd_; }
    void adopt(int fd) {
        reset();
        fd_ = fd;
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

constexpr int mostLinks = 40;  // as many as the kernel follows in one path
constexpr std::size_t longestName = NAME_MAX;
constexpr std::string_view lockSuffix = ".lock";
constexpr std::string_view temporaryMark = ".new-";
// Room for the mark and the largest process number.
constexpr std::size_t temporarySuffixRoom = temporaryMark.size() + 10;

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// A name for a file that goes with the file, with `room` bytes left for its suffix: the file's
// own name when it fits, otherwise its start and a hash of the whole, so that two long names
// that start alike still get files of their own.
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

// Everything a look at the path learns: how the file stands, where it is once links are
// followed, its bytes and its permissions.
struct Inspection {
    StoredBytes stored;
    FileFinding finding;
    std::filesystem::path target;
    mode_t mode = 0;

    void fail(StoreAccess access, int error = 0) {
        stored.access = access;
        finding.error = error;
    }
};

// Follows the links at the end of the path, each only when it belongs to the player or to
// root. False when a link is refused or cannot be followed.
bool followTrustedLinks(Inspection& found, const std::filesystem::path& path, struct stat& info) {
    std::filesystem::path current = path;
    for (int links = 0;; ++links) {
        if (::lstat(current.c_str(), &info) != 0) {
            found.target = current;
            if (errno == ENOENT) {
                info.st_mode = 0;
                return true;
            }
            // Something on the way that is not a folder: no file can be made there.
            found.fail(errno == ENOTDIR ? StoreAccess::PlaceReadOnly : StoreAccess::Unreadable,
                       errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            found.target = current;
            return true;
        }
        if (info.st_uid != ::geteuid() && info.st_uid != 0) {
            found.fail(StoreAccess::Untrusted);
            return false;
        }
        if (links == mostLinks) {
            found.fail(StoreAccess::Unreadable, ELOOP);
            return false;
        }
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(current, error);
        if (error) {
            found.fail(StoreAccess::Unreadable, error.value());
            return false;
        }
        current =
            next.is_absolute() || !current.has_parent_path() ? next : current.parent_path() / next;
    }
}

// Whether the folder is there to take a new file: a folder removed while the game ran can
// still be looked at through the working directory, but nothing can be created in it.
bool folderIsThere(const std::filesystem::path& folder, Inspection& found) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        found.fail(StoreAccess::PlaceReadOnly, errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        found.fail(StoreAccess::PlaceReadOnly, ENOTDIR);
        return false;
    }
    if (info.st_nlink == 0) {
        found.fail(StoreAccess::PlaceReadOnly, ENOENT);
        return false;
    }
    return true;
}

// Whether new bytes can take the old ones' place in their folder: the temporary file must be
// creatable there, and in a sticky folder only the file's or the folder's owner may rename
// over it.
bool folderTakesTheFile(const std::filesystem::path& target, const struct stat* file) {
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
        found.finding.fileType = S_IFDIR;
        found.fail(StoreAccess::Unreadable);
        return found;
    }
    struct stat info {};
    if (!followTrustedLinks(found, path, info)) return found;

    if (info.st_mode == 0) {
        // No file yet: an update creates one, if its folder is there and takes new files.
        if (folderIsThere(folderOf(found.target), found) &&
            !folderTakesTheFile(found.target, nullptr))
            found.fail(StoreAccess::PlaceReadOnly);
        return found;
    }
    found.stored.found = true;
    // A pipe or a device is never opened: an open alone may block or have an effect.
    if (!S_ISREG(info.st_mode)) {
        found.finding.fileType = info.st_mode & S_IFMT;
        found.fail(StoreAccess::Unreadable);
        return found;
    }
    // O_NOFOLLOW and O_NONBLOCK: a link or a pipe put there since the look above is refused
    // rather than followed or waited on.
    FileHandle file(
        ::open(found.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        found.fail(StoreAccess::Unreadable, errno);
        return found;
    }
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        found.finding.fileType = info.st_mode & S_IFMT;
        found.fail(StoreAccess::Unreadable);
        return found;
    }
    found.mode = info.st_mode & 07777;
    if (static_cast<std::uintmax_t>(info.st_size) > largestStoredBytes) {
        found.fail(StoreAccess::TooLarge);
        return found;
    }
    // One byte more than may be kept: a file that grew since the look above is still refused.
    if (!readUpTo(file.get(), found.stored.bytes, largestStoredBytes + 1)) {
        found.stored.bytes.clear();
        found.fail(StoreAccess::Unreadable, errno);
        return found;
    }
    if (found.stored.bytes.size() > largestStoredBytes) {
        found.stored.bytes.clear();
        found.fail(StoreAccess::TooLarge);
    } else if ((info.st_mode & 0222) == 0 || !userMayWrite(found.target, W_OK)) {
        // Without a single write permission the file is read-only for root as well.
        found.fail(StoreAccess::ReadOnly);
    } else if (folderIsThere(folderOf(found.target), found) &&
               !folderTakesTheFile(found.target, &info)) {
        found.fail(StoreAccess::PlaceReadOnly);
    }
    return found;
}

enum class Locking { Held, Busy, Failed };

// Takes an exclusive lock on the lock file for as long as the handle lives, without waiting
// for another game that holds it. The lock file is opened read-only, without blocking and
// never through a link, and only a regular file serves: one left by another player serves,
// one planted as a link creates nothing elsewhere, and a pipe cannot hold the game.
Locking lockFile(const std::filesystem::path& path, FileHandle& lock) {
    const std::filesystem::path lockPath = lockPathFor(path);
    constexpr int flags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    for (;;) {
        int fd = ::open(lockPath.c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(lockPath.c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST) continue;  // another game made it just now
        }
        if (fd < 0) return Locking::Failed;
        lock.adopt(fd);
        break;
    }
    struct stat info {};
    if (::fstat(lock.get(), &info) != 0 || !S_ISREG(info.st_mode)) return Locking::Failed;
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return Locking::Busy;
        if (errno != EINTR) return Locking::Failed;
    }
    return Locking::Held;
}

// Removes what updates killed between writing and renaming left behind. Only run under the
// lock, when no other update of this file is writing its temporary file.
void removeLeftovers(const std::filesystem::path& path) {
    const std::string stem =
        companionStem(path.filename().string(), temporarySuffixRoom) + std::string(temporaryMark);
    DIR* listing = ::opendir(folderOf(path).c_str());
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

// Writes the new bytes beside the old file and renames them over it. The old file is left
// exactly as it was unless the rename happens.
bool replaceFile(const Inspection& found, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path& path = found.target;
    const std::filesystem::path temporary = temporaryPathFor(path, ::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    FileHandle out(fd);
    // The new file keeps the old one's permissions.
    bool ok = (!found.stored.found || ::fchmod(fd, found.mode) == 0) &&
              writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = out.close() && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; the new file is in place whatever this reports.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

StoredBytes LockedFile::load() {
    Inspection found = inspect(path_);
    finding_ = found.finding;
    return std::move(found.stored);
}

void LockedFile::createIfMissing() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::close(fd);
}

UpdateResult LockedFile::update(const Change& change) {
    // Looked at before the lock too, so that no lock file is made beside a device, inside a
    // folder or for a file that is not to be replaced.
    const Inspection first = inspect(path_);
    finding_ = first.finding;
    if (first.stored.access != StoreAccess::Replaceable) {
        (void)change(first.stored);
        return UpdateResult::Unchanged;
    }
    FileHandle lock;
    switch (lockFile(first.target, lock)) {
        case Locking::Held:
            break;
        case Locking::Busy:
            return UpdateResult::Busy;
        case Locking::Failed:
            return UpdateResult::Failed;
    }
    // Under the lock the bytes on disk are the ones to change: another game may have written
    // them since they were last read.
    const Inspection found = inspect(path_);
    finding_ = found.finding;
    if (found.stored.access == StoreAccess::Replaceable && found.target != first.target)
        return UpdateResult::Failed;  // the link moved meanwhile
    if (found.stored.access == StoreAccess::Replaceable) removeLeftovers(found.target);
    const std::optional<std::vector<std::uint8_t>> bytes = change(found.stored);
    if (!bytes) return UpdateResult::Unchanged;
    if (found.stored.access != StoreAccess::Replaceable) return UpdateResult::Failed;
    return replaceFile(found, *bytes) ? UpdateResult::Replaced : UpdateResult::Failed;
}

std::filesystem::path lockPathFor(const std::filesystem::path& path) {
    return folderOf(path) /
           (companionStem(path.filename().string(), lockSuffix.size()) + std::string(lockSuffix));
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path, long pid) {
    return folderOf(path) / (companionStem(path.filename().string(), temporarySuffixRoom) +
                             std::string(temporaryMark) + std::to_string(pid));
}

}  // namespace cap
