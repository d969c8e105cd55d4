#pragma once

#include <cmath>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "kernel/game.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/speaker.h"

namespace cap::autoplay {

// What the game is waiting for, told from the screen (the shared list of screens,
// support/screens.h): the typed answers by their prompt and the cursor in their field, everything
// else is a key pause.
enum class Prompt {
    AnyKey,
    MonitorType,
    MenuChoice,
    SellAnswer,
    PageAnswer,
    ItemNumber,
    WagerAnswer,
    Initials,
};
Prompt promptOnScreen(const Screen& screen);

// Whether the text stands on the screen at the row and column (both from 1).
bool shows(const Screen& screen, int row, int column, std::string_view text);

// The final summary, at the initials or at its key pause.
bool showsFinalSummary(const Screen& screen);

// A player that answers every question the game asks, so that whole games run unattended. It
// reads the screen (and, for the year menu, the offers and the cash) at each look at the
// keyboard and types a whole answer at once. It stops the game, by ending the session, when the
// stop condition holds at a look or after `keyLimit` keys.
class AutoPlayer : public Keyboard {
  public:
    // Chooses the year-menu item, 1 to 5, from the state of the game.
    using MenuPolicy = std::function<int(const Game&)>;
    using StopCondition = std::function<bool(const Game&)>;

    explicit AutoPlayer(MenuPolicy menu, std::size_t keyLimit = 1000000);

    // Call once the game exists: the player looks at it at every key.
    void attach(const Game& game) { game_ = &game; }
    void stopWhen(StopCondition stop) { stop_ = std::move(stop); }

    Key readKey() override;

    std::size_t keysRead() const { return keysRead_; }
    // The most holdings the portfolio held at any look.
    int mostHoldings() const { return mostHoldings_; }

  private:
    std::string answer(Prompt prompt) const;

    MenuPolicy menu_;
    StopCondition stop_;
    std::size_t keyLimit_;
    const Game* game_ = nullptr;
    std::deque<char> pending_;
    std::size_t keysRead_ = 0;
    int mostHoldings_ = 0;
};

// Menu policies. `buyEverything` buys each of the year's offers that the cash covers, then
// advances; `justAdvance` never buys.
int buyEverything(const Game& game);
int justAdvance(const Game& game);

// Services that cost nothing: no sound, a clock that stands at noon and never waits.
class SilentSpeaker : public Speaker {
  public:
    void tone(double, double) override {}
    void playMusic(std::string_view) override {}
    void beep() override {}
};

class StillClock : public Clock {
  public:
    double secondsSinceMidnight() override { return 43200.0; }
    void pause(double) override {}
};

// Draws from another generator raised to a power: every value in [0, 1) can still come, but
// low ones come far more often. Low draws make the cheapest offers (a small building at its
// market value with a 5 % down payment), so that every year's three offers can be bought and a
// game fills its portfolio. (Scaling the draws down instead would starve the draws that the
// game repeats until they come out high enough.)
class SkewedRandom : public Random {
  public:
    SkewedRandom(Random& source, double power) : source_(source), power_(power) {}
    double uniform() override { return std::pow(source_.uniform(), power_); }
    void reseedFromClock() override { source_.reseedFromClock(); }

  private:
    Random& source_;
    double power_;
};

}  // namespace cap::autoplay
