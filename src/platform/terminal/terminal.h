#pragma once

#include <memory>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace cap {

// The real terminal: presents the in-memory PC screen through curses and reads the keyboard.
// The screen is sent only when the game waits (for a key, a pause or a sound), so what the player
// sees is always complete and only changed cells travel. A larger terminal shows the 80 x 25
// screen centred in the border colour; a smaller one shows a request for a bigger window until
// it is enlarged, and keys typed meanwhile are dropped.
//
// SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM make the next (or the current)
// wait throw SessionEnded, so the program unwinds and restores the terminal; stopSignal() then
// tells which signal it was. After SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGSYS nothing
// can unwind: a handler gives the terminal back as well as it can and the signal goes on to end
// the program. Signals ignored when the program started stay ignored.
class Terminal : public Keyboard {
  public:
    // Takes over the terminal on standard input and output. Throws std::runtime_error when it
    // cannot show the game (TERM unset, unknown, or a type without cursor addressing).
    explicit Terminal(const Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Presents the screen, then blocks until a key arrives. Input that makes no key is dropped;
    // only the end of the input (a hang-up, an error, the end of file) throws SessionEnded.
    Key readKey() override;

    // Presents the screen, then drops the keys still waiting: they were typed before it showed.
    void dropTypedAhead() override;

    // Sends whatever changed on the screen since the last time.
    void present();

    // Presents the screen, then waits; a stop signal cuts the wait short.
    void pause(double seconds);

    // The terminal bell, sent at once.
    void ringBell();

    // Throws SessionEnded if a stop signal has arrived.
    void throwIfStopped() const;

    // The signal that asked the program to stop, 0 if none.
    int stopSignal() const;

    // Gives the terminal back in the state it was found in. Safe to call more than once.
    void restore();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace cap
