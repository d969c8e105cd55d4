#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kernel/game.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "support/auto_player.h"
#include "support/screens.h"

namespace cap::soak {

// What the game is waiting for, told from the screen: the same reading the unattended player of
// the pictures and benchmarks uses.
using autoplay::Prompt;
using autoplay::promptOnScreen;
using autoplay::shows;

// Screens a run of games can reach, one bit each, recognised at the looks at the keyboard.
enum ScreenSeen : std::uint32_t {
    seenTitle = 1u << 0,
    seenSelfEmployed = 1u << 1,    // "CONGRATULATIONS!!!"
    seenFiveYearSmall = 1u << 2,   // the report on the scale up to 600 thousand
    seenFiveYearLarge = 1u << 3,   // the report on the scale up to 1,200 thousand
    seenFinalSummary = 1u << 4,    // "FINAL SUMMARY OF NET WORTH"
    seenTallColumn = 1u << 5,      // a summary column above the top of the axis (row 5 or up)
    seenBankruptcy = 1u << 6,      // "BANKRUPTCY"
    seenHighScoreTable = 1u << 7,  // "HIGHEST NET WORTH"
    seenInitials = 1u << 8,        // "ENTER YOUR INITIALS:"
    seenWager = 1u << 9,           // "PLACE WAGER (Y/N) ?"
    seenSale = 1u << 10,           // "TRANSACTION SUMMARY"
    seenSecondPage = 1u << 11,     // "GO TO NEXT PAGE (Y/N)"
};
std::uint32_t screensOnDisplay(const Screen& screen);
// The screens of the bits, named, for a message.
std::string seenNames(std::uint32_t bits);

// A fault found by a watcher: the run stops at once and the test reports it.
class SoakFault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The account after a year end: the net worth is the balances added up, the totals and the
// debt are the sums over the holdings, the holding count is in range. Empty when all holds.
// Without holdings the year end leaves the totals as the sales left them: each sale takes out a
// value with its fraction from a total the header had cut to whole dollars, so up to a dollar
// per sale stays behind, besides the rounding of the largest amount of the game.
std::string checkYearEnd(const Game& game, double largestAmount, long salesSinceTotalled);

// Every number of the state, the offers, the working holding and the stored holdings finite.
std::string checkFinite(const Game& game);

// The high-score file: ten records, finite whole scores of 0 or more in descending order.
std::string checkScoreFile(const std::filesystem::path& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    explicit TempFolder(std::string_view name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A whole number from the environment, or the fallback when it is unset or not a number.
long environmentNumber(const char* name, long fallback);

// The memory the process holds now (its resident set) in KiB, from /proc/self/statm.
long residentKiB();

// Keeps counts and nothing else, so that a run of a million keys does not grow with them. The
// milestone tunes are told apart by the screen colours in force when they start: the $1,000,000
// banner plays its tune on red, which no other screen of the game uses as a background.
class CountingSpeaker : public Speaker {
  public:
    explicit CountingSpeaker(const Screen& screen) : screen_(screen) {}
    void tone(double frequency, double ticks) override;
    void playMusic(std::string_view music) override;
    void beep() override { ++beeps; }

    long beeps = 0;
    long tones = 0;
    long music = 0;
    long tunesOnRed = 0;  // tones heard while the background is red: the $1,000,000 banner

  private:
    const Screen& screen_;
};

// Watches a game from its keyboard: at every look at the keyboard it checks what the last key
// did (writes inside the screen, the account after a year end, the high-score file when the
// table is shown) and notes the screens reached. Throws SoakFault on the first fault.
class GameWatcher {
  public:
    // The game to watch and the high-score file it keeps its table in.
    void attach(Game& game, std::filesystem::path scores) {
        game_ = &game;
        scores_ = std::move(scores);
    }
    // Call at every look at the keyboard, before the key is chosen.
    void look();

    std::uint32_t seen() const { return seen_; }
    long yearEnds() const { return yearEnds_; }
    long gamesStarted() const { return gamesStarted_; }
    long gamesFinished() const { return gamesFinished_; }
    long completedGames() const { return completedGames_; }
    long bankruptcies() const { return bankruptcies_; }
    int mostHoldings() const { return mostHoldings_; }
    float highestNetWorth() const { return highestNetWorth_; }

  private:
    Game* game_ = nullptr;
    std::filesystem::path scores_;
    int lastYear_ = 1;
    double largestAmount_ = 0;     // the largest total or debt of this game so far
    long salesSinceTotalled_ = 0;  // sales since a year end last summed the holdings
    std::uint32_t seen_ = 0;
    std::uint32_t onDisplay_ = 0;
    long yearEnds_ = 0;
    long gamesStarted_ = 0;
    long gamesFinished_ = 0;
    long completedGames_ = 0;
    long bankruptcies_ = 0;
    int mostHoldings_ = 0;
    float highestNetWorth_ = 0;
};

// Plays one strategy game for each seed from 1 to `seeds` and prints what each reached: the
// search behind the strategy tests' seeds.
void findSeeds(long seeds);

}  // namespace cap::soak
