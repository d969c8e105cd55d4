/*
 * Tests how a journal's folder and file path are worked out from a table's path and how a
 * JournalFile holds, writes, cuts and removes its file. The path tests check journalTableName and
 * journalPathFor against what std::filesystem gives for the same path, changing the working folder
 * where relative names matter and restoring it afterwards. The JournalFile tests each work in a
 * temporary folder that SetUp makes fresh and TearDown removes. While one JournalFile holds a
 * path, a second one on that path reports Busy, and one whose folders cannot be made reports
 * Failed.
 */
#include "platform/journal_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace cap {
namespace {

namespace fs = std::filesystem;

class JournalFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps runs in separate processes apart; removing first clears anything
        // left by an earlier run that had the same id.
        folder = fs::temp_directory_path() / ("capitalium-journal-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST(JournalFolder, FollowsTheStateHomeOrTheHome) {
    struct Case {
        const char* stateHome;
        const char* home;
        const char* folder;
    };
    // A state home counts only when it is non-empty and absolute; otherwise the home is used with
    // .local/state added, and a missing or relative home gives an empty path.
    const Case cases[] = {
        {"/s", "/h", "/s/capitalium"},
        {nullptr, "/h", "/h/.local/state/capitalium"},
        {"relative", "/h", "/h/.local/state/capitalium"},  // not absolute: not a state home
        {"", "/h", "/h/.local/state/capitalium"},
        {nullptr, nullptr, ""},
        {nullptr, "h", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journalFolder(c.stateHome, c.home), fs::path(c.folder))
            << (c.stateHome ? c.stateHome : "-") << " " << (c.home ? c.home : "-");
}

TEST_F(JournalFileTest, OneFilePerTableWhicheverWayItIsNamed) {
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    const fs::path a = journalPathFor(folder, folder / "a" / "SCARE");
    // Different spellings of one table give one journal, while the same name in another folder
    // gives another.
    EXPECT_EQ(a, journalPathFor(folder, folder / "b" / ".." / "a" / "SCARE"));
    EXPECT_NE(a, journalPathFor(folder, folder / "b" / "SCARE"));
    EXPECT_EQ(a.parent_path(), folder);
    EXPECT_TRUE(a.filename().string().starts_with("SCARE-")) << a;
    // Letters, digits and ".-_" are kept in the name before the dash and anything else becomes an
    // underscore, so "my table\n.bin" starts "my_table_.bin-"; journalTableName shows the newline
    // as "?" instead.
    const fs::path odd = journalPathFor(folder, folder / "a" / "my table\n.bin");
    EXPECT_TRUE(odd.filename().string().starts_with("my_table_.bin-")) << odd;
    EXPECT_EQ(journalTableName(folder / "a" / "x\ny"), (folder / "a" / "x?y").string());
}

// The journal is named after the table's whole path from the root as std::filesystem's
// weakly_canonical gives it (lexically_normal when that fails), whichever way the table is
// written and whatever of it exists: links resolved, dots taken out, a name that exists
// nowhere kept as written below the folders that do.
TEST_F(JournalFileTest, NamedAfterTheTablesWholePathAsTheLibraryGivesIt) {
    fs::create_directories(folder / "d" / "e");
    std::ofstream(folder / "d" / "SCARE") << "scores";
    fs::create_directory_symlink("d", folder / "ld");
    fs::create_symlink("d/SCARE", folder / "lf");
    fs::create_symlink("nowhere", folder / "dangling");
    fs::create_symlink("loop", folder / "loop");
    const std::string tables[] = {
        "d/SCARE", "lf",         "ld/SCARE",  "ld/e/../SCARE",      "d/NEW",      "d/x/y/../NEW",
        "d/./e/",  "d/SCARE/",   "d/SCARE/x", "dangling",           "dangling/x", "loop/x",
        "SCARE",   "x/../SCARE", "./SCARE",   "nothere/../../x/..", "d//e//",     "..",
        ".",       "",
    };
    const fs::path before = fs::current_path();
    // Relative table names resolve against the working folder, so the loop runs inside the test
    // folder, which also lets the links with relative targets resolve.
    fs::current_path(folder);
    for (const std::string& written : tables) {
        // Each name is tried relative and absolute, and both must match the same reference
        // computation.
        for (const fs::path& table : {fs::path(written), folder / written}) {
            SCOPED_TRACE(table);
            std::error_code error;
            // The empty name has no path from the root; it is kept as it is.
            fs::path fromRoot = fs::absolute(table, error);
            // fs::absolute fails on the empty path, so the name is kept unchanged.
            if (error) fromRoot = table;
            fs::path whole = fs::weakly_canonical(fromRoot, error);
            if (error) whole = fromRoot.lexically_normal();
            EXPECT_EQ(journalTableName(table), whole.string());
            std::string name;
            // The same character rule the journal's file name applies.
            for (const char ch : whole.filename().string())
                name += std::isalnum(static_cast<unsigned char>(ch)) || std::strchr(".-_", ch)
                            ? ch
                            : '_';
            EXPECT_TRUE(
                fs::path(journalPathFor("/j", table)).filename().string().starts_with(name + "-"))
                << journalPathFor("/j", table);
        }
    }
    fs::current_path(before);
}

// The default table, not made yet, in two working folders: two games, two journals; and the
// one journal a game has keeps its name once the table is made.
TEST_F(JournalFileTest, ATableNotMadeYetIsNamedFromItsFolder) {
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    const fs::path before = fs::current_path();
    fs::current_path(folder / "a");
    // The table does not exist yet here, so its name comes from the canonical working folder.
    const std::string inA = journalPathFor("/j", "SCARE");
    EXPECT_EQ(journalTableName("SCARE"), (fs::canonical(folder / "a") / "SCARE").string());
    fs::current_path(folder / "b");
    EXPECT_NE(journalPathFor("/j", "SCARE"), inA);
    fs::current_path(folder / "a");
    // Making the table afterwards must leave the journal path unchanged, so a game keeps the one
    // journal.
    std::ofstream("SCARE") << "scores";
    EXPECT_EQ(journalPathFor("/j", "SCARE"), inA);
    fs::current_path(before);
}

// The folders on the way to the journal are made as any program makes them: with the mode the
// umask leaves.
TEST_F(JournalFileTest, MakesTheMissingFoldersOnTheWay) {
    // Umask 027 clears group write and every bit for others, so folders made with the usual 0777
    // come out as 0750; the file is closed before the umask is restored.
    const mode_t umaskBefore = ::umask(027);
    {
        JournalFile file((folder / "state" / "deeper" / "capitalium" / "SCARE-4.journal").string());
        ASSERT_EQ(file.state(), JournalFile::State::Held) << file.problem();
    }
    ::umask(umaskBefore);
    for (const fs::path& made : {folder / "state", folder / "state" / "deeper",
                                 folder / "state" / "deeper" / "capitalium"}) {
        SCOPED_TRACE(made);
        EXPECT_EQ(fs::status(made).permissions(), fs::perms(0750));
    }
}

TEST_F(JournalFileTest, HeldByOneGameAtATime) {
    const fs::path path = folder / "state" / "SCARE-1.journal";
    // Held in an optional so the first holder can be destroyed partway through and release the
    // path.
    std::optional<JournalFile> first(std::in_place, path);
    ASSERT_EQ(first->state(), JournalFile::State::Held) << first->problem();
    ASSERT_TRUE(first->start("head\n"));
    ASSERT_TRUE(first->append("k 13 0\n"));
    {
        JournalFile second(path);
        EXPECT_EQ(second.state(), JournalFile::State::Busy);
        EXPECT_EQ(second.kept(), "");
        EXPECT_FALSE(second.append("k 1 0\n"));
    }
    first.reset();
    JournalFile again(path);
    ASSERT_EQ(again.state(), JournalFile::State::Held);
    EXPECT_EQ(again.kept(), "head\nk 13 0\n");
    // Five bytes is exactly the length of "head\n", so only the appended line is cut.
    ASSERT_TRUE(again.cut(5));
    EXPECT_EQ(again.kept(), "head\n");
}

TEST_F(JournalFileTest, AnEmptyJournalLeavesNoFile) {
    const fs::path path = folder / "SCARE-2.journal";
    {
        JournalFile file(path);
        ASSERT_TRUE(file.start("head\n"));
        ASSERT_TRUE(file.remove());
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(JournalFileTest, AFolderThatCannotBeMadeIsAProblemNotAFailure) {
    // A plain file where a folder is needed makes the folder creation fail.
    std::ofstream(folder / "file") << "not a folder";
    JournalFile file(folder / "file" / "SCARE-3.journal");
    EXPECT_EQ(file.state(), JournalFile::State::Failed);
    EXPECT_FALSE(file.problem().empty());
    EXPECT_FALSE(file.start("head\n"));
    EXPECT_EQ(file.kept(), "");
}

}  // namespace
}  // namespace cap
