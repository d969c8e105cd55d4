/*
 * These helpers turn errno values and file-type bits into short phrases for messages about a path.
 * Known errors get fixed words and any other falls back to strerror. notAFileReason looks only at
 * the type bits of a status mode.
 */
#include "platform/path_reason.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace cap {

std::string pathErrorReason(int error) {
    switch (error) {
        case ENOENT:
            // The file itself is created when missing: what is missing is its folder.
            return "its folder does not exist";
        case ENOTDIR:
            return "a part of the path is not a folder";
        case ENAMETOOLONG:
            return "the name is too long";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "the file system is read-only";
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EFBIG:
            return "the file-size limit is reached";
        case ELOOP:
            return "too many symbolic links";
        case EISDIR:
            return "is a directory";
        default:
            // Any error not listed gets the C library's own text.
            return std::strerror(error);
    }
}

std::string notAFileReason(unsigned fileType) {
    // Masking with S_IFMT drops the permission bits, leaving only the file type.
    switch (fileType & S_IFMT) {
        case S_IFDIR:
            return "is a directory, not a file";
        case S_IFIFO:
            return "is a named pipe, not a file";
        case S_IFCHR:
        case S_IFBLK:
            return "is a device, not a file";
        case S_IFSOCK:
            return "is a socket, not a file";
        default:
            return "is not a regular file";
    }
}

}  // namespace cap
