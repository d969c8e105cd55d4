#include "subsystems/economy/economy.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "subsystems/economy/rates.h"
#include "support/case_name.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::coloursAt;
using test::dumpScreen;
using test::TestGame;

// What an update did at its end: returned, or stopped at its key pause for want of a key.
enum class Ending { Returned, SessionEnded };

Ending runUpdate(TestGame& t) {
    try {
        updateEconomy(t.game);
        return Ending::Returned;
    } catch (const SessionEnded&) {
        return Ending::SessionEnded;
    }
}

struct ClimateCase {
    int fromCode;
    float certainty;
    int persistenceDraw;
    double direction;  // u of the climate change; up to .5 steps back
    int toCode;
    const char* toName;
    float toFactor;
};

// "RECESSION to EQUILIBRIUM at u 0.2", or "RECESSION stays on draw 98" when the certainty holds.
void PrintTo(const ClimateCase& c, std::ostream* os) {
    *os << climateOf(c.fromCode).name;
    if (c.certainty <= c.persistenceDraw)
        *os << " to " << c.toName << " at u " << c.direction;
    else
        *os << " stays on draw " << c.persistenceDraw;
}

class ClimateChange : public ::testing::TestWithParam<ClimateCase> {};

TEST_P(ClimateChange, MovesAlongTheCycleWithItsReseeds) {
    const ClimateCase& c = GetParam();
    TestGame t;
    t.state.year = 4;
    t.state.economy.econCode = c.fromCode;
    t.state.economy.certainty = c.certainty;
    const bool changes = c.certainty <= c.persistenceDraw;
    t.random.whole(c.persistenceDraw, 100);
    if (changes) t.random.then({c.direction});
    t.random.whole(60, 100).then({0.0}).whole(1, 100);
    t.keys.type(" ");

    ASSERT_EQ(runUpdate(t), Ending::Returned);

    const EconomyState& e = t.state.economy;
    EXPECT_EQ(e.econCode, c.toCode);
    EXPECT_STREQ(climateOf(e.econCode).name, c.toName);
    EXPECT_FLOAT_EQ(climateOf(e.econCode).factor, c.toFactor);
    EXPECT_FLOAT_EQ(e.certainty, 60);
    EXPECT_EQ(t.random.log(), changes ? "RuRuRuuu" : "RuRuuu");
    EXPECT_EQ(t.random.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryClimateBothWays, ClimateChange,
    ::testing::Values(
        // From EXPANSION every change leads to EQUILIBRIUM.
        ClimateCase{1, 50, 50, 0.5, 3, "EQUILIBRIUM", 1.05f},
        ClimateCase{1, 50, 50, 0.51, 3, "EQUILIBRIUM", 1.05f},
        ClimateCase{3, 50, 50, 0.0, 1, "EXPANSION", 1.0f},
        ClimateCase{3, 50, 50, 0.9, 5, "RECESSION", 1.1f},
        ClimateCase{5, 50, 50, 0.2, 3, "EQUILIBRIUM", 1.05f},
        ClimateCase{5, 50, 50, 0.7, 7, "DEPRESSION", 1.2f},
        ClimateCase{7, 50, 50, 0.5, 5, "RECESSION", 1.1f},
        ClimateCase{7, 50, 50, 0.6, 9, "RECOVERY", 1.1f},
        // From RECOVERY forward wraps to EXPANSION.
        ClimateCase{9, 50, 50, 0.1, 7, "DEPRESSION", 1.2f},
        ClimateCase{9, 50, 50, 0.99, 1, "EXPANSION", 1.0f},
        // The certainty is the chance of no change: 99 changes only on a draw of 99...
        ClimateCase{5, 99, 98, 0.0, 5, "RECESSION", 1.1f},
        ClimateCase{5, 99, 99, 0.0, 3, "EQUILIBRIUM", 1.05f},
        // ...and 1 changes on every draw but 0.
        ClimateCase{9, 1, 0, 0.0, 9, "RECOVERY", 1.1f},
        ClimateCase{9, 1, 1, 0.0, 7, "DEPRESSION", 1.2f}),
    test::PrintedCaseName());

// A fixture at the end of year 7 with no climate change and a chosen certainty, prime and
// spread, so each test says only what it varies.
class EconomyUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        t.state.year = 8;
        t.state.netWorth = 123456;
    }
    // Draws of an update in which the climate persists (a persistence draw of 0).
    void scriptDraws(int certaintyDraw, double primeU, int spreadDraw) {
        t.random.whole(0, 100).whole(certaintyDraw, 100).then({primeU}).whole(spreadDraw, 100);
    }
    TestGame t;
};

TEST_F(EconomyUpdate, StoresTheWorkedRatesForTheNewYear) {
    // EQUILIBRIUM, certainty 50: 8.5 + 1.5u = 8.7634.
    scriptDraws(50, 0.1756, 99);
    t.keys.type(" ");
    ASSERT_EQ(runUpdate(t), Ending::Returned);
    const EconomyState& e = t.state.economy;
    EXPECT_EQ(e.econCode, 3);
    EXPECT_FLOAT_EQ(e.certainty, 50);
    EXPECT_EQ(e.primeText, " 8.76");
    EXPECT_FLOAT_EQ(e.primeRate, 8.76f);
    EXPECT_EQ(e.moneyMarketText, " 5.78");
    EXPECT_FLOAT_EQ(e.moneyMarketRate, 5.78f);
}

TEST_F(EconomyUpdate, CertaintyFortyNineTakesTheLowerBandAndFiftyTheUpper) {
    for (int certainty : {49, 50}) {
        TestGame g;
        g.state.year = 3;
        g.random.whole(0, 100).whole(certainty, 100).then({0.0}).whole(1, 100);
        g.keys.type(" ");
        updateEconomy(g.game);
        EXPECT_EQ(g.state.economy.primeText, certainty == 49 ? " 7" : " 8.5") << certainty;
    }
}

TEST_F(EconomyUpdate, ADrawOfZeroGivesCertaintyOneAndASpreadOfOne) {
    scriptDraws(0, 0.0, 0);
    t.keys.type(" ");
    ASSERT_EQ(runUpdate(t), Ending::Returned);
    EXPECT_FLOAT_EQ(t.state.economy.certainty, 1);
    // Lower EQUILIBRIUM band: 7, less (2 + 100) hundredths.
    EXPECT_EQ(t.state.economy.primeText, " 7");
    EXPECT_EQ(t.state.economy.moneyMarketText, " 5.98");
}

TEST_F(EconomyUpdate, WaitsForAKeyBeforeRecordingTheYear) {
    t.useColour(true);
    t.screen.setColours(15, 0, 1);  // as the accounting leaves them
    t.screen.write(22, 28, "PROCESSING, PLEASE WAIT ");
    scriptDraws(50, 0.0, 1);

    ASSERT_EQ(runUpdate(t), Ending::SessionEnded) << "no key was offered";
    EXPECT_EQ(t.screen.text(22, 28, 25), "PRESS ANY KEY TO CONTINUE");
    EXPECT_EQ(coloursAt(t.screen, 22, 28), (test::CellColours{15, 0}));
    EXPECT_EQ(t.screen.cursorRow(), 22);
    EXPECT_EQ(t.screen.cursorColumn(), 54);
    EXPECT_EQ(t.state.netWorthHistory[7], 0.0f);

    TestGame again;
    again.state.year = 8;
    again.state.netWorth = 123456;
    again.keys.extended(59);  // a function key is one key
    ASSERT_EQ(runUpdate(again), Ending::Returned);
    EXPECT_EQ(again.state.completedYear, 7);
    EXPECT_FLOAT_EQ(again.state.netWorthHistory[7], 123456);
    EXPECT_EQ(again.keys.remaining(), 0u);
}

TEST_F(EconomyUpdate, LargeChartScaleOnlyAboveFiveHundredThousandAndNeverBack) {
    struct {
        float netWorth;
        bool before;
        bool after;
    } const cases[] = {
        {500000, false, false}, {500001, false, true}, {499999, true, true}, {-5, true, true}};
    for (const auto& c : cases) {
        TestGame g;
        g.state.year = 3;
        g.state.netWorth = c.netWorth;
        g.state.largeChartScale = c.before;
        g.keys.type(" ");
        ASSERT_EQ(runUpdate(g), Ending::Returned);
        EXPECT_EQ(g.state.largeChartScale, c.after) << c.netWorth;
    }
}

TEST_F(EconomyUpdate, TheTwentiethYearIsRecordedLikeAnyOther) {
    TestGame g;
    g.state.year = 21;
    g.state.netWorth = 654321;
    g.keys.type(" ");
    EXPECT_EQ(runUpdate(g), Ending::Returned);
    EXPECT_EQ(g.keys.keysRead(), 1u);
    EXPECT_EQ(g.state.completedYear, 20);
    EXPECT_FLOAT_EQ(g.state.netWorthHistory[20], 654321);
    EXPECT_TRUE(g.state.largeChartScale);
}

}  // namespace
}  // namespace cap
