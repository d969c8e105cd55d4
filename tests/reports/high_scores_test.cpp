#include "subsystems/reports/high_scores.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "report_support.h"
#include "subsystems/reports/final_summary.h"
#include "subsystems/reports/score_file.h"
#include "support/scripted_services.h"
#include "support/test_game.h"

namespace cap {
namespace {

// A completed game's end: the summary with its entry into the table, then the table itself.
void summaryThenTable(Game& game, const std::filesystem::path& scores) {
    ScoreFile store(scores);
    const ScoreNotice notice = showFinalSummary(game, store);
    showHighScoreTable(game, store, notice);
}

ScoreEntry enterInto(Game& game, const std::filesystem::path& scores) {
    ScoreFile store(scores);
    return enterHighScore(game, store);
}

using test::CellColours;
using test::coloursAt;
using test::dumpScreen;
using test::fixture;
using test::readBytes;
using test::writeBytes;

// A completed twenty-year game whose last year ended with the given net worth.
struct Finish : ::testing::Test {
    test::TestGame t;
    std::filesystem::path scores = t.scoresPath;

    void startFrom(const std::string& name) { std::filesystem::copy_file(fixture(name), scores); }

    // Keys: the initials (when asked), the summary's key and the table's key.
    void finish(float netWorth, const std::string& keys) {
        t.state.netWorth = netWorth;
        t.state.netWorthHistory[20] = netWorth;
        t.keys.type(keys);
        summaryThenTable(t.game, scores);
        EXPECT_EQ(t.keys.remaining(), 0u) << "keys left unread";
    }

    // The line of one position, without the blanks that follow it.
    std::string tableLine(int position) const {
        std::string line =
            position < 10 ? t.screen.text(position + 8, 25, 56) : t.screen.text(18, 24, 57);
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
};

struct FileCase {
    const char* name;
    const char* start;  // nullptr: no file
    float netWorth;
    const char* keys;
    const char* expected;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.start ? c.start : "no file") << " + " << c.netWorth << " -> "
        << c.expected;
}

class FinishIntoFile : public Finish, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FinishIntoFile, LeavesExactlyTheExpectedBytes) {
    const FileCase& c = GetParam();
    if (c.start) startFrom(c.start);
    finish(c.netWorth, c.keys);
    EXPECT_EQ(readBytes(scores), readBytes(fixture(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FinishIntoFile,
    ::testing::Values(
        FileCase{"EqualScoreGoesBelowAndEmptySlotIsCopiedDown", "three.in", 500000, "JKL  ",
                 "three_equal.out"},
        FileCase{"EqualToThirdOfFullTableGoesFourth", "full.in", 800000, "EQL  ",
                 "full_equal_3.out"},
        FileCase{"EnteringAtTenReplacesOnlyTheLast", "full.in", 150000, "ZZZ  ", "full_at_10.out"},
        FileCase{"EnteringAtOneShiftsAllAndDropsTheLast", "full.in", 2000000, "TOP  ",
                 "full_at_1.out"},
        FileCase{"TailBeyondTheTableIsKept", "long.in", 2000000, "TOP  ", "long_at_1.out"},
        FileCase{"ShortFileWithAPartialRecord", "short.in", 700000, "MNO  ", "short_700000.out"},
        FileCase{"FractionIsDropped", nullptr, 812345.67f, "FRC  ", "fraction.out"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Finish, ThreeGamesInOneRunEachInsertCorrectly) {
    finish(300000, "AAA  ");
    EXPECT_EQ(readBytes(scores), readBytes(fixture("run_1.out")));
    finish(400000, "BBB  ");
    EXPECT_EQ(readBytes(scores), readBytes(fixture("run_2.out")));
    finish(350000, "CCC  ");
    EXPECT_EQ(readBytes(scores), readBytes(fixture("run_3.out")));
    EXPECT_EQ(tableLine(2), " 2  CCC   ................   350000");
}

TEST_F(Finish, EmptyTableAndNoGainAsksNothingAndShowsTenEmptyLines) {
    for (float netWorth : {0.0f, -2500.0f}) {
        finish(netWorth, "  ");
        EXPECT_EQ(readBytes(scores), "") << "created empty, never written";
        for (int r = 1; r <= 9; ++r)
            EXPECT_EQ(tableLine(r), ' ' + std::to_string(r) + "        ................   0");
        EXPECT_EQ(tableLine(10), " 10        ................   0");
    }
}

TEST_F(Finish, TableScreenShowsTheRanking) {
    startFrom("full.in");
    t.useColour(true);
    finish(812345.5f, "AB\r  ");
    const Screen& s = t.screen;
    EXPECT_EQ(s.text(1, 2, 79), std::string(34, '-') + "CAPITALIUM" + std::string(35, '-'));
    EXPECT_EQ(s.text(2, 1, 1), "-");  // the 80th dash runs on to the next row
    EXPECT_EQ(s.text(6, 32, 17), "HIGHEST NET WORTH");
    EXPECT_EQ(s.text(7, 30, 21), std::string(21, '_'));
    EXPECT_EQ(s.text(20, 30, 21), std::string(21, '_'));
    EXPECT_EQ(tableLine(1), " 1  P01   ................   1000000");
    EXPECT_EQ(tableLine(3), " 3  AB    ................   812345");  // Enter is a blank
    EXPECT_EQ(tableLine(10), " 10  P09   ................   200000");
    EXPECT_EQ(s.text(18, 24, 4), " 10 ");
    EXPECT_EQ(s.text(17, 25, 3), " 9 ");  // the digits line up
    EXPECT_EQ(s.text(23, 20, 43), "PRESS ANY KEY FOR A NEW FINANCIAL CHALLENGE");
    EXPECT_EQ(s.cursorRow(), 23);
    EXPECT_EQ(s.cursorColumn(), 54);
    EXPECT_EQ(coloursAt(s, 12, 1), (CellColours{15, 1}));
    EXPECT_EQ(s.border(), 1);
    EXPECT_EQ(s.rowText(22), std::string(80, ' ')) << "no notice when all went well";
}

TEST_F(Finish, MonochromeTableIsWhiteOnBlack) {
    t.useColour(false);
    finish(0, "  ");
    EXPECT_EQ(coloursAt(t.screen, 9, 25), (CellColours{15, 0}));
}

TEST(HighScorePrompt, AsksOnRow25AndEchoesEachKey) {
    test::TestGame t;
    test::WatchingKeyboard keys(t.screen);
    Game game(t.screen, keys, t.speaker, t.clock, t.random);
    game.state.netWorth = 250000.9f;
    keys.keys.type("X\rZ");
    EXPECT_EQ(enterInto(game, t.scoresPath).notice, ScoreNotice::None);
    EXPECT_EQ(game.state.netWorth, 250000.0f);

    ASSERT_EQ(keys.seen.size(), 3u);
    const Screen& first = keys.seen[0];
    EXPECT_EQ(first.text(25, 16, 12), "HIGH SCORE !");
    EXPECT_EQ(coloursAt(first, 25, 16), (CellColours{31, 0}));
    EXPECT_EQ(first.text(25, 28, 22), "  ENTER YOUR INITIALS:");
    EXPECT_EQ(coloursAt(first, 25, 30), (CellColours{15, 0}));
    EXPECT_EQ(first.cursorColumn(), 51);
    EXPECT_EQ(keys.seen[1].text(25, 51, 1), "X");
    EXPECT_EQ(keys.seen[2].cursorColumn(), 55);
    EXPECT_EQ(t.screen.text(25, 51, 5), "X   Z");
    EXPECT_EQ(t.screen.foreground(), 15);
    EXPECT_EQ(t.screen.background(), 0);

    const ScoreImage image = readScoreTable(t.scoresPath).image;
    const HighScoreRecord top = image.read(1);
    EXPECT_EQ(std::string(top.initialsField.begin(), top.initialsField.end()), "X Z  ");
    EXPECT_EQ(top.score(), 250000.0);
}

TEST(HighScorePrompt, ExtendedKeysKeepBothCodesCutToFiveBytes) {
    struct Case {
        std::vector<Key> keys;
        std::string stored;
    };
    const Case cases[] = {
        {{Key::character('A'), Key::extended(72), Key::character('\r')}, std::string("A\0H  ", 5)},
        {{Key::extended(72), Key::extended(80), Key::extended(75)}, std::string("\0H\0P\0", 5)},
    };
    for (const Case& c : cases) {
        test::TestGame t;
        t.state.netWorth = 1000;
        for (const Key& key : c.keys)
            t.keys.press(key);
        enterInto(t.game, t.scoresPath);
        const HighScoreRecord top = readScoreTable(t.scoresPath).image.read(1);
        EXPECT_EQ(std::string(top.initialsField.begin(), top.initialsField.end()), c.stored);
    }
}

// Keys as a real keyboard delivers them: some are the repeats of a key held down, and some were
// typed before the screen that reads them was shown (they wait in the keyboard's buffer).
class HeldKeyboard : public Keyboard {
  public:
    struct Typed {
        Key key;
        bool repeat = false;
        bool typedAhead = false;
    };

    explicit HeldKeyboard(const Screen& screen) : screen_(screen) {}
    Key readKey() override { return next(false); }
    Key readPress() override { return next(true); }
    void dropTypedAhead() override {
        std::erase_if(keys, [](const Typed& t) { return t.typedAhead; });
    }

    std::deque<Typed> keys;
    std::vector<Screen> seen;

  private:
    Key next(bool pressOnly) {
        seen.push_back(screen_);
        while (pressOnly && !keys.empty() && keys.front().repeat)
            keys.pop_front();
        if (keys.empty()) throw SessionEnded("held keys ran out");
        const Key key = keys.front().key;
        keys.pop_front();
        return key;
    }
    const Screen& screen_;
};

// Enter held down at the pause before the summary and a letter typed ahead, then each key held
// down: the initials are the three presses, and neither the summary's pause after them nor the
// table is passed by a repeat.
TEST_F(Finish, AHeldKeyNeitherTypesInitialsNorPassesTheTable) {
    HeldKeyboard held(t.screen);
    const auto key = [](char c) { return Key::character(c); };
    held.keys = {{key('\r'), false, true}, {key('\r'), true, true}, {key('X'), false, true}};
    for (const char c : std::string("JKLP")) {
        held.keys.push_back({key(c)});
        held.keys.push_back({key(c), true});
    }
    held.keys.push_back({key('Q')});
    Game game(t.screen, held, t.speaker, t.clock, t.random);
    game.state = t.state;
    game.state.netWorth = game.state.netWorthHistory[20] = 250000;
    summaryThenTable(game, scores);

    EXPECT_TRUE(held.keys.empty());
    ASSERT_EQ(held.seen.size(), 5u);
    EXPECT_EQ(held.seen[3].text(25, 28, 25), "PRESS ANY KEY TO CONTINUE");
    EXPECT_EQ(held.seen[4].text(6, 32, 17), "HIGHEST NET WORTH");
    EXPECT_EQ(tableLine(1), " 1  JKL   ................   250000");
}

// A keyboard with keys already waiting when the prompt shows (a held Enter, keys typed on
// from the last pause): it drops them when asked, noting what row 25 showed at that moment.
struct TypedAheadKeyboard : Keyboard {
    explicit TypedAheadKeyboard(const Screen& shown) : screen(shown) {}
    Key readKey() override {
        if (waiting.empty()) return later.readKey();
        const Key key = waiting.front();
        waiting.pop_front();
        return key;
    }
    void dropTypedAhead() override {
        rowsAtDrop.push_back(screen.rowText(25));
        waiting.clear();
    }
    const Screen& screen;
    std::deque<Key> waiting;
    test::ScriptedKeyboard later;
    std::vector<std::string> rowsAtDrop;
};

TEST(HighScorePrompt, KeysTypedBeforeThePromptShowsAreNoInitials) {
    test::TestGame t;
    TypedAheadKeyboard keys(t.screen);
    Game game(t.screen, keys, t.speaker, t.clock, t.random);
    game.state.netWorth = 1000;
    keys.waiting = {Key::character('\r'), Key::character('\r'), Key::character('X')};
    keys.later.type("ABC");
    enterInto(game, t.scoresPath);
    ASSERT_EQ(keys.rowsAtDrop.size(), 1u);
    EXPECT_NE(keys.rowsAtDrop[0].find("HIGH SCORE !  ENTER YOUR INITIALS:"), std::string::npos)
        << "dropped before the prompt showed: " << keys.rowsAtDrop[0];
    const HighScoreRecord top = readScoreTable(t.scoresPath).image.read(1);
    EXPECT_EQ(std::string(top.initialsField.begin(), top.initialsField.end()), "ABC  ");
    EXPECT_EQ(keys.later.remaining(), 0u);
}

TEST_F(Finish, ExtendedKeyInitialsShowAsBlanksWhereTheZeroCodeIs) {
    t.keys.press(Key::character('A')).extended(72).type("\r");
    finish(1000, "  ");
    EXPECT_EQ(tableLine(1), " 1  A H   ................   1000");
}

// The player's typing never holds the lock, and the entry is ranked again under the lock
// against the table as another game has just left it.
TEST(HighScoreRace, AnotherGameFinishingDuringTheTypingIsKeptAndRankedAbove) {
    test::TestGame t;
    const auto path = t.scoresPath;
    std::filesystem::copy_file(fixture("three.in"), path);
    test::WatchingKeyboard keys(t.screen);
    Game game(t.screen, keys, t.speaker, t.clock, t.random);
    bool lockWasFree = false;
    keys.onWait = [&](std::size_t wait) {
        if (wait != 1) return;
        const int fd = ::open(lockPathFor(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        lockWasFree = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        EXPECT_EQ(saveScore(path, 950000, "RIV"), SaveOutcome::Saved);
    };
    game.state.netWorth = 920000;
    keys.keys.type("ME ");
    EXPECT_EQ(enterInto(game, path).notice, ScoreNotice::None);
    EXPECT_TRUE(lockWasFree);

    const ScoreImage image = readScoreTable(path).image;
    EXPECT_EQ(image.read(1).score(), 950000.0);
    EXPECT_EQ(image.read(2).score(), 920000.0);
    EXPECT_EQ(image.read(3).score(), 900000.0);
    EXPECT_EQ(image.read(4).score(), 700000.0);
    EXPECT_EQ(image.read(5).score(), 500000.0);
}

struct FaultCase {
    const char* name;
    void (*make)(const std::filesystem::path& scores);
    const char* notice;
    // Who can set the case up: only root gives a link to another user, and root writes into
    // any folder.
    enum class Needs { Anyone, Root, OrdinaryUser } needs = Needs::Anyone;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name << ": \"" << c.notice << "\"";
}

class UnsavableFile : public Finish, public ::testing::WithParamInterface<FaultCase> {};

// The table cannot take the score, and the game finds that out before asking: row 25 of the
// summary says so with the key prompt, no initials are read, and the table screen tells why.
// A regular file at the score path is left byte for byte.
TEST_P(UnsavableFile, ThePlayerIsToldInsteadOfAskedForInitials) {
    const FaultCase& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.needs == FaultCase::Needs::Root && !root)
        GTEST_SKIP() << "needs root to give a link to another user";
    if (c.needs == FaultCase::Needs::OrdinaryUser && root)
        GTEST_SKIP() << "root may write into any folder";
    scores = t.folder / "table" / "SCARE";
    c.make(scores);
    std::error_code error;
    const bool regular = std::filesystem::is_regular_file(scores, error);
    const std::string before = regular ? readBytes(scores) : "";

    test::WatchingKeyboard keys(t.screen);
    Game game(t.screen, keys, t.speaker, t.clock, t.random);
    game.state.netWorth = 640000;
    keys.keys.type("  ");
    summaryThenTable(game, scores);
    EXPECT_EQ(keys.keys.remaining(), 0u);
    ASSERT_EQ(keys.seen.size(), 2u) << "initials were asked for";

    const Screen& summary = keys.seen[0];
    EXPECT_EQ(summary.rowText(25),
              "  HIGH SCORE ! NOT SAVED.  PRESS ANY KEY TO CONTINUE" + std::string(28, ' '));
    EXPECT_EQ(coloursAt(summary, 25, 3), (CellColours{31, 0}));
    EXPECT_EQ(coloursAt(summary, 25, 16), (CellColours{15, 0}));
    EXPECT_EQ(coloursAt(summary, 25, 28), (CellColours{15, 0}));
    EXPECT_EQ(summary.cursorRow(), 25);
    EXPECT_EQ(summary.cursorColumn(), 54);

    const std::string notice = c.notice;
    EXPECT_EQ(t.screen.rowText(22), std::string((80 - notice.size()) / 2, ' ') + notice +
                                        std::string((81 - notice.size()) / 2, ' '));
    EXPECT_EQ(t.screen.misplacedWrites(), 0);
    EXPECT_EQ(tableLine(1), " 1        ................   0");
    if (regular) {
        EXPECT_EQ(readBytes(scores), before);
    }
}

void makeFolder(const std::filesystem::path& scores) {
    std::filesystem::create_directories(scores.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnsavableFile,
    ::testing::Values(
        FaultCase{"ScoresPathIsADirectory",
                  [](const std::filesystem::path& scores) {
                      std::filesystem::create_directories(scores / "inside");
                  },
                  "THE HIGH-SCORE FILE COULD NOT BE READ: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"FolderIsMissing", [](const std::filesystem::path&) {},
                  "THE HIGH-SCORE FOLDER CANNOT BE WRITTEN: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"FolderIsAFile",
                  [](const std::filesystem::path& scores) {
                      writeBytes(scores.parent_path(), "not a folder");
                  },
                  "THE HIGH-SCORE FOLDER CANNOT BE WRITTEN: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"FileLargerThanATableCanBe",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      std::filesystem::copy_file(fixture("full.in"), scores);
                      std::filesystem::resize_file(scores, largestStoredBytes + 1);
                  },
                  "THE HIGH-SCORE FILE IS TOO LARGE: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"ReadOnlyTable",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      writeBytes(scores, std::string(scoreRecordSize, '\0'));
                      std::filesystem::permissions(scores, std::filesystem::perms(0444));
                  },
                  "THE HIGH-SCORE FILE IS READ-ONLY: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"TextFile",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      writeBytes(scores, "Shopping: 4 lemons, 26 eggs and some flour.\n");
                  },
                  "THE FILE IS NOT A HIGH-SCORE TABLE: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"LinkOfAnotherUser",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      std::filesystem::create_symlink(fixture("three.in"), scores);
                      ASSERT_EQ(::lchown(scores.c_str(), 4242, 4242), 0) << "needs root";
                  },
                  "THE FILE IS NOT A HIGH-SCORE TABLE: YOUR SCORE WAS NOT SAVED",
                  FaultCase::Needs::Root},
        FaultCase{"ScoresPathIsAPipe",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      ASSERT_EQ(::mkfifo(scores.c_str(), 0666), 0);
                  },
                  "THE HIGH-SCORE FILE COULD NOT BE READ: YOUR SCORE WAS NOT SAVED"},
        FaultCase{"FolderIsReadOnly",
                  [](const std::filesystem::path& scores) {
                      makeFolder(scores);
                      std::filesystem::permissions(scores.parent_path(),
                                                   std::filesystem::perms(0555));
                  },
                  "THE HIGH-SCORE FOLDER CANNOT BE WRITTEN: YOUR SCORE WAS NOT SAVED",
                  FaultCase::Needs::OrdinaryUser}),
    [](const auto& param) { return std::string(param.param.name); });

// Other games fill the table with better results while the player types: the entry no longer
// ranks, and the table screen says so rather than leaving the player to look for it.
TEST(HighScoreRace, AnEntryPushedOutWhileTypingIsExplained) {
    test::TestGame t;
    const auto path = t.scoresPath;
    test::WatchingKeyboard keys(t.screen);
    Game game(t.screen, keys, t.speaker, t.clock, t.random);
    keys.onWait = [&](std::size_t wait) {
        if (wait != 2) return;
        for (int n = 1; n <= scoreTableLength; ++n)
            ASSERT_EQ(saveScore(path, 900000.0f + static_cast<float>(n), "RIV"),
                      SaveOutcome::Saved);
    };
    game.state.netWorth = 640000;
    game.state.netWorthHistory[20] = 640000;
    keys.keys.type("ME   ");
    summaryThenTable(game, path);
    EXPECT_EQ(t.screen.text(22, 8, 66),
              "OTHER GAMES FILLED THE TABLE MEANWHILE: YOUR SCORE NO LONGER RANKS");
    EXPECT_EQ(readScoreTable(path).image.read(10).score(), 900001.0);
}

// Another game holds the table: a line under the chart says so while the save is tried again
// in short pauses, every initial already drawn; the save goes through when the other lets go,
// and gives up after a few seconds with the reason on the table screen.
TEST(HighScoreBusy, TheSaveWaitsAFewSecondsWithALineThenGivesUp) {
    for (const int freedAfter : {3, 1000}) {
        SCOPED_TRACE(freedAfter);
        test::TestGame t;
        const auto path = t.scoresPath;
        std::filesystem::copy_file(fixture("three.in"), path);
        const int lock = ::open(lockPathFor(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(lock, 0);
        // Another open file description: flock does not let this one through either.
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        struct Clock : test::FixedClock {
            std::function<void()> onPause;
            void pause(double seconds) override {
                FixedClock::pause(seconds);
                onPause();
            }
        } clock;
        std::vector<Screen> seen;
        clock.onPause = [&] {
            seen.push_back(t.screen);
            if (static_cast<int>(seen.size()) == freedAfter) ::flock(lock, LOCK_UN);
        };
        Game game(t.screen, t.keys, t.speaker, clock, t.random);
        game.state.netWorth = 920000;
        t.keys.type("ME ");
        const ScoreEntry entry = enterInto(game, path);
        ::close(lock);

        ASSERT_FALSE(seen.empty());
        const std::string line = "ANOTHER GAME IS SAVING ITS SCORE: WAITING FOR IT";
        EXPECT_EQ(seen[0].text(24, 17, static_cast<int>(line.size())), line);
        EXPECT_EQ(seen[0].text(25, 51, 5), "M E  ");
        EXPECT_EQ(t.screen.rowText(24), std::string(80, ' '));
        if (freedAfter == 3) {
            EXPECT_EQ(seen.size(), 3u);
            EXPECT_EQ(entry.notice, ScoreNotice::None);
            EXPECT_TRUE(entry.saved);
            EXPECT_EQ(readScoreTable(path).image.read(1).score(), 920000.0);
        } else {
            EXPECT_LE(clock.totalPaused(), 6.0);
            EXPECT_GE(clock.totalPaused(), 2.0);
            EXPECT_EQ(entry.notice, ScoreNotice::Busy);
            EXPECT_FALSE(entry.saved);
            EXPECT_EQ(readBytes(path), readBytes(fixture("three.in")));
        }
    }
}

TEST_F(Finish, ADirectoryNamedLikeTheTableIsLeftAloneAfterABankruptcyToo) {
    std::filesystem::create_directory(scores);
    t.state.netWorth = -1;
    t.keys.type(" ");
    ScoreFile store(scores);
    showHighScoreTable(t.game, store);
    EXPECT_NE(t.screen.rowText(22).find("COULD NOT BE READ"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(scores));
}

// Noise is no table: it is left byte for byte, no initials are asked and none of it shows as
// a result. The same noise in the table's layout (score fields padded with blanks) is a table
// whatever its scores and initials: the entry goes in and the bytes beyond the table stay.
TEST_F(Finish, RandomBytesNeitherCrashNorLoseTheTail) {
    std::mt19937 engine(99);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20; ++round) {
        std::string noise(1280 + static_cast<std::size_t>(round) * 7, '\0');
        for (char& ch : noise)
            ch = static_cast<char>(byte(engine));
        std::filesystem::remove(scores);
        writeBytes(scores, noise);
        finish(3e6f, "  ");
        EXPECT_EQ(readBytes(scores), noise);
        EXPECT_EQ(tableLine(1), " 1        ................   0");
        EXPECT_NE(t.screen.rowText(22).find("NOT A HIGH-SCORE TABLE"), std::string::npos);

        for (std::size_t record = 0; record < scoreTableLength; ++record)
            noise.replace(record * scoreRecordSize + 4, scoreFieldSize - 4, scoreFieldSize - 4,
                          ' ');
        std::filesystem::remove(scores);
        writeBytes(scores, noise);
        const bool enters = rankScore(readScoreTable(scores).image, 3e6f).has_value();
        finish(3e6f, enters ? "RND  " : "  ");
        const std::string after = readBytes(scores);
        ASSERT_EQ(after.size(), noise.size());
        EXPECT_EQ(after.substr(1280), noise.substr(1280));
        EXPECT_EQ(t.screen.misplacedWrites(), 0);
        EXPECT_EQ(t.screen.text(18, 24, 4), " 10 ");
    }
}

// The largest file a table may be is taken whole: the entry goes in and the rest stays.
TEST_F(Finish, AFileOfTheLargestSizeIsATableWhoseTailIsKept) {
    startFrom("full.in");
    std::filesystem::resize_file(scores, largestStoredBytes);
    finish(2000000, "TOP  ");
    EXPECT_EQ(std::filesystem::file_size(scores), largestStoredBytes);
    EXPECT_EQ(tableLine(1), " 1  TOP   ................   2000000");
    std::ifstream in(scores, std::ios::binary);
    std::string head(1280, '\0');
    in.read(head.data(), 1280);
    EXPECT_EQ(head, readBytes(fixture("full_at_1.out")));
}

}  // namespace
}  // namespace cap
