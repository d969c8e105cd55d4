#include "platform/journal_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/path_reason.h"
#include "platform/write_all.h"

namespace cap {

// The journal is named and its folder made with plain system calls rather than
// std::filesystem's operations, whose code would otherwise be brought into memory at every
// start for this alone. The names are the ones those operations gave.

namespace {

// `folder` and `name` with one slash between them, as std::filesystem's `/` joins them.
std::string joined(std::string_view folder, std::string_view name) {
    std::string text(folder);
    if (!text.empty() && text.back() != '/') text += '/';
    text += name;
    return text;
}

}  // namespace

std::string journalFolder(const char* stateHome, const char* home) {
    if (stateHome && stateHome[0] == '/') return joined(stateHome, "capitalium");
    if (home && home[0] == '/') return joined(home, ".local/state/capitalium");
    return {};
}

namespace {

// The names in a path, and whether it starts at the root and ends with a slash.
struct PathParts {
    bool rooted = false;
    std::vector<std::string_view> names;
    bool trailingSlash = false;
};

PathParts partsOf(std::string_view text) {
    PathParts parts;
    parts.rooted = !text.empty() && text.front() == '/';
    std::size_t at = 0;
    for (;;) {
        while (at < text.size() && text[at] == '/')
            ++at;
        if (at == text.size()) break;
        const std::size_t stop = std::min(text.find('/', at), text.size());
        parts.names.push_back(text.substr(at, stop - at));
        at = stop;
    }
    parts.trailingSlash = !parts.names.empty() && text.back() == '/';
    return parts;
}

// The path without "." and "name/.." and with each run of slashes made one, as
// std::filesystem's lexically_normal gives it: a slash at the end stays (one is left where a
// last "." or "name/.." went, but never after a last ".."), ".." at the root goes, and a path
// left with nothing is "." (the root alone is left as written).
std::string lexicallyNormal(std::string_view text) {
    const PathParts parts = partsOf(text);
    if (parts.names.empty() && (text.empty() || parts.rooted)) return std::string(text);
    std::vector<std::string_view> names;
    bool trailingSlash = parts.trailingSlash;
    for (std::size_t i = 0; i < parts.names.size(); ++i) {
        const std::string_view name = parts.names[i];
        const bool last = i + 1 == parts.names.size();
        if (name == ".") {
            if (last) trailingSlash = true;
        } else if (name == ".." && !names.empty() && names.back() != "..") {
            names.pop_back();
            if (last) trailingSlash = true;
        } else if (name == ".." && names.empty() && parts.rooted) {
            if (last) trailingSlash = true;
        } else {
            names.push_back(name);
        }
    }
    if (!names.empty() && names.back() == "..") trailingSlash = false;
    std::string normal = parts.rooted ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) normal += '/';
        normal += names[i];
    }
    if (trailingSlash && !names.empty()) normal += '/';
    // A character, not a literal: GCC 12 at -O3 misreads the literal's copy as overlapping.
    if (normal.empty()) normal.push_back('.');
    return normal;
}

// Whether a path names something, as stat sees it: nothing or an unknown answer (no
// permission to look, a loop of links) are told apart, as std::filesystem tells them.
enum class Presence { There, Missing, Unknown };

Presence presence(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return Presence::There;
    return errno == ENOENT || errno == ENOTDIR ? Presence::Missing : Presence::Unknown;
}

std::optional<std::string> workingFolder() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.c_str());
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

// The path from the root, as std::filesystem::absolute gives it: the working folder put
// before a relative path.
std::optional<std::string> absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    const std::optional<std::string> folder = workingFolder();
    if (!folder) return std::nullopt;
    return joined(*folder, path);
}

std::optional<std::string> realPath(const std::string& path) {
    const std::optional<std::string> whole = absolute(path);
    if (!whole) return std::nullopt;
    char* resolved = ::realpath(whole->c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string text(resolved);
    std::free(resolved);
    return text;
}

// The links and dots of the part of the path that exists resolved, the rest kept as written
// (std::filesystem's weakly_canonical). A path none of whose leading part exists stays
// relative, as that gives it. Empty when the file system does not answer.
std::optional<std::string> weaklyCanonical(const std::string& path) {
    if (presence(path) == Presence::There) return realPath(path);
    const PathParts parts = partsOf(path);
    std::string head = parts.rooted ? "/" : "";
    std::size_t known = 0;  // the names that lead to something there, the slash at the end last
    bool anyThere = parts.rooted;
    for (; known <= parts.names.size(); ++known) {
        std::string next = head;
        if (known < parts.names.size()) {
            next = joined(head, parts.names[known]);
        } else if (parts.trailingSlash) {
            next = joined(head, "");
        } else {
            break;
        }
        const Presence there = presence(next);
        if (there == Presence::Unknown) return std::nullopt;
        if (there == Presence::Missing) break;
        head = std::move(next);
        anyThere = true;
    }
    std::string result;
    if (anyThere) {
        std::optional<std::string> real = realPath(head);
        if (!real) return std::nullopt;
        result = std::move(*real);
    }
    for (std::size_t i = known; i < parts.names.size(); ++i)
        result = result.empty() ? std::string(parts.names[i]) : joined(result, parts.names[i]);
    // The slash at the end, unless it was part of what is there.
    if (parts.trailingSlash && known <= parts.names.size()) result += '/';
    return lexicallyNormal(result);
}

// From the root before anything else: a table not made yet ("SCARE" in a new folder) would
// otherwise keep its relative name, and the games of every such folder would share one journal,
// a game stopped in one going on, and saving its score, in another. Named from its folder, a
// table keeps its journal's name once it is made.
std::string wholePath(const std::filesystem::path& table) {
    const std::optional<std::string> fromRoot = absolute(table.native());
    const std::string& path = fromRoot ? *fromRoot : table.native();
    if (std::optional<std::string> whole = weaklyCanonical(path)) return *whole;
    return lexicallyNormal(path);
}

}  // namespace

std::string journalTableName(const std::filesystem::path& table) {
    std::string text = wholePath(table);
    for (char& ch : text) {
        if (static_cast<unsigned char>(ch) < ' ' || ch == 127) ch = '?';
    }
    return text;
}

std::string journalPathFor(const std::string& folder, const std::filesystem::path& table) {
    const std::string whole = wholePath(table);
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char ch : whole) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    // The table's own name, kept to letters and digits, tells the player which file is whose.
    const PathParts parts = partsOf(whole);
    const std::string_view filename =
        parts.names.empty() || parts.trailingSlash ? std::string_view() : parts.names.back();
    std::string name;
    for (const char ch : filename) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                           (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == '_';
        if (name.size() < 40) name += plain ? ch : '_';
    }
    char digits[17];
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
        digits[i] = hex[(hash >> (60 - 4 * i)) & 15];
    digits[16] = '\0';
    return joined(folder, name + "-" + digits + ".journal");
}

namespace {

// Makes the folders on the way to `folder` that are missing, as std::filesystem's
// create_directories does (with its mode, which the umask trims). A folder that cannot be made
// is left to the opening of the file to report.
void makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && part.back() != '/') ::mkdir(part.c_str(), 0777);
        if (slash == std::string::npos) break;
    }
}

// The folder a file is in: the path up to its last slash.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    std::size_t end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    return path.substr(0, end == 0 ? 1 : end);
}

}  // namespace

JournalFile::JournalFile(std::string path) : path_(std::move(path)) {
    makeFolders(folderOf(path_));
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
