#pragma once

#include <string>

namespace cap {

// Why a file the player named cannot be written, in a few words for a message such as
// "capitalium: --scores 'x/SCARE': its folder does not exist". For the errors of creating,
// opening or writing a file.
std::string pathErrorReason(int error);

// What is at a path instead of a regular file, from the file type bits of its status:
// "is a directory", "is a named pipe"...
std::string notAFileReason(unsigned fileType);

}  // namespace cap
