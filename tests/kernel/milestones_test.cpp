/*
 * Tests the two net-worth milestones: the self-employment announcement above $500,000 and the
 * million banner. WatchedWaits records a copy of the screen at each key wait. WatchingSpeaker and
 * WatchingClock record copies at each tone and each pause. So the tests can inspect the screen as
 * the player saw it at those moments, not only as it is left. Each milestone test runs under both
 * monitor settings, then checks the tune, the state changes, text, colours and the colours
 * restored afterwards. The header tests go through showStatusHeader to check the strict thresholds
 * and the order when both milestones fall due together.
 */
#include "kernel/milestones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/game.h"
#include "kernel/status_header.h"
#include "support/test_game.h"
#include "support/watching_services.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::WatchedWaits;
using Tone = test::ScriptedSpeaker::Tone;

// Both milestones play this seven-tone sequence. The second field is a length in ticks, which the
// hold test converts with ticksPerSecond.
const std::vector<Tone> milestoneTune = {{218, 2},     {291, 2}, {366, 2}, {436, 2.4},
                                         {32767, 2.4}, {366, 2}, {436, 6}};

TEST(SelfEmployedMilestone, PlaysTheTuneAndTurnsSavingsIntoLivingCosts) {
    for (bool colorMonitor : {true, false}) {
        WatchedWaits w(colorMonitor);
        // One key is scripted for the announcement's single wait.
        w.keys.keys.type("x");
        w.game.state.netWorth = 600000;
        announceSelfEmploymentIfDue(w.game);
        EXPECT_EQ(w.t.speaker.tones(), milestoneTune);
        // Net worth 600000 is past the threshold, so annual savings become -30000 and the player
        // is marked self-employed.
        EXPECT_EQ(w.game.state.annualSavings, -30000);
        EXPECT_TRUE(w.game.state.selfEmployed);

        ASSERT_EQ(w.keys.seen.size(), 1u);
        const Screen& s = w.keys.seen[0];
        EXPECT_EQ(s.text(6, 9, 62),
                  " CONGRATULATIONS!!!   CONGRATULATIONS!!!   CONGRATULATIONS!!! ");
        EXPECT_EQ(s.text(11, 14, 52), "YOU HAVE JUST OBTAINED A NET WORTH OF OVER $500,000.");
        EXPECT_EQ(s.text(12, 14, 52), "AS A PROFESSIONAL INVESTOR YOU ARE NOW SELF EMPLOYED");
        EXPECT_EQ(s.text(13, 14, 52), "AND THEREFORE AN ANNUAL ADJUSTMENT OF $30,000 WILL  ");
        EXPECT_EQ(s.text(14, 14, 52), "BE MADE FOR GENERAL LIVING EXPENSES.                ");
        EXPECT_EQ(s.text(21, 28, 25), "PRESS ANY KEY TO CONTINUE");
        // The prompt starts at column 28 and is 25 long, ending at 52. Column 54 leaves the cursor
        // one blank beyond it.
        EXPECT_EQ(s.cursorRow(), 21);
        EXPECT_EQ(s.cursorColumn(), 54);
        // Snapshot colours are those shown at the wait. The live screen's colours are what the
        // announcement leaves behind: 15 on 1 with border 1 in colour, 7 on 0 in monochrome.
        if (colorMonitor) {
            EXPECT_EQ(coloursAt(s, 6, 10), (CellColours{15, 0}));
            EXPECT_EQ(coloursAt(s, 11, 14), (CellColours{3, 0}));
            EXPECT_EQ(coloursAt(s, 21, 28), (CellColours{15, 0}));
            EXPECT_EQ(s.border(), 3);
            EXPECT_EQ(w.t.screen.foreground(), 15);
            EXPECT_EQ(w.t.screen.background(), 1);
            EXPECT_EQ(w.t.screen.border(), 1);
        } else {
            for (int row : {6, 11, 21})
                EXPECT_EQ(coloursAt(s, row, 28), (CellColours{7, 0}));
            EXPECT_EQ(w.t.screen.foreground(), 7);
            EXPECT_EQ(w.t.screen.background(), 0);
        }
    }
}

// The banner must play the same tune as the announcement but pause for no key.
TEST(MillionBanner, ShowsTheAmountInLettersAndReturnsWithoutAKey) {
    for (bool colorMonitor : {true, false}) {
        WatchedWaits w(colorMonitor);
        showMillionBanner(w.game);  // no keys scripted: a key wait would throw
        EXPECT_EQ(w.t.speaker.tones(), milestoneTune);
        const Screen& s = w.t.screen;
        EXPECT_EQ(s.text(7, 30, 22), "YOU HAVE JUST EXCEEDED");
        EXPECT_EQ(s.text(10, 2, 7), "  $$   ");
        EXPECT_EQ(
            s.text(11, 2, 79),
            "$$$$$$$$  $$      $$$$$$$$  $$$$$$$$  $$$$$$$$      $$$$$$$$  $$$$$$$$  $$$$$$$");
        EXPECT_EQ(s.text(12, 1, 1), "$");  // the 80th character runs on to the next row
        EXPECT_EQ(
            s.text(17, 2, 79),
            "$$$$$$$$  $$  $$  $$$$$$$$  $$$$$$$$  $$$$$$$$  $$  $$$$$$$$  $$$$$$$$  $$$$$$$");
        EXPECT_EQ(s.text(18, 2, 50), "   $$         $$                                $$");
        EXPECT_EQ(s.misplacedWrites(), 0);
        const CellColours background = colorMonitor ? CellColours{15, 4} : CellColours{0, 7};
        // Letters use foreground 31, which is 15 plus the blinking bit 16 as the palette tests
        // count it. In monochrome, letters and background share one pair.
        const CellColours letters = colorMonitor ? CellColours{31, 4} : CellColours{0, 7};
        EXPECT_EQ(coloursAt(s, 7, 30), background);
        EXPECT_EQ(coloursAt(s, 2, 2), background);  // cleared in the banner's colours
        EXPECT_EQ(coloursAt(s, 11, 2), letters);
        if (colorMonitor) {
            EXPECT_EQ(s.foreground(), 15);
            EXPECT_EQ(s.background(), 1);
            EXPECT_EQ(s.border(), 1);
        } else {
            EXPECT_EQ(s.foreground(), 7);
            EXPECT_EQ(s.background(), 0);
        }
    }
}

// True when the heading and two rows of dollar lettering are on the screen.
bool showsBanner(const Screen& s) {
    return s.text(7, 30, 22) == "YOU HAVE JUST EXCEEDED" &&
           s.text(17, 2, 18) == "$$$$$$$$  $$  $$  " && s.text(18, 2, 16) == "   $$         $$";
}

// The banner has no key wait: the tune plays over it and a timed hold keeps it up, so that it
// is seen whether the tune is heard or not.
TEST(MillionBanner, IsDrawnBeforeItsTuneAndHeldAfterIt) {
    for (bool colorMonitor : {true, false}) {
        test::TestGame t;
        // Speaker and clock snapshot the screen at every tone and every pause, so the banner's
        // timing against its tune can be checked.
        test::WatchingSpeaker speaker{t.screen};
        test::WatchingClock clock{t.screen};
        Game game{t.screen, t.keys, speaker, clock, t.random};
        game.state.colorMonitor = colorMonitor;
        // Text at row 2 must be cleared before the first tone; each snapshot checks ten blank
        // cells there.
        t.screen.write(2, 1, "*WIRENOTE*****WIRENOTE***WIRENOTE**");

        showMillionBanner(game);

        ASSERT_EQ(speaker.tones(), milestoneTune);
        for (std::size_t i = 0; i < speaker.seen.size(); ++i) {
            EXPECT_TRUE(showsBanner(speaker.seen[i])) << "tone " << i << "\n"
                                                      << dumpScreen(speaker.seen[i]);
            EXPECT_EQ(speaker.seen[i].text(2, 1, 10), std::string(10, ' ')) << "tone " << i;
        }
        ASSERT_EQ(clock.seen.size(), 1u);
        EXPECT_TRUE(showsBanner(clock.seen[0])) << dumpScreen(clock.seen[0]);
        // The speaker gives the game back as the last tone starts; the hold outlasts that tone
        // and keeps the banner up for a couple of seconds in all.
        double untilLastTone = 0;
        // The first six tones add up to 2+2+2+2.4+2.4+2 = 12.8 ticks. The last tone lasts 6 ticks,
        // and the hold must outlast it.
        for (std::size_t i = 0; i + 1 < milestoneTune.size(); ++i)
            untilLastTone += milestoneTune[i].ticks / ticksPerSecond;
        const double lastTone = milestoneTune.back().ticks / ticksPerSecond;
        EXPECT_GT(clock.totalPaused(), lastTone);
        // From the first tone to the end of the hold, the banner must stay up between 1.5 and 3
        // seconds.
        EXPECT_GE(untilLastTone + clock.totalPaused(), 1.5);
        EXPECT_LE(untilLastTone + clock.totalPaused(), 3.0);
    }
}

// Before the header come the milestones that are due; both thresholds need strictly more.
TEST(MilestonesInTheHeader, AreDueOnlyAboveTheirThresholds) {
    struct Case {
        float netWorth;
        bool selfEmployedBefore;
        bool milestone;
        bool banner;
    };
    // 500000.03f rounds to the nearest float above 500000, which is 500000.03125. 1000000.06f
    // rounds to 1000000.0625. Each is just past its threshold, while the round values must fire
    // nothing. Self-employment is preset in the million rows so that only the banner can fire
    // there.
    const Case cases[] = {
        {500000, false, false, false},
        {500000.03f, false, true, false},
        {1000000, true, false, false},
        {1000000.06f, true, false, true},
    };
    for (const Case& c : cases) {
        WatchedWaits w(true);
        w.game.state.netWorth = c.netWorth;
        w.game.state.selfEmployed = c.selfEmployedBefore;
        // A key is scripted only where the announcement's wait is expected.
        if (c.milestone) w.keys.keys.type("x");
        showStatusHeader(w.game);
        EXPECT_EQ(w.keys.seen.size(), c.milestone ? 1u : 0u) << c.netWorth;
        EXPECT_EQ(w.game.state.annualSavings == -30000, c.milestone) << c.netWorth;
        EXPECT_EQ(w.game.state.millionReached, c.banner) << c.netWorth;
        // Each milestone that fires contributes its seven tones.
        EXPECT_EQ(w.t.speaker.tones().size(), (c.milestone || c.banner) ? 7u : 0u);
    }
}

TEST(MilestonesInTheHeader, BothInOneYearComeInOrder) {
    WatchedWaits w(true);
    // 1,250,000 is past both thresholds. One key serves the announcement, and the banner waits for
    // none.
    w.game.state.netWorth = 1250000;
    w.keys.keys.type("x");
    std::size_t tonesAtTheKey = 0;
    // Records how many tones had played when the announcement waited. Seven means only the
    // announcement's tune came before the key.
    w.keys.onWait = [&](std::size_t) { tonesAtTheKey = w.t.speaker.tones().size(); };
    showStatusHeader(w.game);
    ASSERT_EQ(w.keys.seen.size(), 1u);
    EXPECT_EQ(w.keys.seen[0].text(6, 10, 18), "CONGRATULATIONS!!!");
    EXPECT_EQ(tonesAtTheKey, 7u) << "the banner's tune comes after the key";
    EXPECT_EQ(w.t.speaker.tones().size(), 14u);
    EXPECT_TRUE(w.game.state.selfEmployed);
    EXPECT_TRUE(w.game.state.millionReached);
}

}  // namespace
}  // namespace cap
