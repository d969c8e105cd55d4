#pragma once

#include <stdexcept>

namespace cap {

// One key press as the PC keyboard reports it: a character code, or code 0 followed by the
// scan code of a function or cursor key (which counts as one key).
struct Key {
    int code = 0;
    int scan = 0;

    static constexpr Key character(int code) { return Key{code, 0}; }
    static constexpr Key extended(int scan) { return Key{0, scan}; }
    constexpr bool isExtended() const { return code == 0; }
    constexpr bool operator==(const Key&) const = default;
};

namespace keycode {
inline constexpr int backspace = 8, tab = 9, enter = 13, escape = 27;
}  // namespace keycode

// PC scan codes of the extended keys.
namespace scancode {
inline constexpr int f1 = 59, f10 = 68, home = 71, up = 72, pageUp = 73, left = 75, right = 77,
                     end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
}  // namespace scancode

// Thrown by a key wait or a pause when the player's session is over: no key can ever come again
// (the terminal went away, the input ended, a script ran out) or the player asked the program to
// stop (a stop signal). The game cannot go on; it unwinds to the top of the program, which ends
// normally. Which of the two it was, the keyboard that threw can tell (Terminal::stopSignal).
class SessionEnded : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Blocks until a key arrives. Throws SessionEnded when the session is over.
    virtual Key readKey() = 0;
    // Blocks until a key is pressed anew: the repeats of a key held down do not count, where the
    // keyboard can tell them apart. A held key must not run through screens unseen.
    virtual Key readPress() { return readKey(); }
    // Shows what has been drawn and forgets the keys typed before it, where the keyboard can
    // tell them apart: for a question whose answer must not be typed before it is seen.
    virtual void dropTypedAhead() {}
};

}  // namespace cap
