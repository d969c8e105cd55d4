#include "app/title_screens.h"

#include "app/game.h"

namespace cap {

// TODO(title screens): banner, welcome text and the two key waits.
void showTitleScreens(Game& game) {
    (void)game.keyboard.readKey();
    (void)game.keyboard.readKey();
}

}  // namespace cap
