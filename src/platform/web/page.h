#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/commentary.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_update.h"

namespace cap::web {

// The web page the program runs in. The screen reaches the page only when the program waits (for
// a key, a pause or a sound), as on the terminal, so the page always shows a finished screen.
// Every wait goes through one asynchronous call into the page: the program's stack is put aside
// and the browser runs nothing on its behalf until a key or the end of the wait comes.
//
// The page is also the game's commentary: the outcome of the last action stands in a status line
// under the screen, and at each key wait a screen reader hears the words that the reading given
// makes of the screen (the page knows no game, so it is told how to read one).
class Page : public Commentary {
  public:
    explicit Page(const Screen& screen);

    // What a screen reader is told at a key wait: what is new (a new screen whole), the whole
    // screen for the page's control that reads it again, and whether the screen is a new one.
    struct Spoken {
        std::string now;
        std::string whole;
        bool newScreen = false;
    };
    using Reading =
        std::function<Spoken(const Screen&, std::string_view outcome, std::string_view chart)>;
    void setReading(Reading reading) { reading_ = std::move(reading); }

    void outcome(std::string_view words) override;
    void chart(std::string_view words) override { chart_ = words; }

    // Sends the screen if it changed since it was last sent.
    void present();

    // Seconds on the page's monotonic clock.
    double now() const;

    // Presents the screen, then waits until now() reaches the time. Keys typed meanwhile are
    // kept for the next key wait.
    void waitUntil(double seconds);

    // Presents the screen, then waits for the next key the program can take (a character of the
    // code page, a control key or an extended key; other characters are dropped). With
    // pressOnly, the repeats of a key held down are dropped too.
    Key waitForKey(bool pressOnly = false);

    // Presents the screen and forgets the keys typed and not yet taken.
    void dropTypedAhead();

  private:
    const Screen& screen_;
    std::optional<std::uint64_t> sentVersion_;
    ShownScreen shown_;
    // The changed cells as the page takes them: place (0 to 1999), code point, colours.
    std::vector<std::uint16_t> changes_;

    // Tells the page's status line and screen reader what is new at this key wait.
    void speak();
    Reading reading_;
    std::string outcomes_;  // since the last key wait
    std::string chart_;
    std::string status_;
};

// True when this tab holds the unfinished game: no other tab of the page keeps one meanwhile.
bool holdsTheGame();

// Shows the line on the page in place of a program that cannot go on, such as one given an
// address it cannot use.
void showFailure(std::string_view text);

}  // namespace cap::web
