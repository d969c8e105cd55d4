// An interrupted game resumed from its journal must go on exactly as the uninterrupted game: the
// golden transcripts are cut at several points, resumed, and compared from the cut to their end,
// screens, sounds, pauses and score file. The journal's own format, and the windows around the
// high-score table's save, are tested here too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/journal.h"
#include "support/scripted_services.h"
#include "support/transcript.h"
#include "transcripts/golden.h"

namespace cap::test {
namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The transcript (with whole screens) from the wait that read key number `key` (from 0) to its
// end, without the count of keys read.
std::string fromKey(std::string_view body, std::size_t key) {
    const std::vector<std::string> lines = splitLines(wholeScreens(body));
    std::size_t seen = 0;
    std::size_t at = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("key ")) continue;
        if (seen++ == key) {
            at = i;
            break;
        }
    }
    while (at > 0 && at < lines.size() && !lines[at].starts_with("wait key"))
        --at;
    std::string out;
    for (std::size_t i = at; i < lines.size(); ++i) {
        if (!lines[i].starts_with("end after ")) out += lines[i] + "\n";
    }
    return out;
}

// The screens of the waits, in order, as whole-screen text.
std::vector<std::string> waitScreens(std::string_view body) {
    std::vector<std::string> screens;
    for (const std::string& line : splitLines(wholeScreens(body))) {
        if (line.starts_with("wait ")) {
            screens.emplace_back();
        } else if (!screens.empty() && line.size() > 3 && line[2] == '|') {
            screens.back() += line + "\n";
        }
    }
    return screens;
}

std::vector<std::uint8_t> scoresAfter(std::string_view body) {
    std::vector<std::uint8_t> bytes;
    bool in = false;
    for (const std::string& line : splitLines(body)) {
        if (line == "scores after") {
            in = true;
        } else if (in) {
            for (std::size_t i = 0; i + 1 < line.size(); i += 3)
                bytes.push_back(
                    static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
        }
    }
    return bytes;
}

struct Played;
Played play(const TranscriptSetup& setup, const std::vector<Key>& keys, MemoryJournal& journal,
            std::function<void()> afterSave = {});

struct Played {
    std::string body;
    std::size_t keysLeft;
};

Played play(const TranscriptSetup& setup, const std::vector<Key>& keys, MemoryJournal& journal,
            std::function<void()> afterSave) {
    ScriptedKeyboard keyboard;
    for (const Key& key : keys)
        keyboard.press(key);
    TranscriptRun run(setup, keyboard, journal, std::move(afterSave));
    Played played{run.play(), 0};
    played.keysLeft = keyboard.remaining();
    return played;
}

std::vector<Key> keysFrom(const std::vector<Key>& keys, std::size_t from, bool titleKey) {
    std::vector<Key> out;
    if (titleKey) out.push_back(Key::character(' '));
    out.insert(out.end(), keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end());
    return out;
}

// Interrupted after `cut` keys, resumed with a key for the title screen and the keys that were
// left: from the cut on, the same transcript as the uninterrupted game. False (and nothing
// checked) when the cut falls after a game's end, which leaves nothing to resume.
void expectResumesAsGolden(const ParsedTranscript& g, std::size_t cut, const std::string& label,
                           MemoryJournal& journal);

bool resumesAsGolden(const ParsedTranscript& g, std::size_t cut, const std::string& label) {
    MemoryJournal journal;
    play(g.setup, {g.keys.begin(), g.keys.begin() + static_cast<std::ptrdiff_t>(cut)}, journal);
    if (journal.bytes.find("\nk ") == std::string::npos) return false;
    expectResumesAsGolden(g, cut, label, journal);
    return true;
}
void expectResumesAsGolden(const ParsedTranscript& g, std::size_t cut, const std::string& label,
                           MemoryJournal& journal) {
    const Played resumed = play(g.setup, keysFrom(g.keys, cut, true), journal);
    EXPECT_EQ(resumed.keysLeft, 0u) << label;
    const std::vector<std::string> screens = waitScreens(resumed.body);
    ASSERT_GE(screens.size(), 2u) << label;
    EXPECT_NE(screens[0].find("press any key to continue"), std::string::npos)
        << label << ": the title screen comes first\n"
        << screens[0];
    const std::string difference = firstDifference(fromKey(g.body, cut), fromKey(resumed.body, 1));
    EXPECT_TRUE(difference.empty()) << label << ": " << difference;
    // The replay before it made no sound and took no time: the title's wait and key alone.
    int waits = 0;
    for (const std::string& line : splitLines(resumed.body)) {
        if (line.starts_with("wait ") && ++waits == 2) break;
        EXPECT_FALSE(line.starts_with("tone") || line.starts_with("music") ||
                     line.starts_with("beep") || line.starts_with("wait pause"))
            << label << ": " << line;
    }
}

class ResumedTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(ResumedTranscript, KeptInAJournalTheGameIsTheSame) {
    const ParsedTranscript g = golden(GetParam());
    MemoryJournal journal;
    const Played played = play(g.setup, g.keys, journal);
    const std::string difference = firstDifference(g.body, played.body);
    EXPECT_TRUE(difference.empty()) << difference;
}

TEST_P(ResumedTranscript, CutAndResumedGoesOnAsTheUninterruptedGame) {
    const ParsedTranscript g = golden(GetParam());
    const std::size_t n = g.keys.size();
    // At the welcome screen, the monitor question, and through the years.
    for (const std::size_t cut :
         {std::size_t{1}, std::size_t{2}, n / 5, n / 3, n / 2, 2 * n / 3, 4 * n / 5}) {
        // A cut at a table after a game's end moves on to the next game's welcome screen.
        std::size_t at = cut;
        while (!resumesAsGolden(g, at, "cut after " + std::to_string(at) + " keys")) {
            ++at;
            ASSERT_LT(at, cut + 3) << "nothing kept after " << cut << " keys";
        }
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, ResumedTranscript, ::testing::ValuesIn(goldenNames()),
                         goldenCaseName);

// The key that answers the first wait whose screen asks for the initials.
std::size_t firstInitialKey(const ParsedTranscript& g) {
    std::size_t key = 0;
    for (const std::string& line : splitLines(wholeScreens(g.body))) {
        if (line.starts_with("key ")) ++key;
        if (line.find("ENTER YOUR INITIALS") != std::string::npos) return key;
    }
    return 0;
}

class InitialsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        g = golden("colour_twenty_years");
        first = firstInitialKey(g);
        ASSERT_GT(first, 0u);
    }
    ParsedTranscript g;
    std::size_t first = 0;
};

TEST_F(InitialsWindow, AGameStoppedWhileTheInitialsAreTypedResumesAtThem) {
    EXPECT_TRUE(resumesAsGolden(g, first, "before the first initial"));
    EXPECT_TRUE(resumesAsGolden(g, first + 2, "after two initials"));
}

// Stopped just after the table was saved, before the journal went: the next start is a new
// game, and the table holds the score once.
TEST_F(InitialsWindow, StoppedAfterTheSaveTheScoreIsNeverEnteredTwice) {
    MemoryJournal journal;
    const Played stopped = play(g.setup, g.keys, journal, [] { throw SessionEnded("stopped"); });
    ASSERT_NE(journal.bytes.find("\ns "), std::string::npos) << "the save is written down";
    const std::vector<std::uint8_t> saved = scoresAfter(stopped.body);
    EXPECT_EQ(saved, scoresAfter(g.body));

    TranscriptSetup after = g.setup;
    after.scoresBefore = saved;
    const Played next = play(after, {Key::character(' '), Key::character(' ')}, journal);
    const std::vector<std::string> screens = waitScreens(next.body);
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_NE(screens[1].find("WELCOME TO CAPITALIUM"), std::string::npos) << screens[1];
    EXPECT_EQ(scoresAfter(next.body), saved);
}

// The save was written down but the table was not changed (stopped inside the save), or the
// program stopped between the last initial and the save's record: the game resumes at the last
// initial, and typing it saves the score once.
TEST_F(InitialsWindow, StoppedBeforeTheSaveLandedTheGameResumesAtTheLastInitial) {
    MemoryJournal full;
    play(g.setup, g.keys, full, [] { throw SessionEnded("stopped"); });
    const std::size_t save = full.bytes.find("\ns ");
    ASSERT_NE(save, std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"with the save's record", full.bytes},
        {"without it", full.bytes.substr(0, save + 1)},
    };
    for (const Case& c : cases) {
        MemoryJournal journal;
        journal.bytes = c.bytes;
        const Played resumed = play(g.setup, keysFrom(g.keys, first + 2, true), journal);
        const std::string difference =
            firstDifference(fromKey(g.body, first + 2), fromKey(resumed.body, 1));
        EXPECT_TRUE(difference.empty()) << c.name << ": " << difference;
        EXPECT_EQ(scoresAfter(resumed.body), scoresAfter(g.body)) << c.name;
    }
}

TEST(JournalKeeping, AFinishedGameLeavesNothingToResume) {
    const ParsedTranscript g = golden("colour_bankruptcy_at_year_end");
    MemoryJournal journal;
    // Up to the table's key wait: the game is over.
    play(g.setup, {g.keys.begin(), g.keys.end() - 1}, journal);
    EXPECT_EQ(journal.bytes, "");
}

TEST(JournalKeeping, AJournalThatCannotBeWrittenLeavesTheGameAsItWas) {
    const ParsedTranscript g = golden("colour_bankruptcy_after_sales");
    MemoryJournal journal;
    journal.failing = true;
    const Played played = play(g.setup, g.keys, journal);
    const std::vector<std::string> got = waitScreens(played.body);
    const std::vector<std::string> want = waitScreens(g.body);
    ASSERT_EQ(got.size(), want.size());
    // Said once, on the title screen's foot; every other screen is the game's own.
    EXPECT_NE(got[0].find("CANNOT BE KEPT FOR LATER"), std::string::npos) << got[0];
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [](const std::string& s) {
                                return s.find("KEPT FOR LATER") != std::string::npos;
                            }),
              1);
    for (std::size_t i = 1; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "wait " << i;
}

// A journal that is not this game's, or was damaged, is refused in one line on the title
// screen, and a new game starts; a record torn by the interruption is only left out.
TEST(JournalKeeping, ADamagedOrForeignJournalIsRefusedAndANewGameStarts) {
    const ParsedTranscript g = golden("colour_twenty_years");
    MemoryJournal kept;
    const std::size_t cut = g.keys.size() / 2;
    play(g.setup, {g.keys.begin(), g.keys.begin() + static_cast<std::ptrdiff_t>(cut)}, kept);
    const std::string& bytes = kept.bytes;
    const std::size_t wait = bytes.find("\nw ", bytes.size() / 2) + 3;
    std::string changedDigest = bytes;
    changedDigest[wait] = changedDigest[wait] == '1' ? '2' : '1';
    std::string otherVersion = bytes;
    otherVersion.replace(otherVersion.find("version transcript"), 18, "version 0.0");
    std::string otherTable = bytes;
    otherTable.replace(otherTable.find("table SCARE"), 11, "table /x/SCARE");
    std::string dropped = bytes;
    dropped.erase(bytes.find("\nk ", bytes.size() / 2) + 1, 1);
    std::string extraKey = bytes;
    extraKey.insert(bytes.find("\nk ", bytes.size() / 2) + 1, "k 49 0\n");
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case refused[] = {
        {"a changed screen digest", changedDigest, "DOES NOT REPLAY"},
        {"another version", otherVersion, "KEPT BY VERSION 0.0"},
        {"another table", otherTable, "ANOTHER TABLE"},
        {"a line that is not a record", dropped, "DAMAGED"},
        {"a key too many", extraKey, "DOES NOT REPLAY"},
        {"not a journal", "SCARE\n" + bytes, "NOT A JOURNAL"},
    };
    for (const Case& c : refused) {
        MemoryJournal journal;
        journal.bytes = c.bytes;
        const Played next = play(g.setup, {Key::character(' '), Key::character(' ')}, journal);
        const std::vector<std::string> screens = waitScreens(next.body);
        ASSERT_EQ(screens.size(), 3u) << c.name;
        EXPECT_NE(screens[0].find(c.why), std::string::npos) << c.name << "\n" << screens[0];
        EXPECT_NE(screens[0].find("A NEW GAME STARTS"), std::string::npos) << c.name;
        EXPECT_NE(screens[1].find("WELCOME TO CAPITALIUM"), std::string::npos) << c.name;
        // The new game is the one kept now.
        EXPECT_TRUE(journal.bytes.starts_with("capitalium journal 1\n")) << c.name;
        EXPECT_EQ(std::count(journal.bytes.begin(), journal.bytes.end(), 'k'), 2) << c.name;
    }

    // Torn: half a record at the end, as a kill in the middle of a write leaves it.
    MemoryJournal torn;
    torn.bytes = bytes + "k 5";
    const Played resumed = play(g.setup, keysFrom(g.keys, cut, true), torn);
    EXPECT_TRUE(firstDifference(fromKey(g.body, cut), fromKey(resumed.body, 1)).empty());
}

TEST(JournalFormat, RecordsReadBackAsWritten) {
    std::string bytes = journalHeader("1.2.3", "/home/p/SCARE", "fixed 1 2 3", 23, 54);
    const std::vector<JournalEvent> events = {
        JournalEvent::clock(43200.25),
        JournalEvent::wait(0xfedcba9876543210ULL),
        JournalEvent::keyPress(Key::character(13)),
        JournalEvent::keyPress(Key::extended(59)),
        JournalEvent::clock(0.1),
        JournalEvent::wait(0),
    };
    for (const JournalEvent& e : events)
        bytes += journalRecord(e);
    bytes += journalSaveRecord(2, 1234567.0f, std::string("A\0;", 3));
    const JournalRead read = readJournal(bytes, "1.2.3", "/home/p/SCARE");
    ASSERT_TRUE(read.journal) << read.problem;
    const GameJournal& j = *read.journal;
    EXPECT_EQ(j.randomState, "fixed 1 2 3");
    EXPECT_EQ(j.cursorRow, 23);
    EXPECT_EQ(j.cursorColumn, 54);
    ASSERT_EQ(j.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(j.events[i].kind, events[i].kind) << i;
        EXPECT_EQ(j.events[i].seconds, events[i].seconds) << i;
        EXPECT_EQ(j.events[i].digest, events[i].digest) << i;
        EXPECT_EQ(j.events[i].key, events[i].key) << i;
    }
    EXPECT_EQ(j.keys(), 2u);
    ASSERT_TRUE(j.save);
    EXPECT_EQ(j.save->countBefore, 2);
    EXPECT_EQ(j.save->score, 1234567.0f);
    EXPECT_EQ(j.save->initials, std::string("A\0;", 3));
    EXPECT_EQ(j.length, bytes.size());
    EXPECT_FALSE(readJournal(bytes + "k 1 0\n", "1.2.3", "/home/p/SCARE").journal)
        << "nothing follows a save";
}

TEST(JournalFormat, DamagedRecordsAreRefused) {
    const std::string head = journalHeader("1", "T", "clock 5", 1, 1);
    for (const char* line : {"k 13\n", "k 300 0\n", "k -1 0\n", "c 12345678901234567\n", "w xyz\n",
                             "x 1\n", "s 1 zz 41\n", "s 1 4049 414\n", "\n"}) {
        const JournalRead read = readJournal(head + line, "1", "T");
        EXPECT_FALSE(read.journal) << line;
        EXPECT_EQ(read.problem, "damaged") << line;
    }
    EXPECT_FALSE(readJournal("capitalium journal 1\nversion 1\n", "1", "T").journal);
    EXPECT_EQ(readJournal("", "1", "T").problem, "empty");
    // A torn last record is left out, and the length says where the whole ones end.
    const JournalRead torn = readJournal(head + "k 13 0\nw 12", "1", "T");
    ASSERT_TRUE(torn.journal);
    EXPECT_EQ(torn.journal->events.size(), 1u);
    EXPECT_EQ(torn.journal->length, head.size() + 7);
}

}  // namespace
}  // namespace cap::test
