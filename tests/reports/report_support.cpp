/*
 * Reads and writes whole files as raw bytes for the report tests, throwing std::runtime_error
 * naming the path when it cannot.
 */
#include "report_support.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace cap::test {

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    // Binary mode with stream-buffer iterators copies every byte unchanged, whitespace and zeros
    // included.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace cap::test
