// Records the golden transcripts: each scenario is a seeded game played by a scripted player
// whose choices come from the screen, the state of the game and a generator of its own, so the
// games reach bankruptcy, both milestones, sales, the second page of the review, wagers won and
// lost, refused keys and the high-score table. The keys it typed go into the transcript, and
// from then on the transcript alone replays the game.
//
//     capitalium_record_transcripts OUTPUT-FOLDER      writes one file per scenario
//     capitalium_record_transcripts --search NAME N    tries N seeds for a scenario and prints
//                                                      what each game showed

#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "subsystems/reports/score_file.h"
#include "support/auto_player.h"
#include "support/screens.h"
#include "support/transcript.h"

namespace {

using namespace cap;
using autoplay::Prompt;
using autoplay::promptOnScreen;
using autoplay::shows;
using screens::showing;

enum class Buying { Nothing, Careful, Everything };

struct Style {
    char monitor = '2';
    Buying buying = Buying::Careful;
    int firstBuyingYear = 1;
    double sellChance = 0;         // a sale at a review even with cash to spare
    bool sellLargestDebt = false;  // sells at every review, the largest loan first
    double pageChance = 0;         // yes to the next page of the review
    double wagerChance = 0;        // yes to a wager
    double slipChance = 0;         // a refused key before an answer
    std::string initials = "ABC";
    int games = 1;
    // Pins the cash alarm: in this year the menu first picks an offer costing more than the cash.
    int overreachYear = 0;
    // Pins the alarm at the sell question: short of cash, a first no before selling.
    bool refuseWhileShort = false;
    // Asks for the review from the menu at every menu, once its purchases are made.
    bool reviewEveryMenu =
        false;  // games played to their end before the keys stop at the next title
};

// What a game showed, for choosing seeds.
struct Seen {
    std::set<std::string> names;
    void add(const std::string& name) { names.insert(name); }
    std::string text() const {
        std::string out;
        for (const std::string& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    }
};

class ScenarioPlayer : public Keyboard {
  public:
    ScenarioPlayer(const Style& style, std::uint64_t playerSeed)
        : style_(style), choices_(playerSeed) {}

    void attach(const Game& game) { game_ = &game; }
    const Seen& seen() const { return seen_; }

    Key readKey() override {
        if (pending_.empty()) plan();
        if (pending_.empty()) throw SessionEnded("the scenario is over");
        const Key key = pending_.front();
        pending_.pop_front();
        return key;
    }

  private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(choices_) < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(choices_); }
    void type(std::string_view keys) {
        for (const char ch : keys)
            pending_.push_back(Key::character(static_cast<unsigned char>(ch)));
    }
    void slip(std::initializer_list<Key> refused) {
        if (!chance(style_.slipChance)) return;
        pending_.push_back(*(refused.begin() + pick(static_cast<int>(refused.size()))));
    }

    void note(const Screen& screen, const GameState& s) {
        if (showing(screen, "bankruptcy")) {
            // Where it came from: the year end follows the key pause on its WIRENOTE, a review
            // another key pause, the sell question a no.
            switch (lastPrompt_) {
                case Prompt::AnyKey:
                    seen_.add(afterWirenote_    ? "bankruptcy at the year end"
                              : reviewFromMenu_ ? "bankruptcy at the menu's review"
                                                : "bankruptcy at the review");
                    break;
                case Prompt::SellAnswer:
                    seen_.add("bankruptcy at the sell question");
                    break;
                default:
                    seen_.add(reviewFromMenu_ ? "bankruptcy at the menu's review"
                                              : "bankruptcy at the review");
                    break;
            }
        }
        if (showing(screen, "milestone")) seen_.add("self-employed");
        if (s.millionReached) seen_.add("million");
        if (showing(screen, "sale_summary")) seen_.add("sale");
        if (shows(screen, 1, 4, "PAGE")) seen_.add("second page");
        if (shows(screen, 18, 30, "YOU WIN")) seen_.add("wager won");
        if (shows(screen, 18, 30, "YOU LOSE")) seen_.add("wager lost");
        if (showing(screen, "initials")) seen_.add("initials");
        if (autoplay::showsFinalSummary(screen)) seen_.add("final summary");
        if (s.cash < 0) seen_.add("negative cash");
        if (showing(screen, "five_year")) seen_.add("five-year report");
    }

    void plan() {
        const Screen& screen = game_->screen;
        const GameState& s = game_->state;
        note(screen, s);
        if (showing(screen, "title")) {
            if (gamesStarted_ == style_.games) return;  // the next game's title: stop
            ++gamesStarted_;
        }
        if (showing(screen, "table")) seen_.add("table");

        const Prompt prompt = promptOnScreen(screen);
        if (prompt != Prompt::AnyKey || !showing(screen, "bankruptcy")) {
            lastPrompt_ = prompt;
            afterWirenote_ = showing(screen, "economy_pause");
        }
        switch (prompt) {
            case Prompt::MonitorType:
                slip({Key::character('3'), Key::character(keycode::enter), Key::character('Y')});
                type(std::string(1, style_.monitor));
                return;
            case Prompt::MenuChoice: {
                slip({Key::character('7'), Key::character('x'), Key::extended(scancode::up)});
                const int choice = menuChoice();
                if (choice == 4 || choice == 5) reviewFromMenu_ = choice == 5;
                reviewedSinceChoice_ = choice == 5;
                type(std::to_string(choice) + "\r");
                return;
            }
            case Prompt::SellAnswer:
                slip({Key::character('5'), Key::character(keycode::escape)});
                if (style_.refuseWhileShort && s.cash < 0 && !refusedWhileShort_) {
                    refusedWhileShort_ = true;
                    seen_.add("cash alarm at the sell question");
                    type("N\r");
                    return;
                }
                type(s.cash < 0 || (game_->portfolio.size() > 0 &&
                                    (style_.sellLargestDebt || chance(style_.sellChance)))
                         ? "Y\r"
                         : "N\r");
                return;
            case Prompt::ItemNumber: {
                slip({Key::character('0'), Key::extended(scancode::f1)});
                if (style_.sellLargestDebt) {
                    type(std::to_string(largestDebt()) + "\r");
                    return;
                }
                if (s.cash >= 0 && chance(0.2)) {
                    type("99\r");  // thought better of it: back to the question
                    return;
                }
                type(std::to_string(1 + pick(game_->portfolio.size())) + "\r");
                return;
            }
            case Prompt::PageAnswer:
                slip({Key::character('1')});
                type(chance(style_.pageChance) ? "y\r" : "n\r");
                return;
            case Prompt::WagerAnswer:
                slip({Key::character('X'), Key::character(keycode::tab)});
                type(chance(style_.wagerChance) ? "Y\r" : "N\r");
                return;
            case Prompt::Initials:
                type(style_.initials);
                return;
            case Prompt::AnyKey:
                if (chance(style_.slipChance))
                    pending_.push_back(Key::extended(scancode::f10));
                else
                    type(" ");
                return;
        }
    }

    int menuChoice() {
        const GameState& s = game_->state;
        if (s.year == style_.overreachYear && !overreached_) {
            for (int position = 1; position <= 3; ++position) {
                const YearOffers& offers = game_->yearOffers;
                if (offers.isBought(position) || s.cash - costOf(offers.at(position)) >= 0)
                    continue;
                overreached_ = true;
                seen_.add("cash alarm at the menu");
                return position;
            }
        }
        if (s.year >= style_.firstBuyingYear) {
            for (int position = 1; position <= 3; ++position) {
                const Offer& offer = game_->yearOffers.at(position);
                if (game_->yearOffers.isBought(position) || s.cash - costOf(offer) < 0) continue;
                const bool wanted = style_.buying == Buying::Everything ||
                                    (style_.buying == Buying::Careful && offer.ncf > 0 &&
                                     offer.price <= offer.marketValue);
                if (wanted) return position;
            }
        }
        // Now and then a look at the holdings before going on.
        if (game_->portfolio.size() > 0 && !reviewedSinceChoice_ &&
            (style_.reviewEveryMenu || chance(0.15)))
            return 5;
        return 4;
    }

    int largestDebt() const {
        int item = 1;
        float most = -1;
        for (int row = 1; row <= game_->portfolio.size(); ++row) {
            const float debt = game_->portfolio.at(row).debt;
            if (debt > most) most = debt, item = row;
        }
        return item;
    }

    Style style_;
    std::mt19937_64 choices_;
    const Game* game_ = nullptr;
    std::deque<Key> pending_;
    Seen seen_;
    int gamesStarted_ = 0;
    Prompt lastPrompt_ = Prompt::AnyKey;
    bool afterWirenote_ = false;  // the last prompt was a key pause on a WIRENOTE
    bool overreached_ = false;
    bool reviewFromMenu_ = false;  // the last way out of the menu was the review
    // The menu's last choice was the review: the next is not another, before a purchase or the
    // year's end.
    bool reviewedSinceChoice_ = false;
    bool refusedWhileShort_ = false;
};

// A table already holding scores, so that a new entry lands in the middle and shifts the rest.
std::vector<std::uint8_t> partlyFilledTable() {
    ScoreImage image;
    const float scores[] = {2500000, 1200000, 700000, 400000, 150000, 90000};
    const char* initials[] = {"JQP", "AMX", "RTW", "K  ", "LOL", "ZZZ"};
    for (int i = 0; i < 6; ++i)
        image.write(i + 1, HighScoreRecord::entry(scores[i], initials[i]));
    return image.bytes;
}

// A table of ten high scores: nothing an ordinary game makes enters it.
std::vector<std::uint8_t> fullTable() {
    ScoreImage image;
    for (int i = 0; i < scoreTableLength; ++i)
        image.write(i + 1, HighScoreRecord::entry(9000000.0f - 100000.0f * i, "TOP"));
    return image.bytes;
}

struct Scenario {
    const char* name;
    const char* description;
    std::uint64_t seed;
    std::uint64_t playerSeed;
    Style style;
    std::optional<std::vector<std::uint8_t>> scores;
};

std::vector<Scenario> scenarios() {
    Style rich;
    rich.buying = Buying::Careful;
    rich.sellChance = 0.1;
    rich.pageChance = 0.7;
    rich.wagerChance = 0.8;
    rich.slipChance = 0.1;

    Style richMono = rich;
    richMono.monitor = '1';
    richMono.initials = "M\rX";

    Style reckless;
    reckless.buying = Buying::Everything;
    reckless.wagerChance = 1;
    reckless.sellLargestDebt = true;
    reckless.slipChance = 0.05;

    Style recklessMono = reckless;
    recklessMono.monitor = '1';

    Style bold;
    bold.buying = Buying::Everything;
    bold.wagerChance = 1;

    Style idle;
    idle.buying = Buying::Nothing;
    idle.wagerChance = 0.5;
    idle.slipChance = 0.2;
    idle.games = 2;

    Style overreaching = reckless;
    overreaching.overreachYear = 3;
    overreaching.refuseWhileShort = true;

    Style insolvent = reckless;
    insolvent.reviewEveryMenu = true;

    return {
        {"colour_twenty_years",
         "Colour: a careful investor plays twenty years, sells now and then,\n"
         "reads the second page, takes most wagers; enters an empty table.",
         8, 1, rich, std::nullopt},
        {"monochrome_twenty_years", "Monochrome: the same player enters a table of six scores.", 88,
         2, richMono, partlyFilledTable()},
        {"colour_bankruptcy_after_sales",
         "Colour: buying everything, selling at every review, and bankrupt at a review.", 2, 3,
         reckless, std::nullopt},
        {"monochrome_bankruptcy_after_sales",
         "Monochrome: buying everything, selling at every review, and bankrupt at a review; the "
         "table has six scores.",
         6, 4, recklessMono, partlyFilledTable()},
        {"colour_bankruptcy_at_year_end",
         "Colour: buying everything, taking every wager, and bankrupt at a year end.", 279, 6, bold,
         std::nullopt},
        {"colour_saver_two_games",
         "Colour: two games that buy nothing and end below a full table; the second game "
         "starts afresh.",
         1, 5, idle, fullTable()},
        {"colour_cash_alarms",
         "Colour: buying everything, once an offer beyond the cash at the menu, once a no to\n"
         "selling while cash is below zero; both sound the cash alarm.",
         5, 7, overreaching, std::nullopt},
        {"colour_bankruptcy_at_menu_review",
         "Colour: buying everything, reviewing from the menu every year and selling the largest "
         "loan there,\nuntil a review from the menu ends in bankruptcy.",
         6, 8, insolvent, std::nullopt},
    };
}

struct Result {
    std::string body;
    Seen seen;
};

Result record(const Scenario& scenario, std::uint64_t seed) {
    ScenarioPlayer player(scenario.style, scenario.playerSeed);
    test::TranscriptRun run(test::TranscriptSetup{seed, scenario.scores}, player);
    player.attach(run.game());
    Result result;
    result.body = run.play();
    result.seen = player.seen();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const auto all = scenarios();
    if (argc == 4 && std::strcmp(argv[1], "--search") == 0) {
        for (const Scenario& s : all) {
            if (s.name != std::string(argv[2])) continue;
            const long count = std::stol(argv[3]);
            for (long seed = 1; seed <= count; ++seed) {
                const Result r = record(s, static_cast<std::uint64_t>(seed));
                std::cout << seed << ": " << r.seen.text() << "\n";
            }
            return 0;
        }
        std::cerr << "no scenario named " << argv[2] << "\n";
        return 2;
    }
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT-FOLDER | --search NAME COUNT\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Scenario& s : all) {
        const Result r = record(s, s.seed);
        const test::TranscriptSetup setup{s.seed, s.scores};
        std::ofstream out(folder / (std::string(s.name) + ".txt"), std::ios::binary);
        out << test::transcriptHeader(setup,
                                      std::string(s.description) + "\nShows: " + r.seen.text())
            << r.body;
        std::cout << s.name << ": " << r.seen.text() << "\n";
    }
    return 0;
}
