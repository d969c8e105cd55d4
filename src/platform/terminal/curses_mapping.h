#pragma once

#include <optional>
#include <span>

#include "platform/keyboard.h"

// How the PC screen and keyboard map onto a curses terminal. Kept apart from the terminal itself
// so that the tables can be checked without one.
namespace cap::terminal {

// A key the PC keyboard has no code for, sent as an escape sequence or named by a curses key
// code the game does not map: an extended key that nothing takes, so a typed answer refuses it
// and a pause counts it as one key.
inline constexpr Key unknownKey = Key::extended(0);

// The key the game sees for what wget_wch delivered: a character (isKeyCode false) or a curses
// key code (KEY_...). Nothing for characters the PC has no code for and for a resize.
std::optional<Key> translateKey(bool isKeyCode, int value);

// Follows what comes after an Escape that did not make a key curses knows, one character at a
// time as long as more is already there: a control sequence (CSI: '[', parameters,
// intermediates, a final byte; with the three bytes of an old-style mouse report after "[M"),
// or SS3 ('O' and one byte). A whole sequence is one unknown key, never the characters it is
// made of.
class EscapeSequence {
  public:
    enum class Step {
        more,     // taken: the sequence goes on
        whole,    // taken: the sequence is complete
        outside,  // not part of a sequence: not taken
    };
    Step add(int character);
    // Only '[' or 'O' taken: with nothing behind it, that is Alt with the key, as typed.
    bool introducerOnly() const { return state_ == State::csiStart || state_ == State::ss3Start; }

  private:
    enum class State {
        start,
        csiStart,
        csiParameters,
        csiIntermediates,
        mouse,
        ss3Start,
        ss3,
        done
    };
    Step finish(bool complete);

    State state_ = State::start;
    int mouseBytes_ = 0;
};

// What the numeric keypad sends in application mode, which curses knows only where the terminal
// description happens to list it. Each string is given the key code `keypadKeyCode(index)`,
// which translateKey turns into the character the PC's keypad types (with Num Lock on).
struct KeypadSequence {
    const char* sequence;
    int character;
};
std::span<const KeypadSequence> keypadSequences();
int keypadKeyCode(std::size_t index);

// Alt with a key, which a terminal sends as Escape followed by the key: the PC's extended key
// for that combination, or nothing where the PC has none.
std::optional<Key> altKey(Key key);

// The curses colour number of a PC colour 0 to 7 (curses counts red before blue).
short cursesColour(int pcColour);

// How a terminal shows a PC colour pair.
enum class ColourDepth { none, eight, sixteen };

struct CellLook {
    short pair = 0;        // colour pair, 0 for a terminal without colour
    bool bold = false;     // bright foreground on an eight-colour terminal
    bool dim = false;      // dark grey on black, which eight colours cannot pair
    bool reverse = false;  // background lighter than foreground, without colour
    bool blank = false;    // the character cannot be seen: draw a blank instead
};

// The look of a cell with PC foreground 0 to 15 on background 0 to 7 (blinking is separate).
// Pair n is set up when the terminal starts, as foreground n / 8 on background n % 8 (foreground
// taken modulo 8 on an eight-colour terminal); pair 0, which curses keeps for the terminal's own
// colours, is never used.
CellLook cellLook(ColourDepth depth, int foreground, int background);

// The number of colour pairs cellLook uses for a depth (highest pair number + 1).
int pairsNeeded(ColourDepth depth);

// Whether PC colour a looks lighter than PC colour b.
bool lighter(int a, int b);

}  // namespace cap::terminal
