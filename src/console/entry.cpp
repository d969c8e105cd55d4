#include "console/entry.h"

#include "app/game.h"

namespace cap {

// TODO(keyboard entry): fields, accepted characters, the digit rule, beeps.
std::string readEntry(Game& game, EntryKind kind) {
    (void)kind;
    std::string text;
    for (;;) {
        const Key key = game.keyboard.readKey();
        if (key.code == 13) break;
        if (key.code > 0 && text.size() < 2) text.push_back(static_cast<char>(key.code));
    }
    game.state.entryText = text;
    return text;
}

}  // namespace cap
