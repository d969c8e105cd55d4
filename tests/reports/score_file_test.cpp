#include "reports/score_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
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
    const auto path = t.game.scoresPath;
    const ScoreTableRead missing = readScoreTable(path);
    EXPECT_TRUE(missing.readable);
    EXPECT_EQ(missing.image.read(1).score(), 0.0);
    createScoreFileIfMissing(path);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    writeBytes(path, "x");
    createScoreFileIfMissing(path);  // never clobbers
    EXPECT_EQ(readBytes(path), "x");
}

TEST(ScoreFile, NothingIsWrittenWhenTheScoreDoesNotRank) {
    test::TestGame t;
    const auto path = t.game.scoresPath;
    std::filesystem::copy_file(fixture("full.in"), path);
    EXPECT_EQ(saveScore(path, 100000, "LOW"), SaveOutcome::NotRanked);
    EXPECT_EQ(readBytes(path), readBytes(fixture("full.in")));
}

TEST(ScoreFile, ALinkedTableIsReplacedAtItsTarget) {
    test::TestGame t;
    const auto target = t.folder / "real-table";
    std::filesystem::copy_file(fixture("full.in"), target);
    std::filesystem::create_symlink("real-table", t.game.scoresPath);
    EXPECT_EQ(saveScore(t.game.scoresPath, 2000000, "TOP"), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::is_symlink(t.game.scoresPath));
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
    const auto path = t.game.scoresPath;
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
    const auto path = t.game.scoresPath;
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
                const std::string initials = "G" + std::to_string(n);
                _exit(saveScore(path, 100000.0f * static_cast<float>(n + 1), initials) ==
                              SaveOutcome::Saved
                          ? 0
                          : 1);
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

}  // namespace
}  // namespace cap
