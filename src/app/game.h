#pragma once

#include <filesystem>

#include "app/game_state.h"
#include "console/clock.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen.h"
#include "console/speaker.h"
#include "market/portfolio.h"

namespace cap {

// One running game: its state, its portfolio and the services it talks to. The same object
// serves every game of a run; each new game resets the state.
class Game {
  public:
    Game(Screen& screenIn, Keyboard& keyboardIn, Speaker& speakerIn, Clock& clockIn,
         Random& randomIn, std::filesystem::path scoresPathIn = "SCARE")
        : screen(screenIn),
          keyboard(keyboardIn),
          speaker(speakerIn),
          clock(clockIn),
          random(randomIn),
          scoresPath(std::move(scoresPathIn)) {}

    Screen& screen;
    Keyboard& keyboard;
    Speaker& speaker;
    Clock& clock;
    Random& random;
    std::filesystem::path scoresPath;

    GameState state;
    Portfolio portfolio;
};

}  // namespace cap
