// The high-score file as any bytes at all: bytes that are not laid out as a table are left
// alone; laid out as one, the table is read from them, a score is ranked and saved into it, and
// the file written back is checked record by record against the file it replaced.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_check.h"
#include "subsystems/reports/score_codec.h"
#include "subsystems/reports/score_file.h"

namespace {

using cap::HighScoreRecord;
using cap::ScoreImage;

constexpr std::size_t recordBytes = cap::scoreRecordSize;
constexpr std::size_t tableBytes = recordBytes * cap::scoreTableLength;
constexpr std::size_t fieldBytes = cap::scoreFieldSize + cap::initialsFieldSize;

// A folder of its own for the file, removed when the process exits (libFuzzer leaves by
// exit() when its time is up). TMPDIR chooses where it goes.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "capitalium-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const std::filesystem::path& scoresPath() {
    static const ScratchFolder folder;
    static const std::filesystem::path path = folder.path() / "SCARE";
    return path;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    FUZZ_CHECK(out.good());
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    FUZZ_CHECK(in.good());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One record's 128 bytes of a file, zeros where the file has ended.
std::array<std::uint8_t, recordBytes> recordOf(const std::vector<std::uint8_t>& file, int number) {
    std::array<std::uint8_t, recordBytes> record{};
    const std::size_t start = static_cast<std::size_t>(number - 1) * recordBytes;
    for (std::size_t i = 0; i < recordBytes; ++i)
        record[i] = start + i < file.size() ? file[start + i] : 0;
    return record;
}

double scoreOf(const std::array<std::uint8_t, recordBytes>& record) {
    return cap::decodeScore({record[0], record[1], record[2], record[3]});
}

// The record as the game leaves it after moving it: its two fields, then zeros.
std::array<std::uint8_t, recordBytes> moved(const std::array<std::uint8_t, recordBytes>& record) {
    std::array<std::uint8_t, recordBytes> out{};
    std::copy_n(record.begin(), fieldBytes, out.begin());
    return out;
}

// The score to enter: one of the table's own scores (a tie), the float just above or just
// below it, or any float at all from the last four bytes (NaN, infinities, subnormals). The
// input's length chooses, so that each file meets every kind as the fuzzer grows and shrinks it.
float chooseScore(const std::vector<std::uint8_t>& file) {
    const std::size_t choice = file.size() % (cap::scoreTableLength + 1);
    if (choice == 0) {
        std::uint32_t bits = 0;
        for (std::size_t i = file.size() >= 4 ? file.size() - 4 : 0; i < file.size(); ++i)
            bits = (bits << 8) | file[i];
        return std::bit_cast<float>(bits);
    }
    const auto tie = static_cast<float>(scoreOf(recordOf(file, static_cast<int>(choice))));
    constexpr float infinity = std::numeric_limits<float>::infinity();
    switch (file.size() / (cap::scoreTableLength + 1) % 3) {
        case 0:
            return tie;
        case 1:
            return std::nextafter(tie, infinity);
        default:
            return std::nextafter(tie, -infinity);
    }
}

// Initials of any bytes, from none to more than the field holds.
std::string chooseInitials(const std::vector<std::uint8_t>& file) {
    const std::size_t length = std::min(file.size(), file.size() / 3 % 8);
    return std::string(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
}

// The bytes put in the table's layout: every score field not wholly zero gets its blanks, and
// a last record too short to hold its score field is cut off.
std::vector<std::uint8_t> laidOutAsTable(std::vector<std::uint8_t> bytes) {
    const std::size_t head = std::min(bytes.size(), tableBytes);
    if (head % recordBytes != 0 && head % recordBytes < cap::scoreFieldSize)
        bytes.resize(head - head % recordBytes);
    for (std::size_t start = 0; start < std::min(bytes.size(), tableBytes); start += recordBytes) {
        const auto field = bytes.begin() + static_cast<std::ptrdiff_t>(start);
        if (std::any_of(field, field + cap::scoreFieldSize, [](std::uint8_t b) { return b != 0; }))
            std::fill(field + 4, field + cap::scoreFieldSize, std::uint8_t{' '});
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> raw(data, data + size);
    const std::filesystem::path& path = scoresPath();
    const std::vector<std::uint8_t> before = laidOutAsTable(raw);
    if (before != raw) {
        // Some other file under the table's name: never replaced.
        writeFile(path, raw);
        FUZZ_CHECK(cap::saveScore(path, 1e7f, "RAW") == cap::SaveOutcome::NotATable);
        FUZZ_CHECK(readFile(path) == raw);
        size = before.size();
    }
    writeFile(path, before);

    // Reading: the table is the file's first ten records, as they are; missing bytes are zeros
    // and every score decodes to a finite number.
    const cap::ScoreTableRead table = cap::readScoreTable(path);
    FUZZ_CHECK(table.readable);
    FUZZ_CHECK(table.image.bytes.size() == std::min(size, tableBytes));
    FUZZ_CHECK(std::equal(table.image.bytes.begin(), table.image.bytes.end(), before.begin()));
    for (int r = 1; r <= cap::scoreTableLength; ++r) {
        const HighScoreRecord record = table.image.read(r);
        const auto expected = recordOf(before, r);
        FUZZ_CHECK(
            std::equal(record.scoreField.begin(), record.scoreField.end(), expected.begin()));
        FUZZ_CHECK(std::equal(record.initialsField.begin(), record.initialsField.end(),
                              expected.begin() + cap::scoreFieldSize));
        FUZZ_CHECK(std::isfinite(record.score()));
    }

    // Ranking: the first record the score strictly beats.
    const float score = chooseScore(before);
    const std::string initials = chooseInitials(before);
    const std::optional<int> position = cap::rankScore(table.image, score);
    const int firstBeaten = [&] {
        for (int r = 1; r <= cap::scoreTableLength; ++r) {
            if (static_cast<double>(score) > scoreOf(recordOf(before, r))) return r;
        }
        return 0;
    }();
    FUZZ_CHECK(position.value_or(0) == firstBeaten);

    // Saving: a score that ranks nowhere leaves the file alone.
    const cap::SaveOutcome outcome = cap::saveScore(path, score, initials);
    const std::vector<std::uint8_t> after = readFile(path);
    if (!position) {
        FUZZ_CHECK(outcome == cap::SaveOutcome::NotRanked);
        FUZZ_CHECK(after == before);
        return 0;
    }
    FUZZ_CHECK(outcome == cap::SaveOutcome::Saved);

    // The saved file holds ten whole records, then exactly the bytes that followed them.
    FUZZ_CHECK(after.size() == std::max(size, tableBytes));
    FUZZ_CHECK(
        std::equal(after.begin() + tableBytes, after.end(),
                   before.begin() + static_cast<std::ptrdiff_t>(std::min(size, tableBytes))));

    const int p = *position;
    for (int r = 1; r < p; ++r)
        FUZZ_CHECK(recordOf(after, r) == recordOf(before, r));

    // The new entry: the encoded score, blanks, the initials cut or padded to five, zeros.
    const auto entry = recordOf(after, p);
    const cap::ScoreBytes encoded = cap::encodeScore(score);
    FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), entry.begin()));
    FUZZ_CHECK(std::all_of(entry.begin() + 4, entry.begin() + cap::scoreFieldSize,
                           [](std::uint8_t b) { return b == ' '; }));
    for (std::size_t i = 0; i < cap::initialsFieldSize; ++i) {
        const auto expected =
            i < initials.size() ? static_cast<std::uint8_t>(initials[i]) : std::uint8_t{' '};
        FUZZ_CHECK(entry[cap::scoreFieldSize + i] == expected);
    }
    FUZZ_CHECK(std::all_of(entry.begin() + fieldBytes, entry.end(),
                           [](std::uint8_t b) { return b == 0; }));
    // Every float of the stored range comes back exactly.
    if (std::isnormal(score) && std::fabs(score) < 0x1p127f)
        FUZZ_CHECK(scoreOf(entry) == static_cast<double>(score));

    // Below it the table moves down one place, the last record dropping out; an empty slot
    // taken by the entry empties every slot below it.
    const auto displaced = recordOf(before, p);
    const bool displacedEmpty = displaced[3] == 0;
    for (int r = p + 1; r <= cap::scoreTableLength; ++r) {
        const auto expected = moved(displacedEmpty ? displaced : recordOf(before, r - 1));
        FUZZ_CHECK(recordOf(after, r) == expected);
    }

    // And the saved table reads back whole, with finite scores only.
    const cap::ScoreTableRead reread = cap::readScoreTable(path);
    FUZZ_CHECK(reread.readable && reread.image.bytes.size() == tableBytes);
    for (int r = 1; r <= cap::scoreTableLength; ++r)
        FUZZ_CHECK(std::isfinite(reread.image.read(r).score()));
    return 0;
}
