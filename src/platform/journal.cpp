/*
 * Writes and reads a game's journal as lines of text, digests the screen, and keeps a journal
 * whole in a ByteStore. journalHeader, journalRecord and journalSaveRecord produce the lines that
 * readJournal accepts, with doubles and floats written as the hex of their bits so that a reading
 * comes back exact. readJournal checks the five header lines in order, then takes events until an
 * "s" record, after which any further line is refused. StoreJournal holds the whole text in
 * memory: append only gathers, while start, cut, remove and a flush with gathered bytes store all
 * of it again through update.
 */
#include "platform/journal.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace cap {
namespace {

constexpr std::string_view magic = "capitalium journal 1";

// Lowercase hex without leading zeros, for example 255 gives "ff"; the largest value needs all 16
// places, so the buffer needs no terminator.
std::string hex64(std::uint64_t value) {
    char text[17];
    const auto end = std::to_chars(text, text + 16, value, 16).ptr;
    return std::string(text, end);
}

// The whole text must be consumed, so a stray character such as the x of "0x1" fails, as do an
// empty text, more than 16 digits and an overflow.
bool parseHex64(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 16) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc{} && end == text.data() + text.size();
}

// The whole text must be one decimal int; from_chars takes a leading minus, so callers check the
// ranges themselves.
bool parseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// A line is the kind's letter, a space and at least one character; a "k" line needs two numbers,
// each from 0 to 255, and an unknown letter fails.
bool parseEvent(std::string_view line, JournalEvent& event) {
    if (line.size() < 3 || line[1] != ' ') return false;
    const std::string_view rest = line.substr(2);
    switch (line[0]) {
        case 'c': {
            std::uint64_t bits = 0;
            if (!parseHex64(rest, bits)) return false;
            double seconds = 0;
            // Undoes the memcpy in journalRecord, so the reading comes back with the same bits.
            std::memcpy(&seconds, &bits, sizeof seconds);
            event = JournalEvent::clock(seconds);
            return true;
        }
        case 'w': {
            std::uint64_t digest = 0;
            if (!parseHex64(rest, digest)) return false;
            event = JournalEvent::wait(digest);
            return true;
        }
        case 'k': {
            const std::size_t space = rest.find(' ');
            int code = 0;
            int scan = 0;
            if (space == std::string_view::npos || !parseInt(rest.substr(0, space), code) ||
                !parseInt(rest.substr(space + 1), scan) || code < 0 || code > 255 || scan < 0 ||
                scan > 255)
                return false;
            event = JournalEvent::keyPress(Key{code, scan});
            return true;
        }
        default:
            return false;
    }
}

// Takes the text after "s ": the count, the float's bits in hex, then the initials as hex pairs,
// which may be none ("s 0 0 " is whole).
bool parseSave(std::string_view text, GameJournal& journal) {
    GameJournal::PendingSave save;
    const std::size_t first = text.find(' ');
    // Stays npos when there is no first space, so the one test below covers both missing spaces.
    const std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    std::uint64_t bits = 0;
    if (second == std::string_view::npos || !parseInt(text.substr(0, first), save.countBefore) ||
        save.countBefore < 0 || !parseHex64(text.substr(first + 1, second - first - 1), bits) ||
        bits > 0xffffffffULL)
        return false;
    const auto bits32 = static_cast<std::uint32_t>(bits);
    std::memcpy(&save.score, &bits32, sizeof save.score);
    const std::string_view hex = text.substr(second + 1);
    // Each pair is one byte, so "4142" gives "AB"; an odd count of digits fails.
    if (hex.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        std::uint64_t byte = 0;
        if (!parseHex64(hex.substr(i, 2), byte)) return false;
        save.initials += static_cast<char>(byte);
    }
    journal.save = std::move(save);
    return true;
}

}  // namespace

// Counts only the Key events; clock readings and waits are not counted.
std::size_t GameJournal::keys() const {
    std::size_t n = 0;
    for (const JournalEvent& event : events)
        n += event.kind == JournalEvent::Kind::Key ? 1 : 0;
    return n;
}

// The five lines readJournal checks in this order; it then compares version and table with its
// caller's, byte for byte.
std::string journalHeader(std::string_view version, std::string_view table,
                          std::string_view randomState, int cursorRow, int cursorColumn) {
    std::string out(magic);
    out += "\nversion ";
    out += version;
    out += "\ntable ";
    out += table;
    out += "\nrandom ";
    out += randomState;
    out += "\ncursor " + std::to_string(cursorRow) + " " + std::to_string(cursorColumn) + "\n";
    return out;
}

std::string journalRecord(const JournalEvent& event) {
    switch (event.kind) {
        case JournalEvent::Kind::Clock: {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &event.seconds, sizeof bits);
            return "c " + hex64(bits) + "\n";
        }
        case JournalEvent::Kind::Wait:
            return "w " + hex64(event.digest) + "\n";
        case JournalEvent::Kind::Key:
            break;
    }
    // The Key case breaks out of the switch to reach this return, so every path returns a line.
    return "k " + std::to_string(event.key.code) + " " + std::to_string(event.key.scan) + "\n";
}

// Each initial becomes two hex digits, high half first ('A', 0x41, gives "41"), so any byte fits
// on the line.
std::string journalSaveRecord(int countBefore, float score, std::string_view initials) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &score, sizeof bits);
    std::string out = "s " + std::to_string(countBefore) + " " + hex64(bits) + " ";
    static constexpr char digits[] = "0123456789abcdef";
    for (const char ch : initials) {
        out += digits[static_cast<unsigned char>(ch) >> 4];
        out += digits[static_cast<unsigned char>(ch) & 15];
    }
    return out + "\n";
}

JournalRead readJournal(std::string_view bytes, std::string_view version, std::string_view table) {
    // A torn last line is what an interruption in the middle of a write leaves: not a record.
    const std::size_t whole = bytes.rfind('\n');
    // For example "…\nk 65 3" keeps everything up to the last line end; bytes with no line end at
    // all become empty and are reported as "empty".
    bytes = whole == std::string_view::npos ? std::string_view{} : bytes.substr(0, whole + 1);

    GameJournal journal;
    std::size_t at = 0;
    int line = 0;
    while (at < bytes.size()) {
        // Never npos, because the bytes now end with a line end.
        const std::size_t end = bytes.find('\n', at);
        const std::string_view text = bytes.substr(at, end - at);
        const std::size_t offset = at;
        at = end + 1;
        ++line;
        // The line must be the name followed by a space; the value after it may be empty.
        const auto field = [&](std::string_view name, std::string& into) {
            if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ')
                return false;
            into = std::string(text.substr(name.size() + 1));
            return true;
        };
        // The header lines are checked in order, and the first one that fails gives the reason.
        if (line == 1) {
            if (text != magic) return {std::nullopt, "not a journal"};
        } else if (line == 2) {
            if (!field("version", journal.version)) return {std::nullopt, "damaged"};
            if (journal.version != version)
                return {std::nullopt, "kept by version " + journal.version};
        } else if (line == 3) {
            if (!field("table", journal.table)) return {std::nullopt, "damaged"};
            if (journal.table != table) return {std::nullopt, "kept for another table"};
        } else if (line == 4) {
            if (!field("random", journal.randomState)) return {std::nullopt, "damaged"};
        } else if (line == 5) {
            std::string place;
            if (!field("cursor", place)) return {std::nullopt, "damaged"};
            const std::size_t space = place.find(' ');
            // Both numbers must fall on the screen, counted from 1.
            if (space == std::string::npos ||
                !parseInt(std::string_view(place).substr(0, space), journal.cursorRow) ||
                !parseInt(std::string_view(place).substr(space + 1), journal.cursorColumn) ||
                journal.cursorRow < 1 || journal.cursorRow > Screen::rows ||
                journal.cursorColumn < 1 || journal.cursorColumn > Screen::columns)
                return {std::nullopt, "damaged"};
        } else if (journal.save) {
            // Nothing comes after the save's record but the journal's removal.
            return {std::nullopt, "damaged"};
        } else if (text.starts_with("s ")) {
            // Only one "s" record is taken: any line after it reaches the journal.save branch and
            // is refused.
            if (!parseSave(text.substr(2), journal)) return {std::nullopt, "damaged"};
        } else {
            JournalEvent event;
            if (!parseEvent(text, event)) return {std::nullopt, "damaged"};
            // Kept so that a caller can cut the journal back to the start of this record.
            event.offset = offset;
            journal.events.push_back(event);
        }
    }
    // Fewer than five lines leaves the header incomplete; no line at all is "empty".
    if (line < 5) return {std::nullopt, line == 0 ? "empty" : "damaged"};
    // Only whole lines are counted; the torn tail left out above is not.
    journal.length = bytes.size();
    return {std::move(journal), ""};
}

std::uint64_t screenDigest(const Screen& screen) {
    // FNV-1a over what the player sees.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto mix = [&hash](unsigned value) {
        hash ^= value;
        hash *= 0x100000001b3ULL;
    };
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Screen::Cell& cell = screen.cell(row, column);
            mix(cell.ch);
            // Foreground in the low bits, blink as 16 and the background from bit 5 up, giving one
            // mix for the cell's colours.
            mix(cell.foreground | (cell.blink ? 16u : 0u) | (cell.background << 5u));
        }
    }
    mix(static_cast<unsigned>(screen.border()));
    mix(screen.cursorShown() ? 1u : 0u);
    // The cursor's place counts only when it is shown, so moving a hidden cursor leaves the digest
    // unchanged.
    if (screen.cursorShown()) {
        mix(static_cast<unsigned>(screen.cursorRow()));
        mix(static_cast<unsigned>(screen.cursorColumn()));
    }
    return hash;
}

// The loaded bytes are remembered, so that later appends extend what was kept.
std::string StoreJournal::kept() {
    const StoredBytes stored = store_.load();
    bytes_.assign(stored.bytes.begin(), stored.bytes.end());
    return bytes_;
}

bool StoreJournal::store() {
    // Cleared before the attempt, so after a failed store flush does not try again until another
    // append.
    unsaved_ = false;
    const std::vector<std::uint8_t> bytes(bytes_.begin(), bytes_.end());
    const UpdateResult result =
        store_.update([&](const StoredBytes&) { return std::optional(bytes); });
    // The update ignores the stored bytes and offers the whole text; Unchanged also means the
    // bytes are kept.
    return result == UpdateResult::Replaced || result == UpdateResult::Unchanged;
}

bool StoreJournal::start(std::string_view bytes) {
    bytes_ = std::string(bytes);
    return store();
}

// Never touches the store, so it always succeeds; the bytes wait for the next flush or store.
bool StoreJournal::append(std::string_view bytes) {
    bytes_ += bytes;
    unsaved_ = true;
    return true;
}

bool StoreJournal::cut(std::size_t length) {
    // A length beyond the bytes held leaves them as they are, but they are still stored.
    if (length < bytes_.size()) bytes_.resize(length);
    return store();
}

bool StoreJournal::flush() {
    // Stores only when appends have been gathered since the last store.
    return !unsaved_ || store();
}

bool StoreJournal::remove() {
    // Stores an empty text under the name rather than removing the name.
    bytes_.clear();
    return store();
}

}  // namespace cap
