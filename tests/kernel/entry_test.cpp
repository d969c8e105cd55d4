/*
 * Tests readEntry, which takes keys from the game's keyboard until Enter and returns the
 * characters it accepted. A table of key scripts for each EntryKind checks the returned text and
 * the number of beeps for refused keys. The same table checks that Enter leaves no key unread. A
 * second suite puts CursorWatch between the game and the scripted keyboard, recording the cursor
 * before every key read. It then checks the echo, the erasure, the colours and where the cursor is
 * left. Every test builds a fresh test::TestGame, types the whole script before calling readEntry,
 * and inspects the speaker and screen afterwards.
 */
#include "kernel/entry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/test_game.h"

namespace cap {
namespace {

// In a script, these stand for keys that deliver no character.
constexpr char upArrow = '\x01';
constexpr char functionKey = '\x02';

// Feeds a script to the keyboard one byte at a time. The two marker bytes become the extended keys
// up and F1. Every other byte, including '\r', '\b' and '\x1b', is typed as an ordinary character.
void typeScript(test::ScriptedKeyboard& keys, std::string_view script) {
    for (const char ch : script) {
        if (ch == upArrow) {
            keys.extended(scancode::up);
        } else if (ch == functionKey) {
            keys.extended(scancode::f1);
        } else {
            keys.type(std::string(1, ch));
        }
    }
}

// One row of the edge table: text is what readEntry must return and beeps how many keys it must
// refuse aloud.
struct EntryCase {
    const char* name;
    EntryKind kind;
    const char* keys;  // '\r' Enter, '\b' backspace, '\x1b' Escape, upArrow, functionKey
    const char* text;
    int beeps;
};

// gtest finds this overload by name and uses it to print a failing parameter as a readable line
// rather than raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name << ": kind " << static_cast<int>(c.kind) << " returns \"" << c.text << "\" with "
        << c.beeps << " beep(s)";
}

class ReadEntryCases : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ReadEntryCases, ReturnsTheTypedTextAndBeepsOnlyForRefusedKeys) {
    const EntryCase& c = GetParam();
    test::TestGame t;
    typeScript(t.keys, c.keys);

    EXPECT_EQ(readEntry(t.game, c.kind), c.text);
    EXPECT_EQ(t.speaker.beeps(), c.beeps);
    // A leftover key would mean readEntry returned before the script's final Enter.
    EXPECT_EQ(t.keys.remaining(), 0u) << "Enter must end the entry, and only Enter";
    // Refusals must sound as plain beeps, never as tones.
    EXPECT_TRUE(t.speaker.tones().empty());
}

// Short aliases so each table row fits on one line.
constexpr auto menu = EntryKind::MenuChoice;
constexpr auto item = EntryKind::ItemNumber;
constexpr auto sell = EntryKind::SellAnswer;
constexpr auto page = EntryKind::PageAnswer;
constexpr auto wager = EntryKind::WagerAnswer;

// Per the table, the menu takes one digit and the item number two. The three answer kinds take one
// letter, Y or N in either case. Extra keys once the field is full are dropped without a beep,
// Escape and extended keys included. A leading zero is refused until some digit key has been
// pressed in this call, even a refused one: "60" on the menu beeps for 6 and then takes 0. A
// refused letter does not count, so "x0" on an item beeps twice.
INSTANTIATE_TEST_SUITE_P(
    Edges, ReadEntryCases,
    ::testing::Values(EntryCase{"MenuEnterAlone", menu, "\r", "", 0},
                      EntryCase{"ItemEnterAlone", item, "\r", "", 0},
                      EntryCase{"SellEnterAlone", sell, "\r", "", 0},
                      EntryCase{"MenuPlainChoice", menu, "4\r", "4", 0},
                      EntryCase{"MenuSixBeepsThenZeroIsTaken", menu, "60\r", "0", 1},
                      EntryCase{"MenuSevenAloneLeavesNothing", menu, "7\r", "", 1},
                      EntryCase{"MenuSecondDigitIgnoredSilently", menu, "34\r", "3", 0},
                      EntryCase{"MenuZeroFirstBeeps", menu, "0\r", "", 1},
                      EntryCase{"MenuErasedDigitLetsZeroIn", menu, "2\b0\r", "0", 0},
                      EntryCase{"MenuLetterBeeps", menu, "a\r", "", 1},
                      EntryCase{"ItemZeroFirstBeeps", item, "0\r", "", 1},
                      EntryCase{"ItemTen", item, "10\r", "10", 0},
                      EntryCase{"ItemThirdDigitIgnoredSilently", item, "123\r", "12", 0},
                      EntryCase{"ItemErasedDigitLetsZeroIn", item, "4\b0\r", "0", 0},
                      EntryCase{"ItemZeroBeepsThenNineIsTaken", item, "09\r", "9", 1},
                      EntryCase{"ItemBackspaceWhenFull", item, "12\b3\r", "13", 0},
                      EntryCase{"ItemRefusedLetterDoesNotFireDigitRule", item, "x0\r", "", 2},
                      EntryCase{"SellLowerCaseKept", sell, "y\r", "y", 0},
                      EntryCase{"SellSecondAnswerIgnoredSilently", sell, "YN\r", "Y", 0},
                      EntryCase{"SellDigitBeeps", sell, "5\r", "", 1},
                      EntryCase{"SellAnswerChangedByBackspace", sell, "Y\bN\r", "N", 0},
                      EntryCase{"PageLowerCaseNo", page, "n\r", "n", 0},
                      EntryCase{"WagerUpperCaseNo", wager, "N\r", "N", 0},
                      EntryCase{"WagerBlankAndOtherLettersBeep", wager, " q\tN\r", "N", 3},
                      EntryCase{"BackspaceOnEmptyFieldIsSilent", menu, "\b\b1\r", "1", 0},
                      EntryCase{"EscapeAndExtendedKeysBeepWhileThereIsRoom", menu,
                                "\x1b\x01\x02"
                                "2\r",
                                "2", 3},
                      EntryCase{"EscapeAndExtendedKeysSilentWhenFull", page,
                                "Y\x1b\x01\x02"
                                "\r",
                                "Y", 0},
                      EntryCase{"ItemFullFieldIgnoresExtendedKeys", item,
                                "99\x01\x02"
                                "\r",
                                "99", 0}),
    [](const ::testing::TestParamInfo<EntryCase>& entry) { return entry.param.name; });

// Where each kind's field begins on screen, plus one character that kind accepts.
struct FieldCase {
    EntryKind kind;
    int row;
    int column;
    char accepted;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << "kind " << static_cast<int>(c.kind) << " at (" << c.row << ", " << c.column << ")";
}

// Watches where the cursor stands each time the entry asks for a key.
class CursorWatch : public Keyboard {
  public:
    // Holds references only, so the screen and the wrapped keyboard must outlive the watch.
    CursorWatch(const Screen& screen, Keyboard& keys) : screen_(screen), keys_(keys) {}
    Key readKey() override {
        // The snapshot is taken before forwarding, so each entry is the cursor as it stood when
        // readEntry asked for that key.
        seen.push_back({screen_.cursorShown(), screen_.cursorRow(), screen_.cursorColumn()});
        return keys_.readKey();
    }
    // The defaulted equality lets whole vectors of cursors be compared in one EXPECT_EQ.
    struct Cursor {
        bool shown;
        int row;
        int column;
        bool operator==(const Cursor&) const = default;
    };
    std::vector<Cursor> seen;

  private:
    const Screen& screen_;
    Keyboard& keys_;
};

class ReadEntryField : public ::testing::TestWithParam<FieldCase> {};

// The script is the character, a backspace, the character again and Enter, which is four key
// reads. The cursor is expected at the field start, one column right after the echo, back after
// the erase, and right again.
TEST_P(ReadEntryField, EchoesAndErasesInTheFieldWithTheCursorOnTheNextColumn) {
    const FieldCase& c = GetParam();
    test::TestGame t;
    CursorWatch watch(t.screen, t.keys);
    // The game is built around the watch instead of t.keys so that every key readEntry reads
    // passes through CursorWatch.
    Game game(t.screen, watch, t.speaker, t.clock, t.random);
    // Colours set before the call; the echoed cell is later checked to carry exactly these.
    t.screen.setColours(0, 7);
    t.keys.type(std::string(1, c.accepted) + "\b" + std::string(1, c.accepted));
    t.keys.type("\r");

    EXPECT_EQ(readEntry(game, c.kind), std::string(1, c.accepted));

    using Cursor = CursorWatch::Cursor;
    const std::vector<Cursor> expected = {{true, c.row, c.column},
                                          {true, c.row, c.column + 1},
                                          {true, c.row, c.column},
                                          {true, c.row, c.column + 1}};
    EXPECT_EQ(watch.seen, expected);
    // Reading two cells also checks that the cell after the accepted character stays blank.
    EXPECT_EQ(t.screen.text(c.row, c.column, 2), std::string(1, c.accepted) + " ")
        << test::dumpScreen(t.screen);
    EXPECT_EQ(test::coloursAt(t.screen, c.row, c.column), (test::CellColours{0, 7}));
    // After Enter the cursor must be hidden and parked at (1, 1), whatever field was used.
    EXPECT_FALSE(t.screen.cursorShown());
    EXPECT_EQ(t.screen.cursorRow(), 1);
    EXPECT_EQ(t.screen.cursorColumn(), 1);
}

TEST_P(ReadEntryField, LeavesTheFieldAsItWasWhenNothingIsTyped) {
    const FieldCase& c = GetParam();
    test::TestGame t;
    // Writing from one column left of the field covers the cell before it and the field's first
    // two cells. A backspace on the empty field followed by Enter must disturb none of them.
    t.screen.write(c.row, c.column - 1, "?XY");
    t.keys.type("\b\r");
    EXPECT_EQ(readEntry(t.game, c.kind), "");
    EXPECT_EQ(t.screen.text(c.row, c.column - 1, 3), "?XY");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadEntryField,
                         ::testing::Values(FieldCase{EntryKind::MenuChoice, 22, 48, '1'},
                                           FieldCase{EntryKind::SellAnswer, 22, 55, 'Y'},
                                           FieldCase{EntryKind::PageAnswer, 22, 50, 'n'},
                                           FieldCase{EntryKind::ItemNumber, 22, 47, '9'},
                                           FieldCase{EntryKind::WagerAnswer, 18, 50, 'y'}),
                         [](const ::testing::TestParamInfo<FieldCase>& field) -> std::string {
                             // Gives each instantiation a readable name from its kind.
                             switch (field.param.kind) {
                                 case EntryKind::MenuChoice:
                                     return "MenuChoice";
                                 case EntryKind::SellAnswer:
                                     return "SellAnswer";
                                 case EntryKind::PageAnswer:
                                     return "PageAnswer";
                                 case EntryKind::ItemNumber:
                                     return "ItemNumber";
                                 case EntryKind::WagerAnswer:
                                     return "WagerAnswer";
                             }
                             // A kind outside the switch still gets a unique, valid name built
                             // from its number.
                             return "Kind" + std::to_string(static_cast<int>(field.param.kind));
                         });

TEST(ReadEntry, TwoDigitItemNumberFillsTwoColumnsAndErasesFromTheRight) {
    test::TestGame t;
    t.keys.type("12\b\r");
    EXPECT_EQ(readEntry(t.game, EntryKind::ItemNumber), "1");
    // The item field starts at column 47. Erasing "2" blanks column 48, so reading three cells
    // gives "1" and two blanks.
    EXPECT_EQ(t.screen.text(22, 47, 3), "1  ");
}

TEST(ReadEntry, EachCallStartsAfresh) {
    test::TestGame t;
    // The first entry fires the digit rule; the second must refuse a leading zero again.
    t.keys.type("5\r0\r");
    EXPECT_EQ(readEntry(t.game, EntryKind::ItemNumber), "5");
    EXPECT_EQ(readEntry(t.game, EntryKind::ItemNumber), "");
    // Only the refused leading zero of the second call beeps; "5" in the first call is accepted
    // silently.
    EXPECT_EQ(t.speaker.beeps(), 1);
}

}  // namespace
}  // namespace cap
