#pragma once

#include <string_view>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal/terminal.h"

namespace cap {

// The game's screen reaches the terminal only when the game waits. A pause and a sound are waits
// too, so these wrappers present the screen before them: the player sees the alarm that blinks,
// the text that goes with a tune.

class PresentingClock : public Clock {
  public:
    PresentingClock(Clock& inner, Terminal& terminal) : inner_(inner), terminal_(terminal) {}
    double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }
    // Presents the screen, then waits on the terminal, which a stop signal interrupts.
    void pause(double seconds) override { terminal_.pause(seconds); }

  private:
    Clock& inner_;
    Terminal& terminal_;
};

class PresentingSpeaker : public Speaker {
  public:
    PresentingSpeaker(Speaker& inner, Terminal& terminal) : inner_(inner), terminal_(terminal) {}
    void tone(double frequency, double ticks) override;
    void playNotes(std::span<const Note> notes) override;
    void playMusic(std::string_view music) override;
    void beep() override { inner_.beep(); }

  private:
    Speaker& inner_;
    Terminal& terminal_;
};

}  // namespace cap
