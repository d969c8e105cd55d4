/*
 * Drives the game's outer flow with scripted keys and checks what the player sees at each key
 * wait. ProbeGame wires a Game to TestGame's screen, speaker, clock and random source with a
 * ProbeKeyboard. That keyboard keeps a copy of the screen at each wait in seen, and queued
 * callbacks can pick a key or change state partway through a game. Tests that would otherwise loop
 * let the script run out and expect SessionEnded. waitKind names each recorded wait, so a whole
 * twenty-year run can be checked as a sequence of menus, pauses, reports and reviews.
 */
#include "app/cycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/game.h"
#include "kernel/pauses.h"
#include "probe_keyboard.h"
#include "subsystems/reports/score_file.h"
#include "support/builders.h"
#include "support/test_game.h"
#include "support/watching_services.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;

// The width of the monitor question box, used for its blank rows.
const std::string blanks33(33, ' ');

// Members are initialised in declaration order, so keys and game can use t's screen and devices.
// state is a reference into game that tests read and write directly.
struct ProbeGame {
    test::TestGame t;
    test::ProbeKeyboard keys{t.screen};
    Game game{t.screen, keys, t.speaker, t.clock, t.random};
    ScoreFile scores{t.scoresPath};
    GameState& state = game.state;
};

// A row of the screen built from texts at their columns, blanks elsewhere.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    // Columns are 1-based, so text at column 4 starts at index 3.
    std::string row(80, ' ');
    for (const auto& [column, text] : parts)
        row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

// What a long game leaves behind: every group of fields away from its starting value and a
// holding in the portfolio.
void playSomeYears(Game& game) {
    GameState& s = game.state;
    s.year = 14;
    s.cash = -5000;
    s.annualSavings = -30000;
    s.netWorth = 1750000;
    s.debt = 320000;
    s.realEstateValue = 900000;
    s.stocksValue = 41000;
    s.oilGasValue = 12;
    test::setClimate(s, 7);
    s.economy.certainty = 81;
    s.economy.primeText = " 17.2";
    s.economy.moneyMarketText = " 14";
    s.netWorthHistory[5] = 300000;
    s.completedYear = 13;
    s.largeChartScale = true;
    s.colorMonitor = true;
    s.selfEmployed = true;
    s.millionReached = true;
    s.lastEventRow = 17;
    Holding h;
    h.name = "APARTMENTS";
    h.marketValue = 900000;
    game.portfolio.add(h);
    // The screen colours are changed too, so a new game has to reset the screen as well as the
    // state.
    game.screen.setColours(15, 1, 1);
}

// Starting values are spelled out here, while the net worth history is compared as a whole with a
// default-constructed GameState.
void expectFreshGame(const Game& game) {
    const GameState& s = game.state;
    const GameState fresh;
    EXPECT_EQ(s.year, 1);
    EXPECT_EQ(s.cash, 105000.0f);
    EXPECT_EQ(s.annualSavings, 5000.0f);
    EXPECT_EQ(s.netWorth, 105000.0f);
    EXPECT_EQ(s.debt, 0.0f);
    EXPECT_EQ(s.realEstateValue, 0.0f);
    EXPECT_EQ(s.stocksValue, 0.0f);
    EXPECT_EQ(s.oilGasValue, 0.0f);
    EXPECT_EQ(s.economy.econCode, 3);
    EXPECT_STREQ(climateOf(s.economy.econCode).name, "EQUILIBRIUM");
    EXPECT_EQ(s.economy.certainty, 50.0f);
    EXPECT_EQ(s.economy.primeText, " 8.8");
    EXPECT_EQ(s.economy.moneyMarketText, " 7.6");
    EXPECT_EQ(s.netWorthHistory, fresh.netWorthHistory);
    EXPECT_EQ(s.completedYear, 0);
    EXPECT_FALSE(s.largeChartScale);
    EXPECT_FALSE(s.selfEmployed);
    EXPECT_FALSE(s.millionReached);
    EXPECT_EQ(s.lastEventRow, 0);
    EXPECT_TRUE(game.portfolio.empty());
}

// The first status header and the monitor question box over it, as the player sees them
// when asked for the monitor type.
void expectMonitorQuestion(const Screen& s) {
    // Header, in white on black with a blue border.
    EXPECT_EQ(s.rowText(1), rowOf({{38, "YEAR 1 "}})) << dumpScreen(s);
    EXPECT_EQ(s.rowText(3), rowOf({{4, "CASH"},
                                   {14, "REAL ESTATE"},
                                   {30, "STKS/BNDS"},
                                   {44, "OIL/GAS"},
                                   {57, "DEBT"},
                                   {67, "NET WORTH"}}));
    EXPECT_EQ(s.rowText(4),
              rowOf({{3, "105000"}, {16, "0"}, {31, "0"}, {45, "0"}, {56, "0"}, {68, "105000"}}));
    // 79 dashes, with column 80 left blank.
    EXPECT_EQ(s.rowText(5), std::string(79, '-') + " ");
    EXPECT_EQ(s.rowText(25), rowOf({{3, "ECON CLMT: EQUILIBRIUM"},
                                    {30, "CERT: 50 %"},
                                    {46, "PRIME: 8.8 %"},
                                    {64, "MNY MKT: 7.6 %"}}));
    // Spot checks across the header and the bottom line, all white on black.
    for (const auto& [row, column] : {std::pair{1, 38}, {3, 4}, {4, 3}, {4, 68}, {5, 1}, {25, 3}})
        EXPECT_EQ(coloursAt(s, row, column), (CellColours{15, 0})) << row << ", " << column;
    EXPECT_EQ(s.border(), 1);

    // The question box, black on grey, 33 columns from column 24.
    const char* box[] = {
        nullptr,
        "  PLEASE INDICATE MONITOR TYPE:  ",
        nullptr,
        "       1 - Monochrome            ",
        nullptr,
        "       2 - Color                 ",
        nullptr,
        nullptr,
        "  ENTER 1 OR 2                   ",
        nullptr,
    };
    // The box covers rows 9 to 18, and a null entry is a blank row. Columns 24 and 56 are its
    // edges in black on grey, while columns 23 and 57, just outside it, keep the screen's white on
    // black.
    for (int row = 9; row <= 18; ++row) {
        const char* text = box[row - 9];
        EXPECT_EQ(s.text(row, 24, 33), text ? text : blanks33) << "row " << row;
        EXPECT_EQ(coloursAt(s, row, 24), (CellColours{0, 7})) << "row " << row;
        EXPECT_EQ(coloursAt(s, row, 56), (CellColours{0, 7})) << "row " << row;
        EXPECT_EQ(coloursAt(s, row, 23), (CellColours{15, 0})) << "row " << row;
        EXPECT_EQ(coloursAt(s, row, 57), (CellColours{15, 0})) << "row " << row;
    }
}

TEST(StartGame, TitleThenWelcomeThenFirstHeaderWithTheMonitorQuestion) {
    ProbeGame p;
    // A key for the title and one for the welcome screen, then F10 at the monitor question, after
    // which the session ends.
    p.keys.type("a").press(Key::extended(scancode::f10));
    EXPECT_THROW(startGame(p.game), SessionEnded);

    // Three waits: the title, the welcome screen and the monitor question.
    ASSERT_EQ(p.keys.seen.size(), 3u);
    EXPECT_EQ(p.keys.seen[0].text(23, 26, 27), "(press any key to continue)");
    EXPECT_EQ(p.keys.seen[1].text(25, 28, 25), "PRESS ANY KEY TO CONTINUE");
    expectMonitorQuestion(p.keys.seen[2]);
    // The state is already that of a new game while the monitor question is still open.
    expectFreshGame(p.game);
}

TEST(StartGame, NewGameForgetsEverythingOfTheLastOne) {
    ProbeGame p;
    playSomeYears(p.game);
    // Two keys pass the title and welcome screen; the script ends at the monitor question.
    p.keys.type("ab");
    EXPECT_THROW(startGame(p.game), SessionEnded);

    expectMonitorQuestion(p.keys.seen.back());
    expectFreshGame(p.game);
}

TEST(PlayForever, AnEndedGameStartsAgainAtTheTitleAndAsksTheMonitorTypeAgain) {
    ProbeGame p;
    // The title, the welcome screen and 2 for colour lead to the year-1 menu.
    p.keys.type("ab2");
    // At the year-1 menu the game takes a turn for the worse: advancing ends it in bankruptcy,
    // seen through the WIRENOTE's pause, the bankruptcy screen and the high-score table.
    p.keys.then([&]() -> Key {
        // The callback runs at the menu's wait, so the state is spoiled just before the 4 it
        // returns advances the year.
        playSomeYears(p.game);
        p.state.cash = -1e9f;
        return Key::character('4');
    });
    // Enter confirms the choice, and the three spaces pass the WIRENOTE pause, the bankruptcy
    // screen and the table. c and d then pass the next game's title and welcome screen.
    p.keys.type("\r   ");
    p.keys.type("cd");
    EXPECT_THROW(playForever(p.game, p.scores), SessionEnded);

    // Traced waits: 0 title, 1 welcome, 2 monitor, 3 menu, 4 Enter, 5 WIRENOTE, 6 bankruptcy, 7
    // table, 8 title, 9 welcome, 10 monitor again.
    ASSERT_EQ(p.keys.seen.size(), 11u);
    expectMonitorQuestion(p.keys.seen[2]);
    EXPECT_EQ(p.keys.seen[6].text(10, 35, 10), "BANKRUPTCY") << dumpScreen(p.keys.seen[6]);
    EXPECT_EQ(p.keys.seen[7].text(6, 32, 17), "HIGHEST NET WORTH") << dumpScreen(p.keys.seen[7]);
    EXPECT_EQ(p.keys.seen[8].text(23, 26, 27), "(press any key to continue)")
        << dumpScreen(p.keys.seen[8]);
    // The second title keeps border 1 from the colour choice of the game before.
    EXPECT_EQ(p.keys.seen[8].border(), 1);
    expectMonitorQuestion(p.keys.seen[10]);
    // The restart wiped everything playSomeYears set.
    expectFreshGame(p.game);
}

TEST(PlayYears, ABankruptYearEndEndsTheYearsWithItsWirenoteShown) {
    ProbeGame p;
    // Colour with border 1, as after choosing 2 at the monitor question.
    p.state.colorMonitor = true;
    p.t.screen.setColours(15, 1, 1);
    // The year-1 menu: advance with no money left.
    p.state.cash = -1e9f;
    // 4 and Enter at the menu, then one key for the WIRENOTE pause; playYears returns rather than
    // waiting for more keys.
    p.keys.type("4\r ");
    EXPECT_EQ(playYears(p.game), GameEnd::Bankrupt);
    ASSERT_EQ(p.keys.seen.size(), 3u);
    // The third wait shows the WIRENOTE banner on row 2 and its pause prompt on row 22.
    EXPECT_NE(p.keys.seen[2].rowText(2).find("WIRENOTE"), std::string::npos)
        << dumpScreen(p.keys.seen[2]);
    EXPECT_EQ(p.keys.seen[2].text(22, 28, 25), "PRESS ANY KEY TO CONTINUE");
}

class MonitorQuestion : public ::testing::Test {
  protected:
    MonitorQuestion() {
        // The box is drawn over whatever is on the screen; a game in colour came before.
        p.state.colorMonitor = true;
        p.t.screen.setColours(15, 1, 1);
        p.t.screen.clear();
        // A mark of the earlier screen that the box does not cover, checked again after the
        // question.
        p.t.screen.write(4, 2, " 105000 ");
    }
    ProbeGame p;
};

TEST_F(MonitorQuestion, OtherKeysChangeNothingAndTheLastRowsAreRedrawnBeforeEachKey) {
    // Each ignored key spoils rows 17 and 18, which must be whole again at the next key.
    const auto spoilThen = [&](Key key) {
        return [&, key]() {
            p.t.screen.write(17, 20, "#################################################");
            p.t.screen.write(18, 20, "#################################################");
            return key;
        };
    };
    // Five ignored keys, including Enter and F1, give six waits before the script runs out.
    p.keys.then(spoilThen(Key::character('3')))
        .then(spoilThen(Key::character('Y')))
        .then(spoilThen(Key::character('\r')))
        .then(spoilThen(Key::extended(scancode::f1)))
        .then(spoilThen(Key::character('0')));
    EXPECT_THROW(askMonitorType(p.game), SessionEnded);

    ASSERT_EQ(p.keys.seen.size(), 6u);
    // Entry 0 is the first wait, before any spoiling; each later one comes after a spoiled screen.
    for (std::size_t i = 1; i < p.keys.seen.size(); ++i) {
        const Screen& s = p.keys.seen[i];
        EXPECT_EQ(s.text(17, 24, 33), "  ENTER 1 OR 2                   ") << "key " << i;
        EXPECT_EQ(s.text(18, 24, 33), blanks33) << "key " << i;
        EXPECT_EQ(s.text(10, 24, 33), "  PLEASE INDICATE MONITOR TYPE:  ");
        EXPECT_EQ(coloursAt(s, 17, 24), (CellColours{0, 7}));
    }
    // Ignored keys leave the earlier colour choice, the border and the rest of the screen as they
    // were.
    EXPECT_TRUE(p.state.colorMonitor);
    EXPECT_EQ(p.t.screen.border(), 1);
    EXPECT_EQ(p.t.screen.text(4, 2, 8), " 105000 ");
}

TEST_F(MonitorQuestion, OneChoosesMonochromeAndClearsTheScreen) {
    p.keys.type("1");
    askMonitorType(p.game);

    // Monochrome means colour 7 on 0 with border 0, and every row cleared.
    EXPECT_FALSE(p.state.colorMonitor);
    EXPECT_EQ(p.t.screen.foreground(), 7);
    EXPECT_EQ(p.t.screen.background(), 0);
    EXPECT_EQ(p.t.screen.border(), 0);
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(p.t.screen.rowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(coloursAt(p.t.screen, 10, 30), (CellColours{7, 0}));
}

TEST_F(MonitorQuestion, TwoChoosesColourAfterIgnoredKeys) {
    // Starting from monochrome shows that 2 is what turns colour on.
    p.state.colorMonitor = false;
    p.keys.type("9n\r2");
    askMonitorType(p.game);

    EXPECT_TRUE(p.state.colorMonitor);
    EXPECT_EQ(p.t.screen.foreground(), 15);
    EXPECT_EQ(p.t.screen.background(), 1);
    EXPECT_EQ(p.t.screen.border(), 1);
    // Every key was used: 9, n and Enter were ignored, and 2 ended the question.
    EXPECT_EQ(p.keys.remaining(), 0u);
}

// A net worth for openReview and whether the player must be self-employed afterwards, which also
// changes annual savings.
struct ReviewCase {
    const char* name;
    float netWorth;
    bool selfEmployedAfter;
};

// Lets gtest print a case by its name and net worth in failure messages.
void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << c.name << ": net worth " << c.netWorth;
}

class OpenReviewWithoutHoldings : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(OpenReviewWithoutHoldings, IsOnlyTheKeyPauseOnRow22) {
    test::TestGame t;
    t.useColour(true);
    t.state.netWorth = GetParam().netWorth;
    // A key for the milestone screen, if it comes, and one for the pause.
    t.keys.type("x").extended(scancode::down);

    EXPECT_EQ(openReview(t.game), ReviewEnd::Finished);

    EXPECT_EQ(t.screen.text(22, 28, 25), "PRESS ANY KEY TO CONTINUE") << dumpScreen(t.screen);
    EXPECT_EQ(t.state.selfEmployed, GetParam().selfEmployedAfter);
    // Self-employment turns the yearly savings of 5000 into -30000.
    EXPECT_EQ(t.state.annualSavings, GetParam().selfEmployedAfter ? -30000.0f : 5000.0f);
    // The pause read at least one key.
    EXPECT_GE(t.keys.keysRead(), 1u);
}

// The threshold is strictly above 500000. Exactly 500000 keeps the player employed, while
// 500000.03f, which rounds to the next float above it, switches. A net worth of zero is not
// bankruptcy.
INSTANTIATE_TEST_SUITE_P(NetWorths, OpenReviewWithoutHoldings,
                         ::testing::Values(ReviewCase{"ZeroIsNotBankrupt", 0, false},
                                           ReviewCase{"StartingNetWorth", 105000, false},
                                           ReviewCase{"ExactlyHalfMillion", 500000, false},
                                           ReviewCase{"JustOverHalfMillion", 500000.03f, true},
                                           ReviewCase{"OverHalfMillion", 500001, true}),
                         [](const ::testing::TestParamInfo<ReviewCase>& review) {
                             // The case name becomes the suffix of the test name.
                             return std::string(review.param.name);
                         });

TEST(EndGame, BankruptcyShowsItsScreenThenTheTableWithoutAskingInitials) {
    test::TestGame t;
    t.useColour(true);
    // A full table whose top entry is P01. Its size is kept to show that a bankrupt end writes
    // nothing.
    std::filesystem::copy_file(std::string(CAPITALIUM_FIXTURES) + "/scores/full.in", t.scoresPath);
    const auto before = std::filesystem::file_size(t.scoresPath);
    t.state.netWorth = 5e6f;  // would top the table, were it asked
    // This keyboard records the screen at each wait over its own key script, kept in keys.keys.
    test::WatchingKeyboard keys{t.screen};
    Game game{t.screen, keys, t.speaker, t.clock, t.random};
    // Copies the colour set-up made on t.state into the game that uses this keyboard.
    game.state = t.state;
    // One key for the bankruptcy screen and one for the table.
    keys.keys.type("  ");

    ScoreFile scores(t.scoresPath);
    endGame(game, scores, GameEnd::Bankrupt);

    EXPECT_EQ(keys.keys.remaining(), 0u);
    ASSERT_EQ(keys.seen.size(), 2u);
    EXPECT_EQ(keys.seen[0].text(10, 35, 10), "BANKRUPTCY");
    const Screen& table = keys.seen[1];
    EXPECT_EQ(table.text(9, 25, 9), " 1  P01  ") << dumpScreen(table);
    // Row 25 stays blank because a bankrupt player is never asked for initials.
    EXPECT_EQ(table.rowText(25), std::string(80, ' ')) << "no initials prompt";
    EXPECT_EQ(std::filesystem::file_size(t.scoresPath), before);
}

TEST(EndGame, ACompletedGameShowsItsSummaryInWholeDollarsThenTheTable) {
    test::TestGame t;
    test::WatchingKeyboard keys{t.screen};
    Game game{t.screen, keys, t.speaker, t.clock, t.random};
    // Cents that the end drops, turning 450000.75 into 450000.
    game.state.netWorth = 450000.75f;
    keys.keys.type("ABC  ");

    ScoreFile scores(t.scoresPath);
    endGame(game, scores, GameEnd::Completed);

    EXPECT_EQ(game.state.netWorth, 450000.0f);
    ASSERT_EQ(keys.seen.size(), 5u);
    EXPECT_EQ(keys.seen[0].text(3, 36, 9), "$ 450000 ") << dumpScreen(keys.seen[0]);
    EXPECT_EQ(keys.seen[4].text(6, 32, 17), "HIGHEST NET WORTH");
    // The initials typed as ABC head the table with the whole-dollar net worth.
    EXPECT_EQ(keys.seen[4].text(9, 25, 35), " 1  ABC   ................   450000")
        << dumpScreen(keys.seen[4]);
}

// A bankrupt end with no score file still creates the file, empty, and shows the table.
TEST(EndGame, ABankruptGameWithoutAScoreFileCreatesItEmpty) {
    test::TestGame t;
    t.keys.type("  ");
    ScoreFile scores(t.scoresPath);
    endGame(t.game, scores, GameEnd::Bankrupt);
    EXPECT_TRUE(std::filesystem::exists(t.scoresPath));
    EXPECT_EQ(std::filesystem::file_size(t.scoresPath), 0u);
    EXPECT_EQ(t.screen.text(6, 32, 17), "HIGHEST NET WORTH");
}

// A negative net worth returns Bankrupt at once, reading none of the typed keys and drawing no
// pause prompt.
TEST(OpenReview, NegativeNetWorthEndsTheGameInsteadOfPausing) {
    test::TestGame t;
    t.useColour(true);
    t.state.netWorth = -1;
    t.keys.type("xyz");
    EXPECT_EQ(openReview(t.game), ReviewEnd::Bankrupt);
    EXPECT_EQ(t.keys.keysRead(), 0u);
    EXPECT_NE(t.screen.text(22, 28, 25), "PRESS ANY KEY TO CONTINUE") << dumpScreen(t.screen);
}

// What the player was asked at one key wait of a whole game, told apart by the screen.
std::string waitKind(const Screen& s) {
    const bool prompt22 = s.text(22, 28, 25) == "PRESS ANY KEY TO CONTINUE";
    // A menu is known by its prompt with the cursor on row 22. The number at row 17, column 29,
    // less one, is the year, so 2 gives "menu 1". The menu whose item 4 advances to the final
    // summary counts as year 20.
    if (s.text(22, 30, 17) == "ENTER SELECTION ?" && s.cursorRow() == 22) {
        const std::string item4 = s.text(17, 10, 27);
        if (item4 == "4. ADVANCE TO FINAL SUMMARY") return "menu 20";
        return "menu " + std::to_string(std::stoi(s.text(17, 29, 4)) - 1);
    }
    // Any other wait with the cursor on row 18 is a wager question.
    if (s.cursorRow() == 18) return "wager";
    const std::string banner = s.rowText(2);
    if (prompt22 && banner.find("WIRENOTE") != std::string::npos) {
        // The economy's pause comes with the WIRENOTE of the year just ended still shown.
        return "economy after WIRENOTE " +
               std::to_string(std::stoi(banner.substr(banner.find("YEAR") + 4)));
    }
    // A pause under the year header is the review, and the number at column 42 is the year
    // reviewed.
    if (prompt22 && s.text(1, 38, 4) == "YEAR")
        return "review " + std::to_string(std::stoi(s.text(1, 42, 4)));
    if (s.text(1, 23, 29) == "FIVE YEAR REPORT OF NET WORTH") return "five-year report";
    return "other";
}

TEST(YearlyCycle, MenuFirstThenWirenoteAccountingEconomyHeaderAndReviewForTwentyYears) {
    ProbeGame p;
    // A player who never buys: 4 at every menu, no to every wager, any key elsewhere.
    const auto player = [&]() -> Key {
        const Screen& s = p.t.screen;
        // The cursor tells the waits apart. Row 22, column 48 is the menu's selection, and row 18,
        // column 50 is the wager question. Prompts at columns 49 or 51 get Enter.
        if (s.cursorRow() == 22 && s.cursorColumn() == 48) return Key::character('4');
        if (s.cursorRow() == 18 && s.cursorColumn() == 50) return Key::character('N');
        if (s.cursorColumn() == 49 || s.cursorColumn() == 51) return Key::character('\r');
        return Key::character(' ');
    };
    p.keys.type("ab2");
    // A generous supply of answers, each chosen from the screen at the moment its key is read.
    for (int i = 0; i < 400; ++i)
        p.keys.then(player);
    // startGame uses the first three keys, the last being 2 for colour.
    startGame(p.game);
    EXPECT_EQ(playYears(p.game), GameEnd::Completed);

    // Each year has its menu and the economy pause after its WIRENOTE, then the five-year report
    // after years 5, 10 and 15, then the review of the next year. Year 20 has no report or review.
    std::vector<std::string> expected;
    for (int year = 1; year <= 20; ++year) {
        expected.push_back("menu " + std::to_string(year));
        expected.push_back("economy after WIRENOTE " + std::to_string(year));
        if (year % 5 == 0 && year < 20) expected.push_back("five-year report");
        if (year < 20) expected.push_back("review " + std::to_string(year + 1));
    }
    std::vector<std::string> seen;
    std::size_t lastKnown = 0;
    // Index 3 skips the title, the welcome screen and the monitor question.
    for (std::size_t i = 3; i < p.keys.seen.size(); ++i) {
        const Screen& screen = p.keys.seen[i];
        const std::string kind = waitKind(screen);
        // Unrecognised waits and wagers are left out of the sequence.
        if (kind == "other" || kind == "wager") continue;
        if (kind == "five-year report") {
            EXPECT_EQ(screen.text(25, 28, 25), "PRESS ANY KEY TO CONTINUE") << dumpScreen(screen);
            EXPECT_EQ(screen.cursorRow(), 25);
        }
        if (kind.starts_with("review")) {
            // The header and the review's pause stand on a clean screen in the normal colours.
            EXPECT_EQ(screen.rowText(12), std::string(80, ' ')) << dumpScreen(screen);
            EXPECT_EQ(coloursAt(screen, 12, 40), (CellColours{15, 1})) << dumpScreen(screen);
        }
        // The menu takes two keys, its choice and Enter.
        if (!seen.empty() && seen.back() == kind) continue;
        seen.push_back(kind);
        // The index of the last recognised wait, used to show that nothing follows the last
        // economy pause.
        lastKnown = i;
    }
    EXPECT_EQ(seen, expected);
    // The first wait after the monitor question is the year-1 menu.
    EXPECT_EQ(waitKind(p.keys.seen.at(3)), "menu 1") << dumpScreen(p.keys.seen.at(3));
    // The years end at the last economy pause: the final summary is the game's end to show.
    EXPECT_EQ(lastKnown + 1, p.keys.seen.size());
    // After twenty years the completed year is 20, and history entry 20 holds the final net worth.
    EXPECT_EQ(p.state.completedYear, 20);
    EXPECT_EQ(p.state.netWorthHistory[20], p.state.netWorth);
    // The screen double counted no misplaced writes over the whole run.
    EXPECT_EQ(p.t.screen.misplacedWrites(), 0);
}

TEST(PauseForKey, PromptOnRow22AndOneKeyOfAnyKind) {
    // A printable key, Enter and an extended key each end the pause in the same way.
    for (const Key key : {Key::character('q'), Key::character('\r'), Key::extended(scancode::f1)}) {
        test::TestGame t;
        // The trailing z must stay unread, showing that exactly one key is taken.
        t.keys.press(key).type("z");
        pauseForKey(t.game);
        // The prompt is centred: 27 blanks, 25 characters and 28 blanks make 80.
        EXPECT_EQ(t.screen.rowText(22),
                  std::string(27, ' ') + "PRESS ANY KEY TO CONTINUE" + std::string(28, ' '));
        EXPECT_EQ(t.keys.remaining(), 1u);
        EXPECT_EQ(t.screen.text(22, 53, 1), " ") << "the key is not echoed";
    }
}

}  // namespace
}  // namespace cap
