// The list of screens the test players share, held against the golden games: every key wait
// they reach must be a screen of the list, and every screen of the list must come up. A screen
// whose text moved, or a marker mistyped, fails here at once instead of as a timeout of the
// end-to-end player.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/screens.h"
#include "support/scripted_services.h"
#include "support/transcript.h"
#include "transcripts/golden.h"

namespace cap::test {
namespace {

// Scripted keys that name the screen at every key wait, once the game is known.
class NamingKeyboard : public Keyboard {
  public:
    Key readKey() override {
        if (game_ != nullptr) {
            const std::string_view name = screens::onDisplay(game_->screen);
            ++seen[std::string(name)];
            if (name.empty() && unnamed.empty()) unnamed = game_->screen.rowText(22);
        }
        return keys.readKey();
    }
    void attach(const Game& game) { game_ = &game; }

    ScriptedKeyboard keys;
    std::map<std::string, int> seen;  // "" counts the waits no screen of the list names
    std::string unnamed;              // row 22 of the first of them

  private:
    const Game* game_ = nullptr;
};

TEST(ScreenList, NamesEveryKeyWaitOfTheGoldenGamesAndEachComesUp) {
    NamingKeyboard all;
    for (const std::string& transcript : goldenNames()) {
        const ParsedTranscript game = golden(transcript);
        NamingKeyboard keys;
        for (const Key& key : game.keys)
            keys.keys.press(key);
        TranscriptRun run(game.setup, keys);
        keys.attach(run.game());
        run.play();
        EXPECT_EQ(keys.seen.count(""), 0u)
            << transcript << ": a key wait no screen names, row 22: " << keys.unnamed;
        for (const auto& [name, count] : keys.seen)
            all.seen[name] += count;
    }
    for (const std::string_view name : screens::names())
        EXPECT_GT(all.seen[std::string(name)], 0) << name << " never came up";
}

}  // namespace
}  // namespace cap::test
