#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/game.h"
#include "kernel/offer.h"
#include "offer_rolls.h"
#include "platform/keyboard.h"
#include "subsystems/market/catalogue.h"
#include "subsystems/market/sale.h"
#include "subsystems/market/year_menu.h"
#include "support/builders.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::TestGame;

struct Palette {
    bool colour;
    CellColours normal;
    CellColours bought;
    CellColours risk;
    CellColours alarm;
};
const Palette colourPalette{true, {15, 1}, {15, 4}, {11, 1}, {10, 1}};
const Palette monoPalette{false, {7, 0}, {0, 7}, {0, 7}, {0, 7}};

void PrintTo(const Palette& p, std::ostream* os) {
    *os << (p.colour ? "colour" : "monochrome");
}

std::string paletteName(const testing::TestParamInfo<Palette>& info) {
    return info.param.colour ? "Colour" : "Monochrome";
}

// The three offers the purchase tests work with: a triplex, a stock and an oil partnership.
void presetOffers(Game& game) {
    YearOffers& s = game.yearOffers;
    // A loan of 63,000.
    Offer& estate = s.at(1) = test::estateOffer(3, 70000, 70000, 7000, 500, 10.8f, 20);
    estate.name = "TRIPLEX";
    test::giveUsualRisk(estate);

    Offer& stock = s.at(2) = test::securityOffer(Category::StocksAndBonds, 3, 23456, 1012);
    stock.name = "IBM STOCK";
    stock.upChance = 12, stock.upRate = 34, stock.downChance = 21, stock.downRate = 43;

    Offer& oil = s.at(3) = test::securityOffer(Category::OilAndGas, 3, 12000, 0);
    oil.name = "OIL";
    oil.upChance = 40, oil.upRate = 20, oil.downChance = 10, oil.downRate = 50;

    // As when the menu comes back from a review: no new draws.
    s.rolled = true;
}

// The draws of a first start of the menu in years 1 to 10: a stock, an oil partnership and a
// condo. Returns how many draws that takes.
std::size_t queueFirstYearOffers(test::ScriptedRandom& random) {
    const std::size_t before = random.remaining();
    test::queueOfferChoice(random, 4, 3);  // IBM STOCK
    test::queueSecurity(random, {});
    test::queueOfferChoice(random, 3, 3);  // OIL, mineral rights
    test::SecurityRolls oil;
    oil.marketValue = 12000;
    oil.ncfFactor = 0.1;
    test::queueSecurity(random, oil);
    test::queueOfferChoice(random, 0, 1);  // CONDO
    test::queueEstate(random, {}, true);
    return random.remaining() - before;
}

// Remembers what the screen showed each time a tune played, and the menu's entry field at
// every beep (which tells which typed choice was refused).
class WatchingSpeaker : public test::ScriptedSpeaker {
  public:
    explicit WatchingSpeaker(const Screen& screen) : screen_(screen) {}
    void playMusic(std::string_view music) override {
        ScriptedSpeaker::playMusic(music);
        left.push_back(screen_.text(22, 10, 17));
        right.push_back(screen_.text(22, 55, 17));
        colours.push_back(coloursAt(screen_, 22, 10));
    }
    void beep() override {
        ScriptedSpeaker::beep();
        refused.push_back(screen_.text(22, 48, 1));
    }
    std::vector<std::string> left, right, refused;
    std::vector<CellColours> colours;

  private:
    const Screen& screen_;
};

// A game wired like TestGame's but with the watching speaker.
struct WatchedGame {
    explicit WatchedGame(bool colour) {
        t.useColour(colour);
        game.state.colorMonitor = colour;
    }
    TestGame t;
    WatchingSpeaker speaker{t.screen};
    Game game{t.screen, t.keys, speaker, t.clock, t.random};
};

// Runs the menu until it returns or the scripted keys run out; how it was left, if it was.
std::optional<MenuExit> runMenu(Game& game) {
    try {
        return runYearMenu(game);
    } catch (const SessionEnded&) {
        return std::nullopt;
    }
}
std::optional<MenuExit> runMenu(TestGame& t) {
    return runMenu(t.game);
}

class YearMenu : public testing::TestWithParam<Palette> {
  protected:
    YearMenu() { t.useColour(GetParam().colour); }
    // Offers the preset triplex (a down payment of 7,000) with `cash` as all the player has;
    // true when the menu returned.
    bool chooseTriplexWith(float cash) {
        presetOffers(t.game);
        t.state.cash = cash;
        t.state.netWorth = cash;
        t.keys.type("1\r");
        return runMenu(t).has_value();
    }
    TestGame t;
};

TEST_P(YearMenu, FirstStartDrawsAndShowsThreeOffers) {
    const Palette& p = GetParam();
    const std::size_t draws = queueFirstYearOffers(t.random);

    EXPECT_FALSE(runMenu(t));
    const Screen& screen = t.screen;
    SCOPED_TRACE(dumpScreen(screen));
    EXPECT_EQ(t.random.drawsTaken(), draws);
    EXPECT_TRUE(t.game.yearOffers.rolled);
    EXPECT_EQ(t.game.yearOffers.bought, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(t.game.yearOffers.at(1).name, "IBM STOCK");
    EXPECT_EQ(t.game.yearOffers.at(2).name, "OIL");
    EXPECT_EQ(t.game.yearOffers.at(3).name, "CONDO");

    // Balance block on rows 1 to 3, economy line on row 25.
    EXPECT_EQ(screen.text(1, 4, 4), "CASH");
    EXPECT_EQ(screen.text(3, 1, 3), "---");
    EXPECT_EQ(screen.text(25, 3, 10), "ECON CLMT:");

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const int row = 4 * n + 1;
        // Built by appending: GCC 12 at -O3 misreads " " + to_string(n) as an overlapping copy.
        std::string label = " ";
        label += std::to_string(n);
        label += ".";
        EXPECT_EQ(screen.text(row, 9, 3), label);
        EXPECT_EQ(coloursAt(screen, row, 10), p.normal);
        const auto lines = wrapOfferSentence(composeOfferSentence(t.game.yearOffers.at(n)));
        EXPECT_EQ(screen.text(row, 13, static_cast<int>(lines[0].size())), lines[0]);
        EXPECT_EQ(coloursAt(screen, row, 13), p.normal);
        EXPECT_EQ(screen.text(row + 1, 13, static_cast<int>(lines[1].size())), lines[1]);
        EXPECT_EQ(coloursAt(screen, row + 2, 43), p.risk);
    }
    EXPECT_EQ(screen.text(5, 13, 33), "PURCHASE 200 SHARES OF IBM STOCK ");
    EXPECT_EQ(screen.text(7, 43, 32), "RISK: 30 UP 10 AP 20 DWN 5 DEP  ");
    EXPECT_EQ(screen.text(9, 13, 33), "INVEST $ 12000 IN MINERAL RIGHTS ");
    EXPECT_EQ(screen.text(13, 13, 16), "BUY A CONDO FOR ");
    EXPECT_EQ(screen.text(17, 10, 23), "4. ADVANCE TO YEAR  2  ");
    EXPECT_EQ(coloursAt(screen, 17, 10), p.normal);
    EXPECT_EQ(screen.text(19, 10, 31), "5. REVIEW EXISTING INVESTMENTS ");
    EXPECT_EQ(screen.text(22, 30, 18), "ENTER SELECTION ? ");
}

TEST_P(YearMenu, CashEqualToTheDownPaymentBuys) {
    const Palette& p = GetParam();
    t.state.year = 7;

    EXPECT_FALSE(chooseTriplexWith(7000));
    SCOPED_TRACE(dumpScreen(t.screen));
    const GameState& s = t.state;
    EXPECT_EQ(s.cash, 0);
    EXPECT_EQ(s.debt, 63000);
    EXPECT_EQ(s.realEstateValue, 70000);
    EXPECT_EQ(s.netWorth, 7000);
    EXPECT_TRUE(t.game.yearOffers.isBought(1));
    EXPECT_TRUE(t.speaker.music().empty());

    ASSERT_EQ(t.game.portfolio.size(), 1);
    const Holding h = t.game.portfolio.at(1);
    EXPECT_EQ(h.name, "TRIPLEX");
    EXPECT_EQ(h.liquidity, 93);
    EXPECT_EQ(h.yearBought, 7);
    EXPECT_EQ(h.debt, 63000);
    EXPECT_EQ(h.downPayment, 7000);

    // The marker turns to the bought colours and the block is redrawn at the top.
    EXPECT_EQ(t.screen.text(5, 9, 3), " 1.");
    EXPECT_EQ(coloursAt(t.screen, 5, 10), p.bought);
    EXPECT_EQ(coloursAt(t.screen, 5, 13), p.normal);
    EXPECT_EQ(t.screen.text(2, 2, 3), " 0 ");
    EXPECT_EQ(t.screen.text(2, 55, 7), " 63000 ");
    EXPECT_EQ(t.commentary.outcomes, std::vector<std::string>{"Bought offer 1"});
}

TEST_P(YearMenu, OneDollarShortSoundsTheAlarmAndBuysNothing) {
    const Palette& p = GetParam();

    EXPECT_FALSE(chooseTriplexWith(6999));
    SCOPED_TRACE(dumpScreen(t.screen));
    const GameState& s = t.state;
    EXPECT_EQ(s.cash, 6999);
    EXPECT_EQ(s.debt, 0);
    EXPECT_EQ(s.realEstateValue, 0);
    EXPECT_EQ(t.game.portfolio.size(), 0);
    EXPECT_FALSE(t.game.yearOffers.isBought(1));
    EXPECT_EQ(t.speaker.music(),
              (std::vector<std::string>{"MF T200 O0 P5 L2 EB", "MF T200 O0 P5 L2 BE"}));
    EXPECT_EQ(coloursAt(t.screen, 5, 10), p.normal);
    // The prompt is written again after the alarm.
    EXPECT_EQ(t.screen.text(22, 30, 17), "ENTER SELECTION ?");
    EXPECT_EQ(t.screen.text(22, 10, 17), std::string(17, ' '));
    // The alarm is gone from the screen by the next key: the words stay beside it.
    EXPECT_EQ(t.commentary.outcomes,
              std::vector<std::string>{"Not enough cash for offer 1: CASH REQUIRED"});
}

TEST_P(YearMenu, SecuritiesTakeTheirPriceFromCash) {
    presetOffers(t.game);
    t.keys.type("2\r3\r");

    EXPECT_FALSE(runMenu(t));
    const GameState& s = t.state;
    EXPECT_EQ(s.cash, 105000 - 23456 - 12000);
    EXPECT_EQ(s.stocksValue, 23456);
    EXPECT_EQ(s.oilGasValue, 12000);
    EXPECT_EQ(s.debt, 0);
    EXPECT_EQ(s.netWorth, 105000);
    ASSERT_EQ(t.game.portfolio.size(), 2);
    EXPECT_EQ(t.game.portfolio.at(1).name, "IBM STOCK");
    EXPECT_EQ(t.game.portfolio.at(2).name, "OIL");
    EXPECT_EQ(t.game.portfolio.at(2).category, Category::OilAndGas);
    EXPECT_EQ(coloursAt(t.screen, 9, 10), GetParam().bought);
    EXPECT_EQ(coloursAt(t.screen, 13, 10), GetParam().bought);
    EXPECT_EQ(coloursAt(t.screen, 5, 10), GetParam().normal);
}

TEST_P(YearMenu, OverpricedPropertyLowersNetWorthAtOnce) {
    presetOffers(t.game);
    Offer& o = t.game.yearOffers.at(1);
    o.price = 72000;
    o.cashRequired = 7200;
    o.loan = 64800;
    t.keys.type("1\r");

    EXPECT_FALSE(runMenu(t));
    EXPECT_EQ(t.state.cash, 97800);
    EXPECT_EQ(t.state.netWorth, 103000);
}

TEST_P(YearMenu, RefusedChoicesBeepAndChangeNothing) {
    presetOffers(t.game);
    // Empty while unbought offers remain; the same offer twice; empty once all are bought.
    t.keys.type("\r1\r1\r2\r3\r\r4\r");

    EXPECT_TRUE(runMenu(t));
    EXPECT_EQ(t.speaker.beeps(), 3);
    EXPECT_EQ(
        t.commentary.outcomes,
        (std::vector<std::string>{"Not a choice", "Bought offer 1", "Offer 1 is already yours",
                                  "Bought offer 2", "Bought offer 3", "Not a choice"}));
    EXPECT_EQ(t.game.portfolio.size(), 3);
    EXPECT_EQ(t.state.cash, 105000 - 7000 - 23456 - 12000);
}

TEST_P(YearMenu, AReviewBringsBackTheSameOffersAndMarkers) {
    const Palette& p = GetParam();
    WatchedGame w(p.colour);
    const GameState& s = w.game.state;
    const std::size_t draws = queueFirstYearOffers(w.t.random);
    // Buy the oil and ask for the review; back from it, try the oil again.
    w.t.keys.type("2\r5\r");
    EXPECT_EQ(runMenu(w.game), MenuExit::Review);
    w.t.keys.type("2\r");
    EXPECT_FALSE(runMenu(w.game));
    const Screen& screen = w.t.screen;
    SCOPED_TRACE(dumpScreen(screen));
    EXPECT_EQ(w.t.random.drawsTaken(), draws);
    EXPECT_EQ(w.speaker.refused, std::vector<std::string>{"2"});
    EXPECT_EQ(w.game.portfolio.size(), 1);

    // The menu as a first start with the same draws would show it, apart from the marker.
    TestGame first;
    first.useColour(p.colour);
    queueFirstYearOffers(first.random);
    first.state.cash = s.cash;
    first.state.netWorth = s.netWorth;
    first.state.oilGasValue = s.oilGasValue;
    EXPECT_FALSE(runMenu(first));
    for (int row = 1; row <= 21; ++row)
        EXPECT_EQ(screen.rowText(row), first.screen.rowText(row)) << "row " << row;
    EXPECT_EQ(coloursAt(screen, 9, 10), p.bought);
    EXPECT_EQ(coloursAt(screen, 5, 10), p.normal);
    EXPECT_EQ(coloursAt(screen, 13, 10), p.normal);
}

TEST_P(YearMenu, ABoughtOfferStaysBoughtAfterItsHoldingIsSold) {
    WatchedGame w(GetParam().colour);
    presetOffers(w.game);
    // Buy the stock and ask for the review, in which it is sold (the sale summary's key
    // pause); come back and try to buy it again.
    w.t.keys.type("2\r5\r");
    EXPECT_EQ(runMenu(w.game), MenuExit::Review);
    w.t.keys.type(" ");
    sellHolding(w.game, 1);
    w.t.keys.type("2\r4\r");

    EXPECT_EQ(runMenu(w.game), MenuExit::Advance) << dumpScreen(w.t.screen);
    EXPECT_EQ(w.game.portfolio.size(), 0);
    EXPECT_TRUE(w.game.yearOffers.isBought(2));
    EXPECT_EQ(w.speaker.refused, std::vector<std::string>{"2"});
}

INSTANTIATE_TEST_SUITE_P(Palettes, YearMenu, testing::Values(colourPalette, monoPalette),
                         paletteName);

struct AdvanceCase {
    int year;
    const char* text;
};

TEST(YearMenuItem4, NamesTheNextYearOrTheFinalSummary) {
    const AdvanceCase cases[] = {
        {1, "4. ADVANCE TO YEAR  2                "},
        {19, "4. ADVANCE TO YEAR  20               "},
        {20, "4. ADVANCE TO FINAL SUMMARY          "},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.year);
        TestGame t;
        presetOffers(t.game);
        t.state.year = c.year;
        t.keys.type("4\r");
        EXPECT_TRUE(runMenu(t));
        EXPECT_EQ(t.screen.text(17, 10, 37), c.text);
    }
}

// ---- The cash check ---------------------------------------------------------------------

class CashAlarm : public testing::TestWithParam<Palette> {
  protected:
    CashAlarm() { t.screen.write(22, 30, "ENTER SELECTION ?"); }
    WatchedGame w{GetParam().colour};
    TestGame& t = w.t;
    WatchingSpeaker& speaker = w.speaker;
    Game& game = w.game;
};

TEST_P(CashAlarm, ShowsTheWarningTwiceWithItsTwoTunes) {
    const Palette& p = GetParam();
    Offer offer;
    offer.category = Category::StocksAndBonds;
    offer.price = offer.cashRequired = 20000;
    game.state.cash = 19999.5f;

    EXPECT_FALSE(checkCashRequired(game, offer));

    EXPECT_EQ(speaker.music(),
              (std::vector<std::string>{"MF T200 O0 P5 L2 EB", "MF T200 O0 P5 L2 BE"}));
    const std::string shown = "CASH REQUIRED !! ";
    EXPECT_EQ(speaker.left, (std::vector<std::string>{shown, shown}));
    EXPECT_EQ(speaker.right, (std::vector<std::string>{shown, shown}));
    EXPECT_EQ(speaker.colours, (std::vector<CellColours>{p.alarm, p.alarm}));
    // Afterwards both places are blank, the prompt between them untouched.
    EXPECT_EQ(t.screen.text(22, 10, 17), std::string(17, ' '));
    EXPECT_EQ(t.screen.text(22, 55, 17), std::string(17, ' '));
    EXPECT_EQ(coloursAt(t.screen, 22, 10).background, p.normal.background);
    EXPECT_EQ(t.screen.text(22, 30, 17), "ENTER SELECTION ?");
    EXPECT_EQ(CellColours({t.screen.foreground(), t.screen.background()}), p.normal);
    EXPECT_EQ(t.clock.pauses(), 3);
    EXPECT_LT(t.clock.totalPaused(), 3.0);
    EXPECT_EQ(speaker.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Palettes, CashAlarm, testing::Values(colourPalette, monoPalette),
                         paletteName);

struct CheckCase {
    const char* what;
    Category category;
    float cost;
    float cash;
    bool covered;
};

TEST(CheckCashRequired, AlarmOnlyForAShortfall) {
    const CheckCase cases[] = {
        {"exactly enough", Category::RealEstate, 7000, 7000, true},
        {"a dollar short", Category::RealEstate, 7000, 6999, false},
        {"half a dollar short", Category::OilAndGas, 7000, 6999.5f, false},
        {"a stock costs its price", Category::StocksAndBonds, 23456, 23000, false},
        {"oil costs its price", Category::OilAndGas, 12000, 50000, true},
        {"cash negative", Category::RealEstate, 7000, -50, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame t;
        Offer offer;
        offer.category = c.category;
        offer.price = c.category == Category::RealEstate ? c.cost * 10 : c.cost;
        offer.cashRequired = c.cost;
        t.state.cash = c.cash;
        EXPECT_EQ(checkCashRequired(t.game, offer), c.covered);
        EXPECT_EQ(t.speaker.music().size(), c.covered ? 0u : 2u);
        EXPECT_EQ(t.state.cash, c.cash);
    }
}

}  // namespace
}  // namespace cap
