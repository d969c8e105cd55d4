#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_store.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace cap {

// A game's journal: everything that came into one game from outside, in the order it came, so
// that the same game can be played again in memory up to where it stopped. The generator's
// state when the game began, then every reading of the clock (the reseeds), every key wait
// (with a digest of the screen at it) and every key. It is text, one record a line:
//
//   capitalium journal 1
//   version <the game's version>
//   table <where the game's score is saved>
//   random <the generator's state>
//   cursor <row> <column> (where the cursor stood as the game began, shown or not)
//   c <the clock's reading, the bits of the double in hex>
//   w <the screen's digest at a key wait, in hex>
//   k <key code> <scan code>
//   s <how many records of the table equalled the entry before it was saved> <the score, the
//     bits of the float in hex> <the initials' bytes in hex>
//
// A last line without its line end is a record torn by an interruption: it is left out.

struct JournalEvent {
    enum class Kind : char { Clock = 'c', Wait = 'w', Key = 'k' };
    Kind kind = Kind::Key;
    double seconds = 0;        // a clock reading
    std::uint64_t digest = 0;  // a key wait
    Key key{};                 // a key
    std::size_t offset = 0;    // where its line starts in the journal

    static JournalEvent clock(double seconds) { return {Kind::Clock, seconds, 0, {}, 0}; }
    static JournalEvent wait(std::uint64_t digest) { return {Kind::Wait, 0, digest, {}, 0}; }
    static JournalEvent keyPress(Key key) { return {Kind::Key, 0, 0, key, 0}; }
};

struct GameJournal {
    std::string version;
    std::string table;
    std::string randomState;
    int cursorRow = 1;
    int cursorColumn = 1;
    std::vector<JournalEvent> events;
    // An "s" record: a save was under way when the journal stopped.
    struct PendingSave {
        int countBefore = 0;
        float score = 0;
        std::string initials;
    };
    std::optional<PendingSave> save;
    // The bytes of whole records: whatever follows is a torn record.
    std::size_t length = 0;
    std::size_t keys() const;
};

std::string journalHeader(std::string_view version, std::string_view table,
                          std::string_view randomState, int cursorRow, int cursorColumn);
std::string journalRecord(const JournalEvent& event);
std::string journalSaveRecord(int countBefore, float score, std::string_view initials);

struct JournalRead {
    std::optional<GameJournal> journal;
    std::string problem;  // why there is none, in a few words
};

// Reads a journal's bytes. A journal written by another version, for another table, or with a
// line that is not a record is refused, with the reason.
JournalRead readJournal(std::string_view bytes, std::string_view version, std::string_view table);

// A digest of what the player sees: every cell with its colours, the border and the cursor
// (its place only when shown).
std::uint64_t screenDigest(const Screen& screen);

// Where a journal is kept. Each call says whether the bytes were kept.
class JournalSink {
  public:
    virtual ~JournalSink() = default;
    // The bytes kept from before, empty when none.
    virtual std::string kept() = 0;
    // Replaces whatever was kept with these bytes.
    virtual bool start(std::string_view bytes) = 0;
    virtual bool append(std::string_view bytes) = 0;
    // Keeps only the first `length` bytes.
    virtual bool cut(std::size_t length) = 0;
    // Where appends are gathered, now is the time to keep them (the game waits).
    virtual bool flush() { return true; }
    // Nothing is kept any more.
    virtual bool remove() = 0;
};

// A journal kept whole under one name of a ByteStore (the browser's storage): the appends are
// gathered and the whole journal is stored again at each flush, that is at every key wait,
// pause and sound, so that what the player has seen is kept.
class StoreJournal final : public JournalSink {
  public:
    explicit StoreJournal(ByteStore& store) : store_(store) {}
    std::string kept() override;
    bool start(std::string_view bytes) override;
    bool append(std::string_view bytes) override;
    bool cut(std::size_t length) override;
    bool flush() override;
    bool remove() override;

  private:
    bool store();
    ByteStore& store_;
    std::string bytes_;
    bool unsaved_ = false;
};

}  // namespace cap
