#include "subsystems/reports/score_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "report_support.h"
#include "support/test_game.h"

namespace cap {
namespace {

using test::fixture;
using test::readBytes;
using test::writeBytes;

ScoreImage imageOf(const std::string& name) {
    const std::string bytes = readBytes(fixture(name));
    return ScoreImage{std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::vector<std::string> folderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ScoreImage, RecordsPastTheEndReadAsZeroBytes) {
    const ScoreImage image = imageOf("short.in");  // two records and 60 bytes of a third
    EXPECT_EQ(image.read(2).score(), 800000.0);
    EXPECT_EQ(image.read(3).score(), 600000.0);  // its fields lie within the 60 bytes
    const HighScoreRecord past = image.read(4);
    EXPECT_EQ(past, HighScoreRecord{});
    EXPECT_EQ(past.score(), 0.0);
}

TEST(ScoreImage, RankingNeedsAStrictlyGreaterScore) {
    const ScoreImage full = imageOf("full.in");  // 1,000,000 down to 100,000
    struct Case {
        float score;
        std::optional<int> position;
    };
    for (const Case& c : {Case{1000001, 1}, Case{1000000, 2}, Case{800000, 4}, Case{100001, 10},
                          Case{100000, std::nullopt}, Case{0, std::nullopt}}) {
        EXPECT_EQ(rankScore(full, c.score), c.position) << c.score;
    }
    EXPECT_EQ(rankScore(ScoreImage{}, 1), 1);
    EXPECT_EQ(rankScore(ScoreImage{}, 0), std::nullopt);
    EXPECT_EQ(rankScore(ScoreImage{}, -5), std::nullopt);
}

TEST(ScoreImage, InsertionTouchesNothingAboveItsPosition) {
    ScoreImage image = imageOf("full.in");
    const std::vector<std::uint8_t> before = image.bytes;
    insertScore(image, 6, 550000, "MID");
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + 5 * scoreRecordSize, image.bytes.begin()));
    EXPECT_EQ(image.read(6).score(), 550000.0);
    EXPECT_EQ(image.read(7).score(), 500000.0);
    EXPECT_EQ(image.read(10).score(), 200000.0);
    EXPECT_EQ(image.bytes.size(), before.size());
}

TEST(ScoreFile, AMissingFileIsCreatedEmptyAndReadsAsEmptySlots) {
    test::TestGame t;
    const auto path = t.scoresPath;
    const ScoreTableRead missing = readScoreTable(path);
    EXPECT_TRUE(missing.readable);
    EXPECT_EQ(missing.state, ScoreTableState::Replaceable);
    EXPECT_EQ(missing.image.read(1).score(), 0.0);
    ScoreFile(path).createIfMissing();
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    writeBytes(path, "x");
    ScoreFile(path).createIfMissing();  // never clobbers
    EXPECT_EQ(readBytes(path), "x");
}

TEST(ScoreFile, NothingIsWrittenWhenTheScoreDoesNotRank) {
    test::TestGame t;
    const auto path = t.scoresPath;
    std::filesystem::copy_file(fixture("full.in"), path);
    EXPECT_EQ(saveScore(path, 100000, "LOW"), SaveOutcome::NotRanked);
    EXPECT_EQ(readBytes(path), readBytes(fixture("full.in")));
}

TEST(ScoreFile, ALinkedTableIsReplacedAtItsTarget) {
    test::TestGame t;
    const auto target = t.folder / "real-table";
    std::filesystem::copy_file(fixture("full.in"), target);
    std::filesystem::create_symlink("real-table", t.scoresPath);
    EXPECT_EQ(saveScore(t.scoresPath, 2000000, "TOP"), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(t.scoresPath));
    EXPECT_EQ(readBytes(target), readBytes(fixture("full_at_1.out")));
}

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int inChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) _exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The rewrite fails part way (the file-size limit stops the temporary file half written): the
// old table stays byte for byte and no temporary file is left behind.
TEST(ScoreFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
    test::TestGame t;
    const auto path = t.scoresPath;
    std::filesystem::copy_file(fixture("long.in"), path);  // 1573 bytes
    const std::string before = readBytes(path);
    for (rlim_t limit : {0, 700, 1280, 1500}) {
        const int status = inChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
            return saveScore(path, 2000000, "TOP") == SaveOutcome::Failed ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "limit " << limit;
        EXPECT_EQ(readBytes(path), before) << "limit " << limit;
        EXPECT_EQ(folderListing(t.folder), (std::vector<std::string>{"SCARE", "SCARE.lock"}));
    }
    // Without the limit the same save goes through.
    EXPECT_EQ(saveScore(path, 2000000, "TOP"), SaveOutcome::Saved);
    EXPECT_EQ(readBytes(path), readBytes(fixture("long_at_1.out")));
}

// Games that finish together all land in the table: each ranks and inserts under the lock
// against what the others have already written.
TEST(ScoreFile, GamesFinishingAtOnceAllLand) {
    test::TestGame t;
    const auto path = t.scoresPath;
    constexpr int games = 8;
    for (int round = 0; round < 3; ++round) {
        std::filesystem::remove(path);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int n = 0; n < games; ++n) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(gate[1]);
                char go = 0;
                // Everyone waits at the gate until the parent closes it.
                while (::read(gate[0], &go, 1) > 0) {
                }
                // Appended, not "G" + to_string: GCC 12 at -O3 misreads that as an overlapping
                // copy.
                std::string initials = "G";
                initials += std::to_string(n);
                // A save never waits for the lock: the game decides how long to try.
                SaveOutcome outcome = SaveOutcome::Busy;
                for (int tries = 0; tries < 5000 && outcome == SaveOutcome::Busy; ++tries) {
                    outcome = saveScore(path, 100000.0f * static_cast<float>(n + 1), initials);
                    if (outcome == SaveOutcome::Busy) ::usleep(1000);
                }
                _exit(outcome == SaveOutcome::Saved ? 0 : 1);
            }
            children.push_back(pid);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        for (pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const ScoreImage image = readScoreTable(path).image;
        for (int position = 1; position <= games; ++position) {
            const int n = games - position;  // the highest score first
            EXPECT_EQ(image.read(position).score(), 100000.0 * (n + 1)) << "position " << position;
            const HighScoreRecord record = image.read(position);
            EXPECT_EQ(std::string(record.initialsField.begin(), record.initialsField.end()),
                      'G' + std::to_string(n) + "   ");
        }
        EXPECT_EQ(image.read(games + 1).score(), 0.0);
    }
}

// Runs `body` as a player without root's powers over files: as root, in a child that has
// become the unprivileged user "nobody"; otherwise in a child as the user who runs the tests.
// Returns the child's exit status (the body's result), or 100 + the signal that ended it.
template <typename Body>
int asPlayer(Body body) {
    return inChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 99;
        return body();
    });
}

int outcomeCode(SaveOutcome outcome) {
    return static_cast<int>(outcome);
}

const std::string precious = "Dear diary, nothing here is a high-score table.\n";

struct RefusalCase {
    const char* name;
    // Puts something at the score path (in `folder`), returns the file the save must leave
    // alone byte for byte.
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    SaveOutcome outcome;
    bool makesAnotherUsersLink = false;  // which only root can do
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Whatever is refused is left byte for byte, with its permissions, and no lock or temporary
// file appears beside it or beside the score path.
TEST_P(SaveRefusal, LeavesTheFileAsItWas) {
    const RefusalCase& c = GetParam();
    if (c.makesAnotherUsersLink && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a link to another user";
    test::TestGame t;
    const std::filesystem::path kept = c.make(t.folder);
    const std::string before = readBytes(kept);
    const auto permissions = std::filesystem::status(kept).permissions();
    const auto listing = folderListing(t.folder);
    const auto keptListing = folderListing(kept.parent_path());

    EXPECT_EQ(saveScore(t.scoresPath, 2000000, "TOP"), c.outcome);
    EXPECT_EQ(readBytes(kept), before);
    EXPECT_EQ(std::filesystem::status(kept).permissions(), permissions);
    EXPECT_EQ(folderListing(t.folder), listing);
    EXPECT_EQ(folderListing(kept.parent_path()), keptListing);
}

std::filesystem::path scoresIn(const std::filesystem::path& folder) {
    return folder / "SCARE";
}

std::filesystem::path withBytes(const std::filesystem::path& folder, const std::string& bytes) {
    writeBytes(scoresIn(folder), bytes);
    return scoresIn(folder);
}

// A table whose seventh record has lost its blanks: one bad record is enough.
std::string tableWithABadRecord() {
    std::string bytes = readBytes(fixture("full.in"));
    bytes[6 * scoreRecordSize + 17] = 'x';
    return bytes;
}

// A file elsewhere that a link at the score path points at.
std::filesystem::path linkedFrom(const std::filesystem::path& folder, const std::string& bytes,
                                 uid_t linkOwner) {
    const auto target = folder / "private" / "precious.txt";
    std::filesystem::create_directories(target.parent_path());
    writeBytes(target, bytes);
    std::filesystem::create_symlink(target, scoresIn(folder));
    if (::lchown(scoresIn(folder).c_str(), linkOwner, linkOwner) != 0)
        ADD_FAILURE() << "lchown needs root: " << std::strerror(errno);
    return target;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveRefusal,
    ::testing::Values(
        RefusalCase{"TextFile", [](const auto& folder) { return withBytes(folder, precious); },
                    SaveOutcome::NotATable},
        RefusalCase{"OneRecordOutOfLayout",
                    [](const auto& folder) { return withBytes(folder, tableWithABadRecord()); },
                    SaveOutcome::NotATable},
        RefusalCase{"CutInsideAScoreField",
                    [](const auto& folder) {
                        return withBytes(folder, readBytes(fixture("full.in")).substr(0, 140));
                    },
                    SaveOutcome::NotATable},
        RefusalCase{"TooShortForAScoreField",
                    [](const auto& folder) { return withBytes(folder, "hi\n"); },
                    SaveOutcome::NotATable},
        RefusalCase{"LinkOfAnotherUserToAText",
                    [](const auto& folder) { return linkedFrom(folder, precious, 4242); },
                    SaveOutcome::NotATable, true},
        // Even a real table behind someone else's link stays as it is.
        RefusalCase{"LinkOfAnotherUserToATable",
                    [](const auto& folder) {
                        return linkedFrom(folder, readBytes(fixture("full.in")), 4242);
                    },
                    SaveOutcome::NotATable, true},
        RefusalCase{"OwnLinkToAText",
                    [](const auto& folder) { return linkedFrom(folder, precious, ::geteuid()); },
                    SaveOutcome::NotATable},
        RefusalCase{"ReadOnlyTable",
                    [](const auto& folder) {
                        const auto path = withBytes(folder, readBytes(fixture("full.in")));
                        std::filesystem::permissions(path, std::filesystem::perms(0444));
                        return path;
                    },
                    SaveOutcome::ReadOnly}),
    [](const auto& param) { return std::string(param.param.name); });

// A file with records in the table's layout, whatever the records hold, is a table.
TEST(ScoreFile, OnlyTheTablesLayoutIsNeeded) {
    std::string zeros(3 * scoreRecordSize, '\0');
    std::string odd = readBytes(fixture("full.in"));
    odd[2 * scoreRecordSize + 2] = '\xFF';    // any score bytes
    odd[2 * scoreRecordSize + 31] = '\x01';   // any initials
    odd[2 * scoreRecordSize + 100] = '\x7F';  // anything in the rest
    const std::string starts[] = {"", zeros, readBytes(fixture("short.in")), odd};
    for (const std::string& start : starts) {
        test::TestGame t;
        writeBytes(t.scoresPath, start);
        EXPECT_EQ(saveScore(t.scoresPath, 1e7f, "TOP"), SaveOutcome::Saved) << start.size();
        EXPECT_EQ(readScoreTable(t.scoresPath).image.read(1).score(), 1e7);
    }
}

// A dangling link of another user leads nowhere: nothing is created at its target.
TEST(ScoreFile, AForeignDanglingLinkCreatesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    test::TestGame t;
    const auto target = t.folder / "private" / "planted";
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_symlink(target, t.scoresPath);
    ASSERT_EQ(::lchown(t.scoresPath.c_str(), 4242, 4242), 0) << "lchown needs root";
    ScoreFile(t.scoresPath).createIfMissing();
    EXPECT_EQ(readScoreTable(t.scoresPath).state, ScoreTableState::Untrusted);
    EXPECT_EQ(saveScore(t.scoresPath, 2000000, "TOP"), SaveOutcome::NotATable);
    EXPECT_TRUE(std::filesystem::is_empty(target.parent_path()));
}

struct PlayerCase {
    const char* name;
    mode_t folderMode;
    uid_t tableOwner;  // the owner of the table and of a lock file left by an earlier game
    SaveOutcome outcome;
};

void PrintTo(const PlayerCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveAsPlayer : public ::testing::TestWithParam<PlayerCase> {};

// A player who may write the table but not create a file in its folder is told so, and the
// table stays as it was: it is never written in place, where a save cut short would leave
// half a table. A shared folder (sticky, like the system's temporary folder) works for the
// table's owner and refuses everyone else, whom the kernel would not let rename over it.
TEST_P(SaveAsPlayer, SavesWhereTheFolderLetsTheTableBeReplaced) {
    const PlayerCase& c = GetParam();
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to set up files of two users";
    test::TestGame t;
    const auto folder = t.folder / "shared";
    const auto path = folder / "SCARE";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(fixture("full.in"), path);
    writeBytes(lockPathFor(path), "");
    ::chmod(path.c_str(), 0666);
    ::chmod(lockPathFor(path).c_str(), 0644);
    ASSERT_EQ(::chown(path.c_str(), c.tableOwner, c.tableOwner), 0);
    ASSERT_EQ(::chown(lockPathFor(path).c_str(), c.tableOwner, c.tableOwner), 0);
    ::chmod(t.folder.c_str(), 0755);
    ::chmod(folder.c_str(), c.folderMode);

    const int outcome = asPlayer([&] { return outcomeCode(saveScore(path, 2000000, "TOP")); });
    EXPECT_EQ(outcome, outcomeCode(c.outcome));
    const std::string expected =
        readBytes(fixture(c.outcome == SaveOutcome::Saved ? "full_at_1.out" : "full.in"));
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(folderListing(folder), (std::vector<std::string>{"SCARE", "SCARE.lock"}));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveAsPlayer,
    ::testing::Values(PlayerCase{"ReadOnlyFolder", 0555, 0, SaveOutcome::PlaceReadOnly},
                      PlayerCase{"SharedFolderOthersTable", 01777, 0, SaveOutcome::PlaceReadOnly},
                      PlayerCase{"SharedFolderOwnTableOthersLock", 01777, 65534,
                                 SaveOutcome::Saved}),
    [](const auto& param) { return std::string(param.param.name); });

// Not a file at all: nothing is opened, and no lock file appears beside it or inside it.
TEST(ScoreFile, NoLockBesideAPipeOrInsideAFolder) {
    test::TestGame t;
    const auto pipe = t.folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const auto folder = t.folder / "folder";
    std::filesystem::create_directory(folder);
    for (const std::filesystem::path& path : {pipe, folder, folder / "", folder / "."}) {
        ScoreFile file(path);
        const ScoreTableRead read = file.read();
        EXPECT_FALSE(read.readable) << path;
        EXPECT_EQ(read.state, ScoreTableState::Unreadable) << path;
        EXPECT_NE(file.finding().fileType, 0u) << path;
        EXPECT_EQ(file.save(2000000, "TOP"), SaveOutcome::Unreadable) << path;
    }
    EXPECT_EQ(folderListing(t.folder), (std::vector<std::string>{"folder", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Another process holds the lock, or something else than a file was put where the lock goes:
// the save neither waits nor opens anything that could hold it, and the table stays as it is.
TEST(ScoreFile, ALockThatIsHeldOrNoFileNeverHoldsTheSave) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& lock);
        SaveOutcome outcome;
    };
    const Case cases[] = {
        {"HeldByAnotherProcess", [](const auto&) {}, SaveOutcome::Busy},
        {"APipe", [](const auto& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); },
         SaveOutcome::Failed},
        {"ALink", [](const auto& lock) { std::filesystem::create_symlink("elsewhere", lock); },
         SaveOutcome::Failed},
        {"AFolder", [](const auto& lock) { std::filesystem::create_directory(lock); },
         SaveOutcome::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestGame t;
        const auto path = t.scoresPath;
        std::filesystem::copy_file(fixture("full.in"), path);
        const auto lock = lockPathFor(path);
        c.make(lock);
        // The holder is another process: a lock of this one's would not stand in its way.
        int held[2];
        ASSERT_EQ(::pipe(held), 0);
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        const pid_t holder = ::fork();
        if (holder == 0) {
            const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK, 0666);
            if (std::filesystem::is_regular_file(lock) && fd >= 0) ::flock(fd, LOCK_EX);
            char go = 0;
            (void)!::write(held[1], &go, 1);
            (void)!::read(release[0], &go, 1);
            _exit(0);
        }
        char go = 0;
        ASSERT_EQ(::read(held[0], &go, 1), 1);
        EXPECT_EQ(saveScore(path, 2000000, "TOP"), c.outcome);
        EXPECT_EQ(readBytes(path), readBytes(fixture("full.in")));
        ASSERT_EQ(::write(release[1], &go, 1), 1);
        ::waitpid(holder, nullptr, 0);
        for (const int fd : {held[0], held[1], release[0], release[1]})
            ::close(fd);
        if (c.outcome == SaveOutcome::Busy) {
            EXPECT_EQ(saveScore(path, 2000000, "TOP"), SaveOutcome::Saved);
        }
    }
}

// A file larger than any table is never read nor written, however little of it is on disk.
TEST(ScoreFile, AFileLargerThanATableCanBeIsLeftAlone) {
    test::TestGame t;
    const auto path = t.scoresPath;
    std::filesystem::copy_file(fixture("full.in"), path);
    std::filesystem::resize_file(path, largestStoredBytes + 1);
    const ScoreTableRead read = readScoreTable(path);
    EXPECT_EQ(read.state, ScoreTableState::TooLarge);
    EXPECT_TRUE(read.image.bytes.empty());
    EXPECT_EQ(saveScore(path, 2000000, "TOP"), SaveOutcome::TooLarge);
    EXPECT_EQ(std::filesystem::file_size(path), largestStoredBytes + 1);
    EXPECT_EQ(folderListing(t.folder), std::vector<std::string>{"SCARE"});
}

// The working folder removed while the game runs: the table beside the game has nowhere to
// go, which is known before a save is tried.
TEST(ScoreFile, AWorkingFolderRemovedMeanwhileTakesNoTable) {
    test::TestGame t;
    const auto gone = t.folder / "gone";
    std::filesystem::create_directory(gone);
    const int status = inChild([&] {
        if (::chdir(gone.c_str()) != 0) return 2;
        std::filesystem::remove(gone);
        ScoreFile scores("SCARE");
        scores.createIfMissing();
        if (scores.read().state != ScoreTableState::PlaceReadOnly) return 3;
        return scores.save(2000000, "TOP") == SaveOutcome::PlaceReadOnly ? 0 : 4;
    });
    EXPECT_EQ(status, 0);
}

// What killed saves left behind goes at the next save, whether it ranks or not; files that
// only look alike stay.
TEST(ScoreFile, LeftoverTemporaryFilesAreRemovedByTheNextSave) {
    test::TestGame t;
    const auto path = t.scoresPath;
    std::filesystem::copy_file(fixture("full.in"), path);
    const std::vector<std::string> others = {"SCARE.new-", "SCARE.new-12x", "SCARE.newer",
                                             "OTHER.new-77", "SCARE.lock"};
    for (const std::string& name : others)
        writeBytes(t.folder / name, "keep");
    for (const float score : {100000.0f, 2000000.0f}) {
        writeBytes(temporaryPathFor(path, 4242), "half a table");
        writeBytes(temporaryPathFor(path, 7), "");
        saveScore(path, score, "TOP");
        std::vector<std::string> expected = others;
        expected.push_back("SCARE");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderListing(t.folder), expected) << score;
    }
    EXPECT_EQ(readBytes(path), readBytes(fixture("full_at_1.out")));
}

// Every legal file name can hold the table: the names of its lock and temporary files never
// pass the 255 bytes a name may have, and two long names alike but for their ends keep apart.
TEST(ScoreFile, NamesUpToTheLongestLegalOneAreSaved) {
    test::TestGame t;
    for (const std::size_t length : {240u, 245u, 246u, 250u, 255u}) {
        const auto path = t.folder / std::string(length, 'n');
        const auto twin = t.folder / (std::string(length - 1, 'n') + "t");
        for (const auto& name : {lockPathFor(path), temporaryPathFor(path, 4294967295)})
            EXPECT_LE(name.filename().string().size(), 255u) << length;
        EXPECT_NE(lockPathFor(path), lockPathFor(twin));
        // The twin's leftover is not this table's to remove.
        writeBytes(temporaryPathFor(twin, 4242), "the twin's");
        EXPECT_EQ(saveScore(path, 2000000, "TOP"), SaveOutcome::Saved) << length;
        EXPECT_EQ(readScoreTable(path).image.read(1).score(), 2000000.0) << length;
        EXPECT_TRUE(std::filesystem::exists(temporaryPathFor(twin, 4242))) << length;
    }
}

}  // namespace
}  // namespace cap
