#include "platform/terminal/terminal.h"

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
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_update.h"
#include "platform/stop_request.h"
#include "platform/terminal/curses_mapping.h"
#include "platform/terminal/terminal_type.h"
// Last: curses defines names (OK, ERR) that must not meet the game's headers.
#include "platform/terminal/curses.h"

namespace cap {
namespace {

using terminal::CellLook;
using terminal::ColourDepth;

// Set by the signal handlers; each handler also writes a byte to the wake pipe, so a wait that
// is blocked in poll() returns at once, whenever the signal came.
volatile std::sig_atomic_t stopSignalNumber = 0;
volatile std::sig_atomic_t resizePending = 0;
// Counts the signals the handlers below have seen, the resume after a stop (SIGCONT) included:
// input that poll() reported may have been read by someone else meanwhile.
volatile std::sig_atomic_t signalsSeen = 0;
int wakeReadFd = -1;
int wakeWriteFd = -1;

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
    const int savedErrno = errno;
    termios settings{};
    if (::tcgetpgrp(STDOUT_FILENO) == ::getpgrp() && ::tcgetattr(STDOUT_FILENO, &settings) == 0 &&
        (settings.c_iflag & IXON) != 0) {
        termios flowing = settings;
        flowing.c_iflag &= ~static_cast<tcflag_t>(IXON);
        if (::tcsetattr(STDOUT_FILENO, TCSANOW, &flowing) == 0) {
            ::tcsetattr(STDOUT_FILENO, TCSANOW, &settings);
        }
    }
    errno = savedErrno;
}

extern "C" void onStopSignal(int signal) {
    signalsSeen = signalsSeen + 1;
    if (stopSignalNumber == 0) stopSignalNumber = signal;
    requestStop();
    resumeSuspendedOutput();
    wake();
}

extern "C" void onResizeSignal(int) {
    signalsSeen = signalsSeen + 1;
    resizePending = 1;
    wake();
}

// While the game was stopped (Ctrl+Z), the shell had the terminal and may have read what the
// game had been told was waiting.
extern "C" void onContinueSignal(int) {
    signalsSeen = signalsSeen + 1;
    wake();
}

// Keys still waiting when the terminal is given back would be typed at the shell's prompt.
// Only from the foreground: in the background the request would stop the program.
void discardPendingInput() {
    if (::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) ::tcflush(STDIN_FILENO, TCIFLUSH);
}

void drainWakePipe() {
    char buffer[64];
    while (::read(wakeReadFd, buffer, sizeof buffer) > 0) {
    }
}

// Signals that ask the program to end: the wait in progress gives up, the program unwinds and
// gives the terminal back, then ends by the same signal.
constexpr std::array<int, 7> stopSignals = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                            SIGUSR1, SIGUSR2, SIGALRM};

// Signals of a fault, after which nothing in the program can be trusted to unwind: the handler
// gives the terminal back itself, with what was prepared for it, and the signal then ends the
// program as it would have.
constexpr std::array<int, 6> faultSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS};
std::array<struct sigaction, faultSignals.size()> faultDispositions{};
std::array<bool, faultSignals.size()> faultHandled{};

// The bytes that take the terminal out of the game's modes (worked out while all is well) and
// the terminal's settings from before the game, for a handler that can only write and set.
std::array<char, 512> hastyRestoreBytes{};
std::size_t hastyRestoreLength = 0;
termios hastyRestoreModes{};
volatile std::sig_atomic_t hastyRestoreReady = 0;

void restoreTerminalInHaste() {
    if (!hastyRestoreReady) return;
    hastyRestoreReady = 0;
    resumeSuspendedOutput();
    std::size_t written = 0;
    while (written < hastyRestoreLength) {
        const ssize_t result = ::write(STDOUT_FILENO, hastyRestoreBytes.data() + written,
                                       hastyRestoreLength - written);
        if (result > 0) {
            written += static_cast<std::size_t>(result);
        } else if (result < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::tcsetattr(STDOUT_FILENO, TCSANOW, &hastyRestoreModes);
    discardPendingInput();
}

extern "C" void onFaultSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    restoreTerminalInHaste();
    // The disposition found at the start takes over: by default the signal ends the program; a
    // sanitiser reports the fault first.
    for (std::size_t i = 0; i < faultSignals.size(); ++i) {
        if (faultSignals[i] == signal) ::sigaction(signal, &faultDispositions[i], nullptr);
    }
    // A fault happens again when the handler returns to the faulting instruction; a signal that
    // a process sent is sent once more (it stays pending until the handler returns).
    if (info == nullptr || info->si_code <= 0) ::raise(signal);
    errno = savedErrno;
}

// Installs `action` for each of `signals`, keeping what was there to put back. A signal that the
// program was started with ignored stays ignored: whoever started it asked for that.
template <std::size_t count>
void takeSignals(const std::array<int, count>& signals, const struct sigaction& action,
                 std::array<struct sigaction, count>& previous, std::array<bool, count>& taken) {
    for (std::size_t i = 0; i < count; ++i) {
        taken[i] =
            ::sigaction(signals[i], nullptr, &previous[i]) == 0 &&
            ((previous[i].sa_flags & SA_SIGINFO) != 0 || previous[i].sa_handler != SIG_IGN) &&
            ::sigaction(signals[i], &action, nullptr) == 0;
    }
}

template <std::size_t count>
void giveBackSignals(const std::array<int, count>& signals,
                     const std::array<struct sigaction, count>& previous,
                     const std::array<bool, count>& taken) {
    for (std::size_t i = 0; i < count; ++i) {
        if (taken[i]) ::sigaction(signals[i], &previous[i], nullptr);
    }
}

// The control string of a terminal capability without its padding ("$<5>"), which only a
// slow terminal needs; empty when the terminal has none.
std::string capabilityText(const char* text) {
    std::string result;
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) return result;
    for (const char* at = text; *at != '\0'; ++at) {
        if (at[0] == '$' && at[1] == '<') {
            const char* close = std::strchr(at, '>');
            if (close != nullptr) {
                at = close;
                continue;
            }
        }
        result += *at;
    }
    return result;
}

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

    ShownScreen shown;
    bool shownValid = false;
    std::uint64_t shownVersion = 0;
    bool tooSmall = false;
    int cursorVisibility = -1;
    // Wakes that reported input with nothing to read and no signal between them.
    int emptyWakes = 0;
    // What the terminal's mouse report begins with, which curses gives as KEY_MOUSE.
    std::string mouseReportStart;

    std::array<struct sigaction, stopSignals.size()> oldStop{};
    std::array<bool, stopSignals.size()> stopHandled{};
    struct sigaction oldResize {};
    struct sigaction oldContinue {};

    void installHandlers();
    void release();
    void prepareHastyRestore();
    void applyResize();
    std::optional<Key> readAltKey();
    Key readMouseReport();
    bool readRestOfSequence(terminal::EscapeSequence& sequence);
    void waitForInput();
    void present();
    void drawTooSmall();
    void drawMargin(int top, int left, int border);
    void putCell(int y, int x, const Screen::Cell& cell);
    void setCursor(bool visible);
    wchar_t glyph(std::uint8_t code) const;
};

void Terminal::State::installHandlers() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    wakeReadFd = fds[0];
    wakeWriteFd = fds[1];
    stopSignalNumber = 0;
    resizePending = 0;
    signalsSeen = 0;

    // SA_RESTART keeps file and sound work free of spurious EINTR; poll() is woken all the same.
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = onStopSignal;
    takeSignals(stopSignals, action, oldStop, stopHandled);
    // Installed before curses starts, so curses leaves these signals to us.
    action.sa_handler = onResizeSignal;
    ::sigaction(SIGWINCH, &action, &oldResize);
    action.sa_handler = onContinueSignal;
    ::sigaction(SIGCONT, &action, &oldContinue);

    struct sigaction fault {};
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_SIGINFO;
    fault.sa_sigaction = onFaultSignal;
    takeSignals(faultSignals, fault, faultDispositions, faultHandled);
    handlersInstalled = true;
}

void Terminal::State::prepareHastyRestore() {
    hastyRestoreReady = 0;
    // CAN first: it ends a control sequence that the fault may have cut off half-written.
    std::string bytes = "\030";
    bytes += capabilityText(::tigetstr("sgr0"));
    const std::string move = capabilityText(::tigetstr("cup"));
    if (!move.empty()) bytes += capabilityText(::tiparm(move.c_str(), LINES - 1, 0));
    for (const char* name : {"cnorm", "rmkx", "rmcup"})
        bytes += capabilityText(::tigetstr(name));
    if (bytes.size() > hastyRestoreBytes.size()) return;
    std::copy(bytes.begin(), bytes.end(), hastyRestoreBytes.begin());
    hastyRestoreLength = bytes.size();
    hastyRestoreReady = 1;
}

void Terminal::State::release() {
    hastyRestoreReady = 0;
    if (active) {
        setCursor(true);
        ::endwin();
        discardPendingInput();
        active = false;
    }
    if (term) {
        ::delscreen(term);
        term = nullptr;
    }
    std::fflush(stdout);
    if (handlersInstalled) {
        giveBackSignals(stopSignals, oldStop, stopHandled);
        giveBackSignals(faultSignals, faultDispositions, faultHandled);
        ::sigaction(SIGWINCH, &oldResize, nullptr);
        ::sigaction(SIGCONT, &oldContinue, nullptr);
        handlersInstalled = false;
        ::close(wakeReadFd);
        ::close(wakeWriteFd);
        wakeReadFd = wakeWriteFd = -1;
    }
}

void Terminal::State::applyResize() {
    resizePending = 0;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        ::resize_term(size.ws_row, size.ws_col);
    }
    ::clearok(curscr, TRUE);
    shownValid = false;
    // The bottom row has moved.
    prepareHastyRestore();
}

wchar_t Terminal::State::glyph(std::uint8_t code) const {
    if (unicode) {
        const auto ch = static_cast<wchar_t>(cp437ToUnicode(code));
        if (::wcwidth(ch) == 1) return ch;
    }
    return static_cast<wchar_t>(static_cast<unsigned char>(cp437ToAscii(code)));
}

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

void Terminal::State::setCursor(bool visible) {
    const int wanted = visible ? 1 : 0;
    if (cursorVisibility == wanted) return;
    ::curs_set(wanted);
    cursorVisibility = wanted;
}

void Terminal::State::drawMargin(int top, int left, int border) {
    Screen::Cell blank;
    blank.ch = ' ';
    blank.foreground = 7;
    blank.background = static_cast<std::uint8_t>(border);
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
    for (std::string& line : wrapped)
        std::replace(line.begin(), line.end(), '~', ' ');

    const int height = static_cast<int>(wrapped.size());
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

void Terminal::State::present() {
    if (!active) return;
    if (resizePending) applyResize();
    const int lines = LINES;
    const int columns = COLS;
    if (lines < Screen::rows || columns < Screen::columns) {
        if (!tooSmall || !shownValid) {
            drawTooSmall();
            // Drawn for this size; a further resize clears shownValid through applyResize.
            shownValid = true;
        }
        return;
    }
    if (tooSmall) {
        tooSmall = false;
        shownValid = false;
    }

    const bool full = !shownValid;
    if (!full && screen.version() == shownVersion) return;

    const int top = (lines - Screen::rows) / 2;
    const int left = (columns - Screen::columns) / 2;
    const ScreenUpdate update = screenUpdate(shown, screen, full);
    if (update.margin) drawMargin(top, left, update.border);
    for (const CellChange& change : update.cells)
        putCell(top + change.row - 1, left + change.column - 1, change.cell);
    shown.apply(update);
    ::wmove(stdscr, top + screen.cursorRow() - 1, left + screen.cursorColumn() - 1);
    setCursor(screen.cursorShown());
    ::wnoutrefresh(stdscr);
    ::doupdate();
    shownVersion = screen.version();
    shownValid = true;
}

Terminal::Terminal(const Screen& screen) : state_(std::make_unique<State>(screen)) {
    State& s = *state_;
    // Only the character type follows the user's locale: numbers stay in the game's own format.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = ::nl_langinfo(CODESET);
    s.unicode = codeset && std::strcmp(codeset, "UTF-8") == 0;

    const char* name = std::getenv("TERM");
    if (const auto refusal = terminal::unusableTerminalType(name)) {
        throw std::runtime_error(*refusal);
    }
    if (::tcgetattr(STDOUT_FILENO, &hastyRestoreModes) != 0) {
        throw std::runtime_error(std::string("cannot read the terminal's settings: ") +
                                 std::strerror(errno));
    }
    s.installHandlers();
    // The window's real size, never LINES and COLUMNS from the environment, which may have been
    // set for another window: the game must ask for a bigger one when it does not fit.
    ::use_env(FALSE);
    ::use_tioctl(TRUE);
    s.term = ::newterm(nullptr, stdout, stdin);
    if (!s.term) {
        throw std::runtime_error(std::string("cannot drive the terminal type '") + name + "'");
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
    // The keypad in application mode, whatever the terminal description says of it: the keys
    // type what the PC's keypad types.
    const auto keypadKeys = terminal::keypadSequences();
    for (std::size_t i = 0; i < keypadKeys.size(); ++i) {
        ::define_key(keypadKeys[i].sequence, terminal::keypadKeyCode(i));
    }

    if (::has_colors() && ::start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= terminal::pairsNeeded(ColourDepth::sixteen)) {
            s.depth = ColourDepth::sixteen;
        } else if (COLORS >= 8 && COLOR_PAIRS >= terminal::pairsNeeded(ColourDepth::eight)) {
            s.depth = ColourDepth::eight;
        }
    }
    for (int pair = 1; pair < terminal::pairsNeeded(s.depth); ++pair) {
        const int foreground = pair / 8;
        const int background = pair % 8;
        const short foregroundColour =
            static_cast<short>(terminal::cursesColour(foreground) + (foreground >= 8 ? 8 : 0));
        ::init_pair(static_cast<short>(pair), foregroundColour, terminal::cursesColour(background));
    }
    s.mouseReportStart = capabilityText(::tigetstr("kmous"));
    s.setCursor(false);
    s.prepareHastyRestore();
}

Terminal::~Terminal() = default;

void Terminal::present() {
    state_->present();
}

Key Terminal::readKey() {
    State& s = *state_;
    if (!s.active) throw SessionEnded("the terminal has been given back");
    for (;;) {
        throwIfStopped();
        s.present();

        wint_t value = 0;
        const int status = ::wget_wch(stdscr, &value);
        if (status == ERR) {
            // Nothing waiting, or bytes that make no character, which curses has dropped.
            s.waitForInput();
            continue;
        }
        s.emptyWakes = 0;
        if (status == KEY_CODE_YES && value == KEY_RESIZE) {
            resizePending = 1;
            continue;
        }
        // Keys typed while the game cannot be seen would answer questions blind.
        if (s.tooSmall) continue;
        std::optional<Key> key =
            terminal::translateKey(status == KEY_CODE_YES, static_cast<int>(value));
        if (key == Key::character(keycode::escape)) key = s.readAltKey();
        if (status == KEY_CODE_YES && value == KEY_MOUSE) key = s.readMouseReport();
        if (key) return *key;
    }
}

// Escape with another key already behind it is Alt with that key, as the terminal sends it;
// Escape alone stays Escape. An escape sequence that curses does not know and that has arrived
// whole is one unknown key, whatever characters it is made of. Nothing when the PC has no key
// for the combination.
std::optional<Key> Terminal::State::readAltKey() {
    wint_t value = 0;
    const int status = ::wget_wch(stdscr, &value);
    if (status == ERR) return Key::character(keycode::escape);
    const bool isKeyCode = status == KEY_CODE_YES;
    if (isKeyCode && value == KEY_RESIZE) {
        resizePending = 1;
        return Key::character(keycode::escape);
    }
    terminal::EscapeSequence sequence;
    if (isKeyCode ||
        sequence.add(static_cast<int>(value)) == terminal::EscapeSequence::Step::outside) {
        const auto key = terminal::translateKey(isKeyCode, static_cast<int>(value));
        if (!key || *key == terminal::unknownKey) return key;
        return terminal::altKey(*key);
    }
    if (readRestOfSequence(sequence)) return terminal::unknownKey;
    if (sequence.introducerOnly()) {
        return terminal::altKey(Key::character(static_cast<int>(value)));
    }
    return terminal::unknownKey;
}

// Curses knows the start of the terminal's mouse report as a key of its own, but leaves the
// rest of the report behind it: that rest belongs to the one key.
Key Terminal::State::readMouseReport() {
    if (mouseReportStart.empty()) return terminal::unknownKey;
    terminal::EscapeSequence sequence;
    for (std::size_t i = 1; i < mouseReportStart.size(); ++i)
        sequence.add(static_cast<unsigned char>(mouseReportStart[i]));
    readRestOfSequence(sequence);
    return terminal::unknownKey;
}

// Takes what has already arrived of an escape sequence, without waiting for more. True when it
// came whole; something that cannot belong to it is left to come next, as a key of its own.
bool Terminal::State::readRestOfSequence(terminal::EscapeSequence& sequence) {
    using Step = terminal::EscapeSequence::Step;
    for (;;) {
        wint_t value = 0;
        const int status = ::wget_wch(stdscr, &value);
        if (status == ERR) return false;
        if (status == KEY_CODE_YES) {
            if (value == KEY_RESIZE) {
                resizePending = 1;
            } else {
                ::ungetch(static_cast<int>(value));
            }
            return false;
        }
        const Step step = sequence.add(static_cast<int>(value));
        if (step == Step::whole) return true;
        if (step == Step::outside) {
            ::unget_wch(static_cast<wchar_t>(value));
            return false;
        }
    }
}

// Sleeps until there is input, a resize or a signal. Throws SessionEnded at the real end of
// input: a hang-up, an error, or a terminal that keeps reporting input it never gives (end of
// file). Input reported but gone after a stop or another signal is no end: the shell may have
// read it while the game was stopped, so the wait starts again.
void Terminal::State::waitForInput() {
    std::array<pollfd, 2> fds{};
    fds[0] = {STDIN_FILENO, POLLIN, 0};
    fds[1] = {wakeReadFd, POLLIN, 0};
    const std::sig_atomic_t signalsBefore = signalsSeen;
    const int ready = ::poll(fds.data(), fds.size(), -1);
    if (ready < 0) {
        if (errno == EINTR) return;
        throw SessionEnded(std::string("cannot wait for the keyboard: ") + std::strerror(errno));
    }
    if (fds[1].revents != 0) {
        drainWakePipe();
        return;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        throw SessionEnded("the terminal has gone away");
    }
    if (!(fds[0].revents & POLLIN)) return;
    int waiting = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0) {
        throw SessionEnded("the keyboard input has ended");
    }
    if (waiting > 0 || signalsSeen != signalsBefore) {
        emptyWakes = 0;
        return;
    }
    // Another reader of the terminal may have taken the input once; a terminal that reports
    // input again and again without any is at its end.
    if (++emptyWakes > 1) throw SessionEnded("the keyboard input has ended");
}

void Terminal::dropTypedAhead() {
    State& s = *state_;
    if (!s.active) return;
    s.present();
    // The keys curses holds already and those the terminal still has.
    ::flushinp();
}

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
        const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        pollfd wakeFd{wakeReadFd, POLLIN, 0};
        if (::poll(&wakeFd, 1, static_cast<int>(milliseconds)) > 0) drainWakePipe();
    }
}

void Terminal::ringBell() {
    if (state_->active) ::beep();
}

void Terminal::throwIfStopped() const {
    if (stopSignalNumber != 0) throw SessionEnded("stopped by a signal");
}

int Terminal::stopSignal() const {
    return stopSignalNumber;
}

void Terminal::restore() {
    state_->release();
}

}  // namespace cap
