// The WAV file when the file system says no: paths that are no file, and writes that fail part
// way (the file-size limit stands in for a full disk, which fails the same way).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound_speaker.h"
#include "platform/sound/wav_writer.h"

namespace cap::sound {
namespace {

class WavLimits : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("capitalium-wav-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

std::vector<unsigned char> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t little32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Runs `body` in a child process whose files may grow to `limit` bytes, with SIGXFSZ ignored
// as the game ignores it; returns the child's exit status. Only the soft limit is set, so that
// the body can lift it again to write down what it found.
template <typename Body>
int underFileSizeLimit(rlim_t limit, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(99);
        _exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Whatever the limit cuts, the file ends with a header that matches its length and holds
// whole samples only; the game hears once why the recording stopped.
TEST_F(WavLimits, AWriteCutShortLeavesAFileWhoseHeaderMatchesIt) {
    const auto path = folder / "cut.wav";
    // Limits inside the first block, on an odd byte, and past a whole block.
    for (const rlim_t limit : {45, 1001, 44 + 8192 + 3}) {
        SCOPED_TRACE(limit);
        const std::string report = (folder / "report").string();
        const int status = underFileSizeLimit(limit, [&] {
            std::string heard;
            int reports = 0;
            auto speaker = openWavSpeaker(path, nullptr, [&](const std::string& why) {
                heard = why;
                ++reports;
            });
            if (!speaker) return 2;
            speaker->tone(440, 18.2);  // a second: far past every limit
            speaker->tone(440, 18.2);  // and on in silence
            const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 3;
            std::ofstream(report) << reports << '\n' << heard;
            return 0;
        });
        ASSERT_EQ(status, 0);

        const auto b = bytesOf(path);
        const std::size_t size = b.size();
        ASSERT_GE(size, 44u);
        EXPECT_LE(size, limit);
        EXPECT_GE(size + 2, limit) << "the recording stopped before the limit";
        EXPECT_EQ(little32(b, 4), size - 8);
        EXPECT_EQ(little32(b, 40), size - 44);
        EXPECT_EQ((size - 44) % 2, 0u);

        std::ifstream in(report);
        int reports = 0;
        std::string heard;
        in >> reports;
        in.ignore();
        std::getline(in, heard);
        EXPECT_EQ(reports, 1);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(size - 44) / 2 / 48000);
        EXPECT_EQ(heard, std::string("the recording stopped after ") + seconds +
                             " seconds: the file-size limit is reached");
    }
}

// A file that cannot even take its header is not left behind, and the reason is heard.
TEST_F(WavLimits, AFileThatCannotTakeItsHeaderIsRemoved) {
    const auto path = folder / "none.wav";
    const int status = underFileSizeLimit(20, [&] {
        std::string heard;
        const bool opened =
            openWavSpeaker(path, nullptr, [&](const std::string& why) { heard = why; }) != nullptr;
        return !opened && heard == "the file-size limit is reached" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Anything but a regular file is refused as it is, without waiting on a pipe that has no
// reader or emptying what is there; a folder that is not there is named as the reason.
TEST_F(WavLimits, PathsThatAreNoFileAreRefusedWithTheirReason) {
    const auto pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const auto directory = folder / "directory";
    std::filesystem::create_directory(directory);
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    const Case cases[] = {
        {pipe, "is a named pipe, not a file"},
        {directory, "is a directory, not a file"},
        {"/dev/null", "is a device, not a file"},
        {folder / "missing" / "x.wav", "its folder does not exist"},
        {folder / std::string(300, 'x'), "the name is too long"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(WavWriter::create(c.path, 48000, &why), nullptr) << c.path;
        EXPECT_EQ(why, c.reason) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

// The recording empties its file at once, so only an empty file or an earlier recording may be
// there: anything else (a text, a score table, a few stray bytes) is refused byte for byte as
// it was, both when the command line is checked and when the file is opened.
TEST_F(WavLimits, FilesOfSomethingElseAreNeverEmptied) {
    const auto earlier = folder / "earlier.wav";
    ASSERT_NE(WavWriter::create(earlier, 48000), nullptr);
    const auto head = bytesOf(earlier);
    struct Case {
        const char* what;
        std::string bytes;
        bool replaced;
    };
    const Case cases[] = {
        {"a text", "Remember the milk.\n", false},
        {"a score table", std::string(1280, '\0'), false},
        {"fewer bytes than a WAV head", "RIFF", false},
        {"another RIFF file", std::string("RIFF\4\0\0\0AVI LIST", 16), false},
        {"an empty file", "", true},
        {"an earlier recording", std::string(head.begin(), head.end()) + std::string(100, '\1'),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder / "file";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(recordingPathProblem(path),
                  c.replaced ? std::nullopt : std::optional<std::string>("is not a WAV recording"));
        std::string why;
        const bool made = WavWriter::create(path, 48000, &why) != nullptr;
        EXPECT_EQ(made, c.replaced) << why;
        const auto after = bytesOf(path);
        if (c.replaced) {
            EXPECT_EQ(after.size(), 44u);
        } else {
            EXPECT_EQ(why, "is not a WAV recording");
            EXPECT_EQ(std::string(after.begin(), after.end()), c.bytes);
        }
    }
}

}  // namespace
}  // namespace cap::sound
