#include "platform/terminal/curses_mapping.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/curses.h"

namespace cap::terminal {
namespace {

struct KeyCodeScan {
    int keyCode;
    int scan;
};

// Function and cursor keys with their PC scan codes. The keypad keys of a terminal in
// application mode (KEY_A1 ...) are the same keys as on the PC's number pad.
const std::array<KeyCodeScan, 26> extendedKeys = {{
    {KEY_F(1), 59},
    {KEY_F(2), 60},
    {KEY_F(3), 61},
    {KEY_F(4), 62},
    {KEY_F(5), 63},
    {KEY_F(6), 64},
    {KEY_F(7), 65},
    {KEY_F(8), 66},
    {KEY_F(9), 67},
    {KEY_F(10), 68},
    {KEY_F(11), 133},
    {KEY_F(12), 134},
    {KEY_HOME, scancode::home},
    {KEY_UP, scancode::up},
    {KEY_PPAGE, scancode::pageUp},
    {KEY_LEFT, scancode::left},
    {KEY_RIGHT, scancode::right},
    {KEY_END, scancode::end},
    {KEY_DOWN, scancode::down},
    {KEY_NPAGE, scancode::pageDown},
    {KEY_IC, scancode::insert},
    {KEY_DC, scancode::del},
    {KEY_A1, scancode::home},
    {KEY_A3, scancode::pageUp},
    {KEY_C1, scancode::end},
    {KEY_C3, scancode::pageDown},
}};

// DEC application keypad: digits, point, comma, operators and Enter.
const std::array<KeypadSequence, 18> keypad = {{
    {"\033Op", '0'},
    {"\033Oq", '1'},
    {"\033Or", '2'},
    {"\033Os", '3'},
    {"\033Ot", '4'},
    {"\033Ou", '5'},
    {"\033Ov", '6'},
    {"\033Ow", '7'},
    {"\033Ox", '8'},
    {"\033Oy", '9'},
    {"\033On", '.'},
    {"\033Ol", ','},
    {"\033Om", '-'},
    {"\033Ok", '+'},
    {"\033Oj", '*'},
    {"\033Oo", '/'},
    {"\033OX", '='},
    {"\033OM", keycode::enter},
}};

// Far above the codes curses gives keys itself (those of the terminal description's own extra
// keys start just past KEY_MAX), and within the 16 bits curses keeps for a key code.
constexpr int keypadCodeBase = 0x4000;

// The PC's Alt codes of the keys of its main block, by the character each key types with and
// without Shift.
struct AltScan {
    std::string_view keys;
    int firstScan;
};
const std::array<AltScan, 10> altRows = {{
    {"qwertyuiop", 16},
    {"QWERTYUIOP", 16},
    {"asdfghjkl", 30},
    {"ASDFGHJKL", 30},
    {"zxcvbnm", 44},
    {"ZXCVBNM", 44},
    {"1234567890-=", 120},
    {"!@#$%^&*()_+", 120},
    {"[]", 26},
    {"{}", 26},
}};

struct CharacterScan {
    int character;
    int scan;
};
const std::array<CharacterScan, 18> altSingles = {{
    {';', 39},
    {':', 39},
    {'\'', 40},
    {'"', 40},
    {'`', 41},
    {'~', 41},
    {'\\', 43},
    {'|', 43},
    {',', 51},
    {'<', 51},
    {'.', 52},
    {'>', 52},
    {'/', 53},
    {'?', 53},
    {keycode::escape, 1},
    {keycode::backspace, 14},
    {keycode::enter, 28},
    {keycode::tab, 165},
}};

// Alt with a function or cursor key: plain scan code, Alt scan code.
const std::array<std::array<int, 2>, 22> altExtended = {{
    {59, 104},
    {60, 105},
    {61, 106},
    {62, 107},
    {63, 108},
    {64, 109},
    {65, 110},
    {66, 111},
    {67, 112},
    {68, 113},
    {133, 139},
    {134, 140},
    {scancode::home, 151},
    {scancode::up, 152},
    {scancode::pageUp, 153},
    {scancode::left, 155},
    {scancode::right, 157},
    {scancode::end, 159},
    {scancode::down, 160},
    {scancode::pageDown, 161},
    {scancode::insert, 162},
    {scancode::del, 163},
}};

// Luma of the sixteen PC colours, in tenths.
constexpr std::array<int, 16> brightness = {0,   194,  998,  1192, 508,  702,  1007, 1700,
                                            850, 1044, 1848, 2042, 1358, 1552, 2356, 2550};

short pairNumber(int foreground, int background) {
    return static_cast<short>(foreground * 8 + background);
}

}  // namespace

std::optional<Key> translateKey(bool isKeyCode, int value) {
    if (isKeyCode) {
        if (value == KEY_RESIZE) return std::nullopt;
        if (value >= keypadCodeBase && value < keypadKeyCode(keypad.size())) {
            return Key::character(
                keypad[static_cast<std::size_t>(value - keypadCodeBase)].character);
        }
        switch (value) {
            case KEY_ENTER:
                return Key::character(keycode::enter);
            case KEY_BACKSPACE:
                return Key::character(keycode::backspace);
            case KEY_B2:
                return Key::extended(76);  // the middle of the number pad
            case KEY_BTAB:
                return Key::extended(15);  // Shift+Tab
            default:
                break;
        }
        for (const KeyCodeScan& entry : extendedKeys) {
            if (entry.keyCode == value) return Key::extended(entry.scan);
        }
        // Shifted function keys, a mouse report, keys of the terminal's own: still one key.
        return unknownKey;
    }
    switch (value) {
        case '\r':
        case '\n':
            return Key::character(keycode::enter);
        case 127:
        case 8:
            return Key::character(keycode::backspace);
        default:
            break;
    }
    // Control keys (Tab, Escape, Ctrl+letter) deliver their codes as on the PC.
    if (value > 0 && value < 32) return Key::character(value);
    if (value < 0) return std::nullopt;
    if (const auto code = unicodeToCp437(static_cast<char32_t>(value))) {
        return Key::character(*code);
    }
    return std::nullopt;
}

EscapeSequence::Step EscapeSequence::add(int character) {
    const bool parameter = character >= 0x30 && character <= 0x3F;
    const bool intermediate = character >= 0x20 && character <= 0x2F;
    const bool finalByte = character >= 0x40 && character <= 0x7E;
    switch (state_) {
        case State::start:
            if (character == '[') {
                state_ = State::csiStart;
                return Step::more;
            }
            if (character == 'O') {
                state_ = State::ss3Start;
                return Step::more;
            }
            return Step::outside;
        case State::csiStart:
            // "ESC [ M" and three bytes of any value: a mouse report of the old kind.
            if (character == 'M') {
                state_ = State::mouse;
                return Step::more;
            }
            [[fallthrough]];
        case State::csiParameters:
            if (parameter) {
                state_ = State::csiParameters;
                return Step::more;
            }
            [[fallthrough]];
        case State::csiIntermediates:
            if (intermediate) {
                state_ = State::csiIntermediates;
                return Step::more;
            }
            return finish(finalByte);
        case State::mouse:
            return ++mouseBytes_ == 3 ? finish(true) : Step::more;
        case State::ss3Start:
            // Some terminals put a modifier between SS3 and the key's byte ("ESC O 2 P").
            if (parameter) {
                state_ = State::ss3;
                return Step::more;
            }
            [[fallthrough]];
        case State::ss3:
            return finish(finalByte);
        case State::done:
            break;
    }
    return Step::outside;
}

EscapeSequence::Step EscapeSequence::finish(bool complete) {
    if (!complete) return Step::outside;
    state_ = State::done;
    return Step::whole;
}

std::span<const KeypadSequence> keypadSequences() {
    return keypad;
}

int keypadKeyCode(std::size_t index) {
    return keypadCodeBase + static_cast<int>(index);
}

std::optional<Key> altKey(Key key) {
    if (key.isExtended()) {
        for (const auto& [plain, alt] : altExtended) {
            if (plain == key.scan) return Key::extended(alt);
        }
        return std::nullopt;
    }
    // The PC's keyboard gives Alt+Space as a plain blank.
    if (key.code == ' ') return key;
    for (const CharacterScan& entry : altSingles) {
        if (entry.character == key.code) return Key::extended(entry.scan);
    }
    if (key.code > 0 && key.code < 128) {
        for (const AltScan& row : altRows) {
            const std::size_t at = row.keys.find(static_cast<char>(key.code));
            if (at != std::string_view::npos) {
                return Key::extended(row.firstScan + static_cast<int>(at));
            }
        }
    }
    return std::nullopt;
}

short cursesColour(int pcColour) {
    static constexpr std::array<short, 8> table = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                   COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                   COLOR_YELLOW, COLOR_WHITE};
    return table[static_cast<std::size_t>(pcColour & 7)];
}

bool lighter(int a, int b) {
    return brightness[static_cast<std::size_t>(a & 15)] >
           brightness[static_cast<std::size_t>(b & 15)];
}

CellLook cellLook(ColourDepth depth, int foreground, int background) {
    foreground &= 15;
    background &= 7;
    CellLook look;
    switch (depth) {
        case ColourDepth::none:
            look.reverse = lighter(background, foreground);
            look.bold = !look.reverse && foreground >= 8;
            look.blank = foreground == background;
            return look;
        case ColourDepth::eight:
            look.bold = foreground >= 8;
            foreground &= 7;
            break;
        case ColourDepth::sixteen:
            break;
    }
    if (foreground == 0 && background == 0) {
        // Pair 0 belongs to curses. Black on black shows nothing, so it is drawn as a blank
        // on black; dark grey on black (bold black) is drawn as dim grey.
        look.pair = pairNumber(7, 0);
        if (look.bold) {
            look.bold = false;
            look.dim = true;
        } else {
            look.blank = true;
        }
        return look;
    }
    look.pair = pairNumber(foreground, background);
    return look;
}

int pairsNeeded(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::none:
            return 0;
        case ColourDepth::eight:
            return 64;
        case ColourDepth::sixteen:
            return 128;
    }
    return 0;
}

}  // namespace cap::terminal
