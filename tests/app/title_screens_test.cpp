/*
 * Tests the two title screens, a dollar-letter banner and then the welcome text, each waiting for
 * one key. ProbeGame wires a ProbeKeyboard into a Game, so every key wait keeps a copy of the
 * screen. When its script runs out it throws SessionEnded, so a test that scripts N keys sees N+1
 * screens. The banner test checks the shape of the letters rather than exact text, the welcome
 * test checks every row exactly, and the last test drives TestGame's own keyboard to show that
 * each screen takes exactly one key.
 */
#include "app/title_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kernel/game.h"
#include "probe_keyboard.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;

// Builds a full 80-character row with text starting at 1-based column; column 26 gives 25 spaces
// first. The text must end by column 80.
std::string padded(int column, const std::string& text) {
    std::string row = std::string(static_cast<std::size_t>(column - 1), ' ') + text;
    return row + std::string(80 - row.size(), ' ');
}

const std::string blankRow(80, ' ');

// A game whose keyboard keeps a copy of the screen at every key wait.
struct ProbeGame {
    test::TestGame t;
    // Members are built in declared order, so t exists before keys copies a reference to its
    // screen, and keys exists before game takes it.
    test::ProbeKeyboard keys{t.screen};
    Game game{t.screen, keys, t.speaker, t.clock, t.random};
};

TEST(TitleScreen, BannerOfDollarBlockLettersAndThePrompt) {
    ProbeGame p;
    // Colours and text left from before show that the title screen clears and recolours the whole
    // screen.
    p.t.screen.setColours(2, 4, 3);
    p.t.screen.write(7, 1, "LEFTOVER");
    // No keys are scripted, so the first wait keeps the banner and ends the session.
    EXPECT_THROW(showTitleScreens(p.game), SessionEnded);
    ASSERT_EQ(p.keys.seen.size(), 1u);
    const Screen& s = p.keys.seen[0];

    for (int row = 1; row <= 25; ++row) {
        // Rows 7 to 11 hold the banner, checked stroke by stroke below.
        if (row >= 7 && row <= 11) continue;
        const std::string expected =
            row == 23 ? padded(26, "(press any key to continue)") : blankRow;
        EXPECT_EQ(s.rowText(row), expected) << "row " << row << "\n" << dumpScreen(s);
    }
    EXPECT_EQ(coloursAt(s, 1, 1), (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(s, 9, 6), (CellColours{15, 0}));
    EXPECT_EQ(s.border(), 1);

    // Banner: only "$" on blanks, from column 6, ending by column 80, strokes two wide.
    bool inked[81] = {};
    for (int row = 7; row <= 11; ++row) {
        const std::string text = s.rowText(row);
        EXPECT_EQ(text.substr(0, 5), "     ") << "row " << row;
        EXPECT_EQ(text.find_first_not_of("$ "), std::string::npos) << "row " << row;
        // Each run of '$' up to the next blank is one stroke; "$$$ " at index 5 gives a stroke
        // from 5 to 8, three wide.
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] != '$') {
                ++i;
                continue;
            }
            std::size_t end = text.find(' ', i);
            if (end == std::string::npos) end = text.size();
            EXPECT_GE(end - i, 2u) << "a stroke narrower than two on row " << row << ": " << text;
            // inked is indexed by 1-based column, so string index c marks column c+1, and slot 0
            // stays unused.
            for (std::size_t c = i; c < end; ++c)
                inked[c + 1] = true;
            i = end;
        }
    }
    EXPECT_TRUE(inked[6]) << "the banner starts at column 6\n" << dumpScreen(s);

    // The columns with ink fall into ten letters, each about six wide, one blank apart.
    std::vector<std::pair<int, int>> letters;  // first and last column
    // A column inked on any banner row counts, so runs of inked columns are the letters, split
    // only by columns blank on every row.
    for (int c = 1; c <= 80; ++c) {
        if (!inked[c]) continue;
        if (!letters.empty() && letters.back().second == c - 1) {
            letters.back().second = c;
        } else {
            letters.push_back({c, c});
        }
    }
    ASSERT_EQ(letters.size(), 10u) << dumpScreen(s);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int width = letters[i].second - letters[i].first + 1;
        EXPECT_GE(width, 5) << "letter " << i;
        EXPECT_LE(width, 8) << "letter " << i;
        if (i > 0) {
            // Exactly one blank column between letters: the next letter starts two past the
            // previous letter's last column.
            EXPECT_EQ(letters[i].first, letters[i - 1].second + 2) << "letter " << i;
        }
    }
    EXPECT_LE(letters.back().second - 6 + 1, 75);
}

TEST(WelcomeScreen, ShowsTheChallengeWithThePromptOnTheLastRow) {
    ProbeGame p;
    // One key passes the banner; the second wait keeps the welcome screen and ends the session.
    p.keys.type("x");
    EXPECT_THROW(showTitleScreens(p.game), SessionEnded);
    ASSERT_EQ(p.keys.seen.size(), 2u);
    const Screen& s = p.keys.seen[1];

    // 26 entries let the 1-based row number index directly; entry 0 is unused.
    std::vector<std::string> expected(26, blankRow);
    expected[2] = padded(18, "$$$$$       WELCOME TO CAPITALIUM       $$$$$");
    expected[6] = padded(8, "YOU HAVE JUST INHERITED ONE HUNDRED THOUSAND DOLLARS.  YOUR CURRENT ");
    expected[7] = padded(8, "EMPLOYMENT ENABLES YOU TO SAVE $5000 PER YEAR.  YOUR CHALLENGE IS TO");
    expected[8] = padded(8, "BECOME FINANCIALLY INDEPENDENT WITHIN A TWENTY YEAR PERIOD.");
    expected[11] =
        padded(8, "EACH YEAR WILL OFFER THREE INVESTMENT OPPORTUNITIES, A WIRENOTE, AND");
    expected[12] = padded(8, "A SUMMARY OF CURRENT INVESTMENTS.  DECISIONS TO BUY AND SELL ASSETS");
    expected[13] = padded(8, "SHOULD BE BASED UPON ECONOMIC CONDITIONS, RISK FACTORS, AND YIELD");
    expected[14] = padded(8, "CHARACTERISTICS.  ALL ACCOUNTS ARE UPDATED ANNUALLY AND AT THE TIME");
    expected[15] = padded(8, "OF TRANSACTION.");
    expected[18] = padded(8, "FINANCIAL INDEPENDENCE IS MEASURED BY THE VALUE OF NET WORTH.  NET");
    expected[19] = padded(8, "WORTH IS THE DIFFERENCE BETWEEN ASSETS AND LIABILITIES.  YOU ARE");
    expected[20] = padded(8, "NOW READY TO TEST YOUR INVESTMENT SKILLS.");
    expected[25] = padded(28, "PRESS ANY KEY TO CONTINUE");
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(s.rowText(row), expected[static_cast<std::size_t>(row)]) << "row " << row;

    EXPECT_EQ(coloursAt(s, 6, 8), (CellColours{11, 0}));
    EXPECT_EQ(coloursAt(s, 25, 80), (CellColours{11, 0}));
    EXPECT_EQ(s.border(), 1);
}

TEST(TitleScreens, EachScreenTakesExactlyOneKeyAndLeavesTheWelcomeColours) {
    struct Script {
        const char* what;
        std::vector<Key> keys;
    };
    // The scripts mix character and extended keys; the third has one key more than the screens
    // read, so remaining() shows it left unread.
    const Script scripts[] = {
        {"two characters", {Key::character('a'), Key::character('\r')}},
        {"two extended keys", {Key::extended(scancode::f1), Key::extended(scancode::up)}},
        {"extended then character",
         {Key::extended(scancode::pageDown), Key::character(' '), Key::character('z')}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        test::TestGame t;
        for (const Key& key : script.keys)
            t.keys.press(key);
        // Every script holds at least the two keys the screens read, so this returns normally.
        showTitleScreens(t.game);
        EXPECT_EQ(t.keys.keysRead(), 2u);
        EXPECT_EQ(t.keys.remaining(), script.keys.size() - 2);
        EXPECT_EQ(t.screen.foreground(), 11);
        EXPECT_EQ(t.screen.background(), 0);
        EXPECT_EQ(t.screen.border(), 1);
        EXPECT_EQ(t.screen.rowText(2), padded(18, "$$$$$       WELCOME TO CAPITALIUM       $$$$$"));
        // The title screens play no sound.
        EXPECT_EQ(t.speaker.log().size(), 0u);
    }
}

}  // namespace
}  // namespace cap
