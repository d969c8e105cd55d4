// The list of screens the test players share, held against the golden games: every key wait
// they reach must be a screen of the list, and every screen of the list must come up. A screen
// whose text moved, or a marker mistyped, fails here at once instead of as a timeout of the
// end-to-end player.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/screens.h"
#include "support/scripted_services.h"
#include "support/transcript.h"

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
    for (const auto& entry : std::filesystem::directory_iterator(CAPITALIUM_TRANSCRIPTS)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const ParsedTranscript golden = parseTranscript(text.str());
        NamingKeyboard keys;
        for (const Key& key : golden.keys)
            keys.keys.press(key);
        TranscriptRun run(golden.setup, keys);
        keys.attach(run.game());
        run.play();
        EXPECT_EQ(keys.seen.count(""), 0u)
            << entry.path().filename() << ": a key wait no screen names, row 22: " << keys.unnamed;
        for (const auto& [name, count] : keys.seen)
            all.seen[name] += count;
    }
    for (const std::string_view name : screens::names())
        EXPECT_GT(all.seen[std::string(name)], 0) << name << " never came up";
}

}  // namespace
}  // namespace cap::test
