#include "platform/terminal/terminal_type.h"

#include <unistd.h>

// The terminal description routines. Kept to this file: term.h defines a macro for every
// capability name (lines, columns, bell ...).
#include "platform/terminal/curses.h"
#if __has_include(<ncursesw/term.h>)
#include <ncursesw/term.h>
#else
#include <term.h>
#endif

namespace cap::terminal {

std::optional<std::string> unusableTerminalType(const char* name) {
    if (name == nullptr || *name == '\0') {
        return std::string("TERM is ") + (name == nullptr ? "not set" : "empty") +
               ", so the type of this terminal is unknown; set it (for instance "
               "TERM=xterm-256color)";
    }
    const std::string quoted = std::string("'") + name + "'";
    int error = 0;
    if (::setupterm(name, STDOUT_FILENO, &error) != OK) {
        if (error == 1) {
            return "the terminal type " + quoted +
                   " is a printing terminal: it cannot move the cursor to redraw the screen";
        }
        return "the terminal type " + quoted + " is unknown: there is no description of it";
    }
    // The game draws every screen by placing text at a row and a column.
    const char* addressing = ::tigetstr("cup");
    const bool canAddress = addressing != nullptr && addressing != reinterpret_cast<char*>(-1);
    ::del_curterm(cur_term);
    if (!canAddress) {
        return "the terminal type " + quoted +
               " has no cursor addressing: it cannot move the cursor to a row and column";
    }
    return std::nullopt;
}

}  // namespace cap::terminal
