/*
 * Tests offerWager against a TestGame with scripted draws, keys and speaker. A wager reseeds, then
 * draws its percentage, odds and contest in that order. It shows the terms on row 15 and asks at
 * row 18, column 30. If the player accepts, it reseeds again and draws the outcome. The tests
 * cover the stake, the terms line, the answers, the cash after a win or a loss, the fanfare, and
 * the colours on each monitor.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "subsystems/events/wager.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::ScriptedSpeaker;
using test::TestGame;

// The draws of one wager: percentage n(9), odds n(5), contest n(10).
void queueTerms(TestGame& t, int percentDraw, int oddsDraw, int contestDraw) {
    // Each value is queued with the range the game asks for. A percentage draw d stakes d + 1
    // percent, and an odds draw d gives d + 1 to 1.
    t.random.whole(percentDraw, 9).whole(oddsDraw, 5).whole(contestDraw, 10);
}

// Cash of 50,000 on a colour monitor, and the draws of a stake of 9 % (4,500) on the Super Bowl
// at the odds that oddsDraw picks (2: three to one).
void stakeFromFiftyThousand(TestGame& t, int oddsDraw = 2) {
    t.useColour(true);
    t.state.cash = 50000;
    queueTerms(t, 8, oddsDraw, 3);
}

// Tones are listed as frequency and ticks. The fanfare plays in full even though the wager is
// declined.
TEST(Wager, FanfarePlaysItsEighteenTonesInOrder) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 1000;
    t.keys.type("N\r");

    offerWager(t.game);

    using Tone = ScriptedSpeaker::Tone;
    const std::vector<Tone> expected{
        {163, 3},     {218, 3}, {275, 3},     {327, 3}, {12767, 0.3}, {327, 2},
        {32767, 0.3}, {327, 2}, {32767, 0.3}, {275, 3}, {32767, 0.3}, {275, 2},
        {32767, 0.3}, {275, 2}, {218, 3},     {275, 3}, {218, 3},     {163, 5}};
    EXPECT_EQ(t.speaker.tones(), expected);
}

struct StakeCase {
    float cash;
    int percentDraw;
    const char* line;
};

void PrintTo(const StakeCase& c, std::ostream* os) {
    *os << "cash " << c.cash << ", percentage draw " << c.percentDraw << ": \"" << c.line << "\"";
}

class WagerStake : public ::testing::TestWithParam<StakeCase> {};

// The stake is the percentage of cash cut to whole dollars: 5 % of 1999 is 99.95, shown as 99, and
// 1 % of 100.99 is shown as 1. Declining leaves the cash as it was.
TEST_P(WagerStake, IsAWholePercentageOfCash) {
    const StakeCase& c = GetParam();
    TestGame t;
    t.useColour(true);
    t.state.cash = c.cash;
    queueTerms(t, c.percentDraw, 0, 1);
    t.keys.type("N\r");

    offerWager(t.game);

    const std::string line = c.line;
    EXPECT_EQ(t.screen.text(15, 18, static_cast<int>(line.size())), line) << dumpScreen(t.screen);
    EXPECT_FLOAT_EQ(t.state.cash, c.cash);
}

INSTANTIATE_TEST_SUITE_P(
    Stakes, WagerStake,
    ::testing::Values(StakeCase{100, 0,
                                "$ 1 ..... 1 TO 1 ODDS......NBA CHAMPIONSHIP: BOSTON VS LA"},
                      StakeCase{100, 8, "$ 9 ..... 1 TO 1 ODDS......NBA"},
                      StakeCase{1999, 4, "$ 99 ..... 1 TO 1 ODDS"},
                      StakeCase{100.99f, 0, "$ 1 ....."}),
    [](const ::testing::TestParamInfo<StakeCase>& c) {
        std::ostringstream description;
        description << "cash " << c.param.cash << " draw " << c.param.percentDraw;
        return test::caseName(description.str());
    });

// Below 100 the offer stops before any draw, sound or text.
TEST(Wager, CashBelowAHundredOffersNothing) {
    TestGame t;
    t.useColour(true);
    t.state.cash = 99.5f;

    offerWager(t.game);

    EXPECT_TRUE(t.speaker.log().empty());
    EXPECT_EQ(t.screen.rowText(15), std::string(80, ' '));
    EXPECT_EQ(t.screen.rowText(18), std::string(80, ' '));
    EXPECT_EQ(t.random.log(), "");
    EXPECT_FLOAT_EQ(t.state.cash, 99.5f);
}

// 9 % of 50,000 is 4500, and odds draw 2 gives 3 to 1.
TEST(Wager, TheFourHundredAndFiftyAtThreeLine) {
    TestGame t;
    stakeFromFiftyThousand(t);
    t.keys.type("n\r");

    offerWager(t.game);

    EXPECT_EQ(t.screen.text(15, 3, 13), "*** WAGER ***");
    EXPECT_EQ(t.screen.text(15, 18, 57),
              "$ 4500 ..... 3 TO 1 ODDS......SUPER BOWL: COLTS VS GIANTS");
    // Draws in order after one reseed; no further reseed when the wager is declined.
    EXPECT_EQ(t.random.log(), "Ruuu");
}

// 1 % of 1000 is $10, and odds draw 0 gives 1 to 1.
TEST(Wager, ADrawOfZeroPicksTheTenthContest) {
    TestGame t;
    t.useColour(false);
    t.state.cash = 1000;
    queueTerms(t, 0, 0, 0);
    t.keys.type("N\r");

    offerWager(t.game);

    EXPECT_EQ(t.screen.text(15, 18, 53), "$ 10 ..... 1 TO 1 ODDS......PHILLY VS MILWAUKEE (NBA)");
}

// After a no, the question on row 18 is blanked, no beep sounds and the cash is unchanged.
TEST(Wager, DecliningBlanksTheQuestionAndKeepsCash) {
    TestGame t;
    stakeFromFiftyThousand(t);
    t.keys.type("n\r");

    offerWager(t.game);

    EXPECT_FLOAT_EQ(t.state.cash, 50000);
    EXPECT_EQ(t.screen.text(18, 29, 27), std::string(27, ' ')) << dumpScreen(t.screen);
    EXPECT_EQ(t.speaker.beeps(), 0);
}

// Each Enter with nothing typed beeps once and asks again. The N that follows ends the question,
// and every key is used.
TEST(Wager, EnterOnAnEmptyAnswerBeepsAndAsksAgain) {
    TestGame t;
    stakeFromFiftyThousand(t);
    t.keys.type("\r\rN\r");

    offerWager(t.game);

    EXPECT_EQ(t.speaker.beeps(), 2);
    EXPECT_EQ(t.keys.remaining(), 0u);
    EXPECT_FLOAT_EQ(t.state.cash, 50000);
}

// With no keys queued, reading the answer throws SessionEnded, which leaves the question on screen
// to inspect.
TEST(Wager, TheQuestionIsAskedInItsPlace) {
    TestGame t;
    stakeFromFiftyThousand(t);

    EXPECT_THROW(offerWager(t.game), SessionEnded);

    EXPECT_EQ(t.screen.text(18, 30, 19), "PLACE WAGER (Y/N) ?");
    EXPECT_EQ(coloursAt(t.screen, 18, 30), (CellColours{10, 0}));
}

struct OutcomeCase {
    const char* label;
    int oddsDraw;
    int outcomeDraw;  // n(odds + 1); equal to the odds wins
    float cashAfter;
    const char* line;  // at row 18, column 30, trailing blanks included
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.label << ": odds draw " << c.oddsDraw << ", outcome draw " << c.outcomeDraw
        << ", cash after " << c.cashAfter;
}

class WagerOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(WagerOutcome, AWinPaysTheOddsAndALossTakesTheStake) {
    const OutcomeCase& c = GetParam();
    TestGame t;
    stakeFromFiftyThousand(t, c.oddsDraw);
    // The outcome range is the odds plus one, where the odds are oddsDraw + 1. A draw equal to the
    // odds wins the stake times the odds: 4500 x 3 = 13500 takes 50,000 to 63,500. A lower draw
    // loses the 4500.
    t.random.whole(c.outcomeDraw, c.oddsDraw + 2);
    t.keys.type("Y\r");

    offerWager(t.game);

    EXPECT_FLOAT_EQ(t.state.cash, c.cashAfter);
    const std::string line = c.line;
    EXPECT_EQ(t.screen.text(18, 30, static_cast<int>(line.size())), line) << dumpScreen(t.screen);
    // The question and the echoed answer are covered.
    EXPECT_EQ(t.screen.text(18, 30 + static_cast<int>(line.size()), 10), std::string(10, ' '));
    EXPECT_EQ(coloursAt(t.screen, 18, 30), (CellColours{10, 0}));
    // A reseed, the three terms, a second reseed, then the outcome.
    EXPECT_EQ(t.random.log(), "RuuuRu");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WagerOutcome,
    ::testing::Values(OutcomeCase{"EvenWin", 0, 1, 54500, "YOU WIN ...$ 4500 !!        "},
                      OutcomeCase{"EvenLoss", 0, 0, 45500, "YOU LOSE.....$ 4500 !          "},
                      OutcomeCase{"ThreeToOneWin", 2, 3, 63500, "YOU WIN ...$ 13500 !!        "},
                      OutcomeCase{"ThreeToOneLoss", 2, 2, 45500, "YOU LOSE.....$ 4500 !          "},
                      OutcomeCase{"FiveToOneWin", 4, 5, 72500, "YOU WIN ...$ 22500 !!        "},
                      OutcomeCase{"FiveToOneLoss", 4, 4, 45500, "YOU LOSE.....$ 4500 !          "}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.label); });

// Expected foreground and background of the banner stars, the WAGER word and the terms.
struct BannerColours {
    bool colour;
    CellColours red, white, blue, word, terms;
};

void PrintTo(const BannerColours& c, std::ostream* os) {
    *os << (c.colour ? "Colour" : "Monochrome");
}

class WagerPalettes : public ::testing::TestWithParam<BannerColours> {};

// Columns 3, 4 and 5 are the first three stars, 7 is the W of WAGER, 15 is the last star and 18 is
// where the terms begin.
TEST_P(WagerPalettes, BannerAndTermsFollowTheMonitor) {
    const BannerColours& c = GetParam();
    TestGame t;
    t.useColour(c.colour);
    t.state.cash = 1000;
    t.keys.type("N\r");

    offerWager(t.game);

    EXPECT_EQ(coloursAt(t.screen, 15, 3), c.red);
    EXPECT_EQ(coloursAt(t.screen, 15, 4), c.white);
    EXPECT_EQ(coloursAt(t.screen, 15, 5), c.blue);
    EXPECT_EQ(coloursAt(t.screen, 15, 7), c.word);
    EXPECT_EQ(coloursAt(t.screen, 15, 15), c.red);
    EXPECT_EQ(coloursAt(t.screen, 15, 18), c.terms);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, WagerPalettes,
    ::testing::Values(BannerColours{true, {4, 0}, {15, 0}, {9, 0}, {14, 0}, {11, 0}},
                      BannerColours{false, {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}}),
    test::PrintedCaseName());

}  // namespace
}  // namespace cap
