#pragma once

namespace cap {

class Game;

// The title screen and the welcome screen, each waiting for a key.
void showTitleScreens(Game& game);

// The title screen alone and its key.
void showTitleScreen(Game& game);

}  // namespace cap
