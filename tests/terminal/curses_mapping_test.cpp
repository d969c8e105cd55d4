/*
 * Checks the pure mapping between curses and the game's PC keyboard and colours: how curses
 * characters and key codes become PC keys, how keypad application strings get key codes of their
 * own, where the bytes after an unrecognised Escape end, what Alt makes of a key, and how a PC
 * foreground and background become a curses pair with attributes. Each test runs a table of cases
 * through one function of curses_mapping.h and attaches the case's label or values to any failure,
 * so a broken row names itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/terminal/curses_mapping.h"
// Last: curses defines names that must not meet the other headers.
#include "platform/terminal/curses.h"

namespace cap::terminal {
namespace {

// One row of the key table: either a curses key code (isKeyCode true) or a character value, and
// the PC key expected; nullopt means translation gives no key at all, as for a resize or the euro
// sign, which differs from giving the single unknownKey, as for a mouse event or Shift+Left.
struct KeyCase {
    const char* what;
    bool isKeyCode;
    int value;
    std::optional<Key> key;
};

TEST(TerminalKeys, TranslateToPcKeys) {
    // Several inputs fold onto one PC key: carriage return, line feed and KEY_ENTER all give
    // character 13; KEY_BACKSPACE, DEL (127) and Ctrl+H (8) all give 8; KEY_A1 gives extended 71,
    // the same as Home. A character above 127 is renumbered into the PC's set (0xE9 gives 130),
    // and one the PC lacks gives nothing.
    const KeyCase cases[] = {
        {"Enter as carriage return", false, '\r', Key::character(13)},
        {"Enter as line feed", false, '\n', Key::character(13)},
        {"keypad Enter", true, KEY_ENTER, Key::character(13)},
        {"Backspace key code", true, KEY_BACKSPACE, Key::character(8)},
        {"Backspace as DEL", false, 127, Key::character(8)},
        {"Backspace as Ctrl+H", false, 8, Key::character(8)},
        {"Escape", false, 27, Key::character(27)},
        {"Tab", false, '\t', Key::character(9)},
        {"digit", false, '1', Key::character('1')},
        {"letter", false, 'y', Key::character('y')},
        {"blank", false, ' ', Key::character(' ')},
        {"accented letter", false, 0xE9, Key::character(130)},
        {"pound sign", false, 0xA3, Key::character(156)},
        {"euro sign, not on the PC", false, 0x20AC, std::nullopt},
        {"F1", true, KEY_F(1), Key::extended(59)},
        {"F10", true, KEY_F(10), Key::extended(68)},
        {"Home", true, KEY_HOME, Key::extended(71)},
        {"Up", true, KEY_UP, Key::extended(72)},
        {"Page Up", true, KEY_PPAGE, Key::extended(73)},
        {"Left", true, KEY_LEFT, Key::extended(75)},
        {"Right", true, KEY_RIGHT, Key::extended(77)},
        {"End", true, KEY_END, Key::extended(79)},
        {"Down", true, KEY_DOWN, Key::extended(80)},
        {"Page Down", true, KEY_NPAGE, Key::extended(81)},
        {"Insert", true, KEY_IC, Key::extended(82)},
        {"Delete", true, KEY_DC, Key::extended(83)},
        {"keypad upper left", true, KEY_A1, Key::extended(71)},
        {"mouse event: one unknown key", true, KEY_MOUSE, unknownKey},
        {"Shift+F3 where the terminal lists it: one unknown key", true, KEY_F(15), unknownKey},
        {"Shift+Left: one unknown key", true, KEY_SLEFT, unknownKey},
        {"resize", true, KEY_RESIZE, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // Both sides are optional<Key>, so a missing key and a wrong key fail alike.
        EXPECT_EQ(translateKey(c.isKeyCode, c.value), c.key) << c.what;
    }
}

// The keypad in application mode sends the same strings on every terminal of the DEC line; what
// each key types is the PC keypad's character with Num Lock on.
TEST(TerminalKeys, KeypadTypesWhatThePcKeypadTypes) {
    // sent holds the whole string the terminal sends, Escape included.
    struct Case {
        std::string_view sent;
        Key key;
    };
    const Case cases[] = {
        {"\033Op", Key::character('0')}, {"\033Oq", Key::character('1')},
        {"\033Or", Key::character('2')}, {"\033Os", Key::character('3')},
        {"\033Ot", Key::character('4')}, {"\033Ou", Key::character('5')},
        {"\033Ov", Key::character('6')}, {"\033Ow", Key::character('7')},
        {"\033Ox", Key::character('8')}, {"\033Oy", Key::character('9')},
        {"\033On", Key::character('.')}, {"\033Ok", Key::character('+')},
        {"\033Om", Key::character('-')}, {"\033Oj", Key::character('*')},
        {"\033Oo", Key::character('/')}, {"\033OM", Key::character(13)},
    };
    // The keypad strings are found by their index in this list, and keypadKeyCode turns that index
    // into the key code translateKey receives.
    const auto sequences = keypadSequences();
    for (const Case& c : cases) {
        // substr(1) drops the leading Escape so the trace prints readably.
        SCOPED_TRACE(c.sent.substr(1));
        // found starts at size(), meaning not found; if the string is missing, ASSERT_LT returns
        // from the whole test before keypadKeyCode is given an index past the list.
        std::size_t found = sequences.size();
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            if (sequences[i].sequence == c.sent) found = i;
        }
        ASSERT_LT(found, sequences.size());
        EXPECT_EQ(translateKey(true, keypadKeyCode(found)), c.key);
    }
    // Key codes of their own: none is a code curses gives a key itself.
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        // Every keypad code must lie above KEY_MAX + 1000 and at most 0xFFFF.
        EXPECT_GT(keypadKeyCode(i), KEY_MAX + 1000);
        EXPECT_LE(keypadKeyCode(i), 0xFFFF);
    }
}

// What follows an Escape that curses did not make a key of, as it arrives: where a sequence
// ends, so that all of it is one unknown key and none of its characters types anything.
TEST(TerminalKeys, EscapeSequencesEndWhereTheyEnd) {
    using Step = EscapeSequence::Step;
    struct Case {
        const char* what;
        std::string_view after;  // what follows the Escape
        std::size_t taken;       // characters that belong to the sequence
        bool whole;              // the last of those completes it
    };
    // Traced through the loop below: for "[1;5A", '[' , '1', ';' and '5' each return more and 'A'
    // returns whole, so taken is 5. For "[A1" the 'A' completes it after 2 and '1' is never fed.
    // For "a" the first byte is outside, so taken is 0.
    const Case cases[] = {
        {"Ctrl+Up", "[1;5A", 5, true},
        {"Shift+F3", "[1;2R", 5, true},
        {"Home as some terminals send it", "[1~", 3, true},
        {"F11", "[23~", 4, true},
        {"Alt+Up, xterm style", "[1;3A", 5, true},
        {"mouse report (SGR)", "[<0;12;22M", 10, true},
        {"mouse report (SGR), release", "[<0;12;22m", 10, true},
        {"mouse report (old style): three bytes of any value", "[M 57", 5, true},
        {"mouse report (urxvt)", "[32;12;22M", 10, true},
        {"bracketed paste start", "[200~", 5, true},
        {"bracketed paste end", "[201~", 5, true},
        {"intermediate byte", "[2 q", 4, true},
        {"SS3 and one byte", "OZ", 2, true},
        {"SS3 with a modifier", "O2P", 3, true},
        {"a typed key straight after the sequence stays a key", "[A1", 2, true},
        {"cut short by another Escape", "[1;5\033[A", 4, false},
        {"cut short by a control character", "[12\r", 3, false},
        {"cut short, nothing more yet", "[1;", 3, false},
        {"CSI alone: Alt+[", "[", 1, false},
        {"SS3 alone: Alt+O", "O", 1, false},
        {"Alt+a: no sequence", "a", 0, false},
        {"Alt+1: no sequence", "1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EscapeSequence sequence;
        std::size_t taken = 0;
        Step step = Step::more;
        // A byte reported outside is not counted, because it belongs to what follows, such as the
        // second Escape or the carriage return; a byte completing the sequence is counted and then
        // ends it. When the input runs out first, step stays more and the case is not whole.
        for (const char ch : c.after) {
            step = sequence.add(static_cast<unsigned char>(ch));
            if (step == Step::outside) break;
            ++taken;
            if (step == Step::whole) break;
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(step == Step::whole, c.whole);
        // introducerOnly holds exactly when just the '[' or 'O' was taken and nothing completed,
        // the cases labelled Alt+[ and Alt+O.
        EXPECT_EQ(sequence.introducerOnly(), taken == 1 && !c.whole);
    }
}

TEST(TerminalKeys, AltWithAKeyIsThePcExtendedKey) {
    struct Case {
        const char* what;
        Key plain;
        std::optional<Key> alt;
    };
    // Shifted forms give the unshifted key's Alt code ('#' as Alt+3, 'A' as Alt+a); extended keys
    // such as F1 and Up get Alt codes of their own; Space stays a blank; a key without an Alt code
    // gives nullopt.
    const Case cases[] = {
        {"Alt+1", Key::character('1'), Key::extended(120)},
        {"Alt+2", Key::character('2'), Key::extended(121)},
        {"Alt+0", Key::character('0'), Key::extended(129)},
        {"Alt+=", Key::character('='), Key::extended(131)},
        {"Alt+Shift+3 is Alt+3", Key::character('#'), Key::extended(122)},
        {"Alt+Q", Key::character('q'), Key::extended(16)},
        {"Alt+P", Key::character('p'), Key::extended(25)},
        {"Alt+A", Key::character('a'), Key::extended(30)},
        {"Alt+Shift+A is Alt+A", Key::character('A'), Key::extended(30)},
        {"Alt+L", Key::character('l'), Key::extended(38)},
        {"Alt+Z", Key::character('z'), Key::extended(44)},
        {"Alt+M", Key::character('m'), Key::extended(50)},
        {"Alt+[", Key::character('['), Key::extended(26)},
        {"Alt+;", Key::character(';'), Key::extended(39)},
        {"Alt+/", Key::character('/'), Key::extended(53)},
        {"Alt+Escape", Key::character(27), Key::extended(1)},
        {"Alt+Backspace", Key::character(8), Key::extended(14)},
        {"Alt+Enter", Key::character(13), Key::extended(28)},
        {"Alt+Tab", Key::character(9), Key::extended(165)},
        {"Alt+F1", Key::extended(59), Key::extended(104)},
        {"Alt+F12", Key::extended(134), Key::extended(140)},
        {"Alt+Up", Key::extended(72), Key::extended(152)},
        {"Alt+Delete", Key::extended(83), Key::extended(163)},
        {"Alt+Space types a blank, as on the PC", Key::character(' '), Key::character(' ')},
        {"Alt+accented letter: no PC code", Key::character(130), std::nullopt},
        {"Alt+Ctrl+A: no PC code", Key::character(1), std::nullopt},
        {"Alt+keypad middle: no PC code", Key::extended(76), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(altKey(c.plain), c.alt) << c.what;
    }
}

TEST(TerminalColours, CursesCountsRedBeforeBlue) {
    EXPECT_EQ(cursesColour(0), COLOR_BLACK);
    // PC colour 1 must become curses blue and 4 curses red, so the hue's bits are reordered rather
    // than passed through.
    EXPECT_EQ(cursesColour(1), COLOR_BLUE);
    EXPECT_EQ(cursesColour(3), COLOR_CYAN);
    EXPECT_EQ(cursesColour(4), COLOR_RED);
    EXPECT_EQ(cursesColour(6), COLOR_YELLOW);
    EXPECT_EQ(cursesColour(7), COLOR_WHITE);
    EXPECT_EQ(cursesColour(9), COLOR_BLUE);  // bright colours add brightness, not hue
}

// Every PC pair is shown in its own colours: the pair chosen holds the requested foreground
// and background, within the pairs the terminal must have, and never pair 0.
TEST(TerminalColours, EveryPairShowsItsColours) {
    // Every PC foreground over every one of the eight backgrounds, at both colour depths; a pair
    // is read as foreground * 8 + background, and at eight colours the foreground is taken modulo
    // 8.
    for (const ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen}) {
        for (int fg = 0; fg < 16; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                SCOPED_TRACE(testing::Message() << "depth " << static_cast<int>(depth) << " fg "
                                                << fg << " bg " << bg);
                const CellLook look = cellLook(depth, fg, bg);
                ASSERT_GE(look.pair, 1);
                ASSERT_LT(look.pair, pairsNeeded(depth));
                EXPECT_FALSE(look.reverse);
                EXPECT_EQ(look.pair % 8, bg);
                const int shownFg = depth == ColourDepth::eight ? fg % 8 : fg;
                // The only pairs that would come out as 0: foreground black or, at eight colours,
                // dark grey (8), on black. At sixteen colours fg 8 on bg 0 is pair 64 and goes
                // through the else branch.
                if (fg % 8 == 0 && bg == 0 && (depth == ColourDepth::eight || fg == 0)) {
                    // Pair 0 is the terminal's: black on black is drawn blank, dark grey dim.
                    EXPECT_EQ(look.blank, fg == 0);
                    EXPECT_EQ(look.dim, fg == 8);
                } else {
                    EXPECT_EQ(look.pair / 8, shownFg);
                    EXPECT_FALSE(look.blank);
                }
                // Bold stands for brightness only at eight colours, and not where dim replaced it:
                // fg 9 on 0 is pair 8 and bold, fg 8 on 0 is dim and not bold.
                EXPECT_EQ(look.bold, depth == ColourDepth::eight && fg >= 8 && !look.dim);
            }
        }
    }
}

TEST(TerminalColours, WithoutColourLighterBackgroundsAreReversed) {
    struct Case {
        int fg, bg;
        bool reverse, bold;
    };
    // Without colour every look uses pair 0, reversed when the background is lighter than the
    // foreground and bold for a bright foreground: blue on green (1, 2) is reversed, while light
    // green on grey (10, 7) is not, since 10 counts as lighter than 7.
    const Case cases[] = {
        {0, 7, true, false},   // the monitor question box
        {7, 0, false, false},  // monochrome normal text
        {15, 1, false, true},  // colour normal text
        {15, 4, false, true},  // a bought offer
        {11, 0, false, true},  // the welcome screen
        {1, 2, true, false},   // blue on green: green is lighter
        {10, 7, false, true},  // light green on grey
    };
    for (const Case& c : cases) {
        const CellLook look = cellLook(ColourDepth::none, c.fg, c.bg);
        EXPECT_EQ(look.reverse, c.reverse) << c.fg << " on " << c.bg;
        EXPECT_EQ(look.bold, c.bold) << c.fg << " on " << c.bg;
        EXPECT_EQ(look.pair, 0);
    }
    EXPECT_TRUE(lighter(7, 0));
    EXPECT_FALSE(lighter(1, 15));
}

}  // namespace
}  // namespace cap::terminal
