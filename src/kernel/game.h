#pragma once

#include "kernel/game_state.h"
#include "kernel/portfolio.h"
#include "platform/clock.h"
#include "platform/commentary.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/speaker.h"

namespace cap {

// One running game: its state, its portfolio and the services it talks to. The same object
// serves every game of a run; each new game resets the state.
class Game {
  public:
    Game(Screen& screenIn, Keyboard& keyboardIn, Speaker& speakerIn, Clock& clockIn,
         Random& randomIn, Commentary& commentaryIn = noCommentary())
        : screen(screenIn),
          keyboard(keyboardIn),
          speaker(speakerIn),
          clock(clockIn),
          random(randomIn),
          commentary(commentaryIn) {}

    Screen& screen;
    Keyboard& keyboard;
    Speaker& speaker;
    Clock& clock;
    Random& random;
    // Words beside the screen for the page; the terminal drops them.
    Commentary& commentary;

    GameState state;
    Portfolio portfolio;
    // Not the ledger: the menu's offers of the year under way.
    YearOffers yearOffers;
};

}  // namespace cap
