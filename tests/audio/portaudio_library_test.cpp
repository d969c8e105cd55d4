// The audio library is found when the game opens the audio device: anything but a usable
// library is refused and let go, and the installed one offers every function the game calls.
#include "platform/audio/portaudio_library.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace cap::audio {
namespace {

// True while this process has a file whose name starts with `prefix` mapped.
bool mapped(const std::string& prefix) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.rfind('/');
        if (slash != std::string::npos && line.compare(slash + 1, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

TEST(PortAudioLibrary, AnythingButTheAudioLibraryIsRefusedAndLetGo) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("capitalium-audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto empty = folder / "libportaudio.so.2";
    std::ofstream{empty};

    // A library this test program does not otherwise use, so that letting it go shows.
    const std::string otherLibrary = "libtinfo.so.6";
    ASSERT_FALSE(mapped(otherLibrary));

    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"no such library", "libcapitalium-missing.so.2"},
        {"an empty file in its place", empty.string()},
        {"a library without its functions", otherLibrary},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(loadPortAudio(c.file.c_str()).has_value()) << c.what;
        EXPECT_FALSE(mapped(std::filesystem::path(c.file).filename().string())) << c.what;
    }
    std::filesystem::remove_all(folder);
}

TEST(PortAudioLibrary, TheInstalledLibraryOffersEveryFunctionTheGameCalls) {
    const PortAudio* library = installedPortAudio();
    ASSERT_NE(library, nullptr) << CAPITALIUM_PORTAUDIO_LIBRARY " cannot be loaded: installed?";
    EXPECT_TRUE(mapped("libportaudio"));
    EXPECT_EQ(installedPortAudio(), library) << "loaded once for the whole process";
}

}  // namespace
}  // namespace cap::audio
