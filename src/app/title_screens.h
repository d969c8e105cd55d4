#pragma once

#include <array>
#include <string>

namespace cap {

class Game;

// The title screen and the welcome screen, each waiting for a key.
void showTitleScreens(Game& game);

// The five rows of the CAPITALIUM banner of the title screen, top row first, each written
// from column 6.
std::array<std::string, 5> titleBanner();

}  // namespace cap
