/*
 * Shows a fixed-size Screen centred in a curses terminal and reads the player's keys from it.
 * Terminal passes each call to a private State, which owns the curses screen, the signal handlers
 * and a copy of the cells last drawn, so present() redraws only cells that differ from that copy
 * and skips the work when the screen's version has not moved. Signal handlers only set flags and
 * write a byte to a pipe; readKey() and pause() wait in poll() on that pipe and act on the flags
 * on their own thread. While the window is smaller than the screen, a notice replaces the game and
 * typed keys are dropped; restore() or destruction gives the terminal back.
 */
#include "console/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/stop_request.h"
#include "console/terminal/curses_mapping.h"
// Last: curses defines names (OK, ERR) that must not meet the game's headers.
#include "console/terminal/curses.h"

namespace cap {
namespace {

using terminal::CellLook;
using terminal::ColourDepth;

// Set by the signal handlers; each handler also writes a byte to the wake pipe, so a wait that
// is blocked in poll() returns at once, whenever the signal came.
volatile std::sig_atomic_t stopSignalNumber = 0;
// Set by the SIGWINCH handler, and by readKey() when curses reports KEY_RESIZE; present() clears
// it through applyResize().
volatile std::sig_atomic_t resizePending = 0;
// -1 while no pipe exists, so wake() writes nothing before installHandlers() or after release().
int wakeReadFd = -1;
int wakeWriteFd = -1;

// errno is saved and put back because this runs inside signal handlers, and the interrupted code
// may be about to read errno. On a full non-blocking pipe the write fails, which loses nothing,
// since a byte is already waiting.
void wake() {
    const int savedErrno = errno;
    if (wakeWriteFd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeWriteFd, &byte, 1);
    }
    errno = savedErrno;
}

// Output suspended with Ctrl+S would hold the program in its next write for good, unable to
// give the terminal back and end. Turning the stop character off and on again resumes the output
// and leaves the settings as they were. (The interrupt key resumes output by itself.) Only from
// the foreground, where changing the settings cannot stop the program.
void resumeSuspendedOutput() {
    // Runs inside the stop handler, so errno is kept for the interrupted code, as in wake().
    const int savedErrno = errno;
    termios settings{};
    // The process-group test keeps a background process from calling tcsetattr, which would stop
    // it; without IXON the output cannot have been suspended, so nothing is changed.
    if (::tcgetpgrp(STDOUT_FILENO) == ::getpgrp() && ::tcgetattr(STDOUT_FILENO, &settings) == 0 &&
        (settings.c_iflag & IXON) != 0) {
        termios flowing = settings;
        flowing.c_iflag &= ~static_cast<tcflag_t>(IXON);
        // The old settings are put back only if the first change took effect.
        if (::tcsetattr(STDOUT_FILENO, TCSANOW, &flowing) == 0) {
            ::tcsetattr(STDOUT_FILENO, TCSANOW, &settings);
        }
    }
    errno = savedErrno;
}

// Only the first signal's number is kept, so stopSignal() reports the signal that started the stop
// even if more follow.
extern "C" void onStopSignal(int signal) {
    if (stopSignalNumber == 0) stopSignalNumber = signal;
    requestStop();
    resumeSuspendedOutput();
    wake();
}

extern "C" void onResizeSignal(int) {
    resizePending = 1;
    wake();
}

// The pipe is non-blocking, so this reads until read() returns 0 or fails with nothing left; one
// call clears the bytes of any number of signals.
void drainWakePipe() {
    char buffer[64];
    while (::read(wakeReadFd, buffer, sizeof buffer) > 0) {
    }
}

// The order matters: oldStop[i] holds the old action of stopSignals[i], and release() restores
// them by the same index.
constexpr std::array<int, 3> stopSignals = {SIGINT, SIGTERM, SIGHUP};

// A key that is not seen within a few wakes of a readable input is the end of input: a
// terminal at end of file stays readable and yields nothing.
constexpr int emptyReadsBeforeClosed = 3;

}  // namespace

struct Terminal::State {
    explicit State(const Screen& screenIn) : screen(screenIn) {}
    ~State() { release(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const Screen& screen;
    SCREEN* term = nullptr;
    bool active = false;
    bool handlersInstalled = false;
    bool unicode = false;
    ColourDepth depth = ColourDepth::none;

    // One cell per screen position, at index (row - 1) * columns + (column - 1), holding what the
    // terminal last showed there.
    std::array<Screen::Cell, Screen::rows * Screen::columns> shown{};
    // False forces the next present() to redraw every cell and the margin.
    bool shownValid = false;
    // -1 matches no border colour, so the first full present() draws the margin.
    int shownBorder = -1;
    std::uint64_t shownVersion = 0;
    bool tooSmall = false;
    // -1 means unknown, so the first setCursor() always calls curs_set().
    int cursorVisibility = -1;

    std::array<struct sigaction, 3> oldStop{};
    struct sigaction oldResize {};

    void installHandlers();
    void release();
    void applyResize();
    void present();
    void drawTooSmall();
    void drawMargin(int top, int left);
    void putCell(int y, int x, const Screen::Cell& cell);
    void setCursor(bool visible);
    wchar_t glyph(std::uint8_t code) const;
};

void Terminal::State::installHandlers() {
    int fds[2];
    // Non-blocking so neither the handler's write nor drainWakePipe() can block; close-on-exec
    // keeps the pipe out of any program this process starts.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    wakeReadFd = fds[0];
    wakeWriteFd = fds[1];
    // Cleared in case an earlier Terminal left a stop or resize behind.
    stopSignalNumber = 0;
    resizePending = 0;

    // SA_RESTART keeps file and sound work free of spurious EINTR; poll() is woken all the same.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onStopSignal;
    for (std::size_t i = 0; i < stopSignals.size(); ++i) {
        ::sigaction(stopSignals[i], &action, &oldStop[i]);
    }
    // Installed before curses starts, so curses leaves these signals to us.
    action.sa_handler = onResizeSignal;
    ::sigaction(SIGWINCH, &action, &oldResize);
    handlersInstalled = true;
}

// Every step is guarded and clears its flag, so a restore() followed by the destructor does little
// more than flush on the second run. The cursor is shown before endwin() so the terminal is not
// handed back with it hidden. The handlers are restored before the pipe is closed, so no handler
// can write to a closed descriptor.
void Terminal::State::release() {
    if (active) {
        setCursor(true);
        ::endwin();
        active = false;
    }
    if (term) {
        ::delscreen(term);
        term = nullptr;
    }
    std::fflush(stdout);
    if (handlersInstalled) {
        for (std::size_t i = 0; i < stopSignals.size(); ++i) {
            ::sigaction(stopSignals[i], &oldStop[i], nullptr);
        }
        ::sigaction(SIGWINCH, &oldResize, nullptr);
        handlersInstalled = false;
        ::close(wakeReadFd);
        ::close(wakeWriteFd);
        wakeReadFd = wakeWriteFd = -1;
    }
}

// The size is read from the terminal itself and handed to curses; a failed ioctl or a zero size
// leaves curses with the size it had. clearok() makes curses repaint the whole terminal, and
// clearing shownValid makes present() send every cell again.
void Terminal::State::applyResize() {
    resizePending = 0;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        ::resize_term(size.ws_row, size.ws_col);
    }
    ::clearok(curscr, TRUE);
    shownValid = false;
}

wchar_t Terminal::State::glyph(std::uint8_t code) const {
    if (unicode) {
        const auto ch = static_cast<wchar_t>(cp437ToUnicode(code));
        if (::wcwidth(ch) == 1) return ch;
    }
    return static_cast<wchar_t>(static_cast<unsigned char>(cp437ToAscii(code)));
}

// cellLook() turns the two colours into attributes and a colour pair for the terminal's depth; a
// cell it marks blank is drawn as a space, whatever its character.
void Terminal::State::putCell(int y, int x, const Screen::Cell& cell) {
    const CellLook look = terminal::cellLook(depth, cell.foreground, cell.background);
    attr_t attributes = A_NORMAL;
    if (look.bold) attributes |= A_BOLD;
    if (look.dim) attributes |= A_DIM;
    if (look.reverse) attributes |= A_REVERSE;
    if (cell.blink) attributes |= A_BLINK;
    const wchar_t text[2] = {look.blank ? L' ' : glyph(cell.ch), L'\0'};
    cchar_t character{};
    ::setcchar(&character, text, attributes, look.pair, nullptr);
    // The bottom-right cell of the terminal reports an error (the cursor cannot move on) even
    // though the character is placed.
    ::mvwadd_wch(stdscr, y, x, &character);
}

// curs_set() is called only when the visibility changes.
void Terminal::State::setCursor(bool visible) {
    const int wanted = visible ? 1 : 0;
    if (cursorVisibility == wanted) return;
    ::curs_set(wanted);
    cursorVisibility = wanted;
}

// Fills every terminal cell outside the centred screen area with the border colour. On a row that
// holds the screen, x jumps to the area's last column and the loop's increment steps past it: with
// 100 columns and left 10, columns 10 to 89 are skipped.
void Terminal::State::drawMargin(int top, int left) {
    Screen::Cell blank;
    blank.ch = ' ';
    blank.foreground = 7;
    blank.background = static_cast<std::uint8_t>(screen.border());
    const int lines = LINES;
    const int columns = COLS;
    for (int y = 0; y < lines; ++y) {
        const bool screenRow = y >= top && y < top + Screen::rows;
        for (int x = 0; x < columns; ++x) {
            if (screenRow && x >= left && x < left + Screen::columns) {
                x = left + Screen::columns - 1;
                continue;
            }
            putCell(y, x, blank);
        }
    }
}

void Terminal::State::drawTooSmall() {
    Screen::Cell plain;
    plain.foreground = 7;
    plain.background = 0;
    const int lines = LINES;
    const int columns = COLS;
    for (int y = 0; y < lines; ++y) {
        for (int x = 0; x < columns; ++x)
            putCell(y, x, plain);
    }

    // Three sentences, each wrapped to the width there is; '~' keeps "80 x 25" on one line.
    const std::array<std::string, 3> sentences = {
        "Please make this window at least " + std::to_string(Screen::columns) + "~x~" +
            std::to_string(Screen::rows) + " characters.",
        "It is now " + std::to_string(columns) + "~x~" + std::to_string(lines) + ".",
        "The game goes on where it was once the window is big enough.",
    };
    // Two columns are kept free, and the width never falls below 1, even in a window one column
    // wide.
    const std::size_t width = static_cast<std::size_t>(std::max(columns - 2, 1));
    std::vector<std::string> wrapped;
    for (const std::string& sentence : sentences) {
        std::string line;
        std::size_t start = 0;
        while (start < sentence.size()) {
            std::size_t end = sentence.find(' ', start);
            if (end == std::string::npos) end = sentence.size();
            std::string word = sentence.substr(start, end - start);
            start = end + 1;
            // A word that does not fit after the line's current text starts a new line; a word
            // longer than the width is then cut into width-long pieces. Example at width 8:
            // "characters." gives "characte" and leaves "rs." to start the next line.
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                wrapped.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
            while (line.size() > width) {
                wrapped.push_back(line.substr(0, width));
                line.erase(0, width);
            }
        }
        if (!line.empty()) wrapped.push_back(line);
    }
    // The '~' marks are turned into spaces only after wrapping, so "80~x~25" is measured and kept
    // as one word.
    for (std::string& line : wrapped)
        std::replace(line.begin(), line.end(), '~', ' ');

    const int height = static_cast<int>(wrapped.size());
    // The notice is centred vertically; with more wrapped lines than terminal rows it starts at
    // row 0 and the lines past the bottom are not drawn.
    const int first = std::max((lines - height) / 2, 0);
    for (int i = 0; i < height && first + i < lines; ++i) {
        const int x = std::max(
            (columns - static_cast<int>(wrapped[static_cast<std::size_t>(i)].size())) / 2, 0);
        int column = x;
        for (const char ch : wrapped[static_cast<std::size_t>(i)]) {
            if (column >= columns) break;
            Screen::Cell cell = plain;
            cell.ch = static_cast<std::uint8_t>(ch);
            putCell(first + i, column++, cell);
        }
    }
    setCursor(false);
    ::wnoutrefresh(stdscr);
    ::doupdate();
    tooSmall = true;
}

// Checks the size first: a window smaller than the screen gets the notice instead of the game.
void Terminal::State::present() {
    if (!active) return;
    if (resizePending) applyResize();
    const int lines = LINES;
    const int columns = COLS;
    if (lines < Screen::rows || columns < Screen::columns) {
        // The notice is drawn again only on entering the small state or after a resize has cleared
        // shownValid.
        if (!tooSmall || !shownValid) {
            drawTooSmall();
            // Drawn for this size; a further resize clears shownValid through applyResize.
            shownValid = true;
        }
        return;
    }
    // Leaving the small state forces a full redraw, since the notice has overwritten everything.
    if (tooSmall) {
        tooSmall = false;
        shownValid = false;
    }

    const bool full = !shownValid;
    // Nothing has changed since the last present(), so the terminal is left alone.
    if (!full && screen.version() == shownVersion) return;

    // Centring: in a 30-line, 100-column terminal the 25 by 80 screen starts at top 2, left 10.
    const int top = (lines - Screen::rows) / 2;
    const int left = (columns - Screen::columns) / 2;
    if (full || screen.border() != shownBorder) {
        drawMargin(top, left);
        shownBorder = screen.border();
    }
    // Screen rows and columns count from 1, terminal positions from 0, hence the -1 in each
    // position.
    for (int row = 1; row <= Screen::rows; ++row) {
        for (int column = 1; column <= Screen::columns; ++column) {
            const Screen::Cell& cell = screen.cell(row, column);
            Screen::Cell& last =
                shown[static_cast<std::size_t>((row - 1) * Screen::columns + (column - 1))];
            if (full || !(cell == last)) {
                putCell(top + row - 1, left + column - 1, cell);
                last = cell;
            }
        }
    }
    ::wmove(stdscr, top + screen.cursorRow() - 1, left + screen.cursorColumn() - 1);
    setCursor(screen.cursorShown());
    ::wnoutrefresh(stdscr);
    ::doupdate();
    shownVersion = screen.version();
    shownValid = true;
}

// If the constructor throws, State is still destroyed, and release() gives back the handlers and
// the pipe.
Terminal::Terminal(const Screen& screen) : state_(std::make_unique<State>(screen)) {
    State& s = *state_;
    // Only the character type follows the user's locale: numbers stay in the game's own format.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = ::nl_langinfo(CODESET);
    // Unicode glyphs are used only when the codeset is exactly "UTF-8".
    s.unicode = codeset && std::strcmp(codeset, "UTF-8") == 0;

    s.installHandlers();
    s.term = ::newterm(nullptr, stdout, stdin);
    if (!s.term) {
        const char* name = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot drive the terminal type '") +
                                 (name ? name : "") + "'");
    }
    ::set_term(s.term);
    s.active = true;
    ::cbreak();
    ::noecho();
    ::nonl();
    ::intrflush(stdscr, FALSE);
    ::keypad(stdscr, TRUE);
    // Keys are read only after poll() says there is input, so reads never block.
    ::nodelay(stdscr, TRUE);
    // Escape on its own must not wait for a sequence that never comes.
    ::set_escdelay(25);

    // Sixteen colours need 16 terminal colours and enough pairs; failing that, eight colours;
    // otherwise the depth stays none.
    if (::has_colors() && ::start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= terminal::pairsNeeded(ColourDepth::sixteen)) {
            s.depth = ColourDepth::sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= terminal::pairsNeeded(ColourDepth::eight)) {
            s.depth = ColourDepth::eight;
        }
    }
    // A pair's number is foreground * 8 + background: pair 17 is foreground 2 on background 1. A
    // foreground of 8 or more is the bright variant, taken as the same curses colour plus 8. Pair
    // 0 is left alone, as curses keeps it for the default colours.
    for (int pair = 1; pair < terminal::pairsNeeded(s.depth); ++pair) {
        const int foreground = pair / 8;
        const int background = pair % 8;
        const short foregroundColour =
            static_cast<short>(terminal::cursesColour(foreground) + (foreground >= 8 ? 8 : 0));
        ::init_pair(static_cast<short>(pair), foregroundColour, terminal::cursesColour(background));
    }
    s.setCursor(false);
}

Terminal::~Terminal() = default;

void Terminal::present() {
    state_->present();
}

// Each turn checks for a stop, brings the terminal up to date, then takes a key if one is waiting;
// ERR means none is.
Key Terminal::readKey() {
    State& s = *state_;
    if (!s.active) throw InputClosed("the terminal has been given back");
    int emptyReads = 0;
    for (;;) {
        throwIfStopped();
        s.present();

        wint_t value = 0;
        const int status = ::wget_wch(stdscr, &value);
        if (status != ERR) {
            emptyReads = 0;
            // A resize seen by curses is handled by the present() at the top of the next turn.
            if (status == KEY_CODE_YES && value == KEY_RESIZE) {
                resizePending = 1;
                continue;
            }
            // Keys typed while the game cannot be seen would answer questions blind.
            if (s.tooSmall) continue;
            if (const auto key =
                    terminal::translateKey(status == KEY_CODE_YES, static_cast<int>(value))) {
                return *key;
            }
            // Keys translateKey() has no meaning for are dropped without a beep.
            continue;
        }

        // Nothing waiting: sleep until input, a resize or a stop signal.
        std::array<pollfd, 2> fds{};
        fds[0] = {STDIN_FILENO, POLLIN, 0};
        fds[1] = {wakeReadFd, POLLIN, 0};
        // No timeout: only input, a hang-up or a byte on the wake pipe ends the wait.
        const int ready = ::poll(fds.data(), fds.size(), -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            throw InputClosed(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
        }
        // The wake pipe is served first; the next turn acts on the stop or resize it announced.
        if (fds[1].revents != 0) {
            drainWakePipe();
            continue;
        }
        // A hang-up, error or invalid descriptor on stdin ends the game's input for good.
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            throw InputClosed("the terminal has gone away");
        }
        if ((fds[0].revents & POLLIN) && ++emptyReads >= emptyReadsBeforeClosed) {
            throw InputClosed("the keyboard input has ended");
        }
    }
}

// Waits the given time while still honouring stops and resizes; a negative time counts as zero, so
// the call only presents and returns. Example: 0.5 seconds may take several polls if signals
// arrive, each polling only for the time left.
void Terminal::pause(double seconds) {
    State& s = *state_;
    s.present();
    using std::chrono::steady_clock;
    const auto deadline =
        steady_clock::now() + std::chrono::duration_cast<steady_clock::duration>(
                                  std::chrono::duration<double>(std::max(seconds, 0.0)));
    for (;;) {
        throwIfStopped();
        if (resizePending) s.present();
        const auto left = deadline - steady_clock::now();
        if (left <= steady_clock::duration::zero()) return;
        // Rounding up keeps a remainder under a millisecond from becoming a zero timeout, which
        // would make the loop spin until the deadline.
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd wakeFd{wakeReadFd, POLLIN, 0};
        if (::poll(&wakeFd, 1, static_cast<int>(milliseconds)) > 0) drainWakePipe();
    }
}

// Does nothing once the terminal has been given back.
void Terminal::ringBell() {
    if (state_->active) ::beep();
}

// Throws InputClosed as soon as any stop signal has arrived.
void Terminal::throwIfStopped() const {
    if (stopSignalNumber != 0) throw InputClosed("stopped by a signal");
}

int Terminal::stopSignal() const {
    return stopSignalNumber;
}

// Gives the terminal back; readKey() throws InputClosed from then on.
void Terminal::restore() {
    state_->release();
}

}  // namespace cap
