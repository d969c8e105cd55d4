#pragma once

#include <functional>
#include <vector>

#include "kernel/game.h"
#include "platform/screen.h"
#include "support/scripted_services.h"
#include "support/test_game.h"

namespace cap::test {

// Scripted keys that also keep a copy of the screen as the player sees it at every key wait,
// and can run a check (or a rival game) at that moment.
class WatchingKeyboard : public Keyboard {
  public:
    explicit WatchingKeyboard(const Screen& screen) : screen_(screen) {}
    Key readKey() override {
        seen.push_back(screen_);
        if (onWait) onWait(seen.size());
        return keys.readKey();
    }

    ScriptedKeyboard keys;
    std::vector<Screen> seen;
    std::function<void(std::size_t)> onWait;

  private:
    const Screen& screen_;
};

// A clock whose pauses record the screen shown during them.
class WatchingClock : public FixedClock {
  public:
    explicit WatchingClock(const Screen& screen) : screen_(screen) {}
    void pause(double seconds) override {
        FixedClock::pause(seconds);
        seen.push_back(screen_);
    }
    std::vector<Screen> seen;

  private:
    const Screen& screen_;
};

// A recording speaker that keeps a copy of the screen as it stands at every tone: what the
// player sees while the tone sounds.
class WatchingSpeaker : public ScriptedSpeaker {
  public:
    explicit WatchingSpeaker(const Screen& screen) : screen_(screen) {}
    void tone(double frequency, double ticks) override {
        seen.push_back(screen_);
        ScriptedSpeaker::tone(frequency, ticks);
    }
    std::vector<Screen> seen;

  private:
    const Screen& screen_;
};

// A game whose key waits and pauses are watched, on either monitor.
struct WatchedWaits {
    TestGame t;
    WatchingKeyboard keys{t.screen};
    WatchingClock clock{t.screen};
    Game game{t.screen, keys, t.speaker, clock, t.random};

    explicit WatchedWaits(bool colour) {
        t.useColour(colour);
        game.state.colorMonitor = colour;
    }
};

}  // namespace cap::test
