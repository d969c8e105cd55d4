#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/path_reason.h"
#include "platform/write_all.h"

namespace cap {

std::filesystem::path journalFolder(const char* stateHome, const char* home) {
    if (stateHome && stateHome[0] == '/') return std::filesystem::path(stateHome) / "capitalium";
    if (home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "capitalium";
    return {};
}

namespace {

std::filesystem::path wholePath(const std::filesystem::path& table) {
    std::error_code error;
    std::filesystem::path whole = std::filesystem::weakly_canonical(table, error);
    if (error) whole = std::filesystem::absolute(table, error).lexically_normal();
    return whole;
}

}  // namespace

std::string journalTableName(const std::filesystem::path& table) {
    std::string text = wholePath(table).string();
    for (char& ch : text) {
        if (static_cast<unsigned char>(ch) < ' ' || ch == 127) ch = '?';
    }
    return text;
}

std::filesystem::path journalPathFor(const std::filesystem::path& folder,
                                     const std::filesystem::path& table) {
    const std::filesystem::path whole = wholePath(table);
    const std::string text = whole.string();
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char ch : text) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    // The table's own name, kept to letters and digits, tells the player which file is whose.
    std::string name;
    for (const char ch : whole.filename().string()) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '_';
        if (name.size() < 40) name += plain ? ch : '_';
    }
    char digits[17];
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
        digits[i] = hex[(hash >> (60 - 4 * i)) & 15];
    digits[16] = '\0';
    return folder / (name + "-" + digits + ".journal");
}

JournalFile::JournalFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ignored;
    std::filesystem::create_directories(path_.parent_path(), ignored);
    // The file a lock is taken on must still be the one at the path: another game may have
    // removed it in between, and a lock on a file no one can find would guard nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) {
            problem_ = pathErrorReason(errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                state_ = State::Busy;
                problem_ = "another game on the same table holds it";
            } else {
                problem_ = pathErrorReason(error);
            }
            return;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            if (!S_ISREG(held.st_mode)) {
                ::close(fd);
                problem_ = notAFileReason(held.st_mode & S_IFMT);
                return;
            }
            fd_ = fd;
            state_ = State::Held;
            return;
        }
        ::close(fd);
    }
    problem_ = "it keeps changing";
}

JournalFile::~JournalFile() {
    if (fd_ < 0) return;
    // An empty journal keeps nothing: the file goes, while the lock still keeps others out.
    struct stat held {};
    if (::fstat(fd_, &held) == 0 && held.st_size == 0) ::unlink(path_.c_str());
    ::close(fd_);
}

std::string JournalFile::kept() {
    std::string bytes;
    if (fd_ < 0) return bytes;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

bool JournalFile::start(std::string_view bytes) {
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && writeAll(fd_, bytes.data(), bytes.size());
}

bool JournalFile::append(std::string_view bytes) {
    return fd_ >= 0 && writeAll(fd_, bytes.data(), bytes.size());
}

bool JournalFile::cut(std::size_t length) {
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool JournalFile::remove() {
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0;
}

}  // namespace cap
