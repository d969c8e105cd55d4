// A player that plays whole games on purpose: it reads the screen to know the question and the
// game state to answer it. With chosen seeds of the game's own generator it reaches every screen
// of the game, and a thousand games in one process show that nothing piles up between games.
//
// The seeds come from findSeeds (soak_tests --find-seeds N). The luck is the game's own: nothing
// steers the draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iostream>
#include <string>
#include <vector>

#include "app/cycle.h"
#include "kernel/game.h"
#include "platform/system_services.h"
#include "soak_support.h"
#include "subsystems/reports/score_file.h"
#include "support/scripted_services.h"

#if defined(__SANITIZE_ADDRESS__)
#define CAPITALIUM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CAPITALIUM_ADDRESS_SANITIZER 1
#endif
#endif

namespace cap::soak {
namespace {

// Thrown by the player to leave a game early, as a player who stops and starts afresh would.
struct CutShort {};

// How the player invests and how long it plays.
struct Style {
    // Buys only offers expected to gain, the best first; otherwise the first one it can pay.
    bool choosy = true;
    // Cash kept back at every purchase.
    float reserve = 0;
    bool colour = true;
    bool alternatePalettes = false;  // colour in odd games, monochrome in even ones
    // Cuts a game short at the menu of this year (0: never),
    // except every fullGameEvery-th game, which runs to its own end.
    int cutAtYear = 0;
    long fullGameEvery = 1;
    // Every recklessEvery-th game (0: none) buys the largest loan it can and sells at every
    // review, the holding with the largest debt first: a quick road to bankruptcy.
    long recklessEvery = 0;
};

// What an offer is expected to bring over the years left, for each dollar of cash it takes:
// the part of its value its price does not cost, then every year its net cash flow and the
// expected move of its value (rises and falls by their chances, spread over the loan term for
// real estate, over the yearly divisor of 1 to 6 for the others).
double expectedReturn(const Offer& o, int yearsLeft) {
    const bool realEstate = o.category == Category::RealEstate;
    const double spread = realEstate ? 1.0 / std::max(1.0f, o.term) : 0.408;  // mean of 1/1..1/6
    const double move =
        o.marketValue * (o.upChance * o.upRate * 1.1 - o.downChance * o.downRate * 1.1) / 1e4;
    const double cost = costOf(o);
    return (o.marketValue - o.price + (o.ncf + move * spread) * yearsLeft) / std::max(1.0, cost);
}

class StrategyKeyboard : public Keyboard {
  public:
    StrategyKeyboard(Style style, long games) : style_(style), games_(games) {}

    void attach(Game& game, const std::filesystem::path& scores) {
        game_ = &game;
        watcher.attach(game, scores);
    }

    Key readKey() override {
        const int depthMarker = 0;
        watcher.look();
        const Screen& screen = game_->screen;
        const GameState& s = game_->state;
        if (screens::showing(screen, "title")) {
            // The title screen: every game begins here, at the same depth of the stack.
            if (++gameNumber > games_) throw SessionEnded("enough games played");
            stackAtGameStart.push_back(reinterpret_cast<std::uintptr_t>(&depthMarker));
            residentAtGameStart.push_back(residentKiB());
            keysThisGame_ = 0;
        }
        if (++keysThisGame_ > 20000) throw SoakFault("a game of more than 20,000 keys");
        if (s.millionReached) millionReached = true;
        if (pending_.empty()) answer(promptOnScreen(screen));
        const Key key = pending_.front();
        pending_.pop_front();
        return key;
    }

    GameWatcher watcher;
    long gameNumber = 0;
    bool millionReached = false;  // the banner is gone before the next key: the flag tells
    std::vector<std::uintptr_t> stackAtGameStart;
    std::vector<long> residentAtGameStart;  // KiB

  private:
    void type(std::string_view keys) {
        for (const char ch : keys)
            pending_.push_back(Key::character(static_cast<unsigned char>(ch)));
    }

    void answer(Prompt prompt) {
        const GameState& s = game_->state;
        switch (prompt) {
            case Prompt::MonitorType: {
                const bool colour = style_.alternatePalettes ? gameNumber % 2 == 1 : style_.colour;
                return type(colour ? "2" : "1");
            }
            case Prompt::MenuChoice:
                if (style_.cutAtYear > 0 && s.year >= style_.cutAtYear &&
                    gameNumber % style_.fullGameEvery != 0)
                    throw CutShort{};
                return type(menuChoice());
            case Prompt::SellAnswer:
                return type(s.cash < 0 || reckless() ? "y\r" : "n\r");
            case Prompt::PageAnswer:
                return type("y\r");
            case Prompt::ItemNumber:
                return type(std::to_string(itemToSell()) + "\r");
            case Prompt::WagerAnswer:
                return type("y\r");
            case Prompt::Initials:
                return type("SP\r");
            case Prompt::AnyKey:
                break;
        }
        type(" ");
    }

    std::string menuChoice() {
        const GameState& s = game_->state;
        if (s.year != menuYear_) {
            menuYear_ = s.year;
            menuAsks_ = 0;
        }
        // Three purchases and a review are the most a year can take; anything more is a refusal.
        if (++menuAsks_ > 8) return "4\r";
        int choice = 0;
        double bestReturn = 0;
        for (int k = 1; k <= 3; ++k) {
            const Offer& offer = game_->yearOffers.at(k);
            if (game_->yearOffers.isBought(k)) continue;
            const float cost = costOf(offer);
            if (s.cash - cost < style_.reserve) continue;
            if (reckless()) {
                if (offer.loan > bestReturn) {
                    bestReturn = offer.loan;
                    choice = k;
                }
                continue;
            }
            if (!style_.choosy) return std::to_string(k) + "\r";
            const double expected = expectedReturn(offer, 21 - s.year);
            if (expected > bestReturn) {
                bestReturn = expected;
                choice = k;
            }
        }
        return choice == 0 ? "4\r" : std::to_string(choice) + "\r";
    }

    bool reckless() const {
        return style_.recklessEvery > 0 && gameNumber % style_.recklessEvery == 0;
    }

    // Asked only while cash is short: the holding whose sale brings in the most.
    int itemToSell() const {
        const Game& game = *game_;
        int best = 1;
        double bestProceeds = -1e30;
        for (int row = 1; row <= game.portfolio.size(); ++row) {
            const Holding h = game.portfolio.at(row);
            const double proceeds =
                reckless() ? h.debt : std::trunc(h.marketValue * h.liquidity / 100) - h.debt;
            if (proceeds > bestProceeds) {
                bestProceeds = proceeds;
                best = row;
            }
        }
        return best;
    }

    Game* game_ = nullptr;
    Style style_;
    long games_;
    long keysThisGame_ = 0;
    int menuYear_ = 0;
    int menuAsks_ = 0;
    std::deque<Key> pending_;
};

// One process, one seed of the game's generator, the given number of games.
struct StrategyRun {
    StrategyRun(std::uint64_t seed, Style style, long games)
        : folder("strategy"),
          keys(style, games),
          speaker(screen),
          random(clock, seed),
          game(screen, keys, speaker, clock, random),
          scores(folder.path() / "SCARE") {
        keys.attach(game, scores.path());
    }

    // Plays the games one after another, as the game's own loop does; returns the fault that
    // stopped them, if any.
    std::string play() {
        try {
            for (;;) {
                try {
                    playGame(game, scores);
                } catch (const CutShort&) {
                    // The player had seen enough of this game: on to the next.
                }
            }
        } catch (const SessionEnded&) {
            // The games are done.
        } catch (const SoakFault& fault) {
            return fault.what();
        }
        return {};
    }

    TempFolder folder;
    Screen screen;
    StrategyKeyboard keys;
    CountingSpeaker speaker;
    test::FixedClock clock;
    GameRandom random;
    Game game;
    ScoreFile scores;
};

struct Scene {
    const char* label;
    std::uint64_t seed;
    Style style;
    std::uint32_t screens;  // every one of them must be seen
    bool million;
};

const Scene scenes[] = {
    // Passes $500,000 by year 10 and $1,000,000 later, so the reports change scale, and ends
    // above $1,900,000, which lifts the last columns of the summary over the axis. Selling while
    // short, wagers and a second page of holdings come on the way.
    {"a fortune, in colour", 223, Style{},
     seenTitle | seenSelfEmployed | seenFiveYearSmall | seenFiveYearLarge | seenFinalSummary |
         seenTallColumn | seenHighScoreTable | seenInitials | seenWager | seenSale | seenSecondPage,
     true},
    // A leveraged building, a house fire and a forced sale at a discount: bankrupt in year 2.
    {"bankruptcy, in monochrome", 99, Style{.colour = false},
     seenTitle | seenSale | seenBankruptcy | seenHighScoreTable, false},
};

TEST(StrategyPlayer, ChosenSeedsReachEveryScreenOfTheGame) {
    std::uint32_t all = 0;
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.label);
        StrategyRun run(scene.seed, scene.style, 1);
        const std::string fault = run.play();
        ASSERT_EQ(fault, "") << "seed " << scene.seed;
        const std::uint32_t seen = run.keys.watcher.seen();
        EXPECT_EQ(seen & scene.screens, scene.screens)
            << "missing: " << seenNames(scene.screens & ~seen);
        all |= seen;
        EXPECT_EQ(run.keys.watcher.gamesFinished(), 1);

        if (scene.million) {
            EXPECT_TRUE(run.keys.millionReached);
            // The banner's tune plays on its red background, once.
            EXPECT_EQ(run.speaker.tunesOnRed, 7);
        } else {
            EXPECT_FALSE(run.keys.millionReached);
            EXPECT_EQ(run.speaker.tunesOnRed, 0);
        }

        // A completed game's final net worth heads the table of a fresh file; a bankrupt game
        // leaves the table empty.
        const ScoreImage table = run.scores.read().image;
        const HighScoreRecord first = table.read(1);
        if (seen & seenFinalSummary) {
            EXPECT_EQ(first.score(), std::trunc(run.game.state.netWorthHistory[20]));
            EXPECT_EQ(std::string(first.initialsField.begin(), first.initialsField.end()), "SP   ");
        } else {
            EXPECT_EQ(first.score(), 0);
        }
    }
    const std::uint32_t everyScreen = (seenSecondPage << 1) - 1;
    EXPECT_EQ(all, everyScreen) << "never seen: " << seenNames(everyScreen & ~all);
}

// A thousand games one after another in one process: most are cut short at the year-3 menu;
// every tenth runs to its own end, every twentieth recklessly,
// so that both the final summary and bankruptcy come round dozens of times. The
// stack stands at the same depth at the start of the last game as at the first, and the memory
// the process holds does not grow between game 100 and game 1000.
TEST(StrategyPlayer, AThousandGamesKeepTheStackAndTheMemoryWhereTheyWere) {
    constexpr long games = 1000;
    Style style;
    style.alternatePalettes = true;
    style.cutAtYear = 3;
    style.fullGameEvery = 10;
    style.recklessEvery = 20;
    StrategyRun run(7, style, games);

    ASSERT_EQ(run.play(), "");

    const StrategyKeyboard& keys = run.keys;
    ASSERT_EQ(keys.stackAtGameStart.size(), static_cast<std::size_t>(games));
    EXPECT_EQ(keys.stackAtGameStart.front(), keys.stackAtGameStart.back());
    const auto [lowest, highest] =
        std::minmax_element(keys.stackAtGameStart.begin(), keys.stackAtGameStart.end());
    EXPECT_EQ(*lowest, *highest);
    std::cout << keys.watcher.completedGames() << " games completed, "
              << keys.watcher.bankruptcies() << " bankrupt\n";
    // Both endings came round many times.
    EXPECT_GE(keys.watcher.completedGames(), 20);
    EXPECT_GE(keys.watcher.bankruptcies(), 20);
    EXPECT_GT(keys.watcher.yearEnds(), 2 * games);

#if !defined(CAPITALIUM_ADDRESS_SANITIZER)
    // Not under AddressSanitizer: it holds freed memory back in quarantine, so the resident
    // size grows there by design, and its leak check covers what this would.
    const long atGame100 = keys.residentAtGameStart[99];
    const long atGame1000 = keys.residentAtGameStart[games - 1];
    std::cout << "resident at game 100: " << atGame100 << " KiB, at game 1000: " << atGame1000
              << " KiB\n";
    EXPECT_LE(atGame1000 - atGame100, 256) << "KiB gained between game 100 and game 1000";
#endif
}

}  // namespace

void findSeeds(long seeds) {
    for (long seed = 1; seed <= seeds; ++seed) {
        StrategyRun run(static_cast<std::uint64_t>(seed), Style{}, 1);
        const std::string fault = run.play();
        const GameState& s = run.game.state;
        const float best = *std::max_element(s.netWorthHistory.begin(), s.netWorthHistory.end());
        std::cout << "seed " << seed << ": " << seenNames(run.keys.watcher.seen()) << "; best "
                  << best << (run.keys.millionReached ? ", $1,000,000" : "")
                  << (fault.empty() ? "" : "; FAULT " + fault) << "\n";
    }
}

}  // namespace cap::soak
