/*
 * Encodes, reads and writes the records of the high-score file in a byte image, ranks a new score
 * and inserts it by shifting the lower entries down. rankScore and insertScore both go through
 * ScoreImage::read and write, so a short image reads as zero records and grows with zeros as
 * entries land in it. hasTableLayout checks only each record's score field, and refusalFor maps a
 * stored table's state to the outcome of a refused save.
 */
#include "subsystems/reports/score_table.h"

#include <algorithm>

#include "subsystems/reports/score_codec.h"

namespace cap {

double HighScoreRecord::score() const {
    return decodeScore({scoreField[0], scoreField[1], scoreField[2], scoreField[3]});
}

HighScoreRecord HighScoreRecord::entry(float score, std::string_view initials) {
    HighScoreRecord record;
    const ScoreBytes bytes = encodeScore(score);
    std::copy(bytes.begin(), bytes.end(), record.scoreField.begin());
    std::fill(record.scoreField.begin() + 4, record.scoreField.end(), ' ');
    record.initialsField.fill(' ');
    // Initials longer than five bytes are cut; shorter ones keep the blanks, so "AB" gives A, B
    // and three blanks.
    const std::size_t kept = std::min(initials.size(), record.initialsField.size());
    for (std::size_t i = 0; i < kept; ++i)
        record.initialsField[i] = static_cast<std::uint8_t>(initials[i]);
    return record;
}

HighScoreRecord ScoreImage::read(int number) const {
    HighScoreRecord record;
    const std::size_t start = static_cast<std::size_t>(number - 1) * scoreRecordSize;
    auto byteAt = [&](std::size_t offset) -> std::uint8_t {
        // Bytes past the end of the image read as 0, so a record beyond it, or the tail of one cut
        // short, decodes as zeros.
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
    // Writing record 3 into a 128-byte image first grows it to 384 bytes, filling record 2 with
    // zeros.
    if (bytes.size() < start + scoreRecordSize) bytes.resize(start + scoreRecordSize, 0);
    auto at = bytes.begin() + static_cast<std::ptrdiff_t>(start);
    at = std::copy(record.scoreField.begin(), record.scoreField.end(), at);
    at = std::copy(record.initialsField.begin(), record.initialsField.end(), at);
    std::fill(at, bytes.begin() + static_cast<std::ptrdiff_t>(start + scoreRecordSize), 0);
}

std::optional<int> rankScore(const ScoreImage& image, float score) {
    for (int position = 1; position <= scoreTableLength; ++position) {
        // Strictly greater: a score equal to a stored one goes to a later position, and a slot
        // that reads as zero is beaten by any positive score.
        if (static_cast<double>(score) > image.read(position).score()) return position;
    }
    return std::nullopt;
}

void insertScore(ScoreImage& image, int position, float score, std::string_view initials) {
    const HighScoreRecord displaced = image.read(position);
    image.write(position, HighScoreRecord::entry(score, initials));
    // The record at the position was an empty slot, so every slot below takes a copy of it instead
    // of shifting down.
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

bool hasTableLayout(const std::vector<std::uint8_t>& head) {
    for (std::size_t start = 0; start < head.size(); start += scoreRecordSize) {
        // A trailing piece shorter than the 30-byte score field fails; an empty head passes.
        if (head.size() - start < static_cast<std::size_t>(scoreFieldSize)) return false;
        const auto field = head.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = field + scoreFieldSize;
        const bool padded = std::all_of(field + 4, end, [](std::uint8_t b) { return b == ' '; });
        const bool neverWritten = std::all_of(field, end, [](std::uint8_t b) { return b == 0; });
        if (!padded && !neverWritten) return false;
    }
    return true;
}

SaveOutcome refusalFor(ScoreTableState state) {
    switch (state) {
        case ScoreTableState::NotATable:
        case ScoreTableState::Untrusted:
            return SaveOutcome::NotATable;
        case ScoreTableState::ReadOnly:
            return SaveOutcome::ReadOnly;
        case ScoreTableState::PlaceReadOnly:
            return SaveOutcome::PlaceReadOnly;
        case ScoreTableState::TooLarge:
            return SaveOutcome::TooLarge;
        case ScoreTableState::Unreadable:
            return SaveOutcome::Unreadable;
        case ScoreTableState::Replaceable:
            break;
    }
    return SaveOutcome::Failed;
}

}  // namespace cap
